// The section interface that every block of a flow fills, and the text
// section: single-byte text with a placeholder character per embedded
// object, font spans, and the lines of its last layout.
#pragma once

#include "document/BuildContext.h"
#include "document/Codes.h"
#include "document/Fonts.h"
#include "document/FormObjects.h"
#include "document/Images.h"
#include "document/IndentManager.h"
#include "document/TextStore.h"

#include "support/SharedRef.h"
#include "support/SlabPool.h"
#include "support/SmallList.h"
#include "support/VeskUn2.h"

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

class TCell;
class TFormControlList;
class TSectionList;
namespace section_text {
struct TTextPiece;
}

// Raised by a section whose layout cannot be done (a table with too many
// columns); the flow reports it and drops the section.
class EProcessError : public Exception {
    using Exception::Exception;
};

// Placeholders in a text section's buffer.
constexpr char ImageChar = 4;
constexpr char ControlChar = 2;

// A block of a flow: text, a gap, a rule, a list item, preformatted text or a
// table. Each class fills the slots below; the base answers "nothing here".
class TSectionBase : public TSlabAllocated {
public:
    TSectionBase() = default;
    TSectionBase(const TSectionBase&) = delete;
    TSectionBase& operator=(const TSectionBase&) = delete;
    virtual ~TSectionBase() = default;

    TSectionList* Owner = nullptr;
    int BlockHeight = 0;   // height taken in the flow
    int PaintHeight = 0;   // height drawn, at least BlockHeight
    int TopY = 0;          // document Y of the top at the last layout or paint
    int FirstIndex = 0;    // document index of the first character
    int CharCount = 0;

    void SetOwner(TSectionList* root);
    // Called once when a flow takes the section, before its owner is set:
    // text sections settle their text then, in the document's store when the
    // flow gives one (its texts live as long as the document's sections), and
    // give back the room their lists kept for more (what stays on the heap
    // moves to the store's pool when the store is another document's).
    virtual void TakenByFlow(TTextStore* store);

    virtual void CopySelectedText();
    virtual int Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs);
    virtual int Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y);
    virtual bool FindLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                          TFormControlObj*& formControl);
    virtual bool FindImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage);
    virtual int FindCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*& cell,
                              bool& inText);
    virtual int FindText(int startIndex, std::string_view text, bool matchCase);
    virtual bool CharIndexToPoint(TCanvas& canvas, int index, int& x, int& y);
    virtual bool CharAt(int index, char& ch, TSectionBase*& section);
    virtual void RefreshFonts();
    virtual void AdjustMetrics();
    virtual void GetWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth);
    // Takes the metrics of its fonts anew, from the document's measuring device.
    virtual void RemeasureFonts() {}

    // Whether the last layout can be moved to another place in its flow
    // instead of being done again. Only the kinds that know what their
    // layout records in document terms say yes.
    virtual bool Movable() const { return false; }
    // Moves the last layout to what a layout at y with the characters from
    // firstIndex would have made, the flow being as wide as it was.
    virtual void MoveLayout(int y, int firstIndex);
    // Whether the layout and the width range depend on nothing but the
    // section's text, its fonts and the width: no pictures, no form controls
    // (sized by the platform), no tables. Only the kinds that know say yes.
    virtual bool SteadyLayout() const { return false; }
};

// Sections by identity: those a removal takes away, to be forgotten by
// whatever names them.
using TSectionSet = std::unordered_set<const TSectionBase*>;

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
    // The first span is a copy of the font with the context's style added and
    // the link's address when one is given; the context's shift goes back to
    // 0. The text grows in the store of the context's document.
    TSection(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link, THorzAlign justify);

    static constexpr int TextLimit = 20000;

    // (The fields are ordered to leave next to no gaps: a page has many sections.)
    // The bytes allocated for Buffer.
    int BufferSize = 0;
    // The text. It grows in the store of the document the section is built
    // for and settles in the store of the document whose flow takes it.
    char* Buffer = nullptr;
    // The store that holds Buffer; the section only refers to it.
    TTextStore* Texts;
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
    TSharedRef<TMyFont> BulletFont;
    TListKind ListKind = TListKind::None;
    THorzAlign Justify = THorzAlign::Left;   // any but Left and Centre aligns right
    TClearMode ClearMode = TClearMode::None;
    // Painting has set the DrawX of some line since the last layout.
    bool LinesDrawn = false;
    // The width of the whole text on one line, once a layout has found it
    // fitting on one (-1 until then, and again after any change of text or
    // fonts, or of the device they measure on): a later layout at least as
    // wide has nothing to fit. It depends on nothing else, so it carries no
    // generation mark, which would cost every section eight bytes.
    int OneLineWidth = -1;

    std::string_view Text() const { return {Buffer, static_cast<std::size_t>(CharCount)}; }

    virtual void AppendText(std::string_view text);
    THorzAlign FinishText();
    // A span from here on with the font given, the context's style added and
    // its shift taken (sub- and superscript at three quarters of the size).
    void ChangeFont(const TBuildContext& context, const TMyFont& font);
    void ChangeFontAndLink(const TBuildContext& context, THtmlSymbol symbol, const TMyFont& font,
                           const TUrlTarget* link);
    void SetClear(const TAttributeList& attributes);
    void GrowBuffer(int size);
    // Writes the zero after the last character and gives back the room kept
    // for further pieces; a text in another store than the one given moves
    // there (done when the flow takes the section, with its document's store).
    void TerminateText(TTextStore* store = nullptr);
    // Places an image object at the end of the text with its ImageChar.
    TImageObj& PlaceImage(std::unique_ptr<TImageObj> image);
    // An image object made from a tag's attributes, standing in the flow.
    TImageObj& AddImage(const TAttributeList& attributes, TCell* cell);
    // Places a form control (owned by its form) at the end of the text.
    void PlaceFormControl(TFormControlObj& control);
    // The control of an INPUT, SELECT or TEXTAREA tag (any symbol but the
    // first two is taken as TEXTAREA), made at the end of the text for the
    // context's form: an image input stands there as an image, a hidden one
    // not at all, every other as a ControlChar.
    TFormControlObj& AddFormControl(TBuildContext& context, THtmlSymbol symbol, TCell* cell,
                                    const TAttributeList& attributes);

    void TakenByFlow(TTextStore* store) override;
    void CopySelectedText() override;
    int Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs) override;
    int Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y) override;
    bool FindLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                  TFormControlObj*& formControl) override;
    bool FindImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage) override;
    int FindCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*& cell,
                      bool& inText) override;
    int FindText(int startIndex, std::string_view text, bool matchCase) override;
    bool CharIndexToPoint(TCanvas& canvas, int index, int& x, int& y) override;
    bool CharAt(int index, char& ch, TSectionBase*& section) override;
    void GetWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth) override;
    void RefreshFonts() override;
    void RemeasureFonts() override;
    bool Movable() const override { return true; }
    void MoveLayout(int y, int firstIndex) override;
    bool SteadyLayout() const override { return Images.Empty() && !InlineControls; }

    // How many of the count characters from start lie left of the width
    // (floats take none; an object that would cross it is not counted).
    int CharsInWidth(int width, int count, int start) const;
    // Pixel width of count characters from a position; trailing spaces left
    // out when asked (one character always stays).
    int TextWidth(int from, int count, bool excludeTrailingSpaces) const;

protected:
    // The marker's font: the first span's font as it was made, shared with
    // the items before it when alike.
    void MakeBulletFont(TFontCache& fonts);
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
    void PaintImageAt(PaintState& state, const LineRec& line, TImageObj& image, const TFontObj& span, int y);
    void PlaceControl(PaintState& state, const LineRec& line, TFormControlObj& control, int y);
    void PaintText(PaintState& state, const LineRec& line, const section_text::TTextPiece& piece, int y);
    int LineAt(int y, int& lineTop, int& before) const;
    bool ImageLink(TImageObj& image, int ix, int iy, std::unique_ptr<TUrlTarget>& urlTarget,
                   TFormControlObj*& formControl) const;
    void LayoutLines(IndentManager& indent, int y);
    int FitChars(LineState& state, int available, int remaining);
    int FitText(LineState& state, int available, int remaining);
    int FitObject(LineState& state, const section_text::TTextPiece& piece, bool& atStart);
    int ChooseBreak(int p, int fitted, int remaining) const;
    int Utf8Break(int p, int last) const;
    int SpacesEnd(int end) const;
    // The text is UTF-8 (its fonts say so); positions still count bytes.
    bool Utf8Text() const { return Fonts.begin()->Metrics().Utf8; }
    // The text is known to be valid UTF-8.
    bool ValidUtf8() const;
    // The bytes of the character at a buffer position: 1 but in UTF-8.
    int CharLength(int pos) const;
    void DropPartialCharacter();
    void FinishLine(LineState& state, int count);
    void TextBand(LineRec& line, int first) const;
    void ObjectSpace(LineRec& line, int y) const;
    int LineX(const LineState& state, const LineRec& line) const;
    int LineWidth(const LineState& state, const LineRec& line) const;
    int ClearHeight(const IndentManager& indent, int y) const;
    void UpdateObjects(const TMeasuringDevice& device, int available, int& maxWidth);
    bool OnlyFloats() const;
    int SpanFrom(int spanIndex, int pos) const;
    // Whether the memos and the walks for text without objects may be used:
    // not while the document's memos are off for a test.
    bool Shortcuts() const;
    // OneLineWidth where it holds, else -1.
    int KnownOneLineWidth() const;
    int WordWidths(int& whole) const;
};
