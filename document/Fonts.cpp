// Fonts of the document: the size scale, the document defaults, font spans
// with their cached screen metrics, and the queries over a section's spans.
#include "document/VeskSubs.h"

namespace {

// The point size of a size on the document's scale (12 is the base size).
int ScaledSize(const TSectionList& document, int normalSize)
{
    return MulDiv(document.FontSize, normalSize, 12);
}

} // namespace

void TMyFont::Assign(const TMyFont& source)
{
    NormalSize = source.NormalSize;
    Fixed = source.Fixed;
    TFont::Assign(source);
}

void TMyFont::SetNormalSize(const TSectionList& document, int size)
{
    NormalSize = size;
    SetSize(ScaledSize(document, size));
}

void TMyFont::ApplyDefaults(const TSectionList& document, TColor color)
{
    // Set on a copy and assigned once, so the metrics are recomputed once.
    TFont changed(*this);
    changed.SetName(Fixed ? document.PreFontName : document.FontName);
    changed.SetCharSet(document.CharSet);
    changed.SetSize(ScaledSize(document, NormalSize));
    changed.SetColor(color | PaletteRelative);
    TFont::Assign(changed);
}

namespace {

// The font with its engine looked up, so that the copy made of it (and every
// later copy of the same font) takes the engine along instead of looking it
// up again.
const TMyFont& Measured(const TMyFont& font)
{
    (void)font.Metrics();
    return font;
}

} // namespace

TFontObj::TFontObj(const TMyFont& font, int position) : Font(Measured(font)), TextPos(position)
{
    Font.OnChange = [this] { UpdateMetrics(); };
    UpdateMetrics();
}

void TFontObj::UpdateMetrics()
{
    const TTextMetric& tm = Font.Metrics().Metric;
    FontHeight = static_cast<std::int16_t>(tm.tmHeight);
    LineSpacing = static_cast<std::int16_t>(tm.tmHeight + tm.tmExternalLeading);
    Descent = static_cast<std::int16_t>(tm.tmDescent);
    Overhang = static_cast<std::int16_t>(tm.tmOverhang);
}

const TUrlTarget& TFontObj::UrlTarget() const
{
    static const TUrlTarget None;
    return Link ? *Link : None;
}

void TFontObj::SetUrlTarget(const TUrlTarget& target)
{
    if (target.Url.empty() && target.Target.empty())
        Link.reset();
    else
        Link = std::make_unique<TUrlTarget>(target);
}

int TFontList::IndexAt(int index) const
{
    // Spans are in ascending TextPos: bisect for the last one at or before index.
    int lo = 0;
    int hi = Count() - 1;
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        if ((*this)[mid].TextPos <= index)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

const TMyFont& TFontList::FontAt(int index, int& overhang) const
{
    const TFontObj& span = FontObjAt(index);
    overhang = span.Overhang;
    return span.Font;
}

int TFontList::SpanLength(int index, int textLength) const
{
    int next = IndexAt(index) + 1;
    return next < Count() ? (*this)[next].TextPos - index : textLength - index;
}

void TFontList::RefreshAll(const TSectionList& document)
{
    for (TFontObj& span : *this)
        span.Font.ApplyDefaults(document, span.UrlTarget().Url.empty() ? document.FontColor : document.HotSpotColor);
}
