/*
 * Updates or empties a link record; an empty string given still replaces.
 */
#include "support/UrlTarget.h"

void TUrlTarget::SetLink(std::optional<std::string_view> url, std::optional<std::string_view> target)
{
    if (url) Url = *url;
    if (target) Target = *target;
}

void TUrlTarget::ClearLink()
{
    Url.clear();
    Target.clear();
}
