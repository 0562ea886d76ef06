// The live bands of one side of a flow: bands that end above the last Y
// asked for are retired, only their bottoms remembered.
#include "document/VeskSubs.h"

#include <algorithm>
#include <climits>
#include <vector>

void IndentBandIndex::Clear()
{
    LiveBands.clear();
    RetiredByEdge.clear();
    RetiredLowest = 0;
    RetiredCount = 0;
    NextExpiry = INT_MAX;
}

void IndentBandIndex::Add(int index, const IndentRec& band)
{
    LiveBands.push_back(index);
    NextExpiry = std::min(NextExpiry, band.ToY);
}

bool IndentBandIndex::Advance(const std::vector<IndentRec>& bands, int y) const
{
    if (RetiredCount > 0 && y < RetiredLowest) return false;
    if (y < NextExpiry) return true;
    NextExpiry = INT_MAX;
    Visited += static_cast<long long>(LiveBands.size() + RetiredByEdge.size());
    std::erase_if(LiveBands, [&](int i) {
        const IndentRec& band = bands[std::size_t(i)];
        if (band.ToY > y) {
            NextExpiry = std::min(NextExpiry, band.ToY);
            return false;
        }
        // Only closed bands end: open list bands reach to the end of the flow.
        ++RetiredCount;
        RetiredLowest = std::max(RetiredLowest, band.ToY);
        auto at = std::find_if(RetiredByEdge.begin(), RetiredByEdge.end(),
                               [&](const auto& entry) { return entry.first == band.EdgeX; });
        if (at == RetiredByEdge.end())
            RetiredByEdge.emplace_back(band.EdgeX, band.ToY);
        else
            at->second = std::max(at->second, band.ToY);
        return true;
    });
    return true;
}

int IndentBandIndex::RetiredBottomBeyond(int edge) const
{
    int bottom = 0;
    for (const auto& [edgeX, toY] : RetiredByEdge)
        if (edgeX > edge) bottom = std::max(bottom, toY);
    return bottom;
}
