// The attributes of a tag as the scanner reads them.
#pragma once

#include "support/FreeList.h"
#include "support/HtmlSymbol.h"

#include <string>

// One attribute of a tag: its word's code (AttrUnlisted for a word that is not
// in the attribute table), its value as read and as a number.
struct TAttribute {
    TAttribute() = default;
    TAttribute(THtmlSymbol code, std::string text, int number) : Code(code), Number(number), Text(std::move(text)) {}
    THtmlSymbol Code = AttrUnlisted;
    int Number = 0;     // the value as a number, 0 when it is none, 1 for a bare BORDER
    std::string Text;   // empty when the attribute had no value
};

// The attributes of one tag in source order, duplicates included.
class TAttributeList : public TFreeList<TAttribute> {
public:
    // The first attribute with the code, or nothing.
    const TAttribute* FindAttribute(THtmlSymbol code) const;
};
