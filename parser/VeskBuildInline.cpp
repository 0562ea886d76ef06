// Inline content: the shared tags of flows and lists handed on to their
// routines, text, and line breaks.
#include "VeskBuild.h"

// The symbol is one of the shared tags; the symbol after it is left current.
void THtmlBuilder::HandleCommonTag(int level)
{
    THtmlSymbol symbol = Sym();
    if (ChangeStyle(symbol)) {
        ChangeFontIfOpen();
        Next();
        return;
    }
    switch (symbol) {
    case TagP:
    case EndP: BuildParagraph(level); break;
    case TagH: StartHeading(level); break;
    case EndH: EndHeading(); break;
    case TagAddress: StartAddress(level); break;
    case EndAddress: FinishAddress(); break;
    case TagTable: BuildTable(level); break;
    case TextToken: AddText(level); break;
    case TagBr: BreakLine(level); break;
    case TagSub: StartShift(level, TVShift::Subscript); break;
    case TagSup: StartShift(level, TVShift::Superscript); break;
    case EndSub:
    case EndSup:
        Context.Shift = TVShift::None;
        ChangeFontIfOpen();
        Next();
        break;
    case TagTt:
    case TagCode:
    case TagKbd:
    case TagSamp: StartTeletype(); break;
    case EndTt:
    case EndCode:
    case EndKbd:
    case EndSamp:
    case EndFont:
    case EndBig:
    case EndSmall: EndFontTag(); break;
    case TagFont:
    case TagBaseFont:
        if (ApplyFontTag(symbol, false)) ChangeFontIfOpen();
        Next();
        break;
    case TagBig:
    case TagSmall:
        if (ApplyBigSmall(symbol)) ChangeFontIfOpen();
        Next();
        break;
    case TagA: StartLink(level, false); break;
    case EndA:
        CloseLink();
        Next();
        break;
    case TagForm:
        StartForm();
        Next();
        break;
    case EndForm:
        Context.Form = nullptr;
        Next();
        break;
    case TagInput:
        OpenSectionIfNone(level);
        AddFormControl(symbol);
        Next();
        break;
    case TagSelect:
        OpenSectionIfNone(level);
        ReadSelectOptions(AddFormControl(symbol));
        Next();
        break;
    case TagTextArea:
        OpenSectionIfNone(level);
        ReadTextAreaContent(AddFormControl(symbol));
        Next();
        break;
    case TagPre: BuildPre(level); break;
    case TagMap:
        BuildMap();
        Next();
        break;
    case TagScript:
        HandleScript();
        Next();
        break;
    case TagImg:
        OpenSectionIfNone(level);
        CurSection->AddImage(Attrs(), CurFlow);
        Next();
        break;
    default:   // EndTextArea outside a TEXTAREA
        Next();
    }
}

void THtmlBuilder::AddText(int level)
{
    OpenSectionIfNone(level);
    CurSection->AppendText(Scan.TokenText());
    Next();
}

// A lone ">" is content as a text span is: it ends the stretch after a gap too.
void THtmlBuilder::AddLoneText(int level)
{
    Scan.GapPlaced = false;
    AddText(level);
}

// An empty line keeps its height; CLEAR acts where the new section begins.
void THtmlBuilder::BreakLine(int level)
{
    // The alignment is taken before CloseSection, while the old section is still at hand, and
    // carries over to the new line.
    THorzAlign justify = CurSection ? CurSection->FinishText() : FlowAlign;
    CloseSection();
    OpenSection(level, justify);
    // CLEAR is read from the BR tag, so this must come before Next.
    CurSection->SetClear(Attrs());
    Next();
}
