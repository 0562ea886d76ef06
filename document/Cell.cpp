// The flow of sections: adding, layout with its error rule, painting, and
// the queries that walk the bands.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Forms.h"

#include <algorithm>

TCell::TCell(TSectionList* owner) : TCell(owner, owner->Pool()) {}

TCell::TCell(TSectionList* owner, TSlabPool& pool) : TPooledList<TSectionBase>(pool), Owner(owner) {}

TCell::~TCell() = default;

void TCell::AddSection(std::unique_ptr<TSectionBase> section)
{
    if (!section) return;
    TSectionBase& added = Add(std::move(section));
    added.TakenByFlow(Owner ? &Owner->Texts : nullptr);
    added.SetOwner(Owner);
    ContentChanged();
}

void TCell::ContentChanged()
{
    SteadyMark = 0;
    if (Owner) Owner->LayoutInputsChanged();
}

void TCell::ClearSections()
{
    FreeAll();
    ContentChanged();
    // (Emptied, the bands would keep their room: it goes as well.)
    Bands.clear();
    Bands.shrink_to_fit(Owner->Pool());
    // The bands of the floats and list levels, with their room.
    IndentManager = ::IndentManager();
}

int TCell::LayoutCell(const TMeasuringDevice& device, int y, int width, int& maxWidth, int& curs)
{
    IndentManager.ClearBands();
    IndentManager.ResetEdges(0, width);
    IndentManager.FlowWidth = width;
    StartY = y;
    StartIndex = curs;
    int height = LayoutSections(device, y, maxWidth, curs);
    CharCount = curs - StartIndex;
    return std::max(height, IndentManager.FloatBottom() - StartY);
}

bool TCell::MoveLayout(int y, int& curs)
{
    if (!Movable()) return false;
    ShiftLayout(y, curs);
    return true;
}

bool TCell::Movable() const
{
    return LaidOutAsItStands() && IndentManager.LeftFloats().empty() && IndentManager.RightFloats().empty() &&
           std::all_of(begin(), end(), [](const TSectionBase& section) { return section.Movable(); });
}

void TCell::ShiftLayout(int y, int& curs)
{
    // Painting moves the edges to where the flow was drawn; a layout starts them at 0.
    IndentManager.ResetEdges(0, IndentManager.FlowWidth);
    for (int i = 0; i < Count(); ++i) {
        TSectionBase& section = (*this)[i];
        section.MoveLayout(y + BandTop(i), curs + section.FirstIndex - StartIndex);
    }
    StartY = y;
    StartIndex = curs;
    curs += CharCount;
}

bool TCell::SteadyLayout() const
{
    // Asked by every table around the flow, each time it lays out: without
    // the mark, nested tables would walk their whole depth at every level.
    if (Owner && Owner->Memos.Holds(SteadyMark)) return Steady;
    bool steady = std::all_of(begin(), end(), [](const TSectionBase& section) { return section.SteadyLayout(); });
    if (Owner) {
        Steady = steady;
        SteadyMark = Owner->Memos.Kept();
    }
    return steady;
}

namespace {
constexpr int PrefetchAhead = 4;
}

// Each section below the one before; a section that cannot be laid out is
// reported, dropped, and the next one takes its place.
int TCell::LayoutSections(const TMeasuringDevice& device, int y, int& maxWidth, int& curs)
{
    // The bands are recorded as each section is laid out, while its heights
    // are at hand, instead of walking the sections again afterwards.
    Bands.clear();
    TSlabPool& pool = Owner->Pool();
    Bands.reserve(pool, 2 * static_cast<std::size_t>(Count()) + 1);
    Bands.push_back(pool, 0);
    int reach = 0;
    int height = 0;
    maxWidth = 0;
    for (int i = 0; i < Count();) {
        int before = curs;
        int width = 0;
        // A long flow is larger than the caches: the sections a few places
        // ahead are fetched while this one is laid out.
        if (i + PrefetchAhead < Count()) {
            const char* ahead = reinterpret_cast<const char*>(&(*this)[i + PrefetchAhead]);
            for (int line = 0; line < 4; ++line)
                __builtin_prefetch(ahead + 64 * line);
        }
        TSectionBase& section = (*this)[i];
        try {
            height += section.Layout(device, y + height, IndentManager, width, curs);
        } catch (const EProcessError& e) {
            MessageBox(e.Message, "Error", MB_OK | MB_ICONERROR);
            TSectionSet gone;
            CollectSectionsWithin(section, gone);
            if (Owner) Owner->ForgetSections(gone);
            Delete(i);
            ContentChanged();
            curs = before;
            continue;
        }
        maxWidth = std::max(maxWidth, width);
        int top = Bands.back();
        reach = std::max(reach, top + section.PaintHeight);
        Bands.push_back(pool, reach);
        Bands.push_back(pool, top + section.BlockHeight);
        ++i;
    }
    return height;
}

void TCell::GetCellWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth)
{
    minWidth = 0;
    maxWidth = 0;
    for (TSectionBase& section : *this) {
        int lo = 0;
        int hi = 0;
        section.GetWidthRange(device, lo, hi);
        minWidth = std::max(minWidth, lo);
        maxWidth = std::max(maxWidth, hi);
    }
}

int TCell::PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y)
{
    // The bands made by the layout stay: floats paint where it placed them.
    IndentManager.ResetEdges(x, x + IndentManager.FlowWidth);
    IndentManager.PaintClipWidth = clipWidth;
    if (!LaidOutAsItStands()) {
        // Not laid out as it stands: every section is asked.
        for (TSectionBase& section : *this)
            y = section.Paint(canvas, clip, IndentManager, x, y);
        return y;
    }
    // Sections that draw nothing above or below the clip are not asked, so a
    // long page paints as fast as a short one.
    int top = y;
    int yOff = Owner->ScrollY;
    for (int i = FirstSectionReaching(clip.Top + yOff - y); i < Count(); ++i) {
        int sectionY = top + BandTop(i);
        if (sectionY - yOff >= clip.Bottom) break;
        (*this)[i].Paint(canvas, clip, IndentManager, x, sectionY);
    }
    return top + Bands.back();
}

// The first section that draws at or below y (relative to the flow's top):
// every section before it ends above y.
int TCell::FirstSectionReaching(int y) const
{
    int first = 0;
    int count = Count();
    while (count > 0) {
        int half = count / 2;
        if (BandReach(first + half) < y) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

bool TCell::FindCellLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                         TFormControlObj*& formControl)
{
    urlTarget.reset();
    formControl = nullptr;
    int sum = 0;
    for (TSectionBase& section : *this) {
        if (sum <= y && y < sum + section.PaintHeight && section.FindLink(canvas, x, y - sum, urlTarget, formControl))
            return true;
        sum += section.BlockHeight;
    }
    return false;
}

bool TCell::FindCellImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage)
{
    obj = nullptr;
    int sum = 0;
    for (TSectionBase& section : *this) {
        if (sum <= y && y < sum + section.PaintHeight && section.FindImage(x, y - sum, obj, xInImage, yInImage))
            return true;
        sum += section.BlockHeight;
    }
    return false;
}

int TCell::FindCellCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*& cell,
                             bool& inText)
{
    int top = 0;
    int index = 0;
    TSectionBase* section = FindSectionAtY(y, top, index);
    if (!section) return -1;
    int result = section->FindCharIndex(canvas, x, y - top, charX, lineTop, lineHeight, cell, inText);
    lineTop += top;
    if (result >= 0 && !cell) cell = this;
    return result;
}

int TCell::FindCellText(int startIndex, std::string_view text, bool matchCase)
{
    for (TSectionBase& section : *this) {
        int found = section.FindText(startIndex, text, matchCase);
        if (found >= 0) return found;
    }
    return -1;
}

bool TCell::CellCharIndexToPoint(TCanvas& canvas, int index, int& x, int& y)
{
    for (TSectionBase& section : *this)
        if (section.CharIndexToPoint(canvas, index, x, y)) return true;
    return false;
}

bool TCell::CellCharAt(int index, char& ch, TSectionBase*& section)
{
    if (index < StartIndex || index > StartIndex + CharCount) return false;
    for (TSectionBase& item : *this)
        if (item.CharAt(index, ch, section)) return true;
    return false;
}

void TCell::CopyCellSelection()
{
    if (Owner->SelEnd <= Owner->SelStart) return;
    for (TSectionBase& section : *this) {
        if (section.FirstIndex >= Owner->SelEnd) break;
        if (section.FirstIndex + section.CharCount > Owner->SelStart) section.CopySelectedText();
    }
}

void TCell::RefreshCellFonts()
{
    for (TSectionBase& section : *this)
        section.RefreshFonts();
    if (Owner) Owner->LayoutInputsChanged();
}

void TCell::RemeasureCellFonts()
{
    for (TSectionBase& section : *this)
        section.RemeasureFonts();
}

TSectionBase* TCell::FindSectionAtY(int y, int& top, int& index)
{
    int bandTop = 0;
    for (int i = 0; i < Count(); ++i) {
        TSectionBase& section = (*this)[i];
        if (y < bandTop + section.BlockHeight) {
            top = bandTop;
            index = i;
            return &section;
        }
        bandTop += section.BlockHeight;
    }
    return nullptr;
}
