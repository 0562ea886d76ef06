// The indent manager: bands that push a flow's left or right edge inward
// over a range of Y, for floats and for list levels.
#include "document/VeskSubs.h"

#include <algorithm>

namespace {

constexpr int ListIndent = 35;
constexpr int OpenBandEnd = 9999999;

bool Covers(const IndentRec& band, int y) { return band.FromY <= y && y < band.ToY; }

int LowestFloat(const std::vector<IndentRec>& bands)
{
    int bottom = 0;
    for (const IndentRec& band : bands)
        if (band.LevelTag == 0) bottom = std::max(bottom, band.ToY);
    return bottom;
}

bool HasFloat(const std::vector<IndentRec>& bands)
{
    return std::any_of(bands.begin(), bands.end(), [](const IndentRec& band) { return band.LevelTag == 0; });
}

} // namespace

void IndentManagerBasic::ClearBands()
{
    LeftFloats.clear();
    RightFloats.clear();
}

void IndentManagerBasic::ResetEdges(int left, int right)
{
    LeftBase = left;
    RightBase = right;
    Level = 0;
}

int IndentManagerBasic::LeftEdge(int y) const
{
    int edge = 0;
    for (const IndentRec& band : LeftFloats)
        if (Covers(band, y)) edge = std::max(edge, band.EdgeX);
    return LeftBase + edge;
}

int IndentManagerBasic::RightEdge(int y) const
{
    bool found = false;
    int edge = 0;
    for (const IndentRec& band : RightFloats)
        if (Covers(band, y)) {
            edge = found ? std::min(edge, band.EdgeX) : band.EdgeX;
            found = true;
        }
    return RightBase + edge;
}

void IndentManagerBasic::AddSideIndent(int y, int width, int side, int height)
{
    if (side == 1)
        LeftFloats.push_back({LeftEdge(y) - LeftBase + width, y, y + height, 0});
    else if (side == 3)
        RightFloats.push_back({RightEdge(y) - RightBase - width, y, y + height, 0});
}

void IndentManagerBasic::SetListLevel(int y, int level)
{
    if (level > Level) {
        // Each new band sees the ones before it, so every level indents further.
        for (int d = Level + 1; d <= level; ++d)
            LeftFloats.push_back({LeftEdge(y) - LeftBase + ListIndent, y, OpenBandEnd, d});
    } else if (level < Level && Level > 0) {
        for (IndentRec& band : LeftFloats)
            if (band.LevelTag > level) {
                band.LevelTag = 0;
                band.ToY = y - 1;
            }
    }
    Level = level;
}

int IndentManagerBasic::FloatBottom() const
{
    return std::max(LowestFloat(LeftFloats), LowestFloat(RightFloats));
}

void IndentManagerBasic::ClearBottoms(int& left, int& right) const
{
    left = HasFloat(LeftFloats) ? LowestFloat(LeftFloats) + 1 : 0;
    right = HasFloat(RightFloats) ? LowestFloat(RightFloats) + 1 : 0;
}

int IndentManagerBasic::ListBottom() const
{
    int levelEdge = 0;
    for (const IndentRec& band : LeftFloats)
        if (band.LevelTag == Level) levelEdge = band.EdgeX;
    int bottom = 0;
    for (const IndentRec& band : LeftFloats)
        if (band.EdgeX > levelEdge) bottom = std::max(bottom, band.ToY);
    return bottom + 1;
}

void IndentManager::AddFloat(int y, TImageObj& image)
{
    if (image.ImageAlign == 3) {
        image.FloatX = LeftEdge(y) - LeftBase;
        LeftFloats.push_back({image.FloatX + image.ObjWidth + image.HSpace, y, y + image.ObjHeight, 0});
    } else if (image.ImageAlign == 4) {
        int right = RightEdge(y);
        RightFloats.push_back({right - RightBase - image.ObjWidth - image.HSpace, y, y + image.ObjHeight, 0});
        image.FloatX = right - LeftBase - image.ObjWidth;
    }
}
