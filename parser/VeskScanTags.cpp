// Tags and their attributes.
#include "VeskScan.h"

#include <algorithm>

namespace {

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
std::uint8_t Upper(std::uint8_t c) { return c >= 'a' && c <= 'z' ? std::uint8_t(c - 32) : c; }

// Appends the bytes as read, in capitals.
void AppendUpper(std::string& out, const std::uint8_t* from, const std::uint8_t* to)
{
    std::size_t at = out.size();
    out.resize(at + std::size_t(to - from));
    for (char* c = out.data() + at; from != to; ++from, ++c) *c = static_cast<char>(Upper(*from));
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
    while (end > 0 && blank(text[end - 1])) --end;
    std::size_t start = 0;
    while (start < end && blank(text[start])) ++start;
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

}  // namespace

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
    ReadTagWord(endTag);
    SkipBlanks();
    ReadHeadingDigit();
    ReadTagAttributes();
    while (CurChar_ != '>' && CurChar_ != EndMark) Advance();
    Advance();
}

void THtmlScanner::ReadTagWord(bool endTag)
{
    // Read into a buffer of the call's own: an include command can be
    // expanded at any Advance, and its reading may meet tags of its own.
    char word[MaxTagWord];
    std::size_t length = ReadWord(word, IsLetter);
    CurSymbol_ = TagUnlisted;
    if (const TTagWord* found = FindTagWord(std::string_view(word, length))) {
        if (!endTag)
            CurSymbol_ = found->Start;
        else if (found->End)
            CurSymbol_ = *found->End;
    }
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
    if (keep)
        while (!TagAttrs_.Empty()) SpareAttrs.push_back(TagAttrs_.Extract(TagAttrs_.Count() - 1));
    TAttributeRead attribute;
    while (ReadAttribute(attribute)) {
        if (!keep || TagAttrs_.Count() >= MaxTagAttributes) continue;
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
