// Client-side image maps: the areas of a MAP and the link under a point.
#pragma once

#include "support/Attributes.h"
#include "support/FreeList.h"
#include "support/UrlTarget.h"

#include "platform/Classes.h"
#include "platform/Region.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

// A document's image maps in source order, found by name. The first map of a
// name answers for it, as a search from the top would; each map's name is
// read into the index once, at the first search after the map was added, so
// that a page with many maps and pictures finds each one at once.
class TMapList {
public:
    TMapItem& Add(std::unique_ptr<TMapItem> map) { return Maps.Add(std::move(map)); }
    void Clear();
    int Count() const { return Maps.Count(); }
    TMapItem& operator[](int index) { return Maps[index]; }
    const TMapItem& operator[](int index) const { return Maps[index]; }
    auto begin() { return Maps.begin(); }
    auto end() { return Maps.end(); }
    auto begin() const { return Maps.begin(); }
    auto end() const { return Maps.end(); }

    // The first map whose MapId is name; none when there is none.
    const TMapItem* Find(const std::string& name) const;
    // How many names the searches so far read: the work they did.
    long long NamesRead() const { return Read; }

private:
    TFreeList<TMapItem> Maps;
    mutable std::unordered_map<std::string, const TMapItem*> ByName;
    mutable int Indexed = 0;   // the maps whose names are in ByName
    mutable long long Read = 0;
};
