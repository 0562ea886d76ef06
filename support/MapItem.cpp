#include "support/MapItem.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t MaxCoords = 201;
constexpr std::size_t CoordItemLength = 20;
// Coordinates are held well inside the int range so that the region edges
// computed from them (right + 1, x + r + 1) cannot overflow.
constexpr int CoordLimit = 1 << 28;

enum class TAreaShape { Rect, Circle, Poly };

struct TAreaDefinition {
    std::string Link;
    std::string Frame;
    TAreaShape Shape = TAreaShape::Rect;
    std::vector<int> Coords;
};

// COORDS: items up to each comma, cut to 20 characters and without trailing
// spaces; the first empty item ends the list.
std::vector<int> ReadCoords(std::string_view text)
{
    std::vector<int> coords;
    while (coords.size() < MaxCoords) {
        std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, std::min(comma, CoordItemLength));
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (item.empty()) break;
        coords.push_back(std::clamp(DecimalValue(item), -CoordLimit, CoordLimit));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return coords;
}

// SHAPE: only "circ..." and "poly..." change the shape; anything else keeps it.
void ReadShape(std::string_view text, TAreaShape& shape)
{
    std::string start = LowerCase(text.substr(0, 4));
    if (start == "circ")
        shape = TAreaShape::Circle;
    else if (start == "poly")
        shape = TAreaShape::Poly;
}

TAreaDefinition ReadAreaDefinition(const TAttributeList& attributes)
{
    TAreaDefinition area;
    for (const TAttribute& attribute : attributes) {
        switch (attribute.Code) {
        case AttrHref: area.Link = attribute.Text; break;
        case AttrNoHref: area.Link.clear(); break;
        case AttrTarget: area.Frame = attribute.Text; break;
        case AttrShape: ReadShape(attribute.Text, area.Shape); break;
        case AttrCoords: area.Coords = ReadCoords(attribute.Text); break;
        default: break;
        }
    }
    return area;
}

// The given right and bottom edges belong to the area, hence the + 1.
std::unique_ptr<TRegion> MakeRegion(const TAreaDefinition& area)
{
    const std::vector<int>& c = area.Coords;
    switch (area.Shape) {
    case TAreaShape::Rect:
        if (c.size() < 4) return nullptr;
        return TRegion::CreateRect(c[0], c[1], c[2] + 1, c[3] + 1);
    case TAreaShape::Circle:
        if (c.size() < 3) return nullptr;
        return TRegion::CreateEllipse(c[0] - c[2], c[1] - c[2], c[0] + c[2] + 1, c[1] + c[2] + 1);
    case TAreaShape::Poly: {
        if (c.size() < 6) return nullptr;
        std::vector<TPoint> points;
        for (std::size_t i = 0; i + 1 < c.size(); i += 2)
            points.push_back(Point(c[i], c[i + 1]));
        return TRegion::CreatePolygon(points, TPolyFillMode::Winding);
    }
    }
    return nullptr;
}

}   // namespace

void TMapItem::AddArea(const TAttributeList& attributes)
{
    TAreaDefinition area = ReadAreaDefinition(attributes);
    std::unique_ptr<TRegion> region = MakeRegion(area);
    if (!region) return;
    AreaLinks_.Add(area.Link);
    AreaFrames_.Add(area.Frame);
    AreaRegions.push_back(std::move(region));
}

std::optional<TUrlTarget> TMapItem::AreaLinkAt(int x, int y) const
{
    for (int i = 0; i < AreaCount(); ++i) {
        if (!PtInRegion(*AreaRegions[static_cast<std::size_t>(i)], x, y)) continue;
        if (AreaLinks_[i].empty()) return std::nullopt;   // NOHREF hides what lies behind
        return TUrlTarget{AreaLinks_[i], AreaFrames_[i]};
    }
    return std::nullopt;
}

void TMapList::Clear()
{
    Maps.Clear();
    ByName.clear();
    Indexed = 0;
}

const TMapItem* TMapList::Find(const std::string& name) const
{
    for (; Indexed < Maps.Count(); ++Indexed, ++Read) {
        const TMapItem& map = Maps[Indexed];
        ByName.try_emplace(map.MapId, &map);   // a later map of the same name is never found
    }
    auto at = ByName.find(name);
    return at == ByName.end() ? nullptr : at->second;
}
