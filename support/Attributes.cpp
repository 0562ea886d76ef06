/*
 * Finds attributes by linear scan; of duplicates the earliest wins.
 */
#include "support/Attributes.h"

const TAttribute* TAttributeList::FindAttribute(THtmlSymbol code) const
{
    for (const TAttribute& attribute : *this)
        if (attribute.Code == code) return &attribute;
    return nullptr;
}
