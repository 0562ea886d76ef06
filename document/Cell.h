// A flow of sections (TCell): laid out one below the other against the
// flow's indent manager, painted by the bands its layout recorded.
#pragma once

#include "document/IndentManager.h"
#include "document/Section.h"

#include "support/SlabPool.h"
#include "support/SmallList.h"
#include "support/VeskUn2.h"

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSectionList;

// A flow: sections one below the other, with the flow's indent manager. It
// and its list come from its document's pool.
class TCell : public TPooledList<TSectionBase>, public TSlabAllocated {
public:
    explicit TCell(TSectionList* owner);
    // The root's own flow, with the pool the root is made with.
    TCell(TSectionList* owner, TSlabPool& pool);
    ~TCell() override;

    TSectionList* Owner;
    int FontSize = 0;
    int StartY = 0;
    int StartIndex = 0;
    int CharCount = 0;
    ::IndentManager IndentManager;
    bool HasBgColor = false;
    TColor BgColor = 0;

    // Takes the section over (nothing for none) and attaches it to the root.
    void AddSection(std::unique_ptr<TSectionBase> section);
    // Frees the sections and what the last layout recorded about them.
    void ClearSections();
    virtual int LayoutCell(const TMeasuringDevice& device, int y, int width, int& maxWidth, int& curs);
    // Moves the last layout to Y and the characters from curs (advancing it)
    // as laying the flow out there at the same width would; false, with
    // nothing moved, when it is not Movable.
    bool MoveLayout(int y, int& curs);
    // Whether the last layout can be moved: it is the layout of the sections
    // as they stand, holds no floats, and every section can be moved.
    bool Movable() const;
    // MoveLayout of a flow known to be Movable.
    void ShiftLayout(int y, int& curs);
    // Whether the layout and the width range of every section depend only on
    // its text, its fonts and the width. Kept for the layout generation.
    bool SteadyLayout() const;
    virtual void GetCellWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth);
    virtual int PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y);
    virtual bool FindCellLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                              TFormControlObj*& formControl);
    bool FindCellImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage);
    int FindCellCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*& cell,
                          bool& inText);
    int FindCellText(int startIndex, std::string_view text, bool matchCase);
    bool CellCharIndexToPoint(TCanvas& canvas, int index, int& x, int& y);
    bool CellCharAt(int index, char& ch, TSectionBase*& section);
    void CopyCellSelection();
    void RefreshCellFonts();
    void RemeasureCellFonts();
    // The section whose band (accumulated BlockHeight from 0) holds y, with
    // the band's top and the section's position; none below the last band.
    TSectionBase* FindSectionAtY(int y, int& top, int& index);

private:
    // Lays the sections out and records where each one's band went, for
    // painting only what is visible.
    int LayoutSections(const TMeasuringDevice& device, int y, int& maxWidth, int& curs);
    int FirstSectionReaching(int y) const;
    // The flow's sections changed: what was known of them goes.
    void ContentChanged();

    // From the last layout, relative to the flow's top, for each section in
    // turn: where its band starts, then the lowest point drawn by it or any
    // section before it; last, where the flow ends. Paint finds the visible
    // sections in them. (One list, not two: a page has many small flows.)
    // (Three held in the flow itself: most flows of a table page hold one section.)
    TSmallList<int, 3> Bands;
    bool LaidOutAsItStands() const { return Bands.size() == 2 * static_cast<std::size_t>(Count()) + 1; }
    // SteadyLayout's answer, for the generation of SteadyMark.
    mutable unsigned SteadyMark = 0;
    mutable bool Steady = false;
    int BandTop(int i) const { return Bands[2 * static_cast<std::size_t>(i)]; }
    int BandReach(int i) const { return Bands[2 * static_cast<std::size_t>(i) + 1]; }
};
