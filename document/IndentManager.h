// The indent manager: the bands that narrow a flow's lines beside floating
// images, tables and list levels, and the question "what are the edges at y?".
#pragma once

#include "document/Codes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class TImageObj;

// A band narrowing one side of a flow over [FromY, ToY).
struct IndentRec {
    int EdgeX = 0;   // left: pushed right of LeftBase; right: offset from RightBase (negative)
    int FromY = 0;
    int ToY = 0;
    int LevelTag = 0;   // list level of an open list band, 0 otherwise
};

// The bands of one side that can still narrow a line. Layout asks for
// edges at growing Y, so a band that ends above the last Y asked for is
// retired: it leaves the live list and only its bottom is remembered. That
// keeps each question about the few bands that are open at that height,
// however many lists and floats the flow had above. A question about a Y
// above the retired bands falls back to looking at every band.
class IndentBandIndex {
public:
    void Clear();
    void Add(int index, const IndentRec& band);
    // A live band's bottom moved up to toY (a list level closed).
    void Shortened(int toY) { NextExpiry = std::min(NextExpiry, toY); }
    // Retires the bands that end at or above y; false when y lies above the
    // bottom of a band retired before (the live list is then not enough).
    bool Advance(const std::vector<IndentRec>& bands, int y) const;
    const std::vector<int>& Live() const { return LiveBands; }
    // The lowest bottom (largest ToY) of the retired bands, all of them float
    // bands, and of those reaching further in than an edge.
    bool AnyRetired() const { return RetiredCount > 0; }
    int RetiredBottom() const { return RetiredLowest; }
    int RetiredBottomBeyond(int edge) const;
    // The entries the index looked at while retiring bands.
    long long LookedAt() const { return Visited; }

private:
    mutable std::vector<int> LiveBands;                       // indexes into the side's bands
    mutable std::vector<std::pair<int, int>> RetiredByEdge;   // EdgeX, its lowest ToY
    mutable int RetiredLowest = 0;
    mutable int RetiredCount = 0;
    mutable int NextExpiry = INT_MAX;   // the first ToY at which a live band ends
    mutable long long Visited = 0;
};

// The left and right bands of one flow: "what are the edges at y?".
class IndentManagerBasic {
public:
    int FlowWidth = 0;
    int PaintClipWidth = 0;
    int Level = 0;
    int LeftBase = 0;
    int RightBase = 0;

    // Every band of the layout, in the order made (retired ones included).
    const std::vector<IndentRec>& LeftFloats() const;
    const std::vector<IndentRec>& RightFloats() const;
    void ClearBands();
    void ResetEdges(int left, int right);
    // (Inlined for the flows that never had a band, which are nearly all of them.)
    int LeftEdge(int y) const { return State ? BandedLeftEdge(y) : LeftBase; }
    int RightEdge(int y) const { return State ? BandedRightEdge(y) : RightBase; }
    // A left or right band of the width over height; other sides add none.
    void AddSideIndent(int y, int width, THorzAlign side, int height);
    void SetListLevel(int y, int level)
    {
        if (level != Level) ChangeListLevel(y, level);
    }
    // The lowest ToY of the float bands (LevelTag 0) of both sides; 0 when none.
    int FloatBottom() const { return State ? BandedFloatBottom() : 0; }
    // One below the lowest float band of each side; 0 for a side without.
    void ClearBottoms(int& left, int& right) const;
    // One below the lowest left band reaching further in than the current level.
    int ListBottom() const;
    // How many bands the questions so far looked at in finding a level's
    // band, retiring bands and answering edges anew (what can grow with the
    // bands a flow has made): the work they did, so that tests can see it
    // grow with the page and not faster.
    long long BandsLookedAt() const
    {
        return State ? State->LookedAt + State->LeftIndex.LookedAt() + State->RightIndex.LookedAt() : 0;
    }

protected:
    void AddLeftBand(const IndentRec& band);
    void AddRightBand(const IndentRec& band);

private:
    int BandedLeftEdge(int y) const;
    int BandedRightEdge(int y) const;
    void ChangeListLevel(int y, int level);
    int BandedFloatBottom() const;
    // The band part of the last answer of each side and the range of Y over
    // which it holds (no band begins or ends inside it); forgotten whenever a
    // band is added or changed, which happens only through the operations here.
    struct TEdgeCache {
        int From = 1;
        int Until = 0;
        int Edge = 0;
    };
    // The bands of each side, the live ones among them and the last answers:
    // made with the first band, since most flows (a table's cells) never
    // have one, and kept when the bands are cleared.
    struct TBandState {
        std::vector<IndentRec> LeftFloats;
        std::vector<IndentRec> RightFloats;
        IndentBandIndex LeftIndex;
        IndentBandIndex RightIndex;
        TEdgeCache LeftCache;
        TEdgeCache RightCache;
        // The left bands that carry a list level, in the order made, and the
        // last one made without: the band of a level is found among the few
        // open ones, however many closed bands lie between it and the end.
        std::vector<int> TaggedLeft;
        int LastUntaggedLeft = -1;
        mutable long long LookedAt = 0;
    };
    // The edge of the last left band made with the current level's tag.
    int LevelEdge() const;
    void ForgetEdges() const
    {
        if (State) State->LeftCache = State->RightCache = TEdgeCache();
    }
    TBandState& MadeState();
    // The index of a side; an empty one while there is no band.
    const IndentBandIndex& LeftIndex() const { return State ? State->LeftIndex : NoBands(); }
    const IndentBandIndex& RightIndex() const { return State ? State->RightIndex : NoBands(); }
    static const IndentBandIndex& NoBands();
    // (Constant-initialised: the accessors read it without a guard.)
    static inline const std::vector<IndentRec> NoBandList{};
    std::unique_ptr<TBandState> State;
};

inline const std::vector<IndentRec>& IndentManagerBasic::LeftFloats() const
{
    return State ? State->LeftFloats : NoBandList;
}

inline const std::vector<IndentRec>& IndentManagerBasic::RightFloats() const
{
    return State ? State->RightFloats : NoBandList;
}

class IndentManager : public IndentManagerBasic {
public:
    // A left or right floating image at y; FloatX is set, text keeps HSpace off.
    void AddFloat(int y, TImageObj& image);
};
