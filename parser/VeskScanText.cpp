// Symbols: the symbol readers for normal, TEXTAREA and SCRIPT content, with
// entities and text spans.
#include "VeskScan.h"
#include "VeskScanRun.h"

#include "support/TextHelpers.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// A text span takes every character but the control characters other than
// the line end (the end mark among them), "&", "<" and ">".
constexpr std::array<bool, 256> SpanChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = c == 13 || c >= 32;
    table['&'] = table['<'] = table['>'] = false;
    return table;
}();

bool IsSpanChar(std::uint8_t c) { return SpanChars[c]; }

// A span character that reads as itself whatever the whitespace rule.
bool IsPlainChar(std::uint8_t c) { return c > ' ' && SpanChars[c]; }

}   // namespace

const std::uint8_t* PlainRunEnd(const std::uint8_t* run, const std::uint8_t* stop, bool keepSpaces)
{
#ifdef __SSE2__
    // Sixteen at a time while the character after the sixteenth is there too.
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i firstPlain = _mm_set1_epi8('!');
    auto plain = [&](__m128i v) {
        __m128i printable = _mm_cmpeq_epi8(_mm_max_epu8(v, firstPlain), v);
        __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('<'))),
                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
        return _mm_andnot_si128(markup, printable);
    };
    while (stop - run > 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run));
        __m128i spaces = _mm_cmpeq_epi8(v, space);
        if (!keepSpaces)
            spaces = _mm_and_si128(spaces, plain(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run + 1))));
        unsigned taken = unsigned(_mm_movemask_epi8(_mm_or_si128(plain(v), spaces)));
        if (taken != 0xFFFF) return run + __builtin_ctz(~taken);
        run += 16;
    }
#endif
    while (run != stop) {
        if (IsPlainChar(*run) || (keepSpaces && *run == ' '))
            ++run;
        else if (*run == ' ' && run + 1 != stop && IsPlainChar(run[1]))
            run += 2;
        else
            break;
    }
    return run;
}

void THtmlScanner::NextSymbol()
{
    if (IdsWaiting) [[unlikely]]
        IdsWaiting = OnIdsWaiting();
    TokenText_.clear();
    TagId_.clear();
    HeadingDigit_ = 0;
    if (CurChar_ == EndMark) {
        CurSymbol_ = InputEnd;
    } else if (CurChar_ == '<') {
        ReadTag();
    } else if (CurChar_ == '&') {
        CurSymbol_ = TextToken;
        ReadEntity(TokenText_);
    } else if (IsSpanChar(CurChar_)) {
        ReadTextSpan();
    } else {
        CurSymbol_ = LoneChar;
        TokenText_ += static_cast<char>(CurChar_);
        Advance();
    }
    if (GapPlaced && ContentSymbols.Contains(CurSymbol_)) GapPlaced = false;
}

// "&" is current; the replacement, or the text as written, goes to out.
void THtmlScanner::ReadEntity(std::string& out)
{
    Advance();
    if (CurChar_ == '#')
        Utf8 ? ReadUnicodeReference(out) : ReadNumericEntity(out);
    else if (IsLetter(CurChar_) || IsDigit(CurChar_))
        Utf8 ? ReadUnicodeEntity(out) : ReadNamedEntity(out);
    else
        out += '&';
}

namespace {

int HexDigit(std::uint8_t c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What HTML pages mean by the references 128 to 159: the characters of the
// Western Windows code page at those bytes.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}   // namespace

// In UTF-8 text: «&#233;» and «&#xE9;» to any code point; 0, surrogates and
// values beyond U+10FFFF give U+FFFD. Tab, line feed and the other control
// characters are handled as in single-byte text.
void THtmlScanner::ReadUnicodeReference(std::string& out)
{
    Advance();
    bool hex = CurChar_ == 'x' || CurChar_ == 'X';
    std::string written = "&#";
    if (hex) {
        written += static_cast<char>(CurChar_);
        Advance();
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (int d; (d = hex ? HexDigit(CurChar_) : (IsDigit(CurChar_) ? CurChar_ - '0' : -1)) >= 0; Advance()) {
        if (written.size() < MaxTokenText) written += static_cast<char>(CurChar_);
        value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + std::uint64_t(d), 0x110000);
        ++digits;
    }
    bool semicolon = CurChar_ == ';';
    if (semicolon) Advance();
    if (digits == 0 || (value > 0 && value < 32 && value != 9 && value != 10) || value == 127) {
        out += written + (semicolon ? ";" : "");
        return;
    }
    if (value == 9) value = ' ';
    if (value >= 128 && value < 160) value = Windows1252High[value - 128];
    bool bad = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
    AppendUtf8(out, bad ? ReplacementChar : char32_t(value));
}

// In UTF-8 text: the 252 entities of HTML 4.
void THtmlScanner::ReadUnicodeEntity(std::string& out)
{
    std::string name;
    bool semicolon = false;
    if (!ReadEntityName(name, MaxUnicodeEntityName, semicolon, out)) return;
    if (std::optional<char32_t> cp = FindUnicodeEntity(name))
        AppendUtf8(out, *cp);
    else
        out += "&" + name + (semicolon ? ";" : "");
}

// Five digits at most: a sixth ends the attempt and is taken with them.
void THtmlScanner::ReadNumericEntity(std::string& out)
{
    Advance();
    std::string digits;
    while (IsDigit(CurChar_)) {
        digits += static_cast<char>(CurChar_);
        Advance();
        if (digits.size() > MaxEntityDigits) {
            out += "&#" + digits;
            return;
        }
    }
    bool semicolon = CurChar_ == ';';
    if (semicolon) Advance();
    int value = digits.empty() ? -1 : DecimalValue(digits, -1);
    if (value == 9)
        out += ' ';
    else if (value == 10 || (value >= 32 && value <= 255))
        out += static_cast<char>(value);
    else
        out += "&#" + digits + (semicolon ? ";" : "");
}

// Letters and digits, `most` at most: one more ends the attempt and is
// taken with them, written to out as they stand (false). A ";" after the
// name is consumed.
bool THtmlScanner::ReadEntityName(std::string& name, std::size_t most, bool& semicolon, std::string& out)
{
    while (IsLetter(CurChar_) || IsDigit(CurChar_)) {
        name += static_cast<char>(CurChar_);
        Advance();
        if (name.size() > most) {
            out += "&" + name;
            return false;
        }
    }
    semicolon = CurChar_ == ';';
    if (semicolon) Advance();
    return true;
}

// Six letters and digits at most. Names are compared exactly.
void THtmlScanner::ReadNamedEntity(std::string& out)
{
    std::string name;
    bool semicolon = false;
    if (!ReadEntityName(name, MaxEntityName, semicolon, out)) return;
    if (std::optional<char> byte = FindEntity(name))
        out += *byte;
    else
        out += "&" + name + (semicolon ? ";" : "");
}

// At most MaxSpan characters; unless KeepWhitespace is set, each stretch of
// spaces and line ends is stored as one space.
[[gnu::flatten]] void THtmlScanner::ReadTextSpan()
{
    CurSymbol_ = TextToken;
    while (TokenText_.size() < MaxSpan && IsSpanChar(CurChar_)) {
        if (!KeepWhitespace && (CurChar_ == ' ' || CurChar_ == 13)) {
            TokenText_ += ' ';
            SkipBlanks();
        } else {
            // The plain characters that follow in the source are taken in
            // one piece: reading them one by one would give each unchanged.
            // A lone space between two of them stays one space either way.
            TakeRun(TokenText_, MaxSpan - TokenText_.size(), KeepWhitespace);
        }
    }
}

void THtmlScanner::TakeKeptRun(std::string& out, std::size_t most) { TakeRun(out, most, true); }

// The current character and the source characters after it that read as
// themselves, at most `most` in all, appended at once; then the next one.
void THtmlScanner::TakeRun(std::string& out, std::size_t most, bool keepSpaces)
{
    out += static_cast<char>(CurChar_);
    if (PendingChar == 0 && most > 1) {
        const std::uint8_t* run = PlainRunEnd(Pos, Pos + std::min(most - 1, static_cast<std::size_t>(End - Pos)),
                                              keepSpaces);
        out.append(reinterpret_cast<const char*>(Pos), static_cast<std::size_t>(run - Pos));
        Pos = run;
    }
    Advance();
}

void THtmlScanner::NextTextAreaSymbol() { NextRawSymbol(TRawContent::TextArea); }

void THtmlScanner::NextScriptSymbol() { NextRawSymbol(TRawContent::Script); }

// Both read line ends, the end and a "<" alike and take other characters as
// they are; only a TEXTAREA reads entities (a SCRIPT keeps "&" as written).
void THtmlScanner::NextRawSymbol(TRawContent content)
{
    bool script = content == TRawContent::Script;
    TokenText_.clear();
    if (CurChar_ == EndMark) {
        CurSymbol_ = InputEnd;
    } else if (CurChar_ == 13) {
        CurSymbol_ = SourceLineEnd;
        Advance();
    } else if (CurChar_ == '<') {
        ReadLessThanToken(script);
    } else if (CurChar_ == '&' && !script) {
        CurSymbol_ = TextToken;
        ReadEntity(TokenText_);
    } else {
        CurSymbol_ = TextToken;
        ReadRawSpan(!script);
    }
}

// A "<" in TEXTAREA or SCRIPT content: the closing tag, or text the builder
// takes as it is (TagUnlisted).
void THtmlScanner::ReadLessThanToken(bool script)
{
    CurSymbol_ = TagUnlisted;
    TokenText_.assign(1, '<');
    Advance();
    if (script) {
        for (int i = 0; i < 7 && (CurChar_ == '/' || IsLetter(CurChar_)); ++i) {
            AppendToken(CurChar_);
            Advance();
        }
        if (CurChar_ == '>') {
            AppendToken(CurChar_);
            Advance();
        }
        if (SameText(TokenText_, "</script>")) CurSymbol_ = EndScript;
        return;
    }
    while (CurChar_ != 13 && CurChar_ != ' ' && CurChar_ != '>' && CurChar_ != EndMark) {
        AppendToken(CurChar_);
        Advance();
    }
    if (SameText(TokenText_, "</textarea")) CurSymbol_ = EndTextArea;
}

// Characters as they are, up to a line end, the end mark, "<" and, in a
// TEXTAREA, "&".
void THtmlScanner::ReadRawSpan(bool stopAtEntity)
{
    while (TokenText_.size() < MaxSpan && CurChar_ != 13 && CurChar_ != EndMark && CurChar_ != '<' &&
           !(stopAtEntity && CurChar_ == '&')) {
        TokenText_ += static_cast<char>(CurChar_);
        Advance();
    }
}
