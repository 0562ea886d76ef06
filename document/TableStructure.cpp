// Tables, rows and cells made from their tags' attributes, and the grid made
// regular: placeholders where spanning cells reach, colours handed down.
#include "document/TableRun.h"

#include "parser/VeskVocab.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool HasPercent(const TAttribute& a) { return a.Text.find('%') != std::string::npos; }

bool ReadColorOf(const TAttribute& a, TColor& color)
{
    std::string text = a.Text;
    return ReadColor(text, color);
}

// Negative lengths are held too: -250000 becomes -100000.
int HeldLength(int value) { return std::clamp(value, -MaxTableLength, MaxTableLength); }

}   // namespace

TCellObj::TCellObj(TSectionList* document, const TAttributeList& attributes, TVertAlign vAlign)
    : VAlign(vAlign), Cell(document->Make<TCell>(document))
{
    for (const TAttribute& a : attributes) {
        switch (a.Code) {
        case AttrBgColor: Cell->HasBgColor = ReadColorOf(a, Cell->BgColor); break;
        case AttrColSpan:
            // Wider than the column limit raises all the same; a span held
            // to it keeps the placeholders few.
            if (a.Number > 1) ColSpan = static_cast<std::int16_t>(std::min(a.Number, MaxTableColumns + 1));
            break;
        case AttrRowSpan:
            if (a.Number > 1) RowSpan = a.Number;
            break;
        case AttrWidth:
            if (!HasPercent(a)) {
                if (a.Number > 0) SpecWidth = std::min(a.Number, MaxTableLength);
            } else if (a.Number >= 1 && a.Number <= 100) {
                SpecWidth = a.Number * 10;
                SpecWidthIsPercent = true;
            }
            break;
        case AttrHeight: SpecHeight = HeldLength(a.Number); break;
        default: break;
        }
    }
}

TCellObj::TCellObj(TSectionList* document, int colSpan, int rowSpan)
    : ColSpan(static_cast<std::int16_t>(colSpan)), RowSpan(rowSpan), Cell(document->Make<TCell>(document))
{
}

TCellObj::~TCellObj() = default;

void TCellList::ApplyRowAttributes(const TAttributeList& attributes)
{
    for (const TAttribute& a : attributes)
        if (a.Code == AttrBgColor) HasBgColor = ReadColorOf(a, BgColor);
}

void TCellList::InheritRowColor()
{
    if (!HasBgColor) return;
    for (TCellObj& cell : *this)
        if (!cell.Cell->HasBgColor) {
            cell.Cell->HasBgColor = true;
            cell.Cell->BgColor = BgColor;
        }
}

ThtmlTable::ThtmlTable(TSectionList* document, int listLevel, TCell* parentCell, THorzAlign align,
                       const TAttributeList& attributes)
    : Rows(document->Pool()), Caption(document->Make<TCellObj>(document, 1, 1)), TableAlign(align),
      ListLevel(listLevel), ParentCell(parentCell), Document(document)
{
    for (const TAttribute& a : attributes) {
        switch (a.Code) {
        case AttrAlign:
            if (SameText(a.Text, "CENTER")) {
                TableAlign = THorzAlign::Centre;
            } else if (SameText(a.Text, "LEFT")) {
                TableAlign = THorzAlign::Left;
                Floating = true;
            } else if (SameText(a.Text, "RIGHT")) {
                TableAlign = THorzAlign::Right;
                Floating = true;
            }
            break;
        case AttrBgColor: HasBgColor = ReadColorOf(a, BgColor); break;
        case AttrBorder: HasBorder = a.Number > 0; break;
        case AttrCellPadding:
            if (a.Number >= 0) CellPadding = std::min(a.Number, 50);
            break;
        case AttrCellSpacing:
            if (a.Number >= 0) CellSpacing = std::min(a.Number, 40);
            break;
        case AttrWidth:
            if (HasPercent(a)) {
                SpecWidthIsPercent = true;
                if (a.Number >= 1 && a.Number <= 100) SpecWidth = a.Number * 10;
            } else {
                SpecWidth = HeldLength(a.Number);
            }
            break;
        case AttrBorderColor: HasBorderColor = ReadColorOf(a, BorderColor); break;
        case AttrHSpace: HSpace = static_cast<int>(std::min<long long>(20, std::llabs(a.Number))); break;
        default: break;
        }
    }
    if (HasBorder) CellSpacing += 2;
}

ThtmlTable::~ThtmlTable() = default;

std::unique_ptr<TCellObj> ThtmlTable::NewPlaceholder(int rowSpan) const
{
    return Document->Make<TCellObj>(Document, 0, rowSpan);
}

void ThtmlTable::TakenByFlow(TTextStore*)
{
    // The cells' sections settled when their flows took them; the lists
    // give back the room kept for more rows.
    Rows.Fit();
}

void ThtmlTable::NormalizeSpans()
{
    if (!HasBgColor && ParentCell && ParentCell->HasBgColor) {
        HasBgColor = true;
        BgColor = ParentCell->BgColor;
    }
    if (SpansDone) return;
    if (SpansFailed) RaiseTooManyColumns();
    ColCount = 0;
    HasPixelCellWidth = false;
    for (TCellList& row : Rows) {
        row.InheritRowColor();
        PadColumnSpans(row);
        ColCount = std::max(ColCount, row.Count());
    }
    PushRowSpans(ColCount);
    ColCount = 0;
    int rowsLeft = Rows.Count();
    for (TCellList& row : Rows) {
        ColCount = std::max(ColCount, row.Count());
        // Cells pushed right of the columns visited above keep the row span
        // they were given; none may reach below the last row.
        for (TCellObj& cell : row)
            cell.RowSpan = std::min(cell.RowSpan, rowsLeft);
        --rowsLeft;
    }
    if (ColCount > MaxTableColumns) RaiseTooManyColumns();
    SpansDone = true;
}

void ThtmlTable::RaiseTooManyColumns()
{
    SpansFailed = true;
    throw EProcessError("Table has too many Columns");
}

// Placeholders after each spanning cell, from the last cell to the first. A
// row that grows past the column limit raises at once: the table cannot be
// laid out, and the placeholders stay as few as the limit.
void ThtmlTable::PadColumnSpans(TCellList& row)
{
    if (row.Count() > MaxTableColumns) RaiseTooManyColumns();
    for (int i = row.Count() - 1; i >= 0; --i) {
        TCellObj& cell = row[i];
        if (cell.SpecWidth > 0 && !cell.SpecWidthIsPercent) HasPixelCellWidth = true;
        if (HasBgColor && !cell.Cell->HasBgColor) {
            cell.Cell->HasBgColor = true;
            cell.Cell->BgColor = BgColor;
        }
        for (int k = 1; k < cell.ColSpan; ++k) {
            row.Insert(i + 1, NewPlaceholder(cell.RowSpan));
            if (row.Count() > MaxTableColumns) RaiseTooManyColumns();
        }
    }
}

// Column by column, a cell spanning rows puts a placeholder at its column
// into each row below it that it covers.
void ThtmlTable::PushRowSpans(int columns)
{
    int rows = Rows.Count();
    for (int j = 0; j < columns; ++j)
        for (int r = 0; r < rows; ++r) {
            TCellList& row = Rows[r];
            if (j >= row.Count()) continue;
            TCellObj& cell = row[j];
            cell.RowSpan = std::min(cell.RowSpan, rows - r);
            for (int below = r + 1; below < r + cell.RowSpan; ++below) {
                TCellList& next = Rows[below];
                while (next.Count() < j)
                    next.Add(NewPlaceholder(0));
                next.Insert(j, NewPlaceholder(0));
            }
        }
}

void CollectSectionsWithin(const TSectionBase& section, TSectionSet& sections)
{
    sections.insert(&section);
    auto* table = dynamic_cast<const ThtmlTable*>(&section);
    if (!table) return;
    auto collectCell = [&sections](const TCellObj& cell) {
        if (cell.Cell)
            for (const TSectionBase& inner : *cell.Cell)
                CollectSectionsWithin(inner, sections);
    };
    for (const TCellList& row : table->Rows)
        for (const TCellObj& cell : row)
            collectCell(cell);
    if (table->Caption) collectCell(*table->Caption);
}
