// Preformatted text, image maps and scripts.
#include "VeskBuild.h"

// ---- Preformatted text ----------------------------------------------------------

// Each source line becomes one section; the characters are taken as they
// are, so spaces stay, and a tag's ">" is followed directly by the next text.
void THtmlBuilder::BuildPre(int level)
{
    CloseSection();
    PushFontCopy();
    MakeFixed(TopFont());
    CurSection = std::make_unique<TPreFormated>(Context, level, TopFont(), &ActiveLink, 1);
    Pending.clear();
    Scan.KeepWhitespace = true;
    for (bool done = false; !done;) {
        char c = Scan.CurChar();
        if (c == 13) {
            NewPreLine(level);
            Scan.Advance();
        } else if (c == THtmlScanner::EndMark) {
            done = true;
        } else if (c == '&') {
            Next();
            Pending += Scan.TokenText();
        } else if (c == '<') {
            Next();
            done = PreTag(level);
        } else {
            // The character and the plain ones after it, the piece kept to PrePiece + 1.
            Scan.TakeKeptRun(Pending, Pending.size() < PrePiece ? PrePiece + 1 - Pending.size() : 1);
            if (Pending.size() > PrePiece) GivePending();
        }
    }
    EndPreformatted();
}

// Acts on a symbol read inside PRE; true when it ends the PRE. Sizes,
// headings, lists, tables and rules mean nothing here.
bool THtmlBuilder::PreTag(int level)
{
    THtmlSymbol symbol = Sym();
    switch (symbol) {
    case EndPre: case EndTd: case EndTh: return true;
    case TagP: case TagBr:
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
    case TagInput: case TagImg: GivePending(); return false;
    case TagSelect:
        GivePending();
        ReadSelectOptions();
        return false;
    case TagTextArea:
        GivePending();
        ReadTextAreaContent();
        return false;
    case TagForm: case EndForm: Context.Form = nullptr; return false;
    case TagFont: case TagBaseFont:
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
    CurSection = std::make_unique<TPreFormated>(Context, level, TopFont(), &ActiveLink, 1);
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

// ---- Image maps --------------------------------------------------------------------

// The areas up to the end tag; text inside a MAP is not shown. A map
// without its end tag is dropped. EndMap or InputEnd is left current.
void THtmlBuilder::BuildMap()
{
    auto map = std::make_unique<TMapItem>();
    if (const TAttribute* name = Attrs().FindAttribute(AttrName)) map->MapId = UpperCase(name->Text);
    Next();
    while (Sym() != EndMap && Sym() != InputEnd) {
        if (Sym() == TagArea) map->AddArea(Attrs());
        Next();
    }
    if (Sym() == EndMap) DocRoot.MapList.Add(std::move(map));
}

// ---- Scripts --------------------------------------------------------------------------

// The script text goes to the root's OnScript handler with CR LF line ends
// and entities as written; the string's terminating zero is the zero byte
// that ends it. Without a handler the script is read and dropped.
void THtmlBuilder::HandleScript()
{
    if (!DocRoot.ScriptHandler) {
        Scan.NextScriptSymbol();
        while (Sym() != EndScript && Sym() != InputEnd) Scan.NextScriptSymbol();
        return;
    }
    struct TScriptModeGuard {
        THtmlScanner& Scan;
        ~TScriptModeGuard() { Scan.ScriptMode = false; }
    } guard{Scan};
    Scan.ScriptMode = true;
    const TAttribute* language = Attrs().FindAttribute(AttrLanguage);
    std::string script;
    script.reserve(32500);
    for (Scan.NextScriptSymbol(); Sym() != EndScript && Sym() != InputEnd; Scan.NextScriptSymbol())
        script += Sym() == SourceLineEnd ? std::string("\r\n") : Scan.TokenText();
    DocRoot.ScriptHandler(Events.Sender, language ? language->Text : std::string(), script);
}
