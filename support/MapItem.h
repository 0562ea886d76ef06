// Client-side image maps: the areas of a MAP and the link under a point.
#pragma once

#include "support/Attributes.h"
#include "support/UrlTarget.h"

#include "platform/Classes.h"
#include "platform/Region.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One client-side image map (MAP) with its areas in source order. Each area
// has its link (AreaLinks, empty for NOHREF), its target frame (AreaFrames)
// and its region, kept side by side.
class TMapItem {
public:
    std::string MapId;   // the map's NAME in capitals

    // Adds the area an AREA tag describes; too few coordinates add nothing.
    void AddArea(const TAttributeList& attributes);
    // The link of the first area holding the point; nothing when no area
    // holds it or the first one that does has no link.
    std::optional<TUrlTarget> AreaLinkAt(int x, int y) const;

    int AreaCount() const { return AreaLinks_.Count(); }
    const TStringList& AreaLinks() const { return AreaLinks_; }
    const TStringList& AreaFrames() const { return AreaFrames_; }
    const TRegion& AreaRegion(int index) const { return *AreaRegions.at(static_cast<std::size_t>(index)); }

private:
    TStringList AreaLinks_;
    TStringList AreaFrames_;
    std::vector<std::unique_ptr<TRegion>> AreaRegions;
};
