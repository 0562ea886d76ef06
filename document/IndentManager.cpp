// The indent manager: bands that push a flow's left or right edge inward
// over a range of Y, for floats and for list levels.
#include "document/VeskSubs.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int OpenBandEnd = 9999999;

bool Covers(const IndentRec& band, int y) { return band.FromY <= y && y < band.ToY; }

// Calls f on the bands that may cover y: the live ones, or all of them when y
// lies above bands already retired.
template <class F>
void ForBandsAt(const std::vector<IndentRec>& bands, const IndentBandIndex& index, int y, long long& lookedAt, F&& f)
{
    if (index.Advance(bands, y)) {
        lookedAt += static_cast<long long>(index.Live().size());
        for (int i : index.Live())
            f(bands[std::size_t(i)]);
    } else {
        lookedAt += static_cast<long long>(bands.size());
        for (const IndentRec& band : bands)
            f(band);
    }
}

int LowestFloat(const std::vector<IndentRec>& bands, const IndentBandIndex& index)
{
    int bottom = index.RetiredBottom();
    for (int i : index.Live())
        if (bands[std::size_t(i)].LevelTag == 0) bottom = std::max(bottom, bands[std::size_t(i)].ToY);
    return bottom;
}

bool HasFloat(const std::vector<IndentRec>& bands, const IndentBandIndex& index)
{
    return index.AnyRetired() || std::any_of(index.Live().begin(), index.Live().end(),
                                             [&](int i) { return bands[std::size_t(i)].LevelTag == 0; });
}

}   // namespace

IndentManagerBasic::TBandState& IndentManagerBasic::MadeState()
{
    if (!State) State = std::make_unique<TBandState>();
    return *State;
}

// An empty index answers every question without changing: no band is live,
// none retired.
const IndentBandIndex& IndentManagerBasic::NoBands()
{
    static const IndentBandIndex none;
    return none;
}

void IndentManagerBasic::ClearBands()
{
    if (State) {
        State->LeftFloats.clear();
        State->RightFloats.clear();
        State->LeftIndex.Clear();
        State->RightIndex.Clear();
        State->TaggedLeft.clear();
        State->LastUntaggedLeft = -1;
    }
    ForgetEdges();
}

void IndentManagerBasic::AddLeftBand(const IndentRec& band)
{
    TBandState& state = MadeState();
    state.LeftFloats.push_back(band);
    int index = static_cast<int>(state.LeftFloats.size()) - 1;
    state.LeftIndex.Add(index, band);
    if (band.LevelTag != 0)
        state.TaggedLeft.push_back(index);
    else
        state.LastUntaggedLeft = index;
    ForgetEdges();
}

void IndentManagerBasic::AddRightBand(const IndentRec& band)
{
    TBandState& state = MadeState();
    state.RightFloats.push_back(band);
    state.RightIndex.Add(static_cast<int>(state.RightFloats.size()) - 1, band);
    ForgetEdges();
}

void IndentManagerBasic::ResetEdges(int left, int right)
{
    LeftBase = left;
    RightBase = right;
    Level = 0;
}

namespace {

// Narrows [y, until) to where the band neither begins nor ends.
void HoldsUntil(const IndentRec& band, int y, int& until)
{
    if (Covers(band, y))
        until = std::min(until, band.ToY);
    else if (band.FromY > y)
        until = std::min(until, band.FromY);
}

}   // namespace

// Lines ask for the edges at their top one after the other, and the bands
// change far less often than that: an answer serves until a band begins,
// ends or is added.
int IndentManagerBasic::BandedLeftEdge(int y) const
{
    const std::vector<IndentRec>& bands = State->LeftFloats;
    if (bands.empty()) return LeftBase;
    TEdgeCache& cache = State->LeftCache;
    if (y >= cache.From && y < cache.Until) return LeftBase + cache.Edge;
    int edge = 0;
    int until = INT_MAX;
    ForBandsAt(bands, State->LeftIndex, y, State->LookedAt, [&](const IndentRec& band) {
        if (Covers(band, y)) edge = std::max(edge, band.EdgeX);
        HoldsUntil(band, y, until);
    });
    cache = {y, until, edge};
    return LeftBase + edge;
}

int IndentManagerBasic::BandedRightEdge(int y) const
{
    const std::vector<IndentRec>& bands = State->RightFloats;
    if (bands.empty()) return RightBase;
    TEdgeCache& cache = State->RightCache;
    if (y >= cache.From && y < cache.Until) return RightBase + cache.Edge;
    bool found = false;
    int edge = 0;
    int until = INT_MAX;
    ForBandsAt(bands, State->RightIndex, y, State->LookedAt, [&](const IndentRec& band) {
        if (Covers(band, y)) {
            edge = found ? std::min(edge, band.EdgeX) : band.EdgeX;
            found = true;
        }
        HoldsUntil(band, y, until);
    });
    cache = {y, until, edge};
    return RightBase + edge;
}

void IndentManagerBasic::AddSideIndent(int y, int width, THorzAlign side, int height)
{
    if (side == THorzAlign::Left)
        AddLeftBand({LeftEdge(y) - LeftBase + width, y, y + height, 0});
    else if (side == THorzAlign::Right)
        AddRightBand({RightEdge(y) - RightBase - width, y, y + height, 0});
}

void IndentManagerBasic::ChangeListLevel(int y, int level)
{
    if (level > Level) {
        // Each new band sees the ones before it, so every level indents further.
        for (int d = Level + 1; d <= level; ++d)
            AddLeftBand({LeftEdge(y) - LeftBase + ListIndent, y, OpenBandEnd, d});
    } else if (level < Level && Level > 0 && State) {
        // Open list bands are always live: they end only here.
        State->LookedAt += static_cast<long long>(LeftIndex().Live().size());
        for (int i : LeftIndex().Live()) {
            IndentRec& band = State->LeftFloats[std::size_t(i)];
            if (band.LevelTag > level) {
                band.LevelTag = 0;
                band.ToY = y - 1;
                State->LeftIndex.Shortened(band.ToY);
                State->LastUntaggedLeft = std::max(State->LastUntaggedLeft, i);
                ForgetEdges();
            }
        }
        std::erase_if(State->TaggedLeft, [&](int i) { return State->LeftFloats[std::size_t(i)].LevelTag == 0; });
    }
    Level = level;
}

int IndentManagerBasic::BandedFloatBottom() const
{
    return std::max(LowestFloat(LeftFloats(), LeftIndex()), LowestFloat(RightFloats(), RightIndex()));
}

void IndentManagerBasic::ClearBottoms(int& left, int& right) const
{
    left = HasFloat(LeftFloats(), LeftIndex()) ? LowestFloat(LeftFloats(), LeftIndex()) + 1 : 0;
    right = HasFloat(RightFloats(), RightIndex()) ? LowestFloat(RightFloats(), RightIndex()) + 1 : 0;
}

// The last band made with the level's tag: an open list band (always live),
// or at level 0 the last closed or float band, which only open list bands
// can follow. Closed bands lose their tag, so the tagged ones are few.
int IndentManagerBasic::LevelEdge() const
{
    if (!State) return 0;
    const std::vector<IndentRec>& bands = State->LeftFloats;
    if (Level == 0) return State->LastUntaggedLeft >= 0 ? bands[std::size_t(State->LastUntaggedLeft)].EdgeX : 0;
    const std::vector<int>& tagged = State->TaggedLeft;
    for (auto i = tagged.rbegin(); i != tagged.rend(); ++i) {
        ++State->LookedAt;
        if (bands[std::size_t(*i)].LevelTag == Level) return bands[std::size_t(*i)].EdgeX;
    }
    return 0;
}

int IndentManagerBasic::ListBottom() const
{
    int levelEdge = LevelEdge();
    const std::vector<IndentRec>& bands = LeftFloats();
    int bottom = LeftIndex().RetiredBottomBeyond(levelEdge);
    for (int i : LeftIndex().Live())
        if (bands[std::size_t(i)].EdgeX > levelEdge) bottom = std::max(bottom, bands[std::size_t(i)].ToY);
    return bottom + 1;
}

void IndentManager::AddFloat(int y, TImageObj& image)
{
    if (image.ImageAlign == TImageAlign::FloatLeft) {
        image.FloatX = LeftEdge(y) - LeftBase;
        AddLeftBand({image.FloatX + image.ObjWidth + image.HSpace, y, y + image.ObjHeight, 0});
    } else if (image.ImageAlign == TImageAlign::FloatRight) {
        int right = RightEdge(y);
        AddRightBand({right - RightBase - image.ObjWidth - image.HSpace, y, y + image.ObjHeight, 0});
        image.FloatX = right - LeftBase - image.ObjWidth;
    }
}
