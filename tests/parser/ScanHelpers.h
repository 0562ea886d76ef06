// Runs the scanner over a source and renders what it made of it as one
// compact line per symbol, so that tests compare readable texts.
#pragma once

#include "parser/VeskPars.h"

#include "support/TextHelpers.h"

#include "platform/Files.h"

#include <filesystem>
#include <fstream>

#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

// Name, heading digit (" h3"), attributes of AttributeTags (" AttrAlign=0'center'"),
// the token text (" 'text'") and the tag's ID (" #top") when there is one.
inline std::string RenderSymbol(const THtmlScanner& scanner)
{
    std::string out(SymbolName(scanner.CurSymbol()));
    if (scanner.HeadingDigit() != 0) out += " h" + std::to_string(scanner.HeadingDigit());
    if (AttributeTags.Contains(scanner.CurSymbol()))
        for (const TAttribute& a : scanner.TagAttrs())
            out += " " + std::string(AttributeName(a.Code)) + "=" + std::to_string(a.Number) + "'" +
                   EscapeBytes(a.Text, TEscape::Hex) + "'";
    if (!scanner.TokenText().empty()) out += " '" + EscapeBytes(scanner.TokenText(), TEscape::Hex) + "'";
    if (!scanner.TagId().empty()) out += " #" + EscapeBytes(scanner.TagId(), TEscape::Hex);
    return out;
}

enum class TReader { Normal, TextArea, Script };

inline void ReadNext(THtmlScanner& scanner, TReader reader)
{
    switch (reader) {
    case TReader::Normal: scanner.NextSymbol(); break;
    case TReader::TextArea: scanner.NextTextAreaSymbol(); break;
    case TReader::Script: scanner.NextScriptSymbol(); break;
    }
}

// Every symbol up to InputEnd (not included), joined by " | "; a scan that
// does not end within limit symbols is reported as one.
inline std::string ScanAll(THtmlScanner& scanner, TReader reader = TReader::Normal, int limit = 100000)
{
    std::string out;
    scanner.Advance();
    for (int i = 0; i < limit; ++i) {
        ReadNext(scanner, reader);
        if (scanner.CurSymbol() == InputEnd) return out;
        if (!out.empty()) out += " | ";
        out += RenderSymbol(scanner);
    }
    return out + " | <no end>";
}

struct TScanOptions {
    TReader Reader = TReader::Normal;
    bool KeepWhitespace = false;
    bool ScriptMode = false;
};

inline std::string Scan(std::string_view source, TScanOptions options = {})
{
    THtmlScanner scanner;
    scanner.OpenMemory(source);
    scanner.KeepWhitespace = options.KeepWhitespace;
    scanner.ScriptMode = options.ScriptMode;
    return ScanAll(scanner, options.Reader);
}

// The same scan with the source read from a file through a buffer of the
// given size. A buffer of one byte puts every tag across the buffer's end,
// where the scanner reads it character by character instead of in place.
inline std::string ScanThroughFile(std::string_view source, std::size_t bufferSize, TScanOptions options = {})
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("velmora-scan-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "case.htm", std::ios::binary).write(source.data(), std::streamsize(source.size()));
    std::string saved = DiscRoot();
    SetDiscRoot(folder.string());
    THtmlScanner scanner;
    scanner.OpenFile("\\case.htm", bufferSize);
    scanner.KeepWhitespace = options.KeepWhitespace;
    scanner.ScriptMode = options.ScriptMode;
    std::string symbols = ScanAll(scanner, options.Reader);
    SetDiscRoot(saved);
    fs::remove_all(folder);
    return symbols;
}
