// Image maps: a MAP's areas go to the document's map list.
#include "VeskBuild.h"

#include <memory>
#include <utility>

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
