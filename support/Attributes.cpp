/*
 * Scans a tag's attributes in order, so the first of several duplicates wins, and updates link
 * records one field at a time.
 */
#include "VeskUn2.h"

const TAttribute* TAttributeList::FindAttribute(THtmlSymbol code) const
{
    for (const TAttribute& attribute : *this)
        if (attribute.Code == code) return &attribute;
    return nullptr;
}

void TUrlTarget::SetLink(std::optional<std::string_view> url, std::optional<std::string_view> target)
{
    // An empty view still counts as given and empties the field; only nullopt keeps the old value.
    if (url) Url = *url;
    if (target) Target = *target;
}

void TUrlTarget::ClearLink()
{
    Url.clear();
    Target.clear();
}
