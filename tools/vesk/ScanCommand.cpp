// vesk scan PAGE: one line per symbol, with its heading digit, its attributes
// and its text, the way the builder would receive them.
#include "Commands.h"

#include "parser/VeskCharset.h"
#include "parser/VeskPars.h"

#include "support/TextHelpers.h"

#include "platform/CodePages.h"
#include "platform/Utf8.h"

#include <cstdio>
#include <iostream>
#include <vector>

namespace {

// The code page the page's texts are in, for printing them in UTF-8.
int TextCodePage = 1252;

std::string Shown(std::string_view text) { return EscapeText(text, TextCodePage); }

std::string FormatSymbol(const THtmlScanner& scanner)
{
    std::string line(SymbolName(scanner.CurSymbol()));
    if (scanner.HeadingDigit() != 0) line += " heading=" + std::to_string(scanner.HeadingDigit());
    // TagAttrs belongs to the last tag of AttributeTags only.
    if (AttributeTags.Contains(scanner.CurSymbol())) {
        for (const TAttribute& attribute : scanner.TagAttrs()) {
            line += " " + std::string(AttributeName(attribute.Code)) + "(" + std::to_string(attribute.Number) + ")=\"" +
                    Shown(attribute.Text) + "\"";
        }
    }
    if (!scanner.TokenText().empty()) line += " \"" + Shown(scanner.TokenText()) + "\"";
    return line;
}

// Include commands are shown where they occur and insert nothing.
TIncludeHandler IncludeNotes(std::vector<std::string>& notes)
{
    return [&notes](const std::string& command, std::unique_ptr<TStringList> params, std::string&) {
        std::string note = "OnInclude \"" + Shown(command) + "\"";
        for (int i = 0; i < params->Count(); ++i)
            note += " " + Shown((*params)[i]);
        notes.push_back(note);
    };
}

void Flush(std::vector<std::string>& notes)
{
    for (const std::string& note : notes)
        std::cout << note << '\n';
    notes.clear();
}

}   // namespace

int ScanCommand(TCommandArgs args)
{
    std::string pageArg;
    int charset = DEFAULT_CHARSET;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--charset" && i + 1 < args.size() && (charset = CharSetNamed(args[i + 1])) >= 0) {
            ++i;
            continue;
        }
        if (args[i].empty() || args[i][0] == '-' || !pageArg.empty() || charset < 0) {
            std::fprintf(stderr, "usage: vesk scan PAGE [--charset NAME]\n");
            return 2;
        }
        pageArg = args[i];
    }
    if (pageArg.empty()) {
        std::fprintf(stderr, "usage: vesk scan PAGE [--charset NAME]\n");
        return 2;
    }
    std::optional<std::string> page = ResolvePage(pageArg);
    if (!page) {
        std::fprintf(stderr, "vesk scan: no such file: %s\n", pageArg.c_str());
        return 1;
    }
    std::vector<std::string> notes;
    THtmlScanner scanner;
    std::optional<std::string> text;
    try {
        // As the builder reads it: a page with a character set as its UTF-8 text.
        std::vector<std::uint8_t> bytes = ReadFileBytes(*page);
        std::string_view source(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        TPageCharset declared = SniffPageCharset(source);
        if (!ReadAsSingleByte(declared, TFontCharset(charset))) text = PageAsUtf8(std::string(source), declared, true);
        scanner.Utf8 = text.has_value();
        TextCodePage = text ? Utf8CodePage : CodePageForCharSet(TFontCharset(charset));
        if (text)
            scanner.OpenMemory(*text);
        else
            scanner.OpenFile(*page);
        scanner.SetIncludeHandler(IncludeNotes(notes));
        scanner.Advance();
        for (scanner.NextSymbol(); scanner.CurSymbol() != InputEnd; scanner.NextSymbol()) {
            Flush(notes);
            std::cout << FormatSymbol(scanner) << '\n';
        }
        Flush(notes);
    } catch (const EParseError& e) {
        Flush(notes);
        std::cout << "EParseError \"" << e.what() << "\"\n";
    } catch (const EFOpenError& e) {
        std::fprintf(stderr, "vesk scan: %s\n", e.what());
        return 1;
    }
    return 0;
}
