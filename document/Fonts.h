// Fonts as spans of a section's text: the document's font with its size
// scale, the shared looks with their screen metrics, and the span list.
#pragma once

#include "document/Codes.h"

#include "support/SharedRef.h"
#include "support/SmallList.h"
#include "support/VeskUn2.h"

#include "platform/Graphics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class TSectionList;

// A platform font with the document's size scale (12 is the base size) and
// whether it uses the preformatted face.
class TMyFont : public TFont {
public:
    int NormalSize = 12;
    bool Fixed = false;

    // A TMyFont source gives NormalSize and Fixed too.
    using TFont::Assign;
    void Assign(const TMyFont& source);
    void SetNormalSize(const TSectionList& document, int size);
    // Face, character set and size from the document, with the colour given.
    void ApplyDefaults(const TSectionList& document, TColor color);
};

// Whether two fonts draw and measure alike: every property, sizes and face.
bool SameFont(const TMyFont& a, const TMyFont& b);

// The look of font spans: a font with its metrics on the document's
// measuring device, made once and shared by every span that looks alike (a
// page has many spans and few looks). Never changed once made; a span that
// changes its font, or is measured for another device, takes another look.
struct TSpanLook {
    TSpanLook(const TMyFont& font, const TMeasuringDevice& device);
    TMyFont Font;
    const TFontMetrics* Metrics;   // of Font, kept by the platform for the process
    std::int16_t LineSpacing;
    std::int16_t FontHeight;
    std::int16_t Overhang;
    std::int16_t Descent;
};

// The fonts that a document's spans and list markers share: the span looks
// made last (a page changes among a few fonts, so a new span nearly always
// finds its look here) and the marker font made last (list items run in
// sequence with the same font). The document owns it; a look or a marker font
// lives on as long as a span or an item holds it, or the cache keeps it among
// the ones made last.
class TFontCache {
public:
    TSharedRef<const TSpanLook> Look(const TMyFont& font);
    TSharedRef<TMyFont> BulletFont(const TMyFont& font);
    // The device the looks measure on; a new one forgets the looks made for the old.
    const TMeasuringDevice& Device() const { return MeasuringDevice; }
    void SetDevice(const TMeasuringDevice& device);

private:
    TMeasuringDevice MeasuringDevice;
    static constexpr std::size_t Kept = 16;
    std::array<TSharedRef<const TSpanLook>, Kept> Recent;
    std::size_t Next = 0;
    std::size_t Last = 0;   // the one found last, asked first
    TSharedRef<TMyFont> LastBullet;
};

// One font span: from TextPos on, a font with its screen metrics, a vertical
// shift and a link.
class TFontObj {
public:
    TFontObj(TFontCache& fonts, const TMyFont& font, int position);

    int TextPos;
    TVShift VShift = TVShift::None;

    const TMyFont& Font() const { return Look->Font; }
    // Takes the look of the font given; the metrics follow.
    void SetFont(TFontCache& fonts, const TMyFont& font);
    // Takes the look of its font on the cache's device.
    void Remeasure(TFontCache& fonts) { Look = fonts.Look(Look->Font); }

    int LineSpacing() const { return Look->LineSpacing; }
    int FontHeight() const { return Look->FontHeight; }
    int Overhang() const { return Look->Overhang; }
    int Descent() const { return Look->Descent; }
    // The advance widths of the font, read by the line fitter.
    const std::array<int, 256>& Widths() const { return Look->Metrics->Widths; }
    const TFontMetrics& Metrics() const { return *Look->Metrics; }
    int AverageWidth() const { return Look->Metrics->Metric.tmAveCharWidth; }

    // The link the span belongs to; an empty Url when it is in none. Only
    // link spans hold a record of their own, most spans are plain text.
    const TUrlTarget& UrlTarget() const;
    void SetUrlTarget(const TUrlTarget& target);

private:
    TSharedRef<const TSpanLook> Look;
    std::unique_ptr<TUrlTarget> Link;
};

// The spans of one section in ascending TextPos; the first starts at 0. They
// are held by value, so that a span costs no allocation of its own.
class TFontList {
public:
    int Count() const { return static_cast<int>(Spans.size()); }
    // Raise EListError "List index out of bounds (%d)" outside 0 .. Count-1.
    TFontObj& operator[](int index) { return Spans[Checked(index)]; }
    const TFontObj& operator[](int index) const { return Spans[Checked(index)]; }
    TFontObj& First() { return (*this)[0]; }
    TFontObj& Last() { return (*this)[Count() - 1]; }
    // Appends the span, in room from the pool when it needs more; references
    // to earlier spans do not survive it.
    TFontObj& Add(TSlabPool& pool, TFontObj span) { return Spans.emplace_back(pool, std::move(span)); }
    auto begin() { return Spans.begin(); }
    auto end() { return Spans.end(); }
    auto begin() const { return Spans.begin(); }
    auto end() const { return Spans.end(); }

    // Index of the span in effect at a buffer position (the last one whose
    // TextPos is at most the position).
    int IndexAt(int index) const;
    TFontObj& FontObjAt(int index) { return Spans[static_cast<std::size_t>(IndexAt(index))]; }
    const TFontObj& FontObjAt(int index) const { return Spans[static_cast<std::size_t>(IndexAt(index))]; }
    // The span's font and overhang.
    const TMyFont& FontAt(int index, int& overhang) const;
    // Characters from the index to the start of the next span (to the end of
    // the text when none follows).
    int SpanLength(int index, int textLength) const;
    // Document colours, faces and sizes on every span; link spans in HotSpotColor.
    void RefreshAll(TSectionList& document);
    // Every span's font measured on the cache's device.
    void RemeasureAll(TFontCache& fonts);
    // Gives back the room kept for further spans, in room from the pool
    // when they stay on the heap.
    void Fit(TSlabPool& pool) { Spans.shrink_to_fit(pool); }
    // The spans' room, when it came from another pool, moves to this one.
    void MoveTo(TSlabPool& pool) { Spans.move_to(pool); }

private:
    std::size_t Checked(int index) const
    {
        if (index < 0 || index >= Count()) throw EListError(SListIndexError(index));
        return static_cast<std::size_t>(index);
    }
    TSmallList<TFontObj, 1> Spans;
};
