// Fonts: properties with change notification; what a font measures comes
// from the engine of its properties.
#include "FontEngine.h"

#include <cmath>

// OnChange is left out, so a copy starts with no handler. The engine pointer can be shared because
// engines are never freed.
TFont::TFont(const TFont& other)
    : FaceName(other.FaceName), PixelHeight(other.PixelHeight), Styles(other.Styles), FontColor(other.FontColor),
      Charset(other.Charset), Engine(other.Engine)
{
}

TFont& TFont::operator=(const TFont& other)
{
    // Assigning a font to itself must not fire OnChange, which Assign does even when no property
    // differs.
    if (this != &other) Assign(other);
    return *this;
}

void TFont::Changed()
{
    // Dropped before the handler runs, so that a handler that measures the font gets an engine for
    // the new properties.
    Engine = nullptr;
    if (OnChange) OnChange();
}

void TFont::SetName(std::string_view name)
{
    if (name.empty() || name == FaceName) return;
    FaceName = std::string(name);
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == PixelHeight) return;
    PixelHeight = height;
    Changed();
}

// A cell height (positive) gives a negative size: height -12 is 9 points, height 12 is -9.
int TFont::Size() const { return -MulDiv(PixelHeight, 72, ScreenPixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ScreenPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles style)
{
    if (style == Styles) return;
    Styles = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == FontColor) return;
    FontColor = color;
    Changed();
}

void TFont::SetCharSet(TFontCharset charset)
{
    if (charset == Charset) return;
    Charset = charset;
    Changed();
}

void TFont::Assign(const TFont& source)
{
    FaceName = source.FaceName;
    PixelHeight = source.PixelHeight;
    Styles = source.Styles;
    FontColor = source.FontColor;
    Charset = source.Charset;
    // The same properties measure the same: the source's engine serves.
    Engine = source.Engine;
    // Not Changed(), which would drop the engine just taken over.
    if (OnChange) OnChange();
}

const TFontMetrics& TFont::Metrics() const { return FontEngineFor(*this).Metrics; }

std::string TFont::MappedFace() const { return MapFontFace(FaceName); }

const TFontMetrics& TMeasuringDevice::Metrics(const TFont& font) const
{
    // Only the screen's engine is remembered in the font; another resolution is looked up in the
    // engine cache on each call.
    return Ppi == ScreenPixelsPerInch ? font.Metrics() : FontEngineFor(font, Ppi).PageMetrics;
}

int TMeasuringDevice::TextWidth(const TFont& font, std::string_view text) const
{
    return Metrics(font).TextWidth(text);
}

int TMeasuringDevice::TextHeight(const TFont& font) const { return Metrics(font).Metric.tmHeight; }

TMeasuringDevice TMeasuringDevice::ForScale(double scale)
{
    // Written as a negation so that NaN also falls back to the screen. A scale of 1.25 gives 120
    // pixels per inch; one so small that it rounds to 0 becomes 96 in the constructor.
    if (!(scale > 0) || scale > 16) return TMeasuringDevice();
    return TMeasuringDevice(static_cast<int>(std::lround(scale * ScreenPixelsPerInch)));
}

const TMeasuringDevice& ScreenDevice()
{
    static const TMeasuringDevice screen;
    return screen;
}
