// What the files of the form controls share: reading a tag's attributes, the
// sizes a page may ask for, the controls' font, and making a platform control.
#pragma once

#include "document/FormObjects.h"
#include "document/VeskSubs.h"

#include "platform/Controls.h"
#include "platform/Font.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace FormControlParts {

inline const TAttribute* Find(const TAttributeList& attributes, THtmlSymbol code)
{
    return attributes.FindAttribute(code);
}

inline std::string TextOf(const TAttributeList& attributes, THtmlSymbol code)
{
    const TAttribute* attribute = Find(attributes, code);
    return attribute ? attribute->Text : std::string();
}

// Client sizes the page asks for, kept to what a screen can show.
inline int Extent(int pixels) { return std::clamp(pixels, 1, MaxControlExtent); }

// Text controls write in the document's preformatted face at 10 points.
// Every control's text is UTF-8, whatever the page's: a field takes any
// character typed into it (the builder gives controls their texts in UTF-8).
inline void SetFont(TFont& font, const TSectionList& document)
{
    font.SetName(document.PreFontName);
    font.SetSize(10);
    font.SetCharSet(UTF8_CHARSET);
}

}   // namespace FormControlParts

template <class C, class SetUp>
C* TFormControlObj::MakeControl(SetUp&& setUp)
{
    TWinControl* parent = ControlParent();
    if (!parent) return nullptr;
    auto control = std::make_unique<C>(parent);
    control->Font().SetCharSet(UTF8_CHARSET);
    std::forward<SetUp>(setUp)(*control);
    control->SetBounds(0, UnplacedTop, control->Width(), control->Height());
    ConnectFocus(*control);
    C* made = control.get();
    Control = std::move(control);
    return made;
}

template <class C, class SetUp>
C* TFormControlObj::MakeControl(int width, int height, SetUp&& setUp)
{
    return MakeControl<C>([&](C& control) {
        control.SetBounds(0, UnplacedTop, width, height);
        std::forward<SetUp>(setUp)(control);
    });
}
