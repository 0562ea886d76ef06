// Tags and their attributes.
#include "VeskScan.h"

namespace {

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The number of a quoted value: a "%" that is its first and last one is left out.
int QuotedNumber(std::string_view text)
{
    std::size_t percent = text.find('%');
    if (percent != std::string_view::npos && percent + 1 == text.size()) text.remove_suffix(1);
    return DecimalValue(text, 0);
}

}  // namespace

// "<" is current.
void THtmlScanner::ReadTag()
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
    TagWord.clear();
    while (IsLetter(CurChar_)) {
        if (TagWord.size() < MaxTagWord) TagWord += static_cast<char>(CurCharUpper_);
        if (PendingChar == 0) {
            // The letters that follow in the source read as themselves: they
            // are taken at once.
            const std::uint8_t* run = Pos;
            while (run != End && IsLetter(*run)) ++run;
            for (const std::uint8_t* c = Pos; c != run && TagWord.size() < MaxTagWord; ++c)
                TagWord += static_cast<char>(*c >= 'a' ? *c - 32 : *c);
            Pos = run;
        }
        Advance();
    }
    CurSymbol_ = TagUnlisted;
    if (const TTagWord* word = FindTagWord(TagWord)) {
        if (!endTag)
            CurSymbol_ = word->Start;
        else if (word->End)
            CurSymbol_ = *word->End;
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
    if (keep) TagAttrs_.FreeAll();
    TAttributeRead attribute;
    while (ReadAttribute(attribute)) {
        if (keep && TagAttrs_.Count() < MaxTagAttributes)
            TagAttrs_.Add(std::make_unique<TAttribute>(attribute.Code, attribute.Text, attribute.Number));
    }
}

// False, with nothing consumed but blanks, when no attribute name follows.
bool THtmlScanner::ReadAttribute(TAttributeRead& attribute)
{
    SkipBlanks();
    if (!IsLetter(CurChar_)) return false;
    attribute.Name.clear();
    while (IsLetter(CurChar_) || CurChar_ == '-') {
        if (attribute.Name.size() < MaxTagWord) attribute.Name += static_cast<char>(CurCharUpper_);
        Advance();
    }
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
        Advance();
    }
    if (CurChar_ == quote) Advance();
    attribute.Text = TrimText(attribute.Text);
    attribute.Number = QuotedNumber(attribute.Text);
}

// «50 %» gives the text «50%» and the number 50; «100px» the number 0.
void THtmlScanner::ReadNumberValue(TAttributeRead& attribute)
{
    while (CurChar_ != 13 && CurChar_ != EndMark && CurChar_ != ' ' && CurChar_ != '%' && CurChar_ != '>') {
        attribute.Text += static_cast<char>(CurCharUpper_);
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
        Advance();
    }
}
