// The HTML scanner: reads the source of one document from a file, a block of
// memory or an include buffer and hands it on as a sequence of symbols (tags
// with their attributes, entities and spans of text). All of its state lives
// in the scanner object, so that every parse has its own; the builder owns
// one per parse.
#pragma once

#include "VeskVocab.h"

#include "support/Attributes.h"

#include "platform/Classes.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An unclosed comment or "<!" declaration at the end of the source.
class EParseError : public Exception {
    using Exception::Exception;
};

// The handler of an include command «<!--#command name="value" ... -->». It
// receives the command in its own case and one parameter line per attribute
// (NAME="value"), which it takes over, and fills Buffer with the text to read
// in place of the command; an empty Buffer inserts nothing.
using TIncludeHandler =
    std::function<void(const std::string& command, std::unique_ptr<TStringList> params, std::string& buffer)>;

class THtmlScanner {
public:
    // The end mark: delivered after the last byte of the source, again at
    // every further read; a byte 26 inside the source ends it there.
    static constexpr char EndMark = 26;
    static constexpr std::size_t MaxTokenText = 150;
    static constexpr std::size_t MaxTagWord = 150;
    static constexpr std::size_t MaxSpan = 100;
    static constexpr std::size_t MaxEntityName = 6;
    static constexpr std::size_t MaxEntityDigits = 5;
    // Attributes beyond these many in one tag, or in one include command, are
    // read and dropped, so that a page cannot make the lists grow far beyond
    // its own size.
    static constexpr int MaxTagAttributes = 1000;
    static constexpr std::size_t DefaultFileBuffer = 2000;

    THtmlScanner();
    ~THtmlScanner();
    THtmlScanner(const THtmlScanner&) = delete;
    THtmlScanner& operator=(const THtmlScanner&) = delete;

    // The source, set once before the first Advance. A file is a disc file
    // name (EFOpenError when it cannot be opened), read through a buffer of
    // the given size. A memory block is read in place: it must outlive the scan.
    void OpenFile(std::string_view fileName, std::size_t bufferSize = DefaultFileBuffer);
    void OpenMemory(std::string_view bytes);
    // Passes over the source's first bytes (a byte-order mark), before the first Advance.
    void SkipBytes(std::size_t count);
    // Without a handler, include commands are ordinary comments.
    void SetIncludeHandler(TIncludeHandler handler) { IncludeHandler = std::move(handler); }

    // The next source character becomes current, comments and declarations
    // skipped and include commands expanded.
    void Advance();
    // Advances over spaces and line ends.
    void SkipBlanks();
    // Appends the current character and those after it that read as
    // themselves, spaces included, at most `most` in all, and advances past
    // them (for preformatted text, which takes its characters as they are).
    void TakeKeptRun(std::string& out, std::size_t most);
    // The next symbol in normal content, in TEXTAREA and in SCRIPT content.
    void NextSymbol();
    void NextTextAreaSymbol();
    void NextScriptSymbol();

    THtmlSymbol CurSymbol() const { return CurSymbol_; }
    // The text of the last symbol: a text span, an entity's replacement, a
    // lone character, what the TEXTAREA and SCRIPT readers took.
    const std::string& TokenText() const { return TokenText_; }
    // After normalisation: every line end is 13, a tab is a space.
    char CurChar() const { return static_cast<char>(CurChar_); }
    char CurCharUpper() const { return static_cast<char>(CurCharUpper_); }
    // The current character is a space that was a tab in the source
    // (preformatted text expands it to the next tab stop).
    bool CurCharWasTab() const { return CurCharWasTab_; }
    // 1 to 6 after a heading tag with that digit, else 0.
    int HeadingDigit() const { return HeadingDigit_; }
    // The attributes of the last tag of AttributeTags.
    const TAttributeList& TagAttrs() const { return TagAttrs_; }
    // The ID of the current symbol when it is a start tag with one, of any
    // tag word; empty otherwise. (The TEXTAREA and SCRIPT readers leave it.)
    const std::string& TagId() const { return TagId_; }
    // Called as the next symbol is about to be read, after a tag with an ID
    // was read and until it answers that nothing waits any more; the symbol
    // with the ID is still current when it is called first. The builder
    // gives the IDs to the sections they stand in with it, at no cost to the
    // symbols of pages without IDs.
    std::function<bool()> OnIdsWaiting;

    // Set by the builder: text spans keep their blanks (preformatted text);
    // comments are not recognised (a script read for the viewer).
    bool KeepWhitespace = false;
    bool ScriptMode = false;
    // Set by the builder after a gap; cleared by NextSymbol when content arrives.
    bool GapPlaced = false;
    // The source is UTF-8 (set by the builder before the first Advance):
    // entities and references give UTF-8 for any character, and included
    // text is made valid UTF-8.
    bool Utf8 = false;

private:
    struct TSource;
    struct TAttributeRead {
        THtmlSymbol Code = AttrUnlisted;
        std::string Name;
        std::string Text;
        int Number = 0;
    };

    // Raw bytes and characters.
    std::uint8_t FetchByte();
    std::uint8_t FetchSlow();
    void ReadChar();
    void ReadControlChar(std::uint8_t c);
    void Normalise(std::uint8_t c);

    // Comments, declarations and include commands.
    void SkipMarkup();
    void SkipComment();
    void SkipToCloseBracket();
    void ExpandInclude();
    void PushInclude(std::string text);
    bool ReadingInclude() const;

    // Symbol readers.
    void ReadTag();
    static THtmlSymbol TagSymbol(std::string_view word, bool endTag);
    void ReadTagWord(bool endTag);
    bool ReadTagInPlace(bool endTag);
    template <class Accept>
    std::size_t ReadWord(char* word, Accept accept);
    void ReadHeadingDigit();
    void ReadTagAttributes();
    void NoteId(const TAttributeRead& attribute);
    void ReleaseTagAttributes();
    void KeepAttribute(const TAttributeRead& attribute);
    bool ReadAttribute(TAttributeRead& attribute);
    void ReadAttributeValue(TAttributeRead& attribute);
    void ReadQuotedValue(TAttributeRead& attribute);
    void ReadNumberValue(TAttributeRead& attribute);
    void ReadBareValue(TAttributeRead& attribute);
    void ReadEntity(std::string& out);
    void ReadNumericEntity(std::string& out);
    void ReadNamedEntity(std::string& out);
    void ReadUnicodeReference(std::string& out);
    void ReadUnicodeEntity(std::string& out);
    bool ReadEntityName(std::string& name, std::size_t most, bool& semicolon, std::string& out);
    void ReadTextSpan();
    void TakeRun(std::string& out, std::size_t most, bool keepSpaces);
    // The content of an element whose tags are text: TEXTAREA or SCRIPT.
    enum class TRawContent { TextArea, Script };
    void NextRawSymbol(TRawContent content);
    void ReadLessThanToken(bool script);
    void ReadRawSpan(bool stopAtEntity);
    void AppendToken(std::uint8_t c)
    {
        if (TokenText_.size() < MaxTokenText) TokenText_ += static_cast<char>(c);
    }
    // The end of the source bytes from Pos on that read as themselves (no
    // control character, no "<") and that accept takes; Pos itself when a
    // character read ahead stands before them.
    template <class Accept>
    const std::uint8_t* PlainBytesEnd(Accept accept) const
    {
        if (PendingChar != 0) return Pos;
        const std::uint8_t* run = Pos;
        while (run != End && *run >= 32 && *run != '<' && accept(*run))
            ++run;
        return run;
    }

    // The current source is cached here; Sources holds it and, below it,
    // the sources an include buffer interrupted.
    const std::uint8_t* Pos = nullptr;
    const std::uint8_t* End = nullptr;
    std::vector<std::unique_ptr<TSource>> Sources;

    THtmlSymbol CurSymbol_ = InputEnd;
    std::string TokenText_;
    std::uint8_t CurChar_ = EndMark;
    std::uint8_t CurCharUpper_ = EndMark;
    bool CurCharWasTab_ = false;
    std::uint8_t PendingChar = 0;   // a raw byte read ahead; 0 means none
    int HeadingDigit_ = 0;
    TAttributeList TagAttrs_;
    std::string TagId_;
    bool IdsWaiting = false;
    // Attributes of earlier tags, kept to be filled again: most tags have some.
    std::vector<std::unique_ptr<TAttribute>> SpareAttrs;
    bool CommentOpen = false;
    bool InIncludeCommand = false;
    TIncludeHandler IncludeHandler;
};

// The per-character path is kept here so that every reader inlines it.

inline std::uint8_t THtmlScanner::FetchByte()
{
    // An end mark byte is never stepped over, so it is delivered for ever.
    if (Pos != End && *Pos != EndMark) return *Pos++;
    return FetchSlow();
}

inline void THtmlScanner::ReadChar()
{
    std::uint8_t c;
    if (PendingChar != 0) {
        c = PendingChar;
        PendingChar = 0;
    } else {
        c = FetchByte();
    }
    if (c < 32)
        ReadControlChar(c);
    else
        Normalise(c);
}

inline void THtmlScanner::Normalise(std::uint8_t c)
{
    CurCharWasTab_ = false;
    CurChar_ = c;
    CurCharUpper_ = c >= 'a' && c <= 'z' ? std::uint8_t(c - 32) : c;
}

inline void THtmlScanner::Advance()
{
    ReadChar();
    if (CurChar_ == '<' && !ScriptMode) SkipMarkup();
}

inline void THtmlScanner::SkipBlanks()
{
    while (CurChar_ == ' ' || CurChar_ == 13)
        Advance();
}
