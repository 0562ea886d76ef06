// Painting a text section: its lines piece by piece on their baselines,
// the list marker of its first line, images and form controls where their
// characters stand, and the selection drawn inverted. Painting records the
// draw positions the hit tests read back.
#include "document/SectionText.h"
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Forms.h"

#include <algorithm>

using namespace section_text;

namespace {

constexpr int MarkerGap = 5;      // between an ordered marker and the text
constexpr int BulletOffset = 8;   // from the text edge to the bullet's centre
constexpr std::size_t MarkerLimit = 7;

// The light backgrounds on which bullets are filled discs: button face,
// white, silver, and the window colour while it is white.
bool FillsBullets(TColor background)
{
    TColor plain = background & ~PaletteRelative;
    return background == clBtnFace || plain == clWhite || plain == clSilver ||
           (background == clWindow && GetSysColor(COLOR_WINDOW) == clWhite);
}

// The disc colour of a list level; none above level 5.
bool LevelColor(int level, TColor& color)
{
    switch (level) {
    case 1:
    case 4: color = clNavy; return true;
    case 2:
    case 5: color = clMaroon; return true;
    case 0:
    case 3: color = clRed; return true;
    default: return false;
    }
}

// The character min(n - 1, 25) places after the first letter: numbers up to
// 0 give the characters before it ("`" and "@" for 0), as single bytes.
char LetterAfter(char first, int n)
{
    long long offset = std::min(static_cast<long long>(n) - 1, 25LL);
    return static_cast<char>(static_cast<unsigned char>((first + offset) & 0xFF));
}

std::string RomanNumeral(int n)
{
    static const char* const Numerals[] = {"i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",  "viii",  "ix",  "x",
                                           "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};
    return Numerals[std::clamp(n, 1, 20) - 1];
}

}   // namespace

std::string TOListItem::MarkerText() const
{
    int n = ItemNumber;
    std::string text;
    switch (NumberStyle) {
    case 'A': text = LetterAfter('A', n); break;
    case 'a': text = LetterAfter('a', n); break;
    case 'I': text = UpperCase(RomanNumeral(n)); break;
    case 'i': text = RomanNumeral(n); break;
    default: text = IntToStr(n); break;
    }
    if (text.size() < MarkerLimit) text += '.';
    return text.substr(0, MarkerLimit);
}

// What the pieces of a line share while a section paints.
struct TSection::PaintState {
    TCanvas& Canvas;
    IndentManager& Indent;
    int X;          // canvas X of the flow's left edge
    int SelStart;   // the selection in buffer positions
    int SelEnd;
    int YOff;
    int CursorX = 0;   // where the next piece goes
    bool AtStart = true;
};

int TSection::Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y)
{
    TopY = y;
    int bottom = y + BlockHeight;
    if (!Owner) return bottom;
    int yOff = Owner->ScrollY;
    if (y - yOff + PaintHeight < clip.Top || y - yOff >= clip.Bottom) return bottom;
    canvas.SetTextAlign(TA_BASELINE);
    PaintState state{canvas, indent, x, Owner->SelStart - FirstIndex, Owner->SelEnd - FirstIndex, yOff};
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        LineRec& line = Lines[i];
        y += line.SpaceBefore + line.LineHeight;   // the bottom of the text band
        if (i == 0) PaintMarker(canvas, x, y, line);
        PaintLine(state, line, y);
        y += line.SpaceAfter;
    }
    return bottom;
}

// The marker stands left of the first line's text edge; y is the bottom of
// that line's text band.
void TSection::PaintMarker(TCanvas& canvas, int x, int y, const LineRec& line) const
{
    int m = x + FirstLineX;
    int yOff = Owner->ScrollY;
    if (ListKind == TListKind::Ordered) {
        std::string text = MarkerText();
        canvas.Font().Assign(BulletFont ? static_cast<const TFont&>(*BulletFont) : Fonts[0].Font());
        canvas.SetBkMode(TRANSPARENT);
        canvas.TextOut(m - MarkerGap - canvas.TextWidth(text), y - line.MaxDescent - yOff, text);
    } else if (ListKind == TListKind::Bullet) {
        auto* item = dynamic_cast<const TUListItem*>(this);
        if (!item || !item->NoBullet) PaintBullet(canvas, m - BulletOffset, y - line.LineHeight / 2 - yOff);
    }
}

// A disc in the level's colour on light pages, an outline in the text
// colour on others; the brush and pen are left in the page's colours.
void TSection::PaintBullet(TCanvas& canvas, int cx, int cy) const
{
    TColor color = 0;
    if (!FillsBullets(Owner->BackgroundColor)) {
        canvas.Pen().Color = Owner->FontColor | PaletteRelative;
        canvas.SetBrushStyle(TBrushStyle::bsClear);
    } else if (LevelColor(ListLevel, color)) {
        canvas.Pen().Color = color | PaletteRelative;
        canvas.SetBrush({color | PaletteRelative, TBrushStyle::bsSolid});
    }
    canvas.Ellipse(cx - 2, cy - 2, cx + 3, cy + 3);
    canvas.SetBrush({Owner->BackgroundColor | PaletteRelative, TBrushStyle::bsSolid});
    canvas.Pen().Color = Owner->FontColor | PaletteRelative;
}

// The pieces of one line from its left; y is the bottom of its text band.
void TSection::PaintLine(PaintState& state, LineRec& line, int y)
{
    state.CursorX = state.X + line.LineX;
    state.AtStart = true;
    line.DrawX = state.CursorX;
    LinesDrawn = true;
    TPieceWalker walk(*this, line.Start, line.Start + line.Count);
    walk.CutAtSelection(state.SelStart, state.SelEnd);
    for (TTextPiece piece; walk.Next(piece);) {
        if (piece.Image)
            PaintImageAt(state, line, *piece.Image, *piece.Span, y);
        else if (piece.Control)
            PlaceControl(state, line, *piece.Control, y);
        else
            PaintText(state, line, piece, y);
    }
}

// A float at the line's start hangs from this line's top, one after text
// from the next line's top; an inline image stands in the text.
void TSection::PaintImageAt(PaintState& state, const LineRec& line, TImageObj& image, const TFontObj& span, int y)
{
    int baseline = y - line.MaxDescent;
    if (image.Floating()) {
        int top = state.AtStart ? y - line.LineHeight - line.SpaceBefore : y + line.SpaceAfter;
        image.PaintImage(state.Canvas, state.Indent.LeftBase + image.FloatX, top, baseline, span);
        return;
    }
    image.PaintImage(state.Canvas, state.CursorX, y - line.LineHeight, baseline, span);
    state.CursorX += image.ObjWidth;
    state.AtStart = false;
}

// The platform control goes where its character is drawn.
void TSection::PlaceControl(PaintState& state, const LineRec& line, TFormControlObj& control, int y)
{
    state.AtStart = false;
    if (!control.Control) return;
    TWinControl& platform = *control.Control;
    int bottom = control.SitsOnBaseline ? y - line.MaxDescent : y;
    control.Placed = true;
    platform.SetBounds(state.CursorX, bottom - platform.Height() - state.YOff, platform.Width(), platform.Height());
    platform.SetVisible(true);
    if (auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(&control)) radio->PaintPanelColor();
    state.CursorX += platform.Width();
}

// A text piece ends at the line's end, a font change, an object or a
// boundary of the selection; a selected one is drawn inverted.
void TSection::PaintText(PaintState& state, const LineRec& line, const TTextPiece& piece, int y)
{
    TCanvas& canvas = state.Canvas;
    const TFontObj& span = *piece.Span;
    std::string_view text(Buffer + piece.Pos, static_cast<std::size_t>(piece.Length));
    bool selected = state.SelStart <= piece.Pos && piece.Pos < state.SelEnd;
    canvas.Font().Assign(span.Font());
    if (selected) {
        canvas.SetBrush({span.Font().Color(), TBrushStyle::bsSolid});
        canvas.SetTextColor(Owner->BackgroundColor | PaletteRelative);
    } else {
        canvas.SetBkMode(TRANSPARENT);
        canvas.SetTextColor(span.Font().Color());
    }
    int x = state.CursorX - span.Overhang() / 2;
    int baseline = y - line.MaxDescent - state.YOff;
    if (NoWrap()) {
        TRect box{state.X, y - line.LineHeight - state.YOff, state.X + state.Indent.PaintClipWidth, y - state.YOff};
        // Clipped like the text it is: only the piece's own cell is filled.
        if (selected) {
            const TTextMetric& m = span.Font().TextMetric();
            TRect cell{x, baseline - m.tmAscent, x + canvas.TextWidth(text), baseline + m.tmDescent};
            canvas.FillRectColor(IntersectRect(cell, box), span.Font().Color());
        }
        TBrush brush = canvas.Brush();
        canvas.SetBrushStyle(TBrushStyle::bsClear);
        canvas.TextRect(box, x, baseline, text);
        canvas.SetBrush(brush);
    } else {
        if (span.VShift == TVShift::Superscript)
            baseline -= span.LineSpacing() / 3;
        else if (span.VShift == TVShift::Subscript)
            baseline += span.Descent() / 2 + 1;
        canvas.TextOut(x, baseline, text);
    }
    state.CursorX += canvas.TextWidth(text) - span.Overhang();
    state.AtStart = false;
}
