// What lies under a point of a text section: the line, the character, the
// link or image there, and the way back from a character to its point. Y
// is relative to the section's top; X and the draw positions are those of
// the last paint.
#include "document/SectionText.h"
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include <algorithm>

using namespace section_text;

int TSection::CharsInWidth(int width, int count, int start) const
{
    int used = 0;
    int taken = 0;
    TPieceWalker walk(*this, start, start + count);
    for (TTextPiece piece; walk.Next(piece);) {
        if (!piece.IsText()) {
            used += ObjectPieceWidth(piece);
            if (used > width) return taken;
            ++taken;
            continue;
        }
        const TFontObj& span = *piece.Span;
        Fit fit = FitPrefix(span.Metrics(), Buffer + piece.Pos, piece.Length, width - used + span.Overhang());
        taken += fit.Count;
        if (fit.Count < piece.Length) return taken;
        used += fit.Width - span.Overhang();
    }
    return taken;
}

// The line whose rows hold y, with its top and the characters of the lines
// above it; -1 above the first line or below the last.
int TSection::LineAt(int y, int& lineTop, int& before) const
{
    int top = 0;
    before = 0;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        int height = Lines[i].Height();
        if (top <= y && y < top + height) {
            lineTop = top;
            return static_cast<int>(i);
        }
        top += height;
        before += Lines[i].Count;
    }
    return -1;
}

bool TSection::FindLink(TCanvas&, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget, TFormControlObj*& formControl)
{
    int ix = 0;
    int iy = 0;
    // An image under the point decides, even when it has no link.
    if (TImageObj* image = Images.Empty() ? nullptr : Images.ImageHitTest(x, y + TopY, ix, iy))
        return ImageLink(*image, ix, iy, urlTarget, formControl);
    int lineTop = 0;
    int before = 0;
    int i = LineAt(y, lineTop, before);
    if (i < 0 || x < Lines[static_cast<std::size_t>(i)].DrawX) return false;
    const LineRec& line = Lines[static_cast<std::size_t>(i)];
    int k = CharsInWidth(x - line.DrawX, line.Count, line.Start);
    if (k >= line.Count) return false;
    const TUrlTarget& link = Fonts.FontObjAt(line.Start + k).UrlTarget();
    if (link.Url.empty()) return false;
    urlTarget = std::make_unique<TUrlTarget>(link);
    return true;
}

// The link of a clicked image: an image input, an area of its client-side
// map, or the link it stands in (with the point for a server-side map).
bool TSection::ImageLink(TImageObj& image, int ix, int iy, std::unique_ptr<TUrlTarget>& urlTarget,
                         TFormControlObj*& formControl) const
{
    if (image.FormControl) {
        if (auto* input = dynamic_cast<TImageFormControlObj*>(image.FormControl)) {
            input->ClickX = ix;
            input->ClickY = iy;
        }
        formControl = image.FormControl;
        return true;
    }
    if (image.UseMap && Owner)
        if (const TMapItem* map = Owner->MapList.Find(image.UsedMapName)) {
            std::optional<TUrlTarget> area = map->AreaLinkAt(ix, iy);
            if (area) urlTarget = std::make_unique<TUrlTarget>(*area);
            return area.has_value();
        }
    const TUrlTarget& link = Fonts.FontObjAt(image.TextPos).UrlTarget();
    if (link.Url.empty()) return false;
    urlTarget = std::make_unique<TUrlTarget>(link);
    if (image.IsMap) urlTarget->Url += "?" + IntToStr(ix) + "," + IntToStr(iy);
    return true;
}

bool TSection::FindImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage)
{
    if (Images.Empty()) return false;
    TImageObj* image = Images.ImageHitTest(x, y + TopY, xInImage, yInImage);
    if (image) obj = image;
    return image != nullptr;
}

int TSection::FindCharIndex(TCanvas&, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*&, bool& inText)
{
    int top = 0;
    int before = 0;
    int i = LineAt(y, top, before);
    if (i < 0) return -1;
    const LineRec& line = Lines[static_cast<std::size_t>(i)];
    inText = true;
    lineHeight = line.LineHeight;
    lineTop = top + line.SpaceBefore;
    if (x < line.DrawX) {
        inText = false;
        return FirstIndex + before;
    }
    int offset = x - line.DrawX;
    int k = CharsInWidth(offset, line.Count, line.Start);
    int width = TextWidth(line.Start, k, false);
    charX = line.DrawX + width;
    if (k < line.Count) {
        // Past the middle of the character the position after it is nearer.
        int length = CharLength(line.Start + k);
        int charWidth = TextWidth(line.Start + k, length, false);
        if (offset > width + charWidth / 2) {
            k += length;
            charX += charWidth;
        }
    } else {
        inText = false;
    }
    return FirstIndex + before + k;
}

bool TSection::CharIndexToPoint(TCanvas&, int index, int& x, int& y)
{
    if (CharCount == 0 || index < FirstIndex || index > FirstIndex + CharCount) return false;
    int rest = index - FirstIndex;
    int top = TopY;
    for (const LineRec& line : Lines) {
        if (rest < line.Count) {
            x = TextWidth(line.Start, rest, false) + line.LineX;
            y = top;
            return true;
        }
        top += line.Height();
        rest -= line.Count;
    }
    // The position after the last character has no point of its own.
    return false;
}

bool TSection::CharAt(int index, char& ch, TSectionBase*& section)
{
    if (index < FirstIndex || index >= FirstIndex + CharCount) return false;
    ch = Buffer[index - FirstIndex];
    section = this;
    return true;
}
