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

// An element's ID names the section it stands in, as A NAME does: the one
// open when the tag has been dealt with, or for a tag that closed it (a
// paragraph, a heading, a list, a table) the next one opened. The scanner
// calls this as the next symbol is about to be read, and at the end; true
// while some IDs still wait for a section.
bool THtmlBuilder::SymbolWithIdDone()
{
    if (!Scan.TagId().empty()) NoteTagId();
    PlaceIds();
    return !PendingIds.empty();
}

// An A whose NAME is the same adds no second entry.
void THtmlBuilder::NoteTagId()
{
    const std::string& id = Scan.TagId();
    if (Sym() == TagA)
        if (const TAttribute* name = Attrs().FindAttribute(AttrName); name && CompareText(name->Text, id) == 0) return;
    PendingIds.push_back(id);
}

void THtmlBuilder::PlaceIds()
{
    if (!CurSection) return;
    for (const std::string& id : PendingIds)
        AddAnchor(id);
    PendingIds.clear();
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
