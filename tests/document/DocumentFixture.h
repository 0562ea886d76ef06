// A document root with the viewer's usual defaults, a canvas to lay out on,
// and helpers that build small documents through the content operations.
#pragma once

#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

class DocumentFixture : public testing::Test {
protected:
    DocumentFixture()
    {
        Root.SetDefaults(WhitePage());
        Root.ViewImages = true;
    }

    // The viewer's defaults for black text on a white page, at a font size.
    static TDocumentDefaults WhitePage(int fontSize = 12)
    {
        TDocumentDefaults defaults;
        defaults.BackgroundColor = clWhite;
        defaults.FontColor = clBlack;
        defaults.FontSize = fontSize;
        return defaults;
    }

    // The body font as the builder makes it: the document face at a size of the scale.
    TMyFont Font(int normalSize = 12, TFontStyles style = 0) const
    {
        TMyFont font;
        font.SetName(Root.FontName);
        font.SetNormalSize(Root, normalSize);
        font.SetStyle(style);
        return font;
    }

    // The same font as a plain platform font, to compute expected widths.
    static int Width(const TFont& font, std::string_view text) { return font.TextWidth(text); }
    static int LineSpacing(const TFont& font)
    {
        return font.TextMetric().tmHeight + font.TextMetric().tmExternalLeading;
    }

    template <class T>
    T& Add(std::unique_ptr<T> section)
    {
        T& added = *section;
        Root.AddSection(std::move(section));
        return added;
    }

    TSection& AddText(std::string_view text, THorzAlign justify = THorzAlign::Left)
    {
        auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, justify);
        section->AppendText(text);
        return Add(std::move(section));
    }

    // A floating or inline image of a given size, showing a picture that
    // needs no fetching.
    static std::unique_ptr<TImageObj> Image(int width, int height, TImageAlign align)
    {
        static TBitmap picture(1, 1);
        auto image = std::make_unique<TImageObj>(0);
        image->Graphic = {&picture, nullptr};
        image->ImageWidth = width;
        image->ImageHeight = height;
        image->SizeFixed = true;
        image->ImageAlign = align;
        return image;
    }

    int Layout(int width)
    {
        int maxWidth = 0;
        int curs = 0;
        return Root.LayoutCell(ScreenDevice(), 0, width, maxWidth, curs);
    }

    // The text of a laid-out line.
    static std::string_view LineText(const TSection& section, const LineRec& line)
    {
        return section.Text().substr(static_cast<std::size_t>(line.Start), static_cast<std::size_t>(line.Count));
    }

    TBitmap Bitmap{800, 200};
    TSectionList Root;
    // As the builder's: the sections made here are made for Root.
    TBuildContext Context{Root};
};

// A section of a fixed height, standing in for the kinds of section that
// come later.
class TFixedSection : public TSectionBase {
public:
    explicit TFixedSection(int height) { BlockHeight = height; }
};
