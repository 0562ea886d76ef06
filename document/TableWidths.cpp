// Column widths: each column's narrowest and widest from its cells, with or
// without the cells' width shares, the table's own width range, and the
// widths chosen for a layout.
#include "document/TableRun.h"

#include "platform/Arith.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace {

// Every cell of the grid by its column span, narrowest spans first and in
// grid order within a span: the cells of span 1 in one walk over the grid,
// the few wider ones gathered on the way (on the stack while they are few)
// and taken after, by span.
template <class Handle>
void VisitBySpan(TPooledList<TCellList>& rows, Handle handle)
{
    struct TWider {
        int Span, Row, Column;
        bool operator<(const TWider& other) const
        {
            return std::tie(Span, Row, Column) < std::tie(other.Span, other.Row, other.Column);
        }
    };
    constexpr std::size_t Few = 64;
    std::array<TWider, Few> few;
    std::size_t count = 0;
    std::vector<TWider> many;
    for (int r = 0; r < rows.Count(); ++r) {
        TCellList& row = rows[r];
        for (int j = 0; j < row.Count(); ++j) {
            TCellObj& cell = row[j];
            if (cell.ColSpan == 1) {
                handle(cell, j, 1);
            } else if (cell.ColSpan > 1) {
                if (count == Few) many.assign(few.begin(), few.end());
                if (count < Few)
                    few[count] = {cell.ColSpan, r, j};
                else
                    many.push_back({cell.ColSpan, r, j});
                ++count;
            }
        }
    }
    TWider* first = count <= Few ? few.data() : many.data();
    std::sort(first, first + count);
    for (const TWider* w = first; w != first + count; ++w)
        handle(rows[w->Row][w->Column], w->Column, w->Span);
}

void Sum(ThtmlTable::TColumnRanges& ranges, int columns)
{
    ranges.SumMin = 0;
    ranges.SumMax = 0;
    for (int j = 0; j < columns; ++j) {
        ranges.SumMin += ranges.Min[j];
        ranges.SumMax += ranges.Max[j];
    }
}

// A spanning cell's need spread over its columns in proportion to what they
// have, or evenly over columns that have nothing.
void Widen(TColumnArray& widths, int j, int span, int need, bool onlyBelowNeed, bool grow)
{
    int sum = 0;
    for (int c = j; c < j + span; ++c)
        sum += widths[c];
    if (onlyBelowNeed && sum >= need) return;
    for (int c = j; c < j + span; ++c) {
        if (sum == 0)
            widths[c] = need / span;
        else if (grow)
            widths[c] += MulDiv(widths[c], need - sum, sum);
        else
            widths[c] = MulDiv(need, widths[c], sum);
    }
}

}   // namespace

void ThtmlTable::CellRange(const TMeasuringDevice& device, TCellObj& cell, int& minWidth, int& maxWidth)
{
    // Outside a table operation only a steady cell's range is remembered.
    const TTableRun& run = Root().TableRun;
    const TLayoutMemos& memos = Root().Memos;
    if (!memos.HoldsIn(run, cell.RangeRun)) {
        cell.Cell->GetCellWidthRange(device, cell.RangeMin, cell.RangeMax);
        cell.RangeRun = memos.For(run, cell.Cell->SteadyLayout());
    }
    RangesKept = RangesKept && memos.Holds(cell.RangeRun);
    minWidth = cell.RangeMin;
    maxWidth = cell.RangeMax;
}

int ThtmlTable::CaptionRange(const TMeasuringDevice& device)
{
    TCellObj& caption = *Caption;
    const TLayoutMemos& memos = Root().Memos;
    if (!memos.Holds(caption.RangeRun)) {
        caption.Cell->GetCellWidthRange(device, caption.RangeMin, caption.RangeMax);
        caption.RangeRun = caption.Cell->SteadyLayout() ? memos.Kept() : 0;
    }
    RangesKept = RangesKept && memos.Holds(caption.RangeRun);
    return caption.RangeMin;
}

// A cell's range with its padding on both sides and one spacing.
void ThtmlTable::PaddedCellRange(const TMeasuringDevice& device, TCellObj& cell, int& minWidth, int& maxWidth)
{
    CellRange(device, cell, minWidth, maxWidth);
    int l = 2 * CellPadding + CellSpacing;
    minWidth += l;
    maxWidth += l;
}

void ThtmlTable::ColumnRangesPlain(const TMeasuringDevice& device, TColumnRanges& ranges)
{
    ranges = TColumnRanges();
    int l = 2 * CellPadding + CellSpacing;
    VisitBySpan(Rows, [&](TCellObj& cell, int j, int span) {
        int mn = 0;
        int mx = 0;
        PaddedCellRange(device, cell, mn, mx);
        if (span == 1) {
            if (cell.SpecWidth > 0 && !cell.SpecWidthIsPercent) mn = mx = l + std::max(mn - l, cell.SpecWidth);
            ranges.Min[j] = std::max(ranges.Min[j], mn);
            ranges.Max[j] = std::max(ranges.Max[j], mx);
        } else {
            Widen(ranges.Min, j, span, mn, true, true);
            Widen(ranges.Max, j, span, mx, true, true);
        }
    });
    Sum(ranges, ColCount);
}

int ThtmlTable::CellShare(const TCellObj& cell, int reference) const
{
    if (cell.SpecWidth < 1) return 0;
    if (cell.SpecWidthIsPercent) return cell.SpecWidth;
    return reference < 1 ? 0 : std::min(1000, MulDiv(cell.SpecWidth, 1000, reference));
}

void ThtmlTable::ColumnRangesShared(const TMeasuringDevice& device, int reference, TColumnRanges& ranges)
{
    ranges = TColumnRanges();
    ColPermille.fill(0);
    VisitBySpan(Rows, [&](TCellObj& cell, int j, int span) {
        int share = CellShare(cell, reference);
        int mn = 0;
        int mx = 0;
        PaddedCellRange(device, cell, mn, mx);
        if (span == 1) {
            ranges.Max[j] = std::max(ranges.Max[j], mx);
            ranges.Min[j] = std::max(ranges.Min[j], mn);
            ColPermille[j] = std::max(ColPermille[j], share);
        } else {
            SpreadShared(ranges, j, span, share, mn, mx);
        }
    });
    Sum(ranges, ColCount);
}

// A cell spanning columns j .. j+span-1 with its share and its range: its
// share goes to the columns, and what it needs beyond their widths to the
// columns without a share (or to all in proportion to their shares).
void ThtmlTable::SpreadShared(TColumnRanges& ranges, int j, int span, int share, int mn, int mx)
{
    int end = j + span;
    int sMin = 0;
    int sMax = 0;
    int shareless = 0;
    int shares = 0;
    for (int c = j; c < end; ++c) {
        sMin += ranges.Min[c];
        sMax += ranges.Max[c];
        if (ColPermille[c] == 0)
            ++shareless;
        else if (ColPermille[c] > 0)
            shares += ColPermille[c];
    }
    int dMin = mn - sMin;
    int dMax = mx - sMax;
    if (share <= 0 && shares <= 0) {
        if (dMin > 0) Widen(ranges.Min, j, span, mn, false, false);
        if (dMax > 0) Widen(ranges.Max, j, span, mx, false, false);
        return;
    }
    int each = shareless == 0 ? 0 : std::max(0, (share - shares) / shareless);
    if (shareless == 0 && share > shares) {
        for (int c = j; c < end; ++c)
            ColPermille[c] = MulDiv(ColPermille[c], share, shares);
    } else if (each > 0) {
        for (int c = j; c < end; ++c)
            if (ColPermille[c] == 0) ColPermille[c] = each;
    }
    int whole = std::max(shares, share);
    if (dMin > 0) {
        if (shareless == 0) {
            for (int c = j; c < end; ++c)
                ranges.Min[c] = std::max(MulDiv(mn, ColPermille[c], whole), ranges.Min[c]);
        } else {
            int free = 0;
            int freeColumns = 0;
            for (int c = j; c < end; ++c)
                if (ColPermille[c] == 0) {
                    free += ranges.Max[c];
                    ++freeColumns;
                }
            // Columns without a share and with nothing in them yet share the
            // shortfall evenly.
            for (int c = j; c < end; ++c)
                if (ColPermille[c] == 0)
                    ranges.Min[c] += free > 0 ? MulDiv(dMin, ranges.Max[c], free) : dMin / freeColumns;
        }
    }
    if (dMax > 0) {
        if (shareless == 0) {
            for (int c = j; c < end; ++c)
                ranges.Max[c] = std::max(MulDiv(mx, ColPermille[c], whole), ranges.Max[c]);
        } else {
            for (int c = j; c < end; ++c)
                if (ColPermille[c] == 0) ranges.Max[c] += dMax / shareless;
        }
    }
}

void ThtmlTable::GetWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth)
{
    TOperation operation(*this);
    // Asked by every table around this one, and by this table's own layout's
    // caller again: once per operation is enough, once for all when steady.
    const TLayoutMemos& memos = Root().Memos;
    if (!memos.HoldsIn(Root().TableRun, RangeRun)) {
        ComputeWidthRange(device, RangeMin, RangeMax);
        RangeRun = memos.For(Root().TableRun, SteadyLayout());
    }
    minWidth = RangeMin;
    maxWidth = RangeMax;
}

bool ThtmlTable::SteadyLayout() const
{
    if (!SpansDone) return false;
    for (const TCellList& row : Rows)
        for (const TCellObj& cell : row)
            if (!cell.Cell->SteadyLayout()) return false;
    return Caption->Cell->SteadyLayout();
}

void ThtmlTable::ComputeWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth)
{
    // The shares and the caption's width are found again here, for no target.
    WidthsMark = 0;
    NormalizeSpans();
    TColumnRanges ranges;
    if (!HasPixelCellWidth || SpecWidth != 0)
        ColumnRangesShared(device, SpecWidthIsPercent ? 0 : SpecWidth, ranges);
    else
        ColumnRangesPlain(device, ranges);
    int mn = ranges.SumMin + CellSpacing;
    int mx = ranges.SumMax + CellSpacing;
    if (!SpecWidthIsPercent) {
        mn = std::max(mn, SpecWidth);
        mx = std::max(mx, SpecWidth);
    }
    CaptionMinWidth = CaptionRange(device);
    minWidth = std::max(CaptionMinWidth, mn);
    maxWidth = std::max(CaptionMinWidth, mx);
}

void ThtmlTable::ChooseColumnWidths(const TMeasuringDevice& device, int target, bool hasWidth)
{
    if (HasPixelCellWidth && !hasWidth) {
        FitColumnsPlain(device, target);
    } else {
        TColumnRanges ranges;
        ColumnRangesShared(device, target, ranges);
        if (ranges.SumMin >= target)
            ColWidths = ranges.Min;
        else if (hasWidth)
            FitToSpecWidth(ranges, target);
        else if (!DistributeShares(ranges, target))
            Interpolate(ranges, target);
    }
    GridWidth = CellSpacing;
    for (int j = 0; j < ColCount; ++j)
        GridWidth += ColWidths[j];
    CaptionMinWidth = CaptionRange(device);
    TotalWidth = std::max(GridWidth, CaptionMinWidth);
}

// The columns' shares of the target, when they add up to no more than the
// whole. True when that settled the widths; otherwise the columns with a
// share that fit have their minimum and maximum set to it.
bool ThtmlTable::DistributeShares(TColumnRanges& ranges, int target)
{
    int total = 0;
    for (int j = 0; j < ColCount; ++j)
        total += ColPermille[j];
    if (total <= 0 || total > 1000) return false;
    int need = 0;
    int free = 0;
    for (int j = 0; j < ColCount; ++j)
        if (ColPermille[j] > 0)
            need = std::max(need, MulDiv(ranges.Max[j], 1000, ColPermille[j]));
        else
            free += ranges.Max[j];
    int needFree = total < 1000 ? MulDiv(free, 1000, 1000 - total) : free > 0 ? 30000 : 0;
    int ideal = std::max(need, needFree);
    if (target >= ideal) {
        int rest = MulDiv(ideal, 1000 - total, 1000);
        ColWidths.fill(0);
        for (int j = 0; j < ColCount; ++j)
            if (ColPermille[j] > 0)
                ColWidths[j] = MulDiv(ideal, ColPermille[j], 1000);
            else
                ColWidths[j] = free > 0 ? MulDiv(ranges.Max[j], rest, free) : 0;
        return true;
    }
    for (;;) {
        int fixed = 0;
        int want = 0;
        bool kept = false;
        for (int j = 0; j < ColCount; ++j) {
            if (ColPermille[j] <= 0) {
                fixed += ranges.Min[j];
                continue;
            }
            int w = MulDiv(target, ColPermille[j], 1000) - 1;
            if (ranges.Min[j] > w) {
                ColPermille[j] = 0;
                fixed += ranges.Min[j];
            } else {
                want += w;
                kept = true;
            }
        }
        if (!kept) break;
        if (target >= want + fixed) {
            for (int j = 0; j < ColCount; ++j)
                if (ColPermille[j] > 0) ranges.Min[j] = ranges.Max[j] = MulDiv(target, ColPermille[j], 1000);
            Sum(ranges, ColCount);
            break;
        }
        // Shares whose columns want nothing cannot be rescaled by it: they
        // are dropped, as if none had been kept.
        if (want == 0) {
            for (int j = 0; j < ColCount; ++j)
                ColPermille[j] = std::min(ColPermille[j], 0);
            break;
        }
        for (int j = 0; j < ColCount; ++j)
            if (ColPermille[j] > 0)
                ColPermille[j] = static_cast<int>(static_cast<long long>(ColPermille[j]) * (target - fixed) / want);
    }
    return false;
}

// Between each column's minimum and maximum, in proportion, when the target
// lies below the sum of the maxima; the maxima otherwise.
void ThtmlTable::Interpolate(const TColumnRanges& ranges, int target)
{
    ColWidths = ranges.Max;
    if (target < ranges.SumMax && ranges.SumMax != ranges.SumMin)
        for (int j = 0; j < ColCount; ++j)
            ColWidths[j] = ranges.Min[j] +
                           MulDiv(ranges.Max[j] - ranges.Min[j], target - ranges.SumMin, ranges.SumMax - ranges.SumMin);
}

void ThtmlTable::FitColumnsPlain(const TMeasuringDevice& device, int target)
{
    TColumnRanges ranges;
    ColumnRangesPlain(device, ranges);
    if (ranges.SumMin >= target)
        ColWidths = ranges.Min;
    else
        Interpolate(ranges, target);
}

// The table has a width of its own: columns with a share take it of the
// target, the others their minimum; then the difference to the target is
// shared out (or cut) so that the columns fill it exactly.
void ThtmlTable::FitToSpecWidth(const TColumnRanges& ranges, int target)
{
    std::array<bool, MaxTableColumns + 1> fixed{};
    int shareless = 0;
    int slack = 0;
    int shareSum = 0;
    ColWidths.fill(0);
    for (int j = 0; j < ColCount; ++j) {
        int share = ColPermille[j];
        if (share <= 0) {
            ColWidths[j] = ranges.Min[j];
            ++shareless;
            slack += ranges.Max[j] - ranges.Min[j];
            continue;
        }
        int a = MulDiv(target, share, 1000);
        if (ranges.Min[j] < a) {
            ColWidths[j] = a;
            shareSum += share;
        } else {
            ColWidths[j] = ranges.Min[j];
            fixed[j] = true;
        }
    }
    auto widths = [&] {
        int sum = 0;
        for (int j = 0; j < ColCount; ++j)
            sum += ColWidths[j];
        return sum;
    };
    auto shared = [&](int j) { return ColPermille[j] > 0 && !fixed[j]; };
    int diff = widths() - target;
    if (diff < 0) {
        for (int j = 0; j < ColCount; ++j) {
            if (shareless == 0) {
                if (shared(j)) ColWidths[j] += MulDiv(-diff, ColPermille[j], shareSum);
            } else if (ColPermille[j] <= 0) {
                ColWidths[j] += slack <= 0 ? -diff / shareless : MulDiv(-diff, ranges.Max[j] - ranges.Min[j], slack);
            }
        }
    } else if (diff > 0) {
        for (int round = 0; round < 4; ++round) {
            bool fixedAny = false;
            for (int j = 0; j < ColCount; ++j) {
                if (!shared(j)) continue;
                int cut = MulDiv(diff, ColPermille[j], shareSum);
                if (ColWidths[j] - cut < ranges.Min[j]) {
                    fixed[j] = true;
                    fixedAny = true;
                    shareSum -= ColPermille[j];
                    diff -= ColWidths[j] - ranges.Min[j];
                    ColWidths[j] = ranges.Min[j];
                }
            }
            if (!fixedAny) break;
        }
        for (int j = 0; j < ColCount; ++j)
            if (shared(j)) ColWidths[j] -= MulDiv(diff, ColPermille[j], shareSum);
    }
    int sum = widths();
    if (sum <= target) {
        ColWidths[0] += target - sum;
        return;
    }
    for (int j = 0; j < ColCount; ++j)
        if (!fixed[j]) {
            ColWidths[j] -= sum - target;
            return;
        }
}
