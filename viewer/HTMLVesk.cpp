/*
 * Keeps a viewer's settings and the name of its current file, and paints a background with an
 * optional frame. Setters for what shows store the value and call Invalidate, and Paint later
 * reads the fields, so nothing is drawn at the moment of a change. Loading only checks that the
 * file exists and records its full name. While FProcessing is on, loading and some of the setters
 * return without doing anything.
 */
#include "HTMLVesk.h"

#include "platform/Files.h"

#include <algorithm>

ThtmlVesk::ThtmlVesk(TWinControl* parent) : TCustomControl(parent)
{
    SetBounds(0, 0, 150, 150);
    SetCursor(2);
}

ThtmlVesk::~ThtmlVesk() = default;

void ThtmlVesk::LoadFromFile(const std::string& name)
{
    if (FProcessing || name.empty()) return;
    std::string file = name;
    // The anchor is cut off before the disc is asked: "page.htm#top" is looked up, and reported if
    // absent, as "page.htm".
    std::size_t hash = file.find('#');
    if (hash != std::string::npos) file.erase(hash);
    if (!FileExists(file)) throw EInOutError("Can't locate file: " + file);
    // Assigned only after the check, so a failed load leaves the previous file name in place.
    FCurrentFile = ExpandFileName(file);
    Invalidate();
}

bool ThtmlVesk::FireHotSpotClick()
{
    // Starts as false because the handler sets it by reference; with no handler the click counts
    // as not handled.
    bool handled = false;
    if (OnHotSpotClick) OnHotSpotClick(this, CurrentUrl, handled);
    return handled;
}

void ThtmlVesk::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.SetBrushColor(FDefBackground);
    canvas.FillRect(ClientRect());
    bool framed = FBorderStyle == THTMLBorderStyle::htSingle ||
                  (FBorderStyle == THTMLBorderStyle::htFocused && Focused());
    // The frame goes on after the fill, which would otherwise cover it. With htFocused and no
    // focus it is drawn in the background colour, so it can't be seen; htNone skips it.
    if (FBorderStyle != THTMLBorderStyle::htNone) {
        canvas.SetBrushColor(framed ? clBtnText : FDefBackground);
        canvas.FrameRect(ClientRect());
    }
}

void ThtmlVesk::SetViewImages(bool value)
{
    if (value == FViewImages || FProcessing) return;
    FViewImages = value;
    Invalidate();
}

void ThtmlVesk::SetDefBackground(TColor value)
{
    if (FProcessing) return;
    FDefBackground = value;
    Invalidate();
}

void ThtmlVesk::SetBorderStyle(THTMLBorderStyle value)
{
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    Invalidate();
}

void ThtmlVesk::SetHistoryMaxCount(int value)
{
    // A negative count is ignored, not raised to 0, so the old limit stays.
    if (value == FHistoryMaxCount || value < 0) return;
    FHistoryMaxCount = value;
}

void ThtmlVesk::SetDefFontName(const std::string& value)
{
    FDefFontName = value.substr(0, 32);
    Invalidate();
}

void ThtmlVesk::SetDefPreFontName(const std::string& value)
{
    FDefPreFontName = value.substr(0, 32);
    Invalidate();
}

void ThtmlVesk::SetDefFontSize(int value)
{
    FDefFontSize = std::max(6, value);
    Invalidate();
}

void ThtmlVesk::SetDefFontColor(TColor value)
{
    FDefFontColor = value;
    Invalidate();
}

void ThtmlVesk::SetDefHotSpotColor(TColor value)
{
    FDefHotSpotColor = value;
    Invalidate();
}

void ThtmlVesk::SetImageCacheCount(int value)
{
    // Out-of-range counts move to the nearest limit: 25 becomes 20 and -3 becomes 0.
    FImageCacheCount = std::clamp(value, 0, 20);
}

void ThtmlVesk::SetNoSelect(bool value)
{
    if (value == FNoSelect) return;
    FNoSelect = value;
    if (value) Invalidate();
}

void ThtmlVesk::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars) return;
    FScrollBars = value;
    Invalidate();
}

void ThtmlVesk::SetCharSet(TFontCharset value)
{
    FCharSet = value;
    Invalidate();
}

void ThtmlVesk::SetMarginHeight(int value)
{
    // Unlike the cache count, a margin outside 0 to 50 is refused: 51 leaves the old one.
    if (value == FMarginHeight || FProcessing || value < 0 || value > 50) return;
    FMarginHeight = value;
    Invalidate();
}

void ThtmlVesk::SetMarginWidth(int value)
{
    if (value == FMarginWidth || FProcessing || value < 0 || value > 50) return;
    FMarginWidth = value;
    Invalidate();
}

void ThtmlVesk::SetServerRoot(const std::string& value)
{
    // Trims spaces and control characters from both ends. The unsigned cast matters where char is
    // signed: bytes from 128 up would be negative and be trimmed too.
    std::size_t b = 0, e = value.size();
    while (b < e && static_cast<unsigned char>(value[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(value[e - 1]) <= 32) --e;
    FServerRoot = value.substr(b, e - b);
    // Drops one trailing backslash, so "C:\site\" becomes "C:\site". The empty test must come
    // first, as back() needs at least one character.
    if (!FServerRoot.empty() && FServerRoot.back() == '\\') FServerRoot.pop_back();
}
