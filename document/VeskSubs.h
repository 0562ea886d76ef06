// The document model: the section interface, flows of sections (TCell) and
// the document root (TSectionList), fonts as spans, the indent manager that
// narrows lines beside floats and list levels, and the text section with its
// line layout. Images and form controls stand in the text as one character
// each; their full behaviour is added by their own units of this folder.
#pragma once

#include "support/BlockArena.h"
#include "support/SmallList.h"
#include "support/VeskUn2.h"

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TCell;
class TSectionList;
class TSection;
class TFormControlObj;
class TFormControlList;
class ThtmlForm;
class TGIFImage;
class TTimer;
class TWinControl;

// Raised by a section whose layout cannot be done (a table with too many
// columns); the flow reports it and drops the section.
class EProcessError : public Exception {
    using Exception::Exception;
};

// The builder's extra styles (bold, italic, ...) and vertical shift (0 none,
// 1 subscript, 2 superscript) in effect while it builds; text sections read
// them when they make a font span. One parse at a time.
extern TFontStyles CurrentStyle;
extern std::uint8_t CurrentShift;

// Placeholders in a text section's buffer.
constexpr char ImageChar = 4;
constexpr char ControlChar = 2;

// ---- Fonts -----------------------------------------------------------------

// A platform font with the document's size scale (12 is the base size) and
// whether it uses the preformatted face.
class TMyFont : public TFont {
public:
    int NormalSize = 12;
    bool Fixed = false;

    // A TMyFont source gives NormalSize and Fixed too.
    using TFont::Assign;
    void Assign(const TMyFont& source);
    void SetNormalSize(const TSectionList& document, int size);
    // Face, character set and size from the document, with the colour given.
    void ApplyDefaults(const TSectionList& document, TColor color);
};

// Whether two fonts draw and measure alike: every property, sizes and face.
bool SameFont(const TMyFont& a, const TMyFont& b);

// The look of font spans: a font with its screen metrics, made once and
// shared by every span that looks alike (a page has many spans and few
// looks). Never changed once made; a span that changes its font takes
// another look.
struct TSpanLook {
    explicit TSpanLook(const TMyFont& font);
    TMyFont Font;
    const TFontMetrics* Metrics;   // of Font, kept by the platform for the process
    std::int16_t LineSpacing;
    std::int16_t FontHeight;
    std::int16_t Overhang;
    std::int16_t Descent;
};

// One font span: from TextPos on, a font with its screen metrics, a vertical
// shift and a link.
class TFontObj {
public:
    TFontObj(const TMyFont& font, int position);

    int TextPos;
    std::uint8_t VShift = 0;

    const TMyFont& Font() const { return Look->Font; }
    // Takes the look of the font given; the metrics follow.
    void SetFont(const TMyFont& font);

    int LineSpacing() const { return Look->LineSpacing; }
    int FontHeight() const { return Look->FontHeight; }
    int Overhang() const { return Look->Overhang; }
    int Descent() const { return Look->Descent; }
    // The advance widths of the font, read by the line fitter.
    const std::array<int, 256>& Widths() const { return Look->Metrics->Widths; }
    int AverageWidth() const { return Look->Metrics->Metric.tmAveCharWidth; }

    // The link the span belongs to; an empty Url when it is in none. Only
    // link spans hold a record of their own, most spans are plain text.
    const TUrlTarget& UrlTarget() const;
    void SetUrlTarget(const TUrlTarget& target);

private:
    std::shared_ptr<const TSpanLook> Look;
    std::unique_ptr<TUrlTarget> Link;
};

// The spans of one section in ascending TextPos; the first starts at 0. They
// are held by value, so that a span costs no allocation of its own.
class TFontList {
public:
    int Count() const { return static_cast<int>(Spans.size()); }
    // Raise EListError "List index out of bounds (%d)" outside 0 .. Count-1.
    TFontObj& operator[](int index) { return Spans[Checked(index)]; }
    const TFontObj& operator[](int index) const { return Spans[Checked(index)]; }
    TFontObj& First() { return (*this)[0]; }
    TFontObj& Last() { return (*this)[Count() - 1]; }
    // Appends the span; references to earlier spans do not survive it.
    TFontObj& Add(TFontObj span) { return Spans.emplace_back(std::move(span)); }
    auto begin() { return Spans.begin(); }
    auto end() { return Spans.end(); }
    auto begin() const { return Spans.begin(); }
    auto end() const { return Spans.end(); }

    // Index of the span in effect at a buffer position (the last one whose
    // TextPos is at most the position).
    int IndexAt(int index) const;
    TFontObj& FontObjAt(int index) { return Spans[static_cast<std::size_t>(IndexAt(index))]; }
    const TFontObj& FontObjAt(int index) const { return Spans[static_cast<std::size_t>(IndexAt(index))]; }
    // The span's font and overhang.
    const TMyFont& FontAt(int index, int& overhang) const;
    // Characters from the index to the start of the next span (to the end of
    // the text when none follows).
    int SpanLength(int index, int textLength) const;
    // Document colours, faces and sizes on every span; link spans in HotSpotColor.
    void RefreshAll(const TSectionList& document);

private:
    std::size_t Checked(int index) const
    {
        if (index < 0 || index >= Count()) throw EListError(SListIndexError(index));
        return static_cast<std::size_t>(index);
    }
    TSmallList<TFontObj, 1> Spans;
};

// ---- Images (their loading and painting come with the picture loader) -------

class TImageObj {
public:
    explicit TImageObj(int position) : TextPos(position) {}
    virtual ~TImageObj() = default;

    int TextPos;
    int ObjHeight = 0;
    int ObjWidth = 0;
    int SpecHeight = 0;
    int SpecWidth = 0;
    bool PercentWidth = false;
    int ImageHeight = 0;
    int ImageWidth = 0;
    bool SizeFixed = false;
    std::string Source;
    std::string Alt;
    std::uint8_t ImageAlign = 2;   // 0 top, 1 middle, 2 bottom, 3 float left, 4 float right
    bool NoBorder = false;
    TSectionList* Owner = nullptr;
    bool HasBorder = false;
    int DrawX = 0;
    int FloatX = 0;
    int DrawY = 0;
    int HSpace = 5;
    TFormControlObj* FormControl = nullptr;
    TCell* Cell = nullptr;
    bool IsMap = false;         // server-side map: clicks send the point
    bool UseMap = false;        // client-side map named by UsedMapName
    std::string UsedMapName;

    bool Floating() const { return ImageAlign == 3 || ImageAlign == 4; }
    // Settles the size taken in the line for the available width.
    virtual void UpdateImage(TSectionList& document, TCanvas& canvas, const TFontObj& span, int available);
    // Draws the image at canvas X with top and baseline in document Y, and
    // records where its picture went (DrawX, DrawY) for the hit tests.
    virtual void PaintImage(TCanvas& canvas, int x, int top, int baseline, const TFontObj& span);
};

// A section's images in ascending TextPos; owns them. Most sections have
// none, so the list itself is made with the first image.
class TImageObjList {
    using Items = TFreeList<TImageObj>;

public:
    bool Empty() const { return !List || List->Empty(); }
    int Count() const { return List ? List->Count() : 0; }
    // Raise EListError "List index out of bounds (%d)" outside 0 .. Count-1.
    TImageObj& operator[](int index) { return Made()[index]; }
    const TImageObj& operator[](int index) const
    {
        if (!List)
            throw EListError(SListIndexError(index));
        return std::as_const(*List)[index];
    }
    template <class U>
    U& Add(std::unique_ptr<U> image) { return Made().Add(std::move(image)); }
    Items::iterator begin() { return List ? List->begin() : Items::iterator(); }
    Items::iterator end() { return List ? List->end() : Items::iterator(); }
    Items::const_iterator begin() const { return List ? std::as_const(*List).begin() : Items::const_iterator(); }
    Items::const_iterator end() const { return List ? std::as_const(*List).end() : Items::const_iterator(); }

    TImageObj* ImageAt(int index) const;
    // TextPos minus index of the first image at or after it; 9999 when none.
    int DistanceToImage(int index) const;
    // ObjWidth (ObjHeight) and ImageAlign of the image at the index; -1 when none.
    int WidthAt(int index, int& align) const;
    int HeightAt(int index, int& align) const;
    // The first image whose picture, as last painted, holds the point
    // (document Y), with the point's offset in the picture; none when none.
    TImageObj* ImageHitTest(int x, int y, int& xInImage, int& yInImage) const;

private:
    Items& Made()
    {
        if (!List)
            List = std::make_unique<Items>();
        return *List;
    }
    std::unique_ptr<Items> List;
};

// ---- The indent manager ----------------------------------------------------

// A band narrowing one side of a flow over [FromY, ToY).
struct IndentRec {
    int EdgeX = 0;     // left: pushed right of LeftBase; right: offset from RightBase (negative)
    int FromY = 0;
    int ToY = 0;
    int LevelTag = 0;  // list level of an open list band, 0 otherwise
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

private:
    mutable std::vector<int> LiveBands;            // indexes into the side's bands
    mutable std::vector<std::pair<int, int>> RetiredByEdge;   // EdgeX, its lowest ToY
    mutable int RetiredLowest = 0;
    mutable int RetiredCount = 0;
    mutable int NextExpiry = 2147483647;           // the first ToY at which a live band ends
};

// The left and right bands of one flow: "what are the edges at y?".
class IndentManagerBasic {
public:
    int FlowWidth = 0;
    int PaintClipWidth = 0;
    // Every band of the layout, in the order made (retired ones included).
    std::vector<IndentRec> LeftFloats;
    std::vector<IndentRec> RightFloats;
    int Level = 0;
    int LeftBase = 0;
    int RightBase = 0;

    void ClearBands();
    void ResetEdges(int left, int right);
    int LeftEdge(int y) const;
    int RightEdge(int y) const;
    // Side 1 a left band, side 3 a right band, of the width over height.
    void AddSideIndent(int y, int width, int side, int height);
    void SetListLevel(int y, int level);
    // The lowest ToY of the float bands (LevelTag 0) of both sides; 0 when none.
    int FloatBottom() const;
    // One below the lowest float band of each side; 0 for a side without.
    void ClearBottoms(int& left, int& right) const;
    // One below the lowest left band reaching further in than the current level.
    int ListBottom() const;

protected:
    void AddLeftBand(const IndentRec& band);
    void AddRightBand(const IndentRec& band);

private:
    // The band part of the last answer of each side and the range of Y over
    // which it holds (no band begins or ends inside it); forgotten whenever a
    // band is added or changed, which happens only through the operations here.
    struct TEdgeCache {
        int From = 1;
        int Until = 0;
        int Edge = 0;
    };
    void ForgetEdges() const { LeftCache = RightCache = TEdgeCache(); }
    IndentBandIndex LeftIndex;
    IndentBandIndex RightIndex;
    mutable TEdgeCache LeftCache;
    mutable TEdgeCache RightCache;
};

class IndentManager : public IndentManagerBasic {
public:
    // A left or right floating image at y; FloatX is set, text keeps HSpace off.
    void AddFloat(int y, TImageObj& image);
};

// ---- Text of the document ------------------------------------------------------

// The texts of a document's sections, one after the other in large blocks,
// in the order the sections were made: a section's text costs no block of
// its own, and a layout reads the texts in the order they lie. While the
// builder makes a section, its text grows in place at the end of the store.
class TTextStore {
public:
    TTextStore() = default;
    TTextStore(const TTextStore&) = delete;
    TTextStore& operator=(const TTextStore&) = delete;

    // A copy of the text with a zero after it, valid until Clear.
    char* Keep(std::string_view text);
    // Room of exactly size bytes for a growing text, its first length bytes
    // (at piece, when there is one) kept: in place when the text is the last
    // one made and the room is there. Nothing for a text too long to share a
    // block; it takes a block of its own elsewhere.
    char* Reserve(char* piece, std::size_t length, std::size_t size);
    // The room of the text made last cut to size bytes; nothing for another.
    void Trim(char* piece, std::size_t size);
    // Whether the text lies in one of the store's blocks.
    bool Holds(const char* text) const;
    void Clear();

    static constexpr std::size_t BlockSize = 64 * 1024;
    static constexpr std::size_t LongText = BlockSize / 4;

private:
    char* Take(std::size_t size);
    char* AddBlock(std::size_t size);
    struct TBlock {
        std::unique_ptr<char[]> Data;
        std::size_t Size;
    };
    std::vector<TBlock> Blocks;
    char* Next = nullptr;   // the free room of the current block
    std::size_t Left = 0;
    char* Last = nullptr;   // the text made last, which ends at Next
};

// The store and the arena of the document being built: the text sections
// made meanwhile grow their text in the store, and every section made
// meanwhile lives in the arena. One parse at a time.
extern TTextStore* CurrentTextStore;
extern TBlockArena* CurrentSectionArena;

// ---- The section interface ---------------------------------------------------

// A block of a flow: text, a gap, a rule, a list item, preformatted text or a
// table. Each class fills the slots below; the base answers "nothing here".
class TSectionBase {
public:
    TSectionBase() = default;
    TSectionBase(const TSectionBase&) = delete;
    TSectionBase& operator=(const TSectionBase&) = delete;
    virtual ~TSectionBase() = default;

    // While a document is built its sections come from the document's arena
    // (CurrentSectionArena), and their memory goes when the document is
    // cleared; other sections come from the heap as usual.
    static void* operator new(std::size_t size);
    static void operator delete(void* section, std::size_t size) noexcept;

    TSectionList* Owner = nullptr;
    int BlockHeight = 0;   // height taken in the flow
    int PaintHeight = 0;   // height drawn, at least BlockHeight
    int TopY = 0;          // document Y of the top at the last layout or paint
    int FirstIndex = 0;    // document index of the first character
    int CharCount = 0;

    void SetOwner(TSectionList* root);
    // Called once when a flow takes the section, before its owner is set:
    // text sections settle their text then, into the document's store when
    // the flow gives one (its texts live as long as the document's sections).
    virtual void TakenByFlow(TTextStore* store);

    virtual void CopySelectedText();
    virtual int Layout(TCanvas& canvas, int y, IndentManager& indent, int& maxWidth, int& curs);
    virtual int Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y);
    virtual bool FindLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                          TFormControlObj*& formControl);
    virtual bool FindImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage);
    virtual int FindCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight,
                              TCell*& cell, bool& inText);
    virtual int FindText(int startIndex, std::string_view text, bool matchCase);
    virtual bool CharIndexToPoint(TCanvas& canvas, int index, int& x, int& y);
    virtual bool CharAt(int index, char& ch, TSectionBase*& section);
    virtual void RefreshFonts();
    virtual void AdjustMetrics();
    virtual void GetWidthRange(TCanvas& canvas, int& minWidth, int& maxWidth);
};

// ---- Flows -------------------------------------------------------------------

// A flow: sections one below the other, with the flow's indent manager.
class TCell : public TFreeList<TSectionBase> {
public:
    explicit TCell(TSectionList* owner);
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
    virtual int LayoutCell(TCanvas& canvas, int y, int width, int& maxWidth, int& curs);
    virtual void GetCellWidthRange(TCanvas& canvas, int& minWidth, int& maxWidth);
    virtual int PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y);
    virtual bool FindCellLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                              TFormControlObj*& formControl);
    bool FindCellImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage);
    int FindCellCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight,
                          TCell*& cell, bool& inText);
    int FindCellText(int startIndex, std::string_view text, bool matchCase);
    bool CellCharIndexToPoint(TCanvas& canvas, int index, int& x, int& y);
    bool CellCharAt(int index, char& ch, TSectionBase*& section);
    void CopyCellSelection();
    void RefreshCellFonts();
    // The section whose band (accumulated BlockHeight from 0) holds y, with
    // the band's top and the section's position; none below the last band.
    TSectionBase* FindSectionAtY(int y, int& top, int& index);

private:
    // Lays the sections out and records where each one's band went, for
    // painting only what is visible.
    int LayoutSections(TCanvas& canvas, int y, int& maxWidth, int& curs);
    int FirstSectionReaching(int y) const;

    // From the last layout, relative to the flow's top: where each section's
    // band starts (and, last, where the flow ends), and the lowest point drawn
    // by it or any section before it. Paint finds the visible sections in them.
    std::vector<int> BandTops;
    std::vector<int> BandReach;
};

// ---- Forms (their controls' kinds come with the form controls) ----------------

// One control of a page form, standing in a text section as one ControlChar.
class TFormControlObj : public TObject {
public:
    TFormControlObj(TSectionList* document, int position);
    ~TFormControlObj() override;

    int LineY = 0;   // document Y of the line holding the control, set by the layout
    int TextPos;
    TSectionList* Document;
    ThtmlForm* Form = nullptr;
    std::string ControlValue;
    std::string ControlName;
    bool SitsOnBaseline = false;
    std::unique_ptr<TWinControl> Control;   // none for hidden and image controls
    bool Placed = false;

    // The platform control that takes the focus.
    virtual TWinControl* TheControl();
    virtual void ResetControl();
    virtual bool GetSubmission(int index, std::string& text);
    virtual void SizeControl(TCanvas& canvas);
};

// An image input: its picture is an image object; a click on it records
// the point in the picture.
class TImageFormControlObj : public TFormControlObj {
public:
    using TFormControlObj::TFormControlObj;
    int SubmitX = -1;
    int SubmitY = 0;
    int ClickX = 0;
    int ClickY = 0;
};

// A page form: it owns its controls.
class ThtmlForm {
public:
    virtual ~ThtmlForm() = default;
    TFreeList<TFormControlObj> Controls;
    void SizeControls(TCanvas& canvas);
};

// ---- The document root ---------------------------------------------------------

// What the document asks of the viewer that shows it; the viewer implements
// it and the root only refers to it.
class TViewerCallbacks {
public:
    virtual ~TViewerCallbacks() = default;
    // A link text as a full local file name (how pictures are found).
    virtual std::string ExpandLinkName(const std::string& link) = 0;
};

// Copies of the viewer's events that the document raises itself.
using TGetImageEvent = std::function<void(TObject* Sender, const std::string& SRC, TStream*& Stream)>;
using TObjectClickEvent = std::function<void(TObject* Sender, TObject* Obj, const std::string& OnClick)>;
using TScriptEvent = std::function<void(TObject* Sender, const std::string& Language, const std::string& Script)>;
using TFormSubmitCallback =
    std::function<void(TObject* Sender, const std::string& Action, const std::string& Target,
                       const std::string& EncType, const std::string& Method, const TStringList& Results)>;

// A picture name whose request answered "not yet", with the image waiting for it.
struct TPendingImage {
    std::string Name;
    TImageObj* Image = nullptr;
};

// The top flow of one viewer and the state its sections and the viewer share.
class TSectionList : public TCell {
public:
    TSectionList(TViewerCallbacks* viewer, TWinControl* paintPanel);
    ~TSectionList() override;

    // The texts of the sections of every flow of the document, and the
    // memory of the sections made by the builder.
    TTextStore Texts;
    TBlockArena SectionBlocks;

    bool ViewImages = false;
    int ScrollY = 0;
    bool ControlsMoved = false;
    int SelStart = 0;
    int SelEnd = 0;
    std::string FontName;
    std::string PreFontName;
    TColor FontColor = 0;
    TColor HotSpotColor = 0;
    TFontCharset CharSet = 0;
    TViewerCallbacks* Viewer;
    TWinControl* PaintPanel;
    TGetImageEvent ImageRequestHandler;
    TObjectClickEvent ObjectClickHandler;
    TColor BackgroundColor = 0;
    std::function<void(TSectionList& root)> BackgroundChanged;
    TBitmap* BackgroundBitmap = nullptr;   // belongs to the picture cache
    std::string BackgroundName;
    bool BackgroundFetched = false;
    TFreeList<ThtmlForm> Forms;
    std::vector<TGIFImage*> AnimatedImages;
    TFormSubmitCallback SubmitHandler;
    TScriptEvent ScriptHandler;
    TCopyBuffer CopyBuffer;
    TFreeList<TMapItem> MapList;
    std::unique_ptr<TTimer> AnimationTimer;
    std::vector<TFormControlObj*> FormControls;
    std::vector<TPendingImage> PendingImages;
    std::function<void(TSectionList& root, TFormControlObj& control)> ControlFocused;

    // Empties the document; scroll position, fonts and colours stay.
    void Clear();
    void SetDefaults(std::string_view face, std::string_view preFace, TColor background, TColor hotSpot,
                     TColor text, int fontSize);
    void SetBackgroundColor(TColor color);
    void SetBackgroundName(std::string_view name);
    void SetScrollY(int y);
    // Parks or hides the controls the last paint did not place.
    void PlaceFormControls();
    int GetSectionTop(int index) const;
    int LayoutCell(TCanvas& canvas, int y, int width, int& maxWidth, int& curs) override;
    int PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y) override;

private:
    void SizeFormControls(TCanvas& canvas);
    void RestartAnimations();
    void ClearPaintedPictures();
    void AnimationTick();
    void ResumeAnimation();
};

// ---- Text sections -------------------------------------------------------------

// One laid-out line: a range of the buffer with its heights.
struct LineRec {
    int Start = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int LineHeight = 0;
    int Count = 0;
    int MaxDescent = 0;
    int LineX = 0;
    int DrawX = 0;
    int Height() const { return SpaceBefore + LineHeight + SpaceAfter; }
};

// Flowing text: one buffer of single-byte text with a placeholder character
// per embedded object, font spans, and the lines of the last layout.
class TSection : public TSectionBase {
public:
    // The first span is a copy of the font with CurrentStyle added and the
    // link's address when one is given; CurrentShift goes back to 0.
    TSection(int listLevel, const TMyFont& font, const TUrlTarget* link, int justify);
    ~TSection() override;

    static constexpr int TextLimit = 20000;

    // (The fields are in an order that leaves no gaps: a page has many sections.)
    // The bytes allocated for Buffer.
    int BufferSize = 0;
    // The text: in the section's own block, or in its document's text store
    // once a flow of the document has taken the section.
    char* Buffer = nullptr;
    TFontList Fonts;
    TImageObjList Images;
    std::unique_ptr<TFormControlList> InlineControls;   // none until a control is placed
    int ListLevel = 0;
    int Indent = 0;
    int ItemNumber = 0;
    int FirstLineX = 0;
    TSmallList<LineRec, 1> Lines;
    // List items only: the font of their marker. Items whose marker fonts are
    // alike share one; a shared one is copied before it is changed.
    std::shared_ptr<TMyFont> BulletFont;
    std::uint8_t ListKind = 0;   // 0 none, 1 ordered, 2 bullet, 3 definition
    std::uint8_t Justify = 1;    // 1 left, 2 centre, other right
    std::uint8_t ClearMode = 0;  // 0 none, 1 left, 2 right, 3 all
    // Whether Buffer is the section's own block of malloc's (grown in place
    // while the section is built) rather than text in a store.
    bool OwnsBuffer = false;
    // The width of the whole text on one line, once a layout has found it
    // fitting on one (-1 until then, and again after any change of text or
    // fonts): a later layout at least as wide has nothing to fit.
    int OneLineWidth = -1;

    std::string_view Text() const { return {Buffer, static_cast<std::size_t>(CharCount)}; }

    virtual void AppendText(std::string_view text);
    int FinishText();
    void ChangeFont(const TSectionList& document, const TMyFont& font);
    void ChangeFontAndLink(THtmlSymbol symbol, const TSectionList& document, const TMyFont& font,
                           const TUrlTarget* link);
    void SetClear(const TAttributeList& attributes);
    void GrowBuffer(int size);
    void Resize(std::size_t size);
    // Writes the zero after the last character and fits the text to its
    // length: into the store when one is given, else its own block (done
    // when the flow takes the section).
    void TerminateText(TTextStore* store = nullptr);
    // Places an image object at the end of the text with its ImageChar.
    TImageObj& PlaceImage(std::unique_ptr<TImageObj> image);
    // Places a form control (owned by its form) at the end of the text.
    void PlaceFormControl(TFormControlObj& control);

    void TakenByFlow(TTextStore* store) override;
    void CopySelectedText() override;
    int Layout(TCanvas& canvas, int y, IndentManager& indent, int& maxWidth, int& curs) override;
    int Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y) override;
    bool FindLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                  TFormControlObj*& formControl) override;
    bool FindImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage) override;
    int FindCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*& cell,
                      bool& inText) override;
    int FindText(int startIndex, std::string_view text, bool matchCase) override;
    bool CharIndexToPoint(TCanvas& canvas, int index, int& x, int& y) override;
    bool CharAt(int index, char& ch, TSectionBase*& section) override;
    void GetWidthRange(TCanvas& canvas, int& minWidth, int& maxWidth) override;
    void RefreshFonts() override;

    // How many of the count characters from start lie left of the width
    // (floats take none; an object that would cross it is not counted).
    int CharsInWidth(int width, int count, int start) const;
    // Pixel width of count characters from a position; trailing spaces left
    // out when asked (one character always stays).
    int TextWidth(int from, int count, bool excludeTrailingSpaces) const;
    int DistanceToControl(int index) const;

protected:
    // The marker's font: the first span's font as it was made.
    void MakeBulletFont();
    // Preformatted text is laid out against 32000 pixels and painted clipped
    // to the flow's clip width.
    virtual bool NoWrap() const { return false; }
    // The text of an ordered item's marker; list items say.
    virtual std::string MarkerText() const { return {}; }
    void AppendRaw(std::string_view text);

private:
    struct LineState;
    struct PaintState;
    void PaintMarker(TCanvas& canvas, int x, int y, const LineRec& line) const;
    void PaintBullet(TCanvas& canvas, int cx, int cy) const;
    void PaintLine(PaintState& state, LineRec& line, int y);
    void PaintImageAt(PaintState& state, const LineRec& line, TImageObj& image, int y);
    void PlaceControl(PaintState& state, const LineRec& line, int pos, int y);
    int PaintText(PaintState& state, const LineRec& line, int pos, int length, int y);
    int PieceLength(const PaintState& state, int pos, int end) const;
    int LineAt(int y, int& lineTop, int& before) const;
    bool ImageLink(TImageObj& image, int ix, int iy, std::unique_ptr<TUrlTarget>& urlTarget,
                   TFormControlObj*& formControl) const;
    void LayoutLines(IndentManager& indent, int y);
    int FitChars(LineState& state, int available, int remaining);
    int FitObject(LineState& state, int q, bool& atStart);
    int ChooseBreak(int p, int fitted, int remaining) const;
    void FinishLine(LineState& state, int count);
    void TextBand(LineRec& line, int first) const;
    void ObjectSpace(LineRec& line, int y) const;
    int LineX(const LineState& state, const LineRec& line) const;
    int LineWidth(const LineState& state, const LineRec& line) const;
    int ClearHeight(const IndentManager& indent, int y) const;
    void UpdateObjects(TCanvas& canvas, int available, int& maxWidth);
    bool OnlyFloats() const;
    int SpanEnd(int spanIndex) const;
    int SpanFrom(int spanIndex, int pos) const;
    int ObjectWidthAt(int index) const;
};
