// The head elements (TITLE, BASE, META, BGSOUND) and BODY, which act only in
// flows.
#include "VeskBuild.h"

#include <string>

namespace {

std::string AttributeText(const TAttributeList& attributes, THtmlSymbol code)
{
    const TAttribute* attribute = attributes.FindAttribute(code);
    return attribute ? attribute->Text : std::string();
}

}   // namespace

// Only before the first section of the flow: what was read before is dropped.
void THtmlBuilder::BuildBody(int level)
{
    if (CurFlow->Count() > 0) {
        Next();
        return;
    }
    // Anchors must not outlive the section they name.
    if (CurSection) AnchorList.RemoveObject(CurSection.get());
    CurSection.reset();
    for (const TAttribute& attribute : Attrs()) {
        std::string text = attribute.Text;
        TColor color = 0;
        switch (attribute.Code) {
        case AttrText:
            if (ReadColor(text, color)) {
                TopFont().SetColor(color | PaletteRelative);
                DocRoot.FontColor = color | PaletteRelative;
            }
            break;
        case AttrLink:
            if (ReadColor(text, color)) DocRoot.HotSpotColor = color | PaletteRelative;
            break;
        case AttrBgColor:
            if (ReadColor(text, color)) DocRoot.SetBackgroundColor(color | PaletteRelative);
            break;
        case AttrBackground: DocRoot.SetBackgroundName(attribute.Text); break;
        default: break;
        }
    }
    CurSection = DocRoot.Make<TSection>(Context, level, StackedFonts.front(), nullptr, FlowAlign);
    Next();
}

// White space is reduced within each text span only; the title is not trimmed.
void THtmlBuilder::ReadTitle()
{
    Results.Title.clear();
    Next();
    while (Sym() == TextToken || IsLoneGreaterThan()) {
        Results.Title += Scan.TokenText();
        Next();
    }
}

void THtmlBuilder::ReadBaseTag()
{
    for (const TAttribute& attribute : Attrs()) {
        if (attribute.Code == AttrHref) Results.Base = attribute.Text;
        if (attribute.Code == AttrTarget) Results.BaseTarget = attribute.Text;
    }
    Next();
}

void THtmlBuilder::ReadMetaTag()
{
    if (Events.OnMeta)
        Events.OnMeta(Events.Sender, AttributeText(Attrs(), AttrHttpEquiv), AttributeText(Attrs(), AttrName),
                      AttributeText(Attrs(), AttrContent));
    Next();
}

void THtmlBuilder::ReadSoundTag()
{
    const TAttribute* source = Attrs().FindAttribute(AttrSrc);
    if (Events.OnSoundRequest && source) {
        const TAttribute* loop = Attrs().FindAttribute(AttrLoop);
        Events.OnSoundRequest(Events.Sender, source->Text, loop ? loop->Number : 1, false);
    }
    Next();
}
