// Tags and their attributes.
#include "VeskScan.h"

#include "support/TextHelpers.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
std::uint8_t Upper(std::uint8_t c) { return c >= 'a' && c <= 'z' ? std::uint8_t(c - 32) : c; }

// Appends the bytes as read, in capitals.
void AppendUpper(std::string& out, const std::uint8_t* from, const std::uint8_t* to)
{
    std::size_t at = out.size();
    out.resize(at + std::size_t(to - from));
    for (char* c = out.data() + at; from != to; ++from, ++c)
        *c = static_cast<char>(Upper(*from));
}

void Append(std::string& out, const std::uint8_t* from, const std::uint8_t* to)
{
    out.append(reinterpret_cast<const char*>(from), std::size_t(to - from));
}

// The text without the characters of codes up to 32 at either end, in place.
void Trim(std::string& text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t end = text.size();
    while (end > 0 && blank(text[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && blank(text[start]))
        ++start;
    text.erase(end);
    text.erase(0, start);
}

// The number of a quoted value: a "%" that is its first and last one is left out.
int QuotedNumber(std::string_view text)
{
    std::size_t percent = text.find('%');
    if (percent != std::string_view::npos && percent + 1 == text.size()) text.remove_suffix(1);
    return DecimalValue(text, 0);
}

// The first byte from s on that is a control character, "<" or ">"; end
// when there is none.
const std::uint8_t* TagBodyEnd(const std::uint8_t* s, const std::uint8_t* end)
{
#ifdef __SSE2__
    const __m128i firstPlain = _mm_set1_epi8(' ');
    for (; end - s >= 16; s += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i control = _mm_xor_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, firstPlain), v), _mm_set1_epi8(-1));
        __m128i stop = _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('>'))));
        if (unsigned found = unsigned(_mm_movemask_epi8(stop))) return s + __builtin_ctz(found);
    }
#endif
    while (s != end && *s >= 32 && *s != '<' && *s != '>')
        ++s;
    return s;
}

}   // namespace

// The characters from the current one on that accept takes, in capitals, at
// most MaxTagWord of them kept; the first one after them becomes current.
template <class Accept>
std::size_t THtmlScanner::ReadWord(char* word, Accept accept)
{
    std::size_t length = 0;
    while (accept(CurChar_)) {
        if (length < MaxTagWord) word[length++] = static_cast<char>(CurCharUpper_);
        // The word's characters that follow in the source read as
        // themselves: they are taken at once.
        const std::uint8_t* run = PlainBytesEnd(accept);
        for (const std::uint8_t* c = Pos; c != run && length < MaxTagWord; ++c)
            word[length++] = static_cast<char>(Upper(*c));
        Pos = run;
        Advance();
    }
    return length;
}

// "<" is current.
[[gnu::flatten]] void THtmlScanner::ReadTag()
{
    Advance();
    bool endTag = CurChar_ == '/';
    if (endTag) {
        Advance();
    } else if (!IsLetter(CurChar_)) {
        CurSymbol_ = TextToken;   // a "<" that begins no tag is text
        TokenText_.assign(1, '<');
        return;
    }
    if (ReadTagInPlace(endTag)) return;
    ReadTagWord(endTag);
    SkipBlanks();
    ReadHeadingDigit();
    ReadTagAttributes();
    if (endTag) TagId_.clear();
    while (CurChar_ != '>' && CurChar_ != EndMark)
        Advance();
    Advance();
}

THtmlSymbol THtmlScanner::TagSymbol(std::string_view word, bool endTag)
{
    const TTagWord* found = FindTagWord(word);
    if (!found) return TagUnlisted;
    if (!endTag) return found->Start;
    return found->End ? *found->End : TagUnlisted;
}

void THtmlScanner::ReadTagWord(bool endTag)
{
    // Read into a buffer of the call's own: an include command can be
    // expanded at any Advance, and its reading may meet tags of its own.
    char word[MaxTagWord];
    std::size_t length = ReadWord(word, IsLetter);
    CurSymbol_ = TagSymbol(std::string_view(word, length), endTag);
}

// Most tags lie whole in the source's buffer and hold only characters that
// read as themselves: no line end or other control character, no "<" (which
// may open a comment), no ">" inside quotes and no entity in a quoted value.
// Such a tag is read here straight from the bytes, by the rules of the
// readers above, and the character after its ">" becomes current. Any other
// tag makes this give up with nothing consumed (the attributes it has begun
// to keep are kept again from the start), and the character readers take it.
bool THtmlScanner::ReadTagInPlace(bool endTag)
{
    if (PendingChar != 0 || !IsLetter(CurChar_)) return false;
    const std::uint8_t* s = Pos;   // the byte after the current character
    const std::uint8_t* close = TagBodyEnd(s, End);
    if (close == End || *close != '>') return false;
    // Up to close every byte reads as itself, and close, a ">", ends every
    // run below but a quoted one.

    char word[MaxTagWord];
    std::size_t length = 0;
    word[length++] = static_cast<char>(CurCharUpper_);
    for (; IsLetter(*s); ++s)
        if (length < MaxTagWord) word[length++] = static_cast<char>(Upper(*s));
    THtmlSymbol symbol = TagSymbol(std::string_view(word, length), endTag);
    while (*s == ' ')
        ++s;
    int digit = 0;
    if ((symbol == TagH || symbol == EndH) && *s >= '1' && *s <= '6') digit = *s++ - '0';

    bool keep = AttributeTags.Contains(symbol);
    if (keep) ReleaseTagAttributes();
    TAttributeRead attribute;
    for (;;) {
        while (*s == ' ')
            ++s;
        if (!IsLetter(*s)) break;
        char name[MaxTagWord];
        std::size_t nameLength = 0;
        for (; IsLetter(*s) || *s == '-'; ++s)
            if (nameLength < MaxTagWord) name[nameLength++] = static_cast<char>(Upper(*s));
        attribute.Code = FindAttributeWord(std::string_view(name, nameLength));
        while (*s == ' ')
            ++s;
        attribute.Text.clear();
        attribute.Number = attribute.Code == AttrBorder ? 1 : 0;
        if (*s == '=') {
            ++s;
            while (*s == ' ')
                ++s;
            const std::uint8_t* from = s;
            if (*s == '"' || *s == '\'') {
                std::uint8_t quote = *s++;
                for (from = s; *s != quote; ++s)
                    if (s == close || *s == '&') return false;
                Append(attribute.Text, from, s++);
                Trim(attribute.Text);
                attribute.Number = QuotedNumber(attribute.Text);
            } else if (*s == '+' || *s == '-' || IsDigit(*s)) {
                while (*s != ' ' && *s != '%' && *s != '>')
                    ++s;
                AppendUpper(attribute.Text, from, s);
                while (*s == ' ')
                    ++s;
                attribute.Number = DecimalValue(attribute.Text, 0);
                if (*s == '%') {
                    attribute.Text += '%';
                    ++s;
                }
            } else {
                while (*s != ' ' && *s != '>')
                    ++s;
                Append(attribute.Text, from, s);
            }
        }
        if (keep) KeepAttribute(attribute);
        if (attribute.Code == AttrId && !endTag) NoteId(attribute);
    }
    // What is left up to the ">" is dropped, as the character readers drop it.
    CurSymbol_ = symbol;
    HeadingDigit_ = digit;
    Pos = close + 1;
    Advance();
    return true;
}

// «<H7>» is a heading without a digit; the 7 goes with the rest of the tag.
void THtmlScanner::ReadHeadingDigit()
{
    HeadingDigit_ = 0;
    if ((CurSymbol_ == TagH || CurSymbol_ == EndH) && CurChar_ >= '1' && CurChar_ <= '6') {
        HeadingDigit_ = CurChar_ - '0';
        Advance();
    }
}

// Tags outside AttributeTags have their attributes read and dropped; TagAttrs
// then still holds those of the last tag that kept some.
void THtmlScanner::ReadTagAttributes()
{
    bool keep = AttributeTags.Contains(CurSymbol_);
    if (keep) ReleaseTagAttributes();
    TagId_.clear();   // what a read in place that gave up may have noted
    TAttributeRead attribute;
    while (ReadAttribute(attribute)) {
        if (keep) KeepAttribute(attribute);
        if (attribute.Code == AttrId) NoteId(attribute);
    }
}

// The first ID of a tag counts.
void THtmlScanner::NoteId(const TAttributeRead& attribute)
{
    if (TagId_.empty()) TagId_ = attribute.Text;
    IdsWaiting = static_cast<bool>(OnIdsWaiting);
}

// The attributes of the last kept tag go to be filled again.
void THtmlScanner::ReleaseTagAttributes()
{
    while (!TagAttrs_.Empty())
        SpareAttrs.push_back(TagAttrs_.Extract(TagAttrs_.Count() - 1));
}

void THtmlScanner::KeepAttribute(const TAttributeRead& attribute)
{
    if (TagAttrs_.Count() >= MaxTagAttributes) return;
    std::unique_ptr<TAttribute> kept;
    if (SpareAttrs.empty()) {
        kept = std::make_unique<TAttribute>();
    } else {
        kept = std::move(SpareAttrs.back());
        SpareAttrs.pop_back();
    }
    kept->Code = attribute.Code;
    kept->Number = attribute.Number;
    kept->Text = attribute.Text;
    TagAttrs_.Add(std::move(kept));
}

// False, with nothing consumed but blanks, when no attribute name follows.
bool THtmlScanner::ReadAttribute(TAttributeRead& attribute)
{
    SkipBlanks();
    if (!IsLetter(CurChar_)) return false;
    auto nameChar = [](std::uint8_t c) { return IsLetter(c) || c == '-'; };
    char name[MaxTagWord];
    attribute.Name.assign(name, ReadWord(name, nameChar));
    attribute.Code = FindAttributeWord(attribute.Name);
    SkipBlanks();
    attribute.Text.clear();
    attribute.Number = attribute.Code == AttrBorder ? 1 : 0;
    if (CurChar_ == '=') {
        Advance();
        SkipBlanks();
        ReadAttributeValue(attribute);
    }
    return true;
}

void THtmlScanner::ReadAttributeValue(TAttributeRead& attribute)
{
    if (CurChar_ == '"' || CurChar_ == '\'')
        ReadQuotedValue(attribute);
    else if (CurChar_ == '+' || CurChar_ == '-' || IsDigit(CurChar_))
        ReadNumberValue(attribute);
    else
        ReadBareValue(attribute);
}

// Line ends inside the quotes are dropped and entities replaced; the text is
// trimmed at both ends.
void THtmlScanner::ReadQuotedValue(TAttributeRead& attribute)
{
    std::uint8_t quote = CurChar_;
    Advance();
    while (CurChar_ != quote && CurChar_ != EndMark) {
        if (CurChar_ == '&') {
            ReadEntity(attribute.Text);
            continue;
        }
        if (CurChar_ != 13) attribute.Text += static_cast<char>(CurChar_);
        const std::uint8_t* run = PlainBytesEnd([quote](std::uint8_t c) { return c != quote && c != '&'; });
        Append(attribute.Text, Pos, run);
        Pos = run;
        Advance();
    }
    if (CurChar_ == quote) Advance();
    Trim(attribute.Text);
    attribute.Number = QuotedNumber(attribute.Text);
}

// «50 %» gives the text «50%» and the number 50; «100px» the number 0.
void THtmlScanner::ReadNumberValue(TAttributeRead& attribute)
{
    while (CurChar_ != 13 && CurChar_ != EndMark && CurChar_ != ' ' && CurChar_ != '%' && CurChar_ != '>') {
        attribute.Text += static_cast<char>(CurCharUpper_);
        const std::uint8_t* run = PlainBytesEnd([](std::uint8_t c) { return c != ' ' && c != '%' && c != '>'; });
        AppendUpper(attribute.Text, Pos, run);
        Pos = run;
        Advance();
    }
    SkipBlanks();
    attribute.Number = DecimalValue(attribute.Text, 0);
    if (CurChar_ == '%') {
        attribute.Text += '%';
        Advance();
    }
}

void THtmlScanner::ReadBareValue(TAttributeRead& attribute)
{
    while (CurChar_ != 13 && CurChar_ != EndMark && CurChar_ != ' ' && CurChar_ != '>') {
        attribute.Text += static_cast<char>(CurChar_);
        const std::uint8_t* run = PlainBytesEnd([](std::uint8_t c) { return c != ' ' && c != '>'; });
        Append(attribute.Text, Pos, run);
        Pos = run;
        Advance();
    }
}
