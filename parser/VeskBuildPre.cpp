// Preformatted text and plain text files: each source line becomes one
// preformatted section, its spaces kept.
#include "VeskBuild.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <memory>

// Each source line becomes one section; the characters are taken as they
// are, so spaces stay, and a tag's ">" is followed directly by the next text.
// A line end right after <PRE> and one right before the tag that ends it
// make no line; a tab advances to the next multiple of PreTabStop.
void THtmlBuilder::BuildPre(int level)
{
    CloseSection();
    PushFontCopy();
    MakeFixed(TopFont());
    CurSection = DocRoot.Make<TPreFormated>(Context, level, TopFont(), &ActiveLink, THorzAlign::Left);
    Pending.clear();
    Scan.KeepWhitespace = true;
    if (Scan.CurChar() == 13) Scan.Advance();
    // A line end read but not yet made a new line: it waits for what follows.
    bool lineEnd = false;
    for (bool done = false; !done;) {
        char c = Scan.CurChar();
        if (c == THtmlScanner::EndMark) break;
        if (c == '<') {
            Next();
            if (lineEnd && !PreEnds(Sym())) NewPreLine(level);
            lineEnd = false;
            done = PreTag(level);
            continue;
        }
        if (lineEnd) NewPreLine(level);
        lineEnd = false;
        if (c == 13) {
            lineEnd = true;
            Scan.Advance();
        } else if (c == '&') {
            Next();
            Pending += Scan.TokenText();
        } else if (c == ' ' && Scan.CurCharWasTab()) {
            std::size_t column = PreColumn();
            std::size_t spaces = PreTabStop - column % PreTabStop;
            if (Pending.size() + spaces > PrePiece + 1) GivePending();
            Pending.append(spaces, ' ');
            Scan.Advance();
        } else {
            // The character and the plain ones after it, the piece kept to PrePiece + 1.
            Scan.TakeKeptRun(Pending, Pending.size() < PrePiece ? PrePiece + 1 - Pending.size() : 1);
            if (Pending.size() > PrePiece) GivePending();
        }
    }
    if (lineEnd) NewPreLine(level);
    EndPreformatted();
}

// The column of the next character of the preformatted line: in UTF-8
// text its characters, counted once each however many tabs the line has.
std::size_t THtmlBuilder::PreColumn()
{
    std::size_t bytes = CurSection ? static_cast<std::size_t>(CurSection->CharCount) : 0;
    if (!Scan.Utf8) return bytes + Pending.size();
    auto continuation = [](char c) { return IsUtf8Continuation(static_cast<unsigned char>(c)); };
    if (CurSection.get() != CountedSection || CountedBytes > bytes) {
        CountedSection = CurSection.get();
        CountedBytes = 0;
        CountedWide = 0;
    }
    if (CurSection) {
        std::string_view text = CurSection->Text();
        CountedWide += std::size_t(std::count_if(text.begin() + std::ptrdiff_t(CountedBytes),
                                                 text.begin() + std::ptrdiff_t(bytes), continuation));
    }
    CountedBytes = bytes;
    return bytes - CountedWide + Pending.size() -
           std::size_t(std::count_if(Pending.begin(), Pending.end(), continuation));
}

bool THtmlBuilder::PreEnds(THtmlSymbol symbol) { return symbol == EndPre || symbol == EndTd || symbol == EndTh; }

// Acts on a symbol read inside PRE; true when it ends the PRE. Sizes,
// headings, lists, tables and rules mean nothing here.
bool THtmlBuilder::PreTag(int level)
{
    THtmlSymbol symbol = Sym();
    switch (symbol) {
    case EndPre:
    case EndTd:
    case EndTh: return true;   // as PreEnds
    case TagP:
    case TagBr:
        // The tag and a line end right after it make one break.
        NewPreLine(level);
        if (Scan.CurChar() == 13) Scan.Advance();
        return false;
    case TagA:
        GivePending();
        StartLink(level, true);
        return false;
    case EndA:
        GivePending();
        CloseLink();
        return false;
    case TagInput:
        GivePending();
        AddFormControl(symbol);
        return false;
    case TagImg:
        GivePending();
        CurSection->AddImage(Attrs(), CurFlow);
        return false;
    case TagSelect:
        GivePending();
        ReadSelectOptions(AddFormControl(symbol));
        return false;
    case TagTextArea:
        GivePending();
        ReadTextAreaContent(AddFormControl(symbol));
        return false;
    case TagForm: StartForm(); return false;
    case EndForm: Context.Form = nullptr; return false;
    case TagFont:
    case TagBaseFont:
        GivePending();
        if (ApplyFontTag(symbol, true)) ChangeFontIfOpen();
        return false;
    case EndFont:
        PopFont();
        GivePending();
        ChangeFontIfOpen();
        return false;
    case TagMap: BuildMap(); return false;
    case TagScript: HandleScript(); return false;
    case TextToken: Pending += Scan.TokenText(); return false;   // a "<" that starts no tag
    default: break;
    }
    if (ChangeStyle(symbol)) {
        GivePending();
        ChangeFontIfOpen();
    }
    return false;
}

void THtmlBuilder::NewPreLine(int level)
{
    GivePending();
    CloseSection();
    CurSection = DocRoot.Make<TPreFormated>(Context, level, TopFont(), &ActiveLink, THorzAlign::Left);
}

// The end of preformatted or plain text: what is pending goes to its
// section, which goes to the flow; the font of the block is taken off.
void THtmlBuilder::EndPreformatted()
{
    GivePending();
    CloseSection();
    Scan.KeepWhitespace = false;
    PopFont();
    Next();
}

void THtmlBuilder::GivePending()
{
    if (CurSection && !Pending.empty()) CurSection->AppendText(Pending);
    Pending.clear();
}

// Every line becomes one preformatted section; "<" and "&" are plain
// characters, though the scanner still leaves out «<!...>» constructs.
void THtmlBuilder::BuildPlainText()
{
    CloseSection();
    PushFontCopy();
    MakeFixed(TopFont());
    CurSection = DocRoot.Make<TPreFormated>(Context, 0, TopFont(), &ActiveLink, THorzAlign::Left);
    Pending.clear();
    Scan.KeepWhitespace = true;
    for (char c = Scan.CurChar(); c != THtmlScanner::EndMark; c = Scan.CurChar()) {
        if (c == 13) {
            NewPreLine(0);
        } else {
            Pending += c;
            if (Pending.size() > PrePiece) GivePending();
        }
        Scan.Advance();
    }
    EndPreformatted();
}
