// Links and anchors: HREF spans with the link font, and NAME anchors with
// the section they stand in.
#include "VeskBuild.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr TFontStyles LinkStyle = fsUnderline;

}   // namespace

// A is current. Links do not nest: a new HREF ends the open one.
void THtmlBuilder::StartLink(int level, bool preformatted)
{
    for (const TAttribute& attribute : Attrs()) {
        if (attribute.Code == AttrHref) {
            BeginHref(attribute);
        } else if (attribute.Code == AttrName) {
            if (!preformatted) OpenSectionIfNone(level);
            AddAnchor(attribute.Text);
        }
    }
    if (!preformatted) Next();
}

// A link met with no section open reaches the next section through ActiveLink.
void THtmlBuilder::BeginHref(const TAttribute& href)
{
    if (LinkOpen) CloseLink();
    const TAttribute* target = Attrs().FindAttribute(AttrTarget);
    ActiveLink.SetLink(href.Text, target ? std::optional<std::string_view>(target->Text) : std::nullopt);
    LinkOpen = true;
    PushFontCopy();   // with a full stack the top font itself turns into the link font
    TopFont().SetStyle(TopFont().Style() | LinkStyle);
    TopFont().SetColor(DocRoot.HotSpotColor);
    if (CurSection) CurSection->ChangeFontAndLink(Context, AttrHref, TopFont(), &ActiveLink);
}

// The anchor names the section it stands in.
void THtmlBuilder::AddAnchor(const std::string& name)
{
    if (CurSection) AnchorList.AddObject(UpperCase(name), CurSection.get());
}

// Whether or not a link was open, the text after it has no link.
void THtmlBuilder::CloseLink()
{
    if (LinkOpen) {
        ActiveLink.ClearLink();
        LinkOpen = false;
        PopFont();
    }
    if (CurSection) CurSection->ChangeFontAndLink(Context, EndA, TopFont(), nullptr);
}
