// What a keyboard reaches in a page and how the page is walked for it: the
// links, the linked areas of image maps and the form controls in document
// order, with the rectangles each one covers as last painted.
#pragma once

#include "document/VeskSubs.h"

#include "support/UrlTarget.h"

#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

class TMapItem;

// Calls visit for every flow of a table in reading order: the caption where
// it stands, then the cells row by row.
void ForEachTableFlow(ThtmlTable& table, const std::function<void(TCell&)>& visit);

// A link, an area of a map, a form control with a widget of its own, or an
// image input (a picture that submits its form).
enum class TFocusKind : std::uint8_t { Link, Area, Control, ImageInput };

// One stop of Tab. The pointers refer into the document, which owns them;
// the item holds as long as the document is not cleared.
struct TFocusItem {
    TFocusKind Kind = TFocusKind::Link;
    TSection* Section = nullptr;   // the text section the item stands in
    int Start = 0;                 // a link's characters in the section's buffer
    int Count = 0;
    TImageObj* Image = nullptr;   // the picture of an area or an image input
    const TMapItem* Map = nullptr;
    int Area = 0;   // the area's place in its map
    TFormControlObj* Control = nullptr;
    TUrlTarget Link;   // where a link or area leads

    // The same stop: the same link, area or control.
    bool SameAs(const TFocusItem& other) const
    {
        return Kind == other.Kind && Section == other.Section && Start == other.Start && Image == other.Image &&
               Area == other.Area && Control == other.Control;
    }
};

// The stops of the text section in text order: a run of spans with one
// address is one link (pictures in it included); each area of a picture's
// client-side map that has an address follows the picture; a form control
// that shows stands at its character, an image input at its picture.
void CollectSectionItems(TSectionList& root, TSection& section, std::vector<TFocusItem>& items);
// Every stop of the document in document order.
std::vector<TFocusItem> CollectFocusItems(TSectionList& root);

// The rectangles an item covers, in surface X of the last paint and
// document Y: one per line of a link's text, its pictures', an area's
// bounds in its picture, a control's place. Empty before it was painted.
std::vector<TRect> FocusItemRects(const TFocusItem& item);
// The union of them; empty when there are none.
TRect FocusItemBounds(const TFocusItem& item);
// Where buffer positions [from, to) of a text section were drawn, and a
// picture, in the same coordinates; empty before a paint.
TRect TextBounds(const TSection& section, int from, int to);
TRect PictureBounds(const TImageObj& image);
