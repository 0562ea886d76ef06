// The scanner's character level: raw bytes from the sources, normalised
// characters, comments, declarations and include commands.
#include "VeskScan.h"

#include "platform/Utf8.h"

namespace {

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}   // namespace

struct THtmlScanner::TSource {
    enum class TKind { File, Memory, Include };
    TKind Kind = TKind::Memory;
    std::unique_ptr<TFileStream> File;
    std::vector<std::uint8_t> Buffer;   // the file's read buffer, or an include text
    bool Exhausted = false;             // the file has delivered its last byte
    // Where reading stood when an include buffer interrupted this source.
    const std::uint8_t* SavedPos = nullptr;
    const std::uint8_t* SavedEnd = nullptr;
};

THtmlScanner::THtmlScanner() { TokenText_.reserve(MaxTokenText); }

THtmlScanner::~THtmlScanner() = default;

void THtmlScanner::OpenFile(std::string_view fileName, std::size_t bufferSize)
{
    auto source = std::make_unique<TSource>();
    source->Kind = TSource::TKind::File;
    source->File = std::make_unique<TFileStream>(fileName);
    source->Buffer.resize(bufferSize > 0 ? bufferSize : DefaultFileBuffer);
    Sources.clear();
    Sources.push_back(std::move(source));
    Pos = End = nullptr;
    PendingChar = 0;
    CommentOpen = false;
}

void THtmlScanner::OpenMemory(std::string_view bytes)
{
    auto source = std::make_unique<TSource>();
    Sources.clear();
    Sources.push_back(std::move(source));
    Pos = reinterpret_cast<const std::uint8_t*>(bytes.data());
    End = Pos + bytes.size();
    PendingChar = 0;
    CommentOpen = false;
}

void THtmlScanner::SkipBytes(std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        FetchByte();
}

// The current buffer is used up, or stands on an end mark byte.
std::uint8_t THtmlScanner::FetchSlow()
{
    if (Pos != End) return static_cast<std::uint8_t>(EndMark);
    while (!Sources.empty()) {
        TSource& source = *Sources.back();
        if (source.Kind == TSource::TKind::Include) {
            // An exhausted include buffer gives the interrupted source back.
            Sources.pop_back();
            Pos = Sources.back()->SavedPos;
            End = Sources.back()->SavedEnd;
            if (Pos != End) return FetchByte();
            continue;
        }
        if (source.Kind == TSource::TKind::File && !source.Exhausted) {
            std::int64_t count = source.File->Read(source.Buffer.data(), std::int64_t(source.Buffer.size()));
            if (count > 0) {
                Pos = source.Buffer.data();
                End = Pos + count;
                return FetchByte();
            }
            source.Exhausted = true;
        }
        break;
    }
    return static_cast<std::uint8_t>(EndMark);
}

// Line ends of every kind become one 13: CR LF and LF CR are pairs, any other
// byte after a CR or LF is kept for the next read.
void THtmlScanner::ReadControlChar(std::uint8_t c)
{
    if (c == 10 || c == 13) {
        std::uint8_t next = FetchByte();
        bool pair = (c == 10 && next == 13) || (c == 13 && next == 10);
        if (!pair) PendingChar = next;
        c = 13;
    }
    bool tab = c == 9;
    Normalise(tab ? std::uint8_t(' ') : c);
    CurCharWasTab_ = tab;
    if (c == EndMark && CommentOpen) throw EParseError("Open Comment at End of HTML File");
}

// "<" is current: drops every comment and declaration that starts here, and
// the ones that follow directly, leaving the first other character current.
void THtmlScanner::SkipMarkup()
{
    while (CurChar_ == '<' && !ScriptMode && !InIncludeCommand) {
        std::uint8_t next = FetchByte();
        if (next != '!') {
            PendingChar = next;
            return;
        }
        CommentOpen = true;
        ReadChar();
        bool comment = false;
        if (CurChar_ == '-') {
            ReadChar();
            comment = CurChar_ == '-';
        }
        if (comment) {
            ReadChar();
            if (CurChar_ == '#' && IncludeHandler && !ReadingInclude())
                ExpandInclude();
            else
                SkipComment();
        } else {
            SkipToCloseBracket();
        }
        CommentOpen = false;
        ReadChar();
    }
}

// A comment ends at two or more dashes, then optional blanks, then ">". The
// comment flag is set, so every ReadChar here raises at the end mark.
void THtmlScanner::SkipComment()
{
    for (;;) {
        while (CurChar_ != '-')
            ReadChar();
        ReadChar();
        if (CurChar_ != '-') continue;
        while (CurChar_ == '-')
            ReadChar();
        while (CurChar_ == ' ' || CurChar_ == 13)
            ReadChar();
        if (CurChar_ == '>') return;
    }
}

void THtmlScanner::SkipToCloseBracket()
{
    while (CurChar_ != '>')
        ReadChar();
}

// «<!--#command name=value ... -->», "#" current. While the command itself is
// read, "<" is plain text, so a command can never open another one.
void THtmlScanner::ExpandInclude()
{
    struct TCommandGuard {
        bool& Flag;
        explicit TCommandGuard(bool& flag) : Flag(flag) { Flag = true; }
        ~TCommandGuard() { Flag = false; }
    };
    std::string command;
    auto params = std::make_unique<TStringList>();
    {
        TCommandGuard guard(InIncludeCommand);
        ReadChar();
        while (IsLetter(CurChar_)) {
            if (command.size() < MaxTagWord) command += static_cast<char>(CurChar_);
            ReadChar();
        }
        TAttributeRead attribute;
        while (ReadAttribute(attribute))
            if (params->Count() < MaxTagAttributes) params->Add(attribute.Name + "=\"" + attribute.Text + "\"");
        SkipComment();
    }
    std::string buffer;
    IncludeHandler(command, std::move(params), buffer);
    if (!buffer.empty()) PushInclude(std::move(buffer));
}

void THtmlScanner::PushInclude(std::string text)
{
    Sources.back()->SavedPos = Pos;
    Sources.back()->SavedEnd = End;
    auto source = std::make_unique<TSource>();
    source->Kind = TSource::TKind::Include;
    if (Utf8) text = ValidUtf8(text);
    source->Buffer.assign(text.begin(), text.end());
    Pos = source->Buffer.data();
    End = Pos + source->Buffer.size();
    Sources.push_back(std::move(source));
}

bool THtmlScanner::ReadingInclude() const
{
    return !Sources.empty() && Sources.back()->Kind == TSource::TKind::Include;
}
