// The standard window controls that page forms put in a page: single-line
// edit, push button, check box, borderless panel, radio button, list box,
// drop-down list and multi-line edit. Each is a real toolkit widget behind
// the class library's names; text crosses in the control's font's single-byte
// character set, as everywhere else.
#pragma once

#include "Controls.h"
#include "Font.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
struct StdWidgets;
class StdWatcher;
}

// What every standard control shares: its font, client size, and the events
// the page forms use. OnClick, OnEnter, OnExit and OnKeyDown (with the old
// key codes, Enter = 13) fire for the toolkit widget inside the control too.
//
// The toolkit widgets of a standard control are made only when it is first
// seen, focused or reached by Tab (see TControl's deferred widget): until
// then it keeps its state (text, items, checks, choice) itself and answers
// from it; from then on the widget holds it. Sizes never need the widget.
class TStdControl : public TWinControl {
public:
    ~TStdControl() override;

    // The control's font; changes reach the widget at once.
    TFont& Font() { return ControlFont; }
    const TFont& Font() const { return ControlFont; }

    // The client area is the control's size less its frame.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    // The widget inside has the keyboard focus; TWinControl's Focused and
    // SetFocus reach the widget inside as well.
    bool Focused() const;
    void SetFocus() override;

protected:
    explicit TStdControl(TWinControl* parent);
    // The toolkit widget made by a descendant, filling the control and
    // owned by it; the control's focus, keys and font go to it.
    void Adopt(void* widget);
    std::unique_ptr<plat::StdWidgets> Inner;
    // A descendant makes its toolkit widget here (with Adopt) and gives it
    // the state kept so far.
    virtual void MakeInner() {}
    // The widget inside, made now if need be; null for a panel.
    void* InnerWidget() const;
    bool HasInner() const;
    // The frame and scroll bars around the client area: width and height.
    virtual TSize NonClientSize() const { return {}; }
    // Gives the widget the font; descendants whose size follows the font
    // extend it.
    virtual void FontChanged();
    void Resized() override;

private:
    friend class plat::StdWatcher;
    void WidgetMade() override;
    // Tab or back tab in this control: moves the focus to the next (or
    // previous) standard control of its holder in the order they were made,
    // making and showing its widget if need be. False leaves the move to
    // the toolkit.
    bool TabOn(bool forward);
    TStdControl* NextTabStop(bool forward);
    // The control itself when it is a visible tab stop, else the first (or
    // last) such control inside a visible panel.
    static TStdControl* TabStopIn(TControl* control, bool forward);
    TFont ControlFont;
};

// A single-line edit box.
class TEdit : public TStdControl {
public:
    explicit TEdit(TWinControl* parent);
    std::string Text() const;
    void SetText(std::string_view text);
    int MaxLength() const { return Limit; }
    // 0 for no limit. The limit holds for typing only: a longer text set by
    // the program is kept whole, and typing cannot lengthen it.
    void SetMaxLength(int length);
    char PasswordChar() const { return Mask; }
    void SetPasswordChar(char c);   // 0 shows the text
    // Selection in characters; the caret stands at SelStart + SelLength.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);
    void SetSelLength(int length);

protected:
    void MakeInner() override;

private:
    void ApplyMask();
    int TypingLimit() const;
    int Limit = 0;
    char Mask = 0;
};

// A push button with a caption.
class TButton : public TStdControl {
public:
    explicit TButton(TWinControl* parent);
    std::string Caption() const;
    void SetCaption(std::string_view caption);

protected:
    void MakeInner() override;
};

// A check box without a caption of its own.
class TCheckBox : public TStdControl {
public:
    explicit TCheckBox(TWinControl* parent);
    bool Checked() const;
    void SetChecked(bool checked);   // does not raise OnClick

protected:
    void MakeInner() override;
};

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

// A plain panel that holds other controls and fills itself with Color.
class TPanel : public TStdControl {
public:
    explicit TPanel(TWinControl* parent);
    TPanelBevel BevelOuter = TPanelBevel::bvRaised;
    TPanelBevel BevelInner = TPanelBevel::bvNone;
    bool ParentColor = true;   // false: the panel fills with Color
    TColor Color() const { return FillColor; }
    void SetColor(TColor color);   // repaints

protected:
    void PaintWidget(void* painter) override;
    void MakeInner() override;

private:
    TColor FillColor = clBtnFace;
};

// A radio button without a caption of its own. Radio buttons never group
// themselves: checking one leaves every other as it is.
class TRadioButton : public TStdControl {
public:
    explicit TRadioButton(TWinControl* parent);
    bool Checked() const;
    void SetChecked(bool checked);   // does not raise OnClick

protected:
    void MakeInner() override;
};

// A list of text lines to choose from: one current item, or with MultiSelect
// any number of selected items.
class TListBox : public TStdControl {
public:
    explicit TListBox(TWinControl* parent);
    ~TListBox() override;

    // The items; Items().Add and Clear reach the widget (through ItemsChanged
    // when the list was changed directly).
    int Count() const;
    void AddItem(std::string_view text);
    void Clear();
    std::string Item(int index) const;
    const TStringList& Items() const { return Lines; }
    TStringList& Items() { return Lines; }
    void ItemsChanged();

    bool MultiSelect() const { return Multi; }
    void SetMultiSelect(bool multi);
    bool ExtendedSelect = true;   // shift and control clicks extend the selection
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // Every item's selection at once, item i selected when selected[i] (none
    // past its end): one change of the widget however many items there are,
    // where an item at a time costs a little more for each one selected.
    // Without multi-select, item by item as SetSelected.
    void SetSelection(const std::vector<bool>& selected);
    int ItemIndex() const;   // the current item, -1 for none
    void SetItemIndex(int index);
    int TopIndex() const;
    void SetTopIndex(int index);
    int ItemHeight() const;   // in the control's font

protected:
    TSize NonClientSize() const override;
    void FontChanged() override;
    void MakeInner() override;

private:
    // ExtendedSelect is read here, whenever the mode or the items change.
    void ApplySelectionMode();
    TStringList Lines;
    bool Multi = false;
};

// A drop-down list: the user picks one of the items, nothing is typed.
class TComboBox : public TStdControl {
public:
    explicit TComboBox(TWinControl* parent);
    int Count() const;
    void AddItem(std::string_view text);
    void Clear();
    std::string Item(int index) const;
    int ItemIndex() const;   // -1 for none
    void SetItemIndex(int index);

protected:
    // The height is the font's: a size given otherwise is put back.
    void FontChanged() override;
    void Resized() override;
    void MakeInner() override;

private:
    int FontHeight() const;
};

// A multi-line edit box.
class TMemo : public TStdControl {
public:
    enum class TScrollBars { ssNone, ssHorizontal, ssVertical, ssBoth };

    explicit TMemo(TWinControl* parent);
    // The text's lines: a line break ends each, and an empty last line
    // (after a final line break, or of an empty text) is not counted.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    std::string Text() const;   // the lines joined with CR LF
    void SetScrollBars(TScrollBars bars);
    void SetWordWrap(bool wrap);
    // Selection in characters of Text: each line break counts two.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);
    void SetSelLength(int length);

protected:
    TSize NonClientSize() const override;
    void MakeInner() override;

private:
    TScrollBars Bars = TScrollBars::ssNone;
    bool Wrap = true;
};

// The control of the application that has the keyboard focus, none when the
// focus is outside the program's controls.
TWinControl* FocusedControl();
