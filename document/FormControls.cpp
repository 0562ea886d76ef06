// Page forms and their controls: creation from the tags' attributes, reset,
// sizing, clicks, focus and submission.
#include "document/FormObjects.h"
#include "document/VeskSubs.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// Turns the form tags of a page into forms and controls, and carries their state back to the
// viewer on submission. A control's constructor joins the current form, reads its attributes and,
// when the viewer gives a parent, makes a widget; without one the methods fall back on the
// attributes or do nothing. AddControl then hands the control to its form. Options and text lines
// are collected first and reach their widgets in ResetControl, so that must run after they are
// added. Submit polls the controls for name=value entries and passes them on. TFormControlList
// finds a section's controls by position.
const TAttribute* Find(const TAttributeList& attributes, THtmlSymbol code)
{
    return attributes.FindAttribute(code);
}

std::string TextOf(const TAttributeList& attributes, THtmlSymbol code)
{
    const TAttribute* attribute = Find(attributes, code);
    return attribute ? attribute->Text : std::string();
}

// Client sizes the page asks for, kept to what a screen can show.
int Extent(int pixels) { return std::clamp(pixels, 1, MaxControlExtent); }

// The width of SIZE in characters: a positive number, or (the old rule for
// «SIZE="40, 1"») the text before the first space or comma when both are
// there and the nearer stands after the first character.
int EditWidthInChars(const TAttribute& size)
{
    // SIZE="40, 1" shows the rule, if its Number is not positive: the comma at 2 is nearer than
    // the space at 3, so the text before it, 40, is read. "40,1" has no space and gives 20.
    if (size.Number > 0)
        return size.Number;
    std::size_t space = size.Text.find(' ');
    std::size_t comma = size.Text.find(',');
    if (space == std::string::npos || comma == std::string::npos)
        return 20;
    // Both positions are valid here, so min picks a real separator and not npos.
    std::size_t nearer = std::min(space, comma);
    if (nearer == 0)
        return 20;
    // The view avoids a copy; size.Text outlives it.
    int value = DecimalValue(std::string_view(size.Text).substr(0, nearer), 20);
    return value;
}

// Shared by edits, lists, combos and text areas. It comes before any sizing, since SizeControl
// measures with the widget's font.
void SetFont(TFont& font, const TSectionList& document)
{
    font.SetName(document.PreFontName);
    font.SetSize(10);
    font.SetCharSet(document.CharSet);
}

} // namespace

// ---- ThtmlForm

ThtmlForm::ThtmlForm(TSectionList& document, const TAttributeList* attributes) : Document(&document)
{
    // A form made for controls outside any FORM has no attributes and keeps the default members.
    if (!attributes)
        return;
    for (const TAttribute& attribute : *attributes) {
        switch (attribute.Code) {
        // Only the first four characters count, so "post" stays whole and a shorter "get" is taken
        // as it is.
        case AttrMethod: SubmitMethod = attribute.Text.substr(0, 4); break;
        case AttrAction: SubmitAction = attribute.Text; break;
        case AttrTarget: SubmitTarget = attribute.Text; break;
        case AttrEncType: SubmitEncType = attribute.Text; break;
        default: break;
        }
    }
}

// The document's Forms list owns the new form. The reference is taken before the pointer moves
// away, and stays good because the form itself does not move.
ThtmlForm& ThtmlForm::Create(TSectionList& document, const TAttributeList* attributes)
{
    std::unique_ptr<ThtmlForm> form(new ThtmlForm(document, attributes));
    ThtmlForm& made = *form;
    document.Forms.Add(std::move(form));
    return made;
}

TFormControlObj& ThtmlForm::AddControl(std::unique_ptr<TFormControlObj> control)
{
    // Taken before the move below, after which the parameter is empty.
    TFormControlObj& added = *control;
    // Room first, so that the control is in both lists or in neither.
    std::vector<TFormControlObj*>& all = Document->FormControls;
    // The capacity grows 16, 32, 64 and so on. With room reserved, the push_back after
    // Controls.Add cannot throw; if reserving or adding throws, the document's list has gained no
    // pointer to a control that is then freed.
    if (all.size() == all.capacity())
        all.reserve(std::max<std::size_t>(16, 2 * all.capacity()));
    Controls.Add(std::move(control));
    all.push_back(&added);
    // ShownCount leaves hidden inputs out, because FormKeyDown asks whether the user sees a single
    // control.
    if (!dynamic_cast<THiddenFormControlObj*>(&added))
        ++ShownCount;
    return added;
}

void ThtmlForm::UncheckRadioGroup(TRadioButtonFormControlObj& radio)
{
    // Radio buttons without a name form no group, so a click on one leaves the others alone.
    if (radio.ControlName.empty())
        return;
    // Each radio button sits alone in a panel of its own, so the platform does not clear the
    // others; this loop does. Names are compared with SameText, and the clicked button itself is
    // skipped.
    for (TFormControlObj& control : Controls) {
        auto* other = dynamic_cast<TRadioButtonFormControlObj*>(&control);
        if (other && other != &radio && SameText(other->ControlName, radio.ControlName))
            other->SetChecked(false);
    }
}

// For lists, combos and text areas this also fills the widget from the collected options or lines,
// and drops what the user chose or typed.
void ThtmlForm::ResetAll()
{
    for (TFormControlObj& control : Controls)
        control.ResetControl();
}

// Sizes every control and tells whether any widget changed its width or height, so a caller can
// tell whether sizes used in a layout still hold. A control without a widget is sized too but
// never counts as changed.
bool ThtmlForm::SizeControls(const TMeasuringDevice& device)
{
    bool resized = false;
    for (TFormControlObj& control : Controls) {
        TWinControl* widget = control.TheControl();
        // Read before SizeControl, which changes the widget in place.
        TSize before = widget ? TSize{widget->Width(), widget->Height()} : TSize{};
        control.SizeControl(device);
        resized = resized || (widget && (widget->Width() != before.cx || widget->Height() != before.cy));
    }
    return resized;
}

void ThtmlForm::FormKeyDown(TObject* sender, unsigned short key)
{
    // Return submits when the form shows one control and the key came from an edit box. An edit
    // with two hidden inputs qualifies, as ShownCount is 1; an edit with a button does not, as it
    // is 2.
    if (key == VK_RETURN && ShownCount == 1 && dynamic_cast<TEdit*>(sender))
        Submit();
}

// Collects the entries in the order of the controls and hands them to the viewer. When the viewer
// handles no submits, no control is polled.
void ThtmlForm::Submit(const std::string* extra)
{
    TViewerCallbacks& viewer = Document->Viewer();
    if (!viewer.HandlesFormSubmits())
        return;
    TStringList results;
    std::string entry;
    // Each control is asked for index 0, 1, 2 and on until it returns false. An empty entry with
    // true is a slot with nothing to send, such as an unchecked box: it is skipped but does not
    // end the polling, so a later list option still gets its turn.
    for (TFormControlObj& control : Controls)
        for (int i = 0; control.GetSubmission(i, entry); ++i)
            if (!entry.empty())
                results.Add(entry);
    // The entry of the button that was clicked goes last; its caller builds it, because the loop
    // cannot know which button it was.
    if (extra)
        results.Add(*extra);
    viewer.FormSubmitted(SubmitAction, SubmitTarget, SubmitEncType, SubmitMethod, results);
}

// ---- TFormControlObj

TFormControlObj::TFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                                 int position)
    : TextPos(position), Document(document)
{
    // Controls outside any FORM share one form until the next FORM or its end.
    if (!currentForm)
        currentForm = &ThtmlForm::Create(*document, nullptr);
    // currentForm is a reference to the caller's pointer, so a form created just above is the one
    // the next control joins.
    Form = currentForm;
    if (const TAttribute* value = Find(attributes, AttrValue))
        ControlValue = value->Text;
    if (const TAttribute* name = Find(attributes, AttrName))
        ControlName = name->Text;
}

// Joins no form and creates none, and reads no name or value; whoever uses this constructor must
// not rely on Form being set by it.
TFormControlObj::TFormControlObj(TSectionList* document, int position) : TextPos(position), Document(document) {}

TFormControlObj::~TFormControlObj()
{
    // Freeing a focused control moves the focus: nothing of this object may
    // be called for that.
    if (Control) {
        Control->OnEnter = nullptr;
        Control->OnExit = nullptr;
        Control->OnKeyDown = nullptr;
        Control->OnClick = nullptr;
    }
}

// Differs from Control where the widget lies inside another: a radio button returns the inner
// button, while Control is its panel.
TWinControl* TFormControlObj::TheControl() { return Control.get(); }

void TFormControlObj::ResetControl() {}

// False at index 0 means the control adds nothing to a submission.
bool TFormControlObj::GetSubmission(int, std::string&) { return false; }

void TFormControlObj::SizeControl(const TMeasuringDevice&) {}

TWinControl* TFormControlObj::ControlParent() const { return Document->Viewer().ControlParent(); }

// Keeps the size the widget has but moves it to UnplacedTop, and connects focus. Set any wanted
// width or height before calling it. It takes a plain reference, so the caller can still hold the
// widget and move it into Control afterwards.
void TFormControlObj::SetUpControl(TWinControl& control)
{
    control.SetBounds(0, UnplacedTop, control.Width(), control.Height());
    control.OnEnter = [this](TObject*) { ControlEnter(); };
    control.OnExit = [this](TObject*) { ControlExit(); };
}

void TFormControlObj::ControlEnter()
{
    // The viewer learns of the focus before the document parks its controls; ControlExit is the
    // counterpart that places them again.
    Document->Viewer().ControlFocused(*this);
    Document->ParkFormControls();
}

void TFormControlObj::ControlExit() { Document->PlaceFormControls(); }

void TFormControlObj::RaiseObjectClick(const std::string& onClick) { Document->Viewer().ObjectClicked(*this, onClick); }

// Joins name and value without escaping: name q and value a b give q=a b, and an empty name gives
// =a b. Any encoding is left to whoever receives the entries.
std::string TFormControlObj::Entry(std::string_view value) const
{
    std::string entry = ControlName;
    entry += '=';
    entry += value;
    return entry;
}

// ---- Hidden and image inputs

bool THiddenFormControlObj::GetSubmission(int index, std::string& text)
{
    // One entry, sent even when the value is empty.
    if (index != 0)
        return false;
    text = Entry(ControlValue);
    return true;
}

TImageFormControlObj::TImageFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                           const TAttributeList& attributes, int position)
    : TFormControlObj(document, currentForm, attributes, position)
{
}

// Sends two entries, and only after a click on the image: SubmitX below 0 means there is no point
// to send. Index 0 must be asked before index 1, which ends the submission.
bool TImageFormControlObj::GetSubmission(int index, std::string& text)
{
    if (SubmitX < 0 || index > 1)
        return false;
    // Named map and clicked at 12, 7, the input sends map.x=12 and map.y=7; without a name it
    // sends x=12 and y=7.
    text = ControlName.empty() ? std::string() : ControlName + '.';
    if (index == 0) {
        text += "x=" + std::to_string(SubmitX);
    } else {
        text += "y=" + std::to_string(SubmitY);
        SubmitX = -1;   // the point is sent once
    }
    return true;
}

void TImageFormControlObj::ImageClicked()
{
    // The point is copied before Submit, whose polling reads SubmitX and SubmitY and then clears
    // the mark.
    SubmitX = ClickX;
    SubmitY = ClickY;
    Form->Submit();
}

// ---- Edit boxes

TEditFormControlObj::TEditFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                         const TAttributeList& attributes, int position, std::string_view typeText)
    : TFormControlObj(document, currentForm, attributes, position)
{
    if (const TAttribute* size = Find(attributes, AttrSize))
        EditSize = EditWidthInChars(*size);
    // Without a parent there is no widget: Control stays empty, and a submission sends the VALUE
    // attribute.
    TWinControl* parent = ControlParent();
    if (!parent)
        return;
    auto edit = std::make_unique<TEdit>(parent);
    edit->SetBounds(0, UnplacedTop, 120, 20);
    edit->SetText(ControlValue);
    SetFont(edit->Font(), *document);
    // A missing, zero or negative MAXLENGTH sets no limit.
    if (const TAttribute* length = Find(attributes, AttrMaxLength); length && length->Number > 0)
        edit->SetMaxLength(length->Number);
    if (typeText == "password")
        edit->SetPasswordChar('*');
    // The handler needs only the form, which owns this control. The base destructor drops the
    // handler before the widget is freed.
    ThtmlForm* form = Form;
    edit->OnKeyDown = [form](TObject* sender, unsigned short& key, TShiftState) { form->FormKeyDown(sender, key); };
    SetUpControl(*edit);
    Control = std::move(edit);
}

TEdit* TEditFormControlObj::Edit() const { return static_cast<TEdit*>(Control.get()); }

void TEditFormControlObj::ResetControl()
{
    if (TEdit* edit = Edit())
        edit->SetText(ControlValue);
}

bool TEditFormControlObj::GetSubmission(int index, std::string& text)
{
    if (index != 0)
        return false;
    // What the user typed goes out, not the VALUE attribute. An empty box still sends name=
    // because the entry itself is not empty.
    text = Entry(Edit() ? Edit()->Text() : ControlValue);
    return true;
}

void TEditFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TEdit* edit = Edit();
    if (!edit)
        return;
    // With A 8 wide and a size of 20 the width is 165. The product is made in long long and
    // limited before the cast, since a page may ask for a SIZE that overflows int.
    long long width = static_cast<long long>(device.TextWidth(edit->Font(), "A")) * EditSize + 5;
    edit->SetWidth(Extent(static_cast<int>(std::min<long long>(width, MaxControlExtent))));
}

// ---- Buttons

TButtonFormControlObj::TButtonFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                             const TAttributeList& attributes, int position,
                                             std::string_view typeText)
    : TFormControlObj(document, currentForm, attributes, position)
{
    const char* caption = "Button";
    if (typeText == "submit") {
        ButtonKind = TButtonKind::Submit;
        caption = "Submit";
    } else if (typeText == "reset") {
        ButtonKind = TButtonKind::Reset;
        caption = "Reset";
    }
    // The fallback is stored as the value, so it is shown, measured and submitted alike: a submit
    // button named go without VALUE sends go=Submit.
    if (ControlValue.empty())
        ControlValue = caption;
    OnClickText = TextOf(attributes, AttrOnClick);
    TWinControl* parent = ControlParent();
    if (!parent)
        return;
    auto button = std::make_unique<TButton>(parent);
    button->SetCaption(ControlValue);
    button->OnClick = [this](TObject*) { ButtonClick(); };
    SetUpControl(*button);
    Control = std::move(button);
}

void TButtonFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    auto* button = static_cast<TButton*>(Control.get());
    if (!button)
        return;
    // The margins are added to the caption's size: a text 50 wide and 16 high gives 70 by 24. The
    // position is passed back unchanged, since placing is not done here.
    int height = device.TextHeight(button->Font()) + 8;
    int width = device.TextWidth(button->Font(), ControlValue) + 20;
    button->SetBounds(button->Left(), button->Top(), Extent(width), Extent(height));
}

void TButtonFormControlObj::ButtonClick()
{
    // The click's handler may load another page, which frees this control.
    TSectionList* document = Document;
    // Kept in locals because after the click this object may be gone. A different count means the
    // page was cleared, and then neither Form nor ButtonKind may be read.
    unsigned page = document->ClearCount;
    RaiseObjectClick(OnClickText);
    if (document->ClearCount != page)
        return;
    if (ButtonKind == TButtonKind::Reset) {
        Form->ResetAll();
    } else if (ButtonKind == TButtonKind::Submit) {
        if (ControlName.empty()) {
            Form->Submit();
        } else {
            // Only a named button adds itself to the entries, so the receiver can tell which of
            // several submit buttons was pressed.
            std::string self = Entry(ControlValue);
            Form->Submit(&self);
        }
    }
}

// ---- Check boxes

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                                 const TAttributeList& attributes, int position)
    : TFormControlObj(document, currentForm, attributes, position)
{
    OnClickText = TextOf(attributes, AttrOnClick);
    if (ControlValue.empty())
        ControlValue = "On";
    SitsOnBaseline = true;
    // The presence of CHECKED counts, whatever its text.
    InitChecked = Find(attributes, AttrChecked) != nullptr;
    TWinControl* parent = ControlParent();
    if (!parent)
        return;
    auto box = std::make_unique<TCheckBox>(parent);
    box->SetBounds(0, UnplacedTop, 13, 13);
    // Set before SetUpControl and kept in InitChecked, so that a reset can return to the same
    // state.
    box->SetChecked(InitChecked);
    box->OnClick = [this](TObject*) { CheckBoxClick(); };
    SetUpControl(*box);
    Control = std::move(box);
}

TCheckBox* TCheckBoxFormControlObj::CheckBox() const { return static_cast<TCheckBox*>(Control.get()); }

void TCheckBoxFormControlObj::ResetControl()
{
    if (TCheckBox* box = CheckBox())
        box->SetChecked(InitChecked);
}

bool TCheckBoxFormControlObj::GetSubmission(int index, std::string& text)
{
    if (index != 0)
        return false;
    bool checked = CheckBox() ? CheckBox()->Checked() : InitChecked;
    // An unchecked box returns true with an empty text, which Submit skips.
    text = checked ? Entry(ControlValue) : std::string();
    return true;
}

void TCheckBoxFormControlObj::CheckBoxClick() { RaiseObjectClick(OnClickText); }

// ---- Radio buttons

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                                       const TAttributeList& attributes, int position,
                                                       TCell* hostCell)
    : TFormControlObj(document, currentForm, attributes, position), HostCell(hostCell)
{
    SitsOnBaseline = true;
    InitChecked = Find(attributes, AttrChecked) != nullptr;
    OnClickText = TextOf(attributes, AttrOnClick);
    TWinControl* parent = ControlParent();
    if (!parent)
        return;
    auto panel = std::make_unique<TPanel>(parent);
    panel->SetBounds(0, UnplacedTop, 13, 14);
    panel->BevelOuter = TPanelBevel::bvNone;
    panel->BevelInner = TPanelBevel::bvNone;
    panel->ParentColor = false;
    // The panel is the button's parent. Moving the unique_ptr into Control later leaves the panel
    // at its address, so the parent stays valid.
    RadioButton = std::make_unique<TRadioButton>(panel.get());
    RadioButton->SetBounds(0, 0, 13, 14);
    RadioButton->SetChecked(InitChecked);
    RadioButton->OnClick = [this](TObject*) { RadioClick(); };
    // Connected by hand to the button: SetUpControl would work on the panel, which takes no focus.
    RadioButton->OnEnter = [this](TObject*) { ControlEnter(); };
    RadioButton->OnExit = [this](TObject*) { ControlExit(); };
    Control = std::move(panel);
    Control->SetBounds(0, UnplacedTop, 13, 14);
}

TRadioButtonFormControlObj::~TRadioButtonFormControlObj()
{
    // The base destructor clears the handlers of Control, here the panel. The button's handlers
    // capture this object, so they must be cleared before freeing a focused button can call them.
    if (RadioButton) {
        RadioButton->OnEnter = nullptr;
        RadioButton->OnExit = nullptr;
        RadioButton->OnClick = nullptr;
        RadioButton.reset();   // before its panel
    }
}

TWinControl* TRadioButtonFormControlObj::TheControl() { return RadioButton.get(); }

bool TRadioButtonFormControlObj::Checked() const { return RadioButton ? RadioButton->Checked() : InitChecked; }

void TRadioButtonFormControlObj::SetChecked(bool checked)
{
    if (RadioButton)
        RadioButton->SetChecked(checked);
}

void TRadioButtonFormControlObj::ResetControl() { SetChecked(InitChecked); }

bool TRadioButtonFormControlObj::GetSubmission(int index, std::string& text)
{
    if (index != 0)
        return false;
    text = Checked() ? Entry(ControlValue) : std::string();
    return true;
}

void TRadioButtonFormControlObj::RadioClick()
{
    // The others are cleared before the viewer hears of the click, so its handler finds the group
    // settled. Raising the click comes last because the handler may free this control.
    Form->UncheckRadioGroup(*this);
    RaiseObjectClick(OnClickText);
}

void TRadioButtonFormControlObj::PaintPanelColor()
{
    auto* panel = static_cast<TPanel*>(Control.get());
    if (!panel)
        return;
    // The colour of the surrounding cell wins if it has one; otherwise the document's background
    // shows behind the button.
    TColor color = HostCell && HostCell->HasBgColor ? HostCell->BgColor : Document->BackgroundColor;
    // Compared with PaletteRelative included, as SetColor gets it, so the panel is not set again
    // for the same colour.
    if (panel->Color() != (color | PaletteRelative))
        panel->SetColor(color | PaletteRelative);
    RadioButton->Invalidate();
}

// ---- List boxes and drop-down lists

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                               const TAttributeList& attributes, int position, NoListBox)
    : TFormControlObj(document, currentForm, attributes, position)
{
    // This constructor makes no widget. The combo uses it to share the option handling and then
    // put a TComboBox into Control, so ListBox() must not be used on a combo; the combo replaces
    // the methods that call it.
    if (const TAttribute* size = Find(attributes, AttrSize))
        VisibleRows = size->Number;
}

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                               const TAttributeList& attributes, int position)
    : TListBoxFormControlObj(document, currentForm, attributes, position, NoListBox{})
{
    TWinControl* parent = ControlParent();
    if (!parent)
        return;
    auto box = std::make_unique<TListBox>(parent);
    if (Find(attributes, AttrMultiple)) {
        box->SetMultiSelect(true);
        box->ExtendedSelect = true;
    }
    SetFont(box->Font(), *document);
    SetUpControl(*box);
    Control = std::move(box);
}

TListBox* TListBoxFormControlObj::ListBox() const { return static_cast<TListBox*>(Control.get()); }

// Only records the option. The widget shows it after the next ResetControl, and MaxChars keeps the
// longest text for SizeControl.
void TListBoxFormControlObj::AddOption(std::string_view text, std::string_view value, bool selected)
{
    auto option = std::make_unique<TOptionObj>();
    option->OptionValue = value;
    option->InitiallySelected = selected;
    Options.AddObject(std::string(text), std::move(option));
    MaxChars = std::max(MaxChars, static_cast<int>(text.size()));
}

const TOptionObj& TListBoxFormControlObj::Option(int index) const { return *Options.Objects(index); }

void TListBoxFormControlObj::ResetControl()
{
    TListBox* box = ListBox();
    if (!box)
        return;
    // Rebuilt from Options each time, so a second reset does not double the items.
    box->Clear();
    for (int i = 0; i < Options.Count(); ++i)
        box->AddItem(Options.Strings(i));
    // In a single-choice list the last option marked as selected wins: with marks on 1 and 2,
    // current ends as 2. A multiple-choice list takes over each mark.
    int current = -1;
    for (int i = 0; i < Options.Count(); ++i) {
        if (box->MultiSelect())
            box->SetSelected(i, Option(i).InitiallySelected);
        else if (Option(i).InitiallySelected)
            current = i;
    }
    if (!box->MultiSelect() && current >= 0)
        box->SetItemIndex(current);
    // When no option set the item index, the first one does; an empty list is left without.
    if (box->ItemIndex() < 0 && Options.Count() > 0)
        box->SetItemIndex(0);
    // Comes after the selection, which may have scrolled the list.
    box->SetTopIndex(0);
}

std::string TListBoxFormControlObj::OptionEntry(int index) const
{
    // An option without a value, or with an empty one, sends its shown text: Red in a list named c
    // gives c=Red.
    const std::string& value = Option(index).OptionValue;
    return Entry(value.empty() ? Options.Strings(index) : value);
}

bool TListBoxFormControlObj::GetSubmission(int index, std::string& text)
{
    TListBox* box = ListBox();
    // Bounded by the items in the widget, so a list that was never reset sends nothing.
    if (!box || index >= box->Count())
        return false;
    bool chosen = box->MultiSelect() ? box->Selected(index) : index == box->ItemIndex();
    // Each option is a slot of its own; the ones not chosen give an empty text, so a multiple
    // choice can send several entries under one name.
    text = chosen ? OptionEntry(index) : std::string();
    return true;
}

void TListBoxFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TListBox* box = ListBox();
    if (!box)
        return;
    // With no row count given, the options decide: none give 1 row, 3 give 3 and 20 give 8. The
    // result is stored, so options added after the first sizing do not change it.
    if (VisibleRows == -1)
        VisibleRows = std::clamp(Options.Count(), 1, 8);
    long long rows = std::max(VisibleRows, 1);   // a list shows one row at least
    long long height = static_cast<long long>(device.TextHeight(box->Font())) * rows;
    // Room for the longest option counted in widths of A: 10 characters at 8 each give 95.
    int width = device.TextWidth(box->Font(), "A") * MaxChars + 15;
    box->SetClientHeight(Extent(static_cast<int>(std::min<long long>(height, MaxControlExtent))));
    box->SetClientWidth(Extent(width));
}

TComboFormControlObj::TComboFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                           const TAttributeList& attributes, int position)
    : TListBoxFormControlObj(document, currentForm, attributes, position, NoListBox{})
{
    TWinControl* parent = ControlParent();
    if (!parent)
        return;
    auto combo = std::make_unique<TComboBox>(parent);
    SetFont(combo->Font(), *document);
    SetUpControl(*combo);
    Control = std::move(combo);
}

TComboBox* TComboFormControlObj::ComboBox() const { return static_cast<TComboBox*>(Control.get()); }

void TComboFormControlObj::ResetControl()
{
    TComboBox* combo = ComboBox();
    if (!combo)
        return;
    combo->Clear();
    int current = -1;
    for (int i = 0; i < Options.Count(); ++i) {
        combo->AddItem(Options.Strings(i));
        if (Option(i).InitiallySelected)
            current = i;
    }
    // The last marked option wins, otherwise the first is shown; -1 leaves an empty combo without
    // a choice.
    combo->SetItemIndex(current >= 0 ? current : (Options.Count() > 0 ? 0 : -1));
}

bool TComboFormControlObj::GetSubmission(int index, std::string& text)
{
    TComboBox* combo = ComboBox();
    if (!combo || index >= combo->Count())
        return false;
    // At most one index matches, so a combo sends one entry at most, though Submit polls every
    // item.
    text = index == combo->ItemIndex() ? OptionEntry(index) : std::string();
    return true;
}

void TComboFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TComboBox* combo = ComboBox();
    if (!combo)
        return;
    // Made on the first call and shared by all combos. The width is measured in this font: 10
    // characters of 8 give 110.
    static const TFont screenFont;   // the screen's default font
    combo->SetClientWidth(Extent(device.TextWidth(screenFont, "A") * MaxChars + 30));
}

// ---- Text areas

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                                 const TAttributeList& attributes, int position)
    : TFormControlObj(document, currentForm, attributes, position)
{
    if (const TAttribute* cols = Find(attributes, AttrCols))
        TextCols = cols->Number;
    if (const TAttribute* rows = Find(attributes, AttrRows))
        TextRows = rows->Number;
    const TAttribute* wrap = Find(attributes, AttrWrap);
    std::string wrapText = wrap ? LowerCase(wrap->Text) : std::string();
    // Only soft and hard, in any case of letters, turn wrapping on; another word or no WRAP leaves
    // it off, and then a horizontal scroll bar is shown as well.
    bool wraps = wrapText == "soft" || wrapText == "hard";
    TWinControl* parent = ControlParent();
    if (!parent)
        return;
    auto memo = std::make_unique<TMemo>(parent);
    memo->SetScrollBars(wraps ? TMemo::TScrollBars::ssVertical : TMemo::TScrollBars::ssBoth);
    memo->SetWordWrap(wraps);
    SetFont(memo->Font(), *document);
    ThtmlForm* form = Form;
    memo->OnKeyDown = [form](TObject* sender, unsigned short& key, TShiftState) { form->FormKeyDown(sender, key); };
    SetUpControl(*memo);
    Control = std::move(memo);
}

TMemo* TTextAreaFormControlObj::Memo() const { return static_cast<TMemo*>(Control.get()); }

// Collected here and put into the memo by ResetControl, which also restores these lines after the
// user has edited them.
void TTextAreaFormControlObj::AddLine(std::string_view text) { InitialLines.emplace_back(text); }

void TTextAreaFormControlObj::ResetControl()
{
    TMemo* memo = Memo();
    if (!memo)
        return;
    memo->SetLines(InitialLines);
    // Puts the caret at the start with nothing selected, after the lines have been replaced.
    memo->SetSelStart(0);
    memo->SetSelLength(0);
}

bool TTextAreaFormControlObj::GetSubmission(int index, std::string& text)
{
    TMemo* memo = Memo();
    if (!memo)
        return false;
    // The lines are read once, at index 0, and the later indexes use that copy. Polling must
    // therefore start at 0, or it would send the lines of an earlier submission.
    if (index == 0)
        SubmittedLines = memo->Lines();
    if (index >= static_cast<int>(SubmittedLines.size()))
        return false;
    // Each line is an entry of its own under the same name: three lines give three entries.
    text = Entry(SubmittedLines[static_cast<std::size_t>(index)]);
    return true;
}

void TTextAreaFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TMemo* memo = Memo();
    if (!memo)
        return;
    // Four rows at 16 high give 69. The page's numbers are not checked on reading, so the clamp
    // before the cast handles both huge values and negative ones, which end as 1.
    long long height = static_cast<long long>(device.TextHeight(memo->Font())) * TextRows + 5;
    long long width = static_cast<long long>(device.TextWidth(memo->Font(), "A")) * TextCols + 5;
    memo->SetClientHeight(Extent(static_cast<int>(std::clamp<long long>(height, 1, MaxControlExtent))));
    memo->SetClientWidth(Extent(static_cast<int>(std::clamp<long long>(width, 1, MaxControlExtent))));
}

// ---- The controls of one section

int TFormControlList::DistanceToControl(int index) const
{
    // The binary search needs Items in ascending TextPos. With controls at 5 and 12, index 5 gives
    // 0, index 6 gives 6 and index 13 gives NoObjectDistance.
    auto at = std::lower_bound(Items.begin(), Items.end(), index,
                               [](const TFormControlObj* control, int i) { return control->TextPos < i; });
    return at == Items.end() ? NoObjectDistance : (*at)->TextPos - index;
}

TFormControlObj* TFormControlList::ControlAt(int index) const
{
    auto at = std::lower_bound(Items.begin(), Items.end(), index,
                               [](const TFormControlObj* control, int i) { return control->TextPos < i; });
    // The search stops at the next control when none stands at the index, so the position is
    // compared once more.
    return at != Items.end() && (*at)->TextPos == index ? *at : nullptr;
}

int TFormControlList::ControlWidthAt(int index) const
{
    const TFormControlObj* control = ControlAt(index);
    // -1 stands both for no control here and for a control without a widget. For a radio button
    // this is the width of its panel.
    return control && control->Control ? control->Control->Width() : -1;
}

int TFormControlList::ControlHeightAt(int index, bool& sitsOnBaseline) const
{
    const TFormControlObj* control = ControlAt(index);
    // Set on every call, also when -1 is returned; false when no control stands here.
    sitsOnBaseline = control && control->SitsOnBaseline;
    return control && control->Control ? control->Control->Height() : -1;
}
