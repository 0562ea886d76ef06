// Page forms and their controls. Each visible control is a real platform
// control on the viewer's drawing panel and stands in the text of a section
// as one ControlChar, so the line layout makes room for it and the painter
// moves the platform control to where its character is drawn. A form resets
// its controls and hands their values to the viewer when it is submitted.
#pragma once

#include "document/Codes.h"

#include "support/Attributes.h"
#include "support/FreeList.h"

#include "platform/Classes.h"
#include "platform/Font.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TButton;
class TCanvas;
class TCell;
class TCheckBox;
class TComboBox;
class TEdit;
class TListBox;
class TMemo;
class TRadioButton;
class TSectionList;
class TWinControl;
class ThtmlForm;

// One control of a page form. The form owns it; the control owns its
// platform control.
class TFormControlObj : public TObject {
public:
    // Joins the form new controls join (making one when there is none) and
    // the document's list of controls, and takes VALUE and NAME.
    TFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes, int position);
    // A control of no form, standing at the position (made by hand).
    TFormControlObj(TSectionList* document, int position);
    ~TFormControlObj() override;

    int LineY = 0;   // document Y of the line holding the control, set by the layout
    int TextPos;
    TSectionList* Document;
    ThtmlForm* Form = nullptr;
    std::string ControlValue;
    std::string ControlName;
    bool SitsOnBaseline = false;            // check boxes and radio buttons line up with the baseline
    std::unique_ptr<TWinControl> Control;   // none for hidden and image controls
    bool Placed = false;                    // the painter put it at its character since the last scroll

    // The platform control that takes the focus.
    virtual TWinControl* TheControl();
    // Back to the state the page gave.
    virtual void ResetControl();
    // The index-th entry to submit ("name=value"); false when there is none.
    // An empty entry counts but is not sent.
    virtual bool GetSubmission(int index, std::string& text);
    virtual void SizeControl(const TMeasuringDevice& device);

    // Focus handlers of every platform control.
    void ControlEnter();
    void ControlExit();

protected:
    // The platform controls' parent (none without a viewer: then no platform
    // control is made).
    TWinControl* ControlParent() const;
    // Makes the platform control C on the viewer's panel and keeps it as
    // Control: setUp gives it what the page asks for, then it gets its place
    // out of sight and the focus handlers. None without a viewer (nullptr).
    // The sized form gives it the size before setUp. Defined for the
    // controls' files in document/FormControlParts.h.
    template <class C, class SetUp>
    C* MakeControl(SetUp&& setUp);
    template <class C, class SetUp>
    C* MakeControl(int width, int height, SetUp&& setUp);
    // The focus handlers of a platform control that takes the focus.
    void ConnectFocus(TWinControl& control);
    // Raises the viewer's OnObjectClick with the ONCLICK text.
    void RaiseObjectClick(const std::string& onClick);
    std::string Entry(std::string_view value) const;
};

// INPUT TYPE=hidden: a value sent with the form, nothing shown.
class THiddenFormControlObj : public TFormControlObj {
public:
    using TFormControlObj::TFormControlObj;
    bool GetSubmission(int index, std::string& text) override;
};

// INPUT TYPE=image: its picture is an image object in the text; a click on
// it submits the form with the point in the picture.
class TImageFormControlObj : public TFormControlObj {
public:
    using TFormControlObj::TFormControlObj;
    TImageFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                         int position);
    int SubmitX = -1;   // -1 when no point is to be sent
    int SubmitY = 0;
    int ClickX = 0;   // where the link hit test found the mouse in the picture
    int ClickY = 0;
    bool GetSubmission(int index, std::string& text) override;
    // The left button was released over the picture.
    void ImageClicked();
};

// INPUT TYPE=text or password (and any type not known): a single-line edit box.
class TEditFormControlObj : public TFormControlObj {
public:
    TEditFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes, int position,
                        std::string_view typeText);
    int EditSize = 20;   // width in characters
    TEdit* Edit() const;
    void ResetControl() override;
    bool GetSubmission(int index, std::string& text) override;
    void SizeControl(const TMeasuringDevice& device) override;
};

enum class TButtonKind { Submit = 0, Reset = 1, Plain = 2 };

// INPUT TYPE=submit, reset or button: a push button.
class TButtonFormControlObj : public TFormControlObj {
public:
    TButtonFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                          int position, std::string_view typeText);
    TButtonKind ButtonKind = TButtonKind::Plain;
    std::string OnClickText;
    void SizeControl(const TMeasuringDevice& device) override;
    void ButtonClick();
};

// INPUT TYPE=checkbox.
class TCheckBoxFormControlObj : public TFormControlObj {
public:
    TCheckBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                            int position);
    bool InitChecked = false;
    std::string OnClickText;
    TCheckBox* CheckBox() const;
    void ResetControl() override;
    bool GetSubmission(int index, std::string& text) override;
    void CheckBoxClick();
};

// INPUT TYPE=radio: a radio button in a borderless panel of its own, so that
// the platform never groups radio buttons; the form groups them by name.
class TRadioButtonFormControlObj : public TFormControlObj {
public:
    TRadioButtonFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                               int position, TCell* hostCell);
    ~TRadioButtonFormControlObj() override;
    bool InitChecked = false;
    std::unique_ptr<TRadioButton> RadioButton;   // inside Control, the panel
    TCell* HostCell;                             // the flow holding the control
    std::string OnClickText;
    bool Checked() const;
    void SetChecked(bool checked);
    TWinControl* TheControl() override;
    void ResetControl() override;
    bool GetSubmission(int index, std::string& text) override;
    void RadioClick();
    // Gives the panel the colour of the page behind it (called by the painter).
    void PaintPanelColor();
};

// An OPTION of a SELECT.
class TOptionObj : public TObject {
public:
    std::string OptionValue;   // may be empty: the display text is sent then
    bool InitiallySelected = false;
};

// SELECT with MULTIPLE or a SIZE above 1: a list box.
class TListBoxFormControlObj : public TFormControlObj {
public:
    TListBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                           int position);
    int VisibleRows = -1;                    // -1: as many as there are options, 1 to 8
    int MaxChars = 3;                        // the longest option text, at least 3
    TStringObjectList<TOptionObj> Options;   // display texts, each with its TOptionObj
    TListBox* ListBox() const;
    void AddOption(std::string_view text, std::string_view value, bool selected);
    const TOptionObj& Option(int index) const;
    void ResetControl() override;
    bool GetSubmission(int index, std::string& text) override;
    void SizeControl(const TMeasuringDevice& device) override;

protected:
    // Without making the list box (the drop-down list makes its own control).
    struct NoListBox {};
    TListBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                           int position, NoListBox);
    std::string OptionEntry(int index) const;
    int WidestOption(const TMeasuringDevice& device, const TFont& font) const;
};

// Any other SELECT: a drop-down list to pick from, nothing typed.
class TComboFormControlObj : public TListBoxFormControlObj {
public:
    TComboFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                         int position);
    TComboBox* ComboBox() const;
    void ResetControl() override;
    bool GetSubmission(int index, std::string& text) override;
    void SizeControl(const TMeasuringDevice& device) override;
};

// TEXTAREA: a multi-line edit box.
class TTextAreaFormControlObj : public TFormControlObj {
public:
    TTextAreaFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                            int position);
    int TextRows = 5;
    int TextCols = 30;
    std::vector<std::string> InitialLines;
    TMemo* Memo() const;
    void AddLine(std::string_view text);
    void ResetControl() override;
    bool GetSubmission(int index, std::string& text) override;
    void SizeControl(const TMeasuringDevice& device) override;

private:
    std::vector<std::string> SubmittedLines;   // the memo's lines, read for entry 0
};

// A page form: it owns its controls, in document order.
class ThtmlForm : public TObject {
public:
    // Appends itself to the document's forms (which own it); attributes none
    // for the form that controls outside any FORM share.
    static ThtmlForm& Create(TSectionList& document, const TAttributeList* attributes);

    TSectionList* Document;
    std::string SubmitMethod = "Get";   // METHOD cut to 4 characters, case kept
    std::string SubmitAction;
    std::string SubmitTarget;
    std::string SubmitEncType;
    TFreeList<TFormControlObj> Controls;
    int ShownCount = 0;   // controls that are not hidden ones

    TFormControlObj& AddControl(std::unique_ptr<TFormControlObj> control);
    // Unchecks the form's other radio buttons of the same name (without regard to case).
    void UncheckRadioGroup(TRadioButtonFormControlObj& radio);
    void ResetAll();
    // Sizes the controls for their fonts on the device; whether any changed size.
    bool SizeControls(const TMeasuringDevice& device);
    // Enter in the edit box of a form with one visible control submits it.
    void FormKeyDown(TObject* sender, unsigned short key);
    // The controls' entries in order, then the extra one, to the viewer.
    void Submit(const std::string* extra = nullptr);

private:
    ThtmlForm(TSectionList& document, const TAttributeList* attributes);
};

// Where a platform control waits out of sight until the painter places it,
// and where controls not in view are parked while the focus is among them.
constexpr int UnplacedTop = -400;
constexpr int ParkedLeft = -4000;
// No platform control of a page is made wider or taller than this, whatever
// the page asks for.
constexpr int MaxControlExtent = 8192;

// The form controls standing in one text section, in text order; the
// controls belong to their forms.
class TFormControlList {
public:
    std::vector<TFormControlObj*> Items;

    // TextPos minus index of the first control at or after it; NoObjectDistance when none.
    int DistanceToControl(int index) const;
    TFormControlObj* ControlAt(int index) const;
    // The platform control's size; -1 when no control stands at the index.
    int ControlWidthAt(int index) const;
    int ControlHeightAt(int index, bool& sitsOnBaseline) const;
};
