// A document root with the viewer's defaults, built from small sources, and
// short descriptions of what was built, so that a table row can hold the
// whole expected outcome.
#pragma once

#include "viewer/ViewerMargins.h"

#include "parser/VeskPars.h"

#include "document/VeskSbs1.h"

#include "platform/Files.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

// Disc file names resolve against a folder of the test's own.
struct TDiscRootAt {
    explicit TDiscRootAt(std::filesystem::path folder) : Folder(std::move(folder)), Saved(DiscRoot())
    {
        SetDiscRoot(Folder.string());
    }
    ~TDiscRootAt() { SetDiscRoot(Saved); }
    std::filesystem::path Folder;
    std::string Saved;
};

class BuildFixture : public testing::Test {
protected:
    BuildFixture() { Defaults(); }

    void Defaults() { Root.SetDefaults(TDocumentDefaults()); }

    // As the viewer loads a page: cleared root with its defaults, empty anchors.
    void Build(std::string_view html)
    {
        Root.Clear();
        Defaults();
        Anchors.Clear();
        BuildFromBuffer(Root, Anchors, html, Events);
    }

    // Each section in one word: "text" for a text section (with /c or /r for
    // centred or right text, @n for list level n), pre"..", li"..", li-".." (no
    // bullet), ol<number><style>"..", dd"..", P for a paragraph gap, H<digit>
    // for a heading gap, HR for a rule. A table is table[...] (table/c or
    // table/r when centred or right), holding a row as (...) and each cell of
    // it as {...} with its flow's outline inside, "top" or "bottom" after the
    // braces for a cell not aligned in the middle; a caption with content
    // stands first as caption{...}, or last when it goes below the rows.
    std::string Outline() const { return FlowOutline(Root); }

    static std::string FlowOutline(const TCell& flow)
    {
        std::string out;
        for (const TSectionBase& section : flow) {
            if (!out.empty()) out += ' ';
            out += Word(section);
        }
        return out;
    }

    static std::string CellWord(const TCellObj& cell)
    {
        std::string word = "{" + FlowOutline(*cell.Cell) + "}";
        if (cell.VAlign == TVertAlign::Top) word += "top";
        if (cell.VAlign == TVertAlign::Bottom) word += "bottom";
        return word;
    }

    static std::string TableWord(const ThtmlTable& table)
    {
        std::string word = "table";
        if (table.TableAlign == THorzAlign::Centre) word += "/c";
        if (table.TableAlign == THorzAlign::Right) word += "/r";
        std::string caption;
        if (table.Caption->Cell->Count() > 0 || !table.CaptionOnTop)
            caption = "caption{" + FlowOutline(*table.Caption->Cell) + "}";
        std::string inside = table.CaptionOnTop ? caption : "";
        for (const TCellList& row : table.Rows) {
            if (!inside.empty()) inside += ' ';
            inside += '(';
            bool first = true;
            for (const TCellObj& cell : row) {
                if (!first) inside += ' ';
                first = false;
                inside += CellWord(cell);
            }
            inside += ')';
        }
        if (!table.CaptionOnTop) inside += (inside.empty() ? "" : " ") + caption;
        return word + "[" + inside + "]";
    }

    static std::string Word(const TSectionBase& section)
    {
        if (dynamic_cast<const TParagraphSpace*>(&section)) return "P";
        if (auto* gap = dynamic_cast<const THeadingSpace*>(&section)) return "H" + std::to_string(gap->HeadingLevel);
        if (dynamic_cast<const THorzLine*>(&section)) return "HR";
        if (auto* table = dynamic_cast<const ThtmlTable*>(&section)) return TableWord(*table);
        auto& text = dynamic_cast<const TSection&>(section);
        std::string word;
        if (auto* item = dynamic_cast<const TOListItem*>(&text))
            word = "ol" + std::to_string(item->ItemNumber) + item->NumberStyle;
        else if (dynamic_cast<const TDListItem*>(&text))
            word = "dd";
        else if (auto* bullet = dynamic_cast<const TUListItem*>(&text))
            word = bullet->NoBullet ? "li-" : "li";
        else if (dynamic_cast<const TPreFormated*>(&text))
            word = "pre";
        word += "\"" + std::string(text.Text()) + "\"";
        if (text.Justify == THorzAlign::Centre) word += "/c";
        if (text.Justify == THorzAlign::Right) word += "/r";
        if (text.ListLevel != 0) word += "@" + std::to_string(text.ListLevel);
        return word;
    }

    // The spans of a text section: position:size, then B I U S for the
    // styles, ~ for a fixed face, and >url for a link; one space between.
    static std::string Spans(const TSection& section)
    {
        std::string out;
        for (const TFontObj& span : section.Fonts) {
            if (!out.empty()) out += ' ';
            out += std::to_string(span.TextPos) + ":" + std::to_string(span.Font().NormalSize);
            TFontStyles style = span.Font().Style();
            if (style & fsBold) out += 'B';
            if (style & fsItalic) out += 'I';
            if (style & fsUnderline) out += 'U';
            if (style & fsStrikeOut) out += 'S';
            if (span.Font().Fixed) out += '~';
            if (!span.UrlTarget().Url.empty()) out += ">" + span.UrlTarget().Url;
        }
        return out;
    }

    // The first text section that holds the text, in document order through
    // the cells and captions of tables.
    const TSection* SectionWith(std::string_view text) const { return SectionIn(Root, text); }

    static const TSection* SectionIn(const TCell& flow, std::string_view text)
    {
        for (const TSectionBase& section : flow) {
            if (auto* found = dynamic_cast<const TSection*>(&section);
                found && found->Text().find(text) != std::string_view::npos)
                return found;
            if (auto* table = dynamic_cast<const ThtmlTable*>(&section))
                if (const TSection* found = SectionInTable(*table, text)) return found;
        }
        return nullptr;
    }

    static const TSection* SectionInTable(const ThtmlTable& table, std::string_view text)
    {
        const TSection* found = table.CaptionOnTop ? SectionIn(*table.Caption->Cell, text) : nullptr;
        for (const TCellList& row : table.Rows)
            for (const TCellObj& cell : row)
                if (!found) found = SectionIn(*cell.Cell, text);
        if (!found && !table.CaptionOnTop) found = SectionIn(*table.Caption->Cell, text);
        return found;
    }

    std::string SpansOf(std::string_view text) const
    {
        const TSection* section = SectionWith(text);
        return section ? Spans(*section) : "no section with \"" + std::string(text) + "\"";
    }

    int Layout(int width)
    {
        int maxWidth = 0;
        int curs = 0;
        return Root.LayoutCell(ScreenDevice(), DefaultMarginHeight, width, maxWidth, curs);
    }

    TBitmap Bitmap{800, 100};
    TSectionList Root;
    TAnchorList Anchors;
    TBuildEvents Events;
};
