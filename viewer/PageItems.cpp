/*
 * Finds the places in a page that can take the focus and works out the rectangles they cover.
 * CollectFocusItems walks the document's flows, going into tables through ForEachTableFlow, and
 * hands each text section to CollectSectionItems, which gathers links, picture stops and controls
 * separately and then sorts them by position. The items carry pointers into the document, from
 * which FocusItemRects later reads the drawn positions. TextRects does the measuring for links and
 * for TextBounds alike.
 */
#include "PageItems.h"

#include "support/MapItem.h"

#include "platform/Controls.h"

#include <algorithm>

// The caption is visited first or last depending on CaptionOnTop, unlike in the accessible tree,
// where it comes first in either case. Entries without a Cell are passed over.
void ForEachTableFlow(ThtmlTable& table, const std::function<void(TCell&)>& visit)
{
    if (table.Caption && table.CaptionOnTop) visit(*table.Caption->Cell);
    for (TCellList& row : table.Rows)
        for (TCellObj& cell : row)
            if (cell.Cell) visit(*cell.Cell);
    if (table.Caption && !table.CaptionOnTop) visit(*table.Caption->Cell);
}

TRect PictureBounds(const TImageObj& image)
{
    // With a border the rectangle is 2 smaller each way: an object of 102 by 52 gives 100 by 50.
    // Map areas are clipped to this same rectangle.
    int border = image.HasBorder ? 2 : 0;
    return Rect(image.DrawX, image.DrawY, image.DrawX + image.ObjWidth - border,
                image.DrawY + image.ObjHeight - border);
}

namespace {

TFocusItem MakeStop(TFocusKind kind, TSection& section, int start, int count)
{
    TFocusItem item;
    item.Kind = kind;
    item.Section = &section;
    item.Start = start;
    item.Count = count;
    return item;
}

const TMapItem* MapOf(const TSectionList& root, const TImageObj& image)
{
    return image.UseMap ? root.MapList.Find(image.UsedMapName) : nullptr;
}

// Runs of spans with one address, each a link.
void CollectLinks(TSection& section, std::vector<TFocusItem>& items)
{
    const TFontList& fonts = section.Fonts;
    for (int i = 0; i < fonts.Count(); ++i) {
        const TUrlTarget& link = fonts[i].UrlTarget();
        int end = i + 1 < fonts.Count() ? fonts[i + 1].TextPos : section.CharCount;
        // A span reaches to the start of the next one, the last to the section's end. Spans of no
        // length are dropped, so they cannot become stops that cover nothing.
        int length = std::min(end, section.CharCount) - fonts[i].TextPos;
        if (link.Url.empty() || length <= 0) continue;
        TFocusItem* last = items.empty() ? nullptr : &items.back();
        // The items may already hold stops of earlier sections, hence the test of the section.
        // Spans at 4 and 7 with the same target and a plain one at 12 give first a link of 3
        // characters at 4, then extend it by 5 to a count of 8.
        if (last && last->Kind == TFocusKind::Link && last->Section == &section &&
            last->Start + last->Count == fonts[i].TextPos && last->Link == link) {
            last->Count += length;
            continue;
        }
        TFocusItem item = MakeStop(TFocusKind::Link, section, fonts[i].TextPos, length);
        item.Link = link;
        items.push_back(std::move(item));
    }
}

void CollectPictureStops(TSectionList& root, TSection& section, std::vector<TFocusItem>& items)
{
    for (TImageObj& image : section.Images) {
        // An image input is a single stop, and any map it names is not looked at.
        if (auto* input = dynamic_cast<TImageFormControlObj*>(image.FormControl)) {
            TFocusItem item = MakeStop(TFocusKind::ImageInput, section, image.TextPos, 1);
            item.Image = &image;
            item.Control = input;
            items.push_back(std::move(item));
            continue;
        }
        const TMapItem* map = MapOf(root, image);
        if (!map) continue;
        for (int a = 0; a < map->AreaCount(); ++a) {
            // Areas without an address are skipped, but a still counts them, because Area must be
            // the index in the map that AreaRegion is asked with later.
            if (map->AreaLinks()[a].empty()) continue;
            TFocusItem item = MakeStop(TFocusKind::Area, section, image.TextPos, 1);
            item.Image = &image;
            item.Map = map;
            item.Area = a;
            item.Link.Url = map->AreaLinks()[a];
            item.Link.Target = map->AreaFrames()[a];
            items.push_back(std::move(item));
        }
    }
}

void CollectControls(TSection& section, std::vector<TFocusItem>& items)
{
    if (!section.InlineControls) return;
    for (TFormControlObj* control : section.InlineControls->Items) {
        // Entries without a widget have nothing to focus and make no stop.
        if (!control || !control->Control) continue;
        TFocusItem item = MakeStop(TFocusKind::Control, section, control->TextPos, 1);
        item.Control = control;
        items.push_back(std::move(item));
    }
}

void CollectFlow(TSectionList& root, TCell& flow, std::vector<TFocusItem>& items)
{
    for (TSectionBase& section : flow) {
        if (auto* text = dynamic_cast<TSection*>(&section))
            CollectSectionItems(root, *text, items);
        else if (auto* table = dynamic_cast<ThtmlTable*>(&section))
            ForEachTableFlow(*table, [&](TCell& cell) { CollectFlow(root, cell, items); });
    }
}

// The rectangle of buffer positions [from, to) on each line they reach.
void TextRects(const TSection& section, int from, int to, std::vector<TRect>& rects)
{
    int top = section.TopY;
    for (const LineRec& line : section.Lines) {
        // The range is clipped to the line, and the widths are measured from the line's start. For
        // [15, 18) on a line of 20 from 10, the rectangle runs from the width of 5 positions to
        // the width of 8, both added to DrawX.
        int lo = std::max(from, line.Start), hi = std::min(to, line.Start + line.Count);
        if (lo < hi) {
            int x0 = line.DrawX + section.TextWidth(line.Start, lo - line.Start, false);
            int x1 = line.DrawX + section.TextWidth(line.Start, hi - line.Start, false);
            int y = top + line.SpaceBefore;
            if (x1 > x0) rects.push_back(Rect(x0, y, x1, y + line.LineHeight));
        }
        // The top moves on for lines outside the range too, since each line's place follows from
        // the heights of those above it.
        top += line.Height();
    }
}


}   // namespace

void CollectSectionItems(TSectionList& root, TSection& section, std::vector<TFocusItem>& items)
{
    // Only the items added by this call are sorted, so stops of earlier sections keep their place.
    // The sort must be stable: at equal positions links stay before pictures and controls, which
    // the accessible tree relies on to put a picture into its link, and the areas of one picture
    // stay in map order.
    std::size_t first = items.size();
    CollectLinks(section, items);
    CollectPictureStops(root, section, items);
    CollectControls(section, items);
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first), items.end(),
                     [](const TFocusItem& a, const TFocusItem& b) { return a.Start < b.Start; });
}

std::vector<TFocusItem> CollectFocusItems(TSectionList& root)
{
    std::vector<TFocusItem> items;
    CollectFlow(root, root, items);
    return items;
}

std::vector<TRect> FocusItemRects(const TFocusItem& item)
{
    std::vector<TRect> rects;
    if (!item.Section) return rects;
    switch (item.Kind) {
    case TFocusKind::Link:
        TextRects(*item.Section, item.Start, item.Start + item.Count, rects);
        // A picture is drawn where its image object says, floating or not.
        for (const TImageObj& image : item.Section->Images)
            if (image.TextPos >= item.Start && image.TextPos < item.Start + item.Count && image.Floating())
                rects.push_back(PictureBounds(image));
        break;
    case TFocusKind::Area: {
        // The region is relative to the picture, so it is moved to where the picture was drawn and
        // then cut to it. An area from 80 to 150 in a picture 100 wide drawn at 20 becomes 100 to
        // 170 and is cut to 100 to 120.
        TRect box = item.Map->AreaRegion(item.Area).Bounds();
        box = IntersectRect(OffsetRect(box, item.Image->DrawX, item.Image->DrawY), PictureBounds(*item.Image));
        if (!box.IsEmpty()) rects.push_back(box);
        break;
    }
    case TFocusKind::ImageInput: rects.push_back(PictureBounds(*item.Image)); break;
    case TFocusKind::Control: {
        const TWinControl* control = item.Control->TheControl();
        // X comes from the widget, but Y from LineY, as the result has to be in document
        // coordinates.
        if (control)
            rects.push_back(Rect(control->Left(), item.Control->LineY, control->Left() + control->Width(),
                                 item.Control->LineY + control->Height()));
        break;
    }
    }
    // A picture or control of no size, or a line of no height, covers nothing.
    std::erase_if(rects, [](const TRect& r) { return r.IsEmpty(); });
    return rects;
}

namespace {

TRect Union(const std::vector<TRect>& rects)
{
    TRect bounds;
    for (const TRect& r : rects)
        bounds = bounds.IsEmpty() ? r : UnionRect(bounds, r);
    return bounds;
}

}   // namespace

// One box around all the parts: for a link broken over two lines it also takes in text beside the
// link.
TRect FocusItemBounds(const TFocusItem& item) { return Union(FocusItemRects(item)); }

TRect TextBounds(const TSection& section, int from, int to)
{
    std::vector<TRect> rects;
    TextRects(section, from, to, rects);
    return Union(rects);
}
