// Fonts of the document: the size scale, the document defaults, the looks
// and marker fonts its sections share, font spans with their cached screen
// metrics, and the queries over a section's spans.
#include "document/VeskSubs.h"

namespace {

// The point size of a size on the document's scale (12 is the base size).
int ScaledSize(const TSectionList& document, int normalSize) { return MulDiv(document.FontSize, normalSize, 12); }

}   // namespace

void TMyFont::Assign(const TMyFont& source)
{
    // The scale size and the fixed-pitch flag travel with the font, since ApplyDefaults later
    // derives the face and point size from them.
    NormalSize = source.NormalSize;
    Fixed = source.Fixed;
    TFont::Assign(source);
}

void TMyFont::SetNormalSize(const TSectionList& document, int size)
{
    // The unscaled size is kept so that a later change of the document's FontSize can be applied
    // afresh: with FontSize 10, size 18 gives 10 * 18 / 12 = 15 points.
    NormalSize = size;
    SetSize(ScaledSize(document, size));
}

void TMyFont::ApplyDefaults(const TSectionList& document, TColor color)
{
    // Set on a copy and assigned once, so the metrics are recomputed once.
    TFont changed(*this);
    changed.SetName(Fixed ? document.PreFontName : document.FontName);
    changed.SetCharSet(document.TextCharSet());
    changed.SetSize(ScaledSize(document, NormalSize));
    changed.SetColor(color | PaletteRelative);
    TFont::Assign(changed);
}

bool SameFont(const TMyFont& a, const TMyFont& b)
{
    // NormalSize and Fixed count even when the fonts look alike now, because ApplyDefaults could
    // make them differ.
    return a.NormalSize == b.NormalSize && a.Fixed == b.Fixed && a.Height() == b.Height() && a.Style() == b.Style() &&
           a.Color() == b.Color() && a.CharSet() == b.CharSet() && a.Name() == b.Name();
}

// Metrics are taken for the look's own copy of the font, so Font has to be initialised before
// Metrics.
TSpanLook::TSpanLook(const TMyFont& font, const TMeasuringDevice& device) : Font(font), Metrics(&device.Metrics(Font))
{
    const TTextMetric& tm = Metrics->Metric;
    LineSpacing = static_cast<std::int16_t>(tm.tmHeight + tm.tmExternalLeading);
    FontHeight = static_cast<std::int16_t>(tm.tmHeight);
    Overhang = static_cast<std::int16_t>(tm.tmOverhang);
    Descent = static_cast<std::int16_t>(tm.tmDescent);
}

TSharedRef<const TSpanLook> TFontCache::Look(const TMyFont& font)
{
    if (Recent[Last] && SameFont(Recent[Last]->Font, font)) return Recent[Last];
    for (std::size_t i = 0; i < Kept; ++i)
        if (Recent[i] && SameFont(Recent[i]->Font, font)) {
            Last = i;
            return Recent[i];
        }
    // A miss overwrites the slots in turn, whatever their last use. Spans still holding a replaced
    // look keep it alive through their shared reference.
    auto made = TSharedRef<const TSpanLook>::Make(font, MeasuringDevice);
    Last = Next;
    Recent[Next] = made;
    Next = (Next + 1) % Kept;
    return made;
}

void TFontCache::SetDevice(const TMeasuringDevice& device)
{
    if (device == MeasuringDevice) return;
    MeasuringDevice = device;
    // The kept looks carry the old device's metrics, so none may be handed out again.
    Recent = {};
    Next = 0;
    Last = 0;
}

TSharedRef<TMyFont> TFontCache::BulletFont(const TMyFont& font)
{
    if (LastBullet && SameFont(*LastBullet, font)) return LastBullet;
    auto made = TSharedRef<TMyFont>::Make(font);
    LastBullet = made;
    return made;
}

TFontObj::TFontObj(TFontCache& fonts, const TMyFont& font, int position) : TextPos(position), Look(fonts.Look(font)) {}

void TFontObj::SetFont(TFontCache& fonts, const TMyFont& font)
{
    if (!SameFont(Look->Font, font)) Look = fonts.Look(font);
}

const TUrlTarget& TFontObj::UrlTarget() const
{
    static const TUrlTarget None;
    return Link ? *Link : None;
}

void TFontObj::SetUrlTarget(const TUrlTarget& target)
{
    // A span without a link holds no target at all; UrlTarget then answers with one shared empty
    // target.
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
        // The middle rounds up: with two spans left, rounding down would give lo again and never
        // end. Spans at 0, 5 and 9 with index 7 try 1, then 2, and answer 1. An index before the
        // first span, or an empty list, gives 0.
        int mid = lo + (hi - lo + 1) / 2;
        if (Spans[static_cast<std::size_t>(mid)].TextPos <= index)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

const TMyFont& TFontList::FontAt(int index, int& overhang) const
{
    const TFontObj& span = FontObjAt(index);
    overhang = span.Overhang();
    return span.Font();
}

int TFontList::SpanLength(int index, int textLength) const
{
    int next = IndexAt(index) + 1;
    // With spans at 0 and 5 in a text of 12, index 3 gives 2 and index 7 gives 5.
    return next < Count() ? Spans[static_cast<std::size_t>(next)].TextPos - index : textLength - index;
}

void TFontList::RemeasureAll(TFontCache& fonts)
{
    for (TFontObj& span : Spans)
        span.Remeasure(fonts);
}

void TFontList::RefreshAll(TSectionList& document)
{
    for (TFontObj& span : Spans) {
        // Looks are shared and const, so a copy is changed and the span then takes the look for
        // it.
        TMyFont font(span.Font());
        font.ApplyDefaults(document, span.UrlTarget().Url.empty() ? document.FontColor : document.HotSpotColor);
        span.SetFont(document.SharedFonts, font);
    }
}
