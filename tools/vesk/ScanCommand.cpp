// vesk scan PAGE: one line per symbol, with its heading digit, its attributes
// and its text, the way the builder would receive them.
#include "Commands.h"

#include "parser/VeskPars.h"

#include "support/TextHelpers.h"

#include <cstdio>
#include <iostream>
#include <vector>

namespace {

std::string FormatSymbol(const THtmlScanner& scanner)
{
    std::string line(SymbolName(scanner.CurSymbol()));
    if (scanner.HeadingDigit() != 0) line += " heading=" + std::to_string(scanner.HeadingDigit());
    // TagAttrs belongs to the last tag of AttributeTags only.
    if (AttributeTags.Contains(scanner.CurSymbol())) {
        for (const TAttribute& attribute : scanner.TagAttrs()) {
            line += " " + std::string(AttributeName(attribute.Code)) + "(" + std::to_string(attribute.Number) + ")=\"" +
                    EscapeBytes(attribute.Text, TEscape::Quoted) + "\"";
        }
    }
    if (!scanner.TokenText().empty()) line += " \"" + EscapeBytes(scanner.TokenText(), TEscape::Quoted) + "\"";
    return line;
}

// Include commands are shown where they occur and insert nothing.
TIncludeHandler IncludeNotes(std::vector<std::string>& notes)
{
    return [&notes](const std::string& command, std::unique_ptr<TStringList> params, std::string&) {
        std::string note = "OnInclude \"" + EscapeBytes(command, TEscape::Quoted) + "\"";
        for (int i = 0; i < params->Count(); ++i)
            note += " " + EscapeBytes((*params)[i], TEscape::Quoted);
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
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: vesk scan PAGE\n");
        return 2;
    }
    std::optional<std::string> page = ResolvePage(args[0]);
    if (!page) {
        std::fprintf(stderr, "vesk scan: no such file: %s\n", args[0].c_str());
        return 1;
    }
    std::vector<std::string> notes;
    THtmlScanner scanner;
    try {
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
