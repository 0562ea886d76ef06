// Runs every symbol reader of the scanner over fuzzed input. The first byte
// picks the options; the rest is the source. Traps when a reader stops
// making progress or keeps more than the scanner's limits allow.
#include "fuzz/PageFuzz.h"

#include "parser/VeskCharset.h"
#include "parser/VeskPars.h"

#include "platform/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

enum class TReader { Normal, TextArea, Script, LikeBuilder };

// LikeBuilder switches readers the way the builder does: TEXTAREA and SCRIPT
// content through their own readers, PRE with white space kept.
void NextSymbol(THtmlScanner& scanner, TReader reader, TReader& inside)
{
    if (reader != TReader::LikeBuilder) inside = reader;
    switch (inside) {
    case TReader::TextArea: scanner.NextTextAreaSymbol(); break;
    case TReader::Script: scanner.NextScriptSymbol(); break;
    default: scanner.NextSymbol(); break;
    }
    if (reader != TReader::LikeBuilder) return;
    switch (scanner.CurSymbol()) {
    case TagTextArea: inside = TReader::TextArea; break;
    case TagScript:
        inside = TReader::Script;
        scanner.ScriptMode = true;
        break;
    case EndTextArea:
    case EndScript:
        inside = TReader::Normal;
        scanner.ScriptMode = false;
        break;
    case TagPre: scanner.KeepWhitespace = true; break;
    case EndPre: scanner.KeepWhitespace = false; break;
    default: break;
    }
}

void Scan(std::string_view source, std::uint8_t options, TReader reader)
{
    THtmlScanner scanner;
    // As the builder reads a page: one that declares a character set (or, with
    // option 8, any page) as its UTF-8 text, entities read as UTF-8.
    TPageCharset charset = SniffPageCharset(source);
    std::optional<std::string> text;
    if (charset.Kind != TPageCharset::TKind::Undeclared || (options & 8))
        text = PageAsUtf8(std::string(source), charset, true);
    if (text) {
        Require(IsValidUtf8(*text));
        source = *text;
        scanner.Utf8 = true;
    }
    scanner.OpenMemory(source);
    scanner.KeepWhitespace = options & 1;
    scanner.ScriptMode = options & 2;
    std::size_t includes = 0;
    if (options & 4) {
        // Answers with a slice of the source itself, so included text is fuzzed too.
        scanner.SetIncludeHandler(
            [&](const std::string& command, std::unique_ptr<TStringList> params, std::string& buffer) {
                Require(command.size() <= THtmlScanner::MaxTagWord);
                Require(params->Count() <= THtmlScanner::MaxTagAttributes);
                ++includes;
                buffer = source.substr(source.size() / 2, 64);
            });
    }
    TReader inside = TReader::Normal;
    std::size_t limit = source.size() + 2;
    try {
        scanner.Advance();
        for (std::size_t symbols = 0; symbols < limit * 2; ++symbols) {
            NextSymbol(scanner, reader, inside);
            if (scanner.CurSymbol() == InputEnd) return;
            Require(scanner.TokenText().size() <= THtmlScanner::MaxTokenText);
            Require(scanner.TagAttrs().Count() <= THtmlScanner::MaxTagAttributes);
            Require(scanner.HeadingDigit() >= 0 && scanner.HeadingDigit() <= 6);
            // An include adds at most 64 bytes, and one happens at most once per 5 bytes.
            limit = source.size() + 2 + includes * 64;
        }
        Require(false);   // more symbols than bytes: a reader consumed nothing
    } catch (const EParseError&) {
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    std::uint8_t options = data[0];
    std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
    for (TReader reader : {TReader::Normal, TReader::TextArea, TReader::Script, TReader::LikeBuilder})
        Scan(source, options, reader);
    return 0;
}
