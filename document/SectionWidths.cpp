// Widths of a text section: the pixel width of a stretch of its text, and
// the narrowest and widest it can be laid out in.
#include "document/SectionText.h"
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include <algorithm>

using namespace section_text;

int TSection::TextWidth(int from, int count, bool excludeTrailingSpaces) const
{
    if (excludeTrailingSpaces)
        while (count > 1 && Buffer[from + count - 1] == ' ')
            --count;
    int width = 0;
    int end = from + count;
    for (int pos = from; pos < end;) {
        int toImage = Images.Empty() ? 9999 : Images.DistanceToImage(pos);
        int toControl = DistanceToControl(pos);
        if (toImage == 0 || toControl == 0) {
            width += ObjectWidthAt(pos);
            ++pos;
            continue;
        }
        int spanIndex = Fonts.IndexAt(pos);
        const TFontObj& span = Fonts[spanIndex];
        int stop = std::min({end, SpanEnd(spanIndex), pos + std::min(toImage, toControl)});
        width += Advance(span.Widths(), Buffer, pos, stop) - span.Overhang();
        pos = stop;
    }
    return width;
}

// A floating image takes no width in the text; an inline one its own.
int TSection::ObjectWidthAt(int index) const
{
    if (const TImageObj* image = Images.ImageAt(index))
        return image->Floating() ? 0 : image->ObjWidth;
    return InlineControls ? InlineControls->ControlWidthAt(index) : 0;
}

void TSection::GetWidthRange(TCanvas& canvas, int& minWidth, int& maxWidth)
{
    minWidth = 0;
    maxWidth = 0;
    if (!Buffer)
        return;
    int floats = 0;
    for (TImageObj& image : Images) {
        if (Owner)
            image.UpdateImage(*Owner, canvas, Fonts.FontObjAt(image.TextPos), 0);
        if (image.PercentWidth)
            continue;
        if (image.Floating())
            floats += image.ObjWidth + image.HSpace;
        else
            minWidth = std::max(minWidth, image.ObjWidth);
    }
    maxWidth = floats + TextWidth(0, CharCount, false) + Indent;
    // The widest word: words end at spaces and images; a control is part of its word.
    int start = 0;
    while (start < CharCount && Buffer[start] == ' ')
        ++start;
    for (int i = start; i <= CharCount; ++i)
        if (i == CharCount || Buffer[i] == ' ' || Buffer[i] == ImageChar) {
            if (i > start)
                minWidth = std::max(minWidth, TextWidth(start, i - start, false));
            start = i + 1;
        }
    minWidth += floats + Indent;
}
