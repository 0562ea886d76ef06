// The controls one ticks: check boxes, and radio buttons grouped by name.
#include "document/FormControlParts.h"

#include "platform/StdCtrls.h"

using namespace FormControlParts;

// Gives check boxes and radio buttons their widgets, starting state, click handling and form
// entries. Both remember in InitChecked whether the tag had CHECKED; a reset returns to it, and it
// stands in for the state when there is no widget. A radio click first clears the others of its
// name through the form, then goes to the viewer.
TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                                 const TAttributeList& attributes, int position)
    : TFormControlObj(document, currentForm, attributes, position)
{
    OnClickText = TextOf(attributes, AttrOnClick);
    if (ControlValue.empty()) ControlValue = "On";
    SitsOnBaseline = true;
    InitChecked = Find(attributes, AttrChecked) != nullptr;
    MakeControl<TCheckBox>(13, 13, [this](TCheckBox& box) {
        // Set before OnClick is attached, so the starting state cannot raise a click.
        box.SetChecked(InitChecked);
        box.OnClick = [this](TObject*) { CheckBoxClick(); };
    });
}

TCheckBox* TCheckBoxFormControlObj::CheckBox() const { return static_cast<TCheckBox*>(Control.get()); }

void TCheckBoxFormControlObj::ResetControl()
{
    if (TCheckBox* box = CheckBox()) box->SetChecked(InitChecked);
}

bool TCheckBoxFormControlObj::GetSubmission(int index, std::string& text)
{
    if (index != 0) return false;
    bool checked = CheckBox() ? CheckBox()->Checked() : InitChecked;
    // Unchecked gives an empty text but still returns true: the slot exists, with nothing to send.
    text = checked ? Entry(ControlValue) : std::string();
    return true;
}

void TCheckBoxFormControlObj::CheckBoxClick() { RaiseObjectClick(OnClickText); }

// The radio button sits in a panel of its own (Control), which takes no
// focus: the button gets the focus handlers, not the panel.
TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                                       const TAttributeList& attributes, int position, TCell* hostCell)
    : TFormControlObj(document, currentForm, attributes, position), HostCell(hostCell)
{
    SitsOnBaseline = true;
    InitChecked = Find(attributes, AttrChecked) != nullptr;
    OnClickText = TextOf(attributes, AttrOnClick);
    TWinControl* parent = ControlParent();
    if (!parent) return;
    auto panel = std::make_unique<TPanel>(parent);
    panel->SetBounds(0, UnplacedTop, 13, 14);
    panel->BevelOuter = TPanelBevel::bvNone;
    panel->BevelInner = TPanelBevel::bvNone;
    panel->ParentColor = false;
    // The panel keeps its address when its pointer moves into Control below, so the button's
    // parent remains valid.
    RadioButton = std::make_unique<TRadioButton>(panel.get());
    RadioButton->SetBounds(0, 0, 13, 14);
    RadioButton->SetChecked(InitChecked);
    RadioButton->OnClick = [this](TObject*) { RadioClick(); };
    ConnectFocus(*RadioButton);
    Control = std::move(panel);
    Control->SetBounds(0, UnplacedTop, 13, 14);
}

TRadioButtonFormControlObj::~TRadioButtonFormControlObj()
{
    // The base destructor clears the handlers of Control, which is the panel, so the button's own
    // must go here, before freeing it can move the focus.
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
    if (RadioButton) RadioButton->SetChecked(checked);
}

void TRadioButtonFormControlObj::ResetControl() { SetChecked(InitChecked); }

bool TRadioButtonFormControlObj::GetSubmission(int index, std::string& text)
{
    if (index != 0) return false;
    text = Checked() ? Entry(ControlValue) : std::string();
    return true;
}

void TRadioButtonFormControlObj::RadioClick()
{
    // The form does the grouping, since each button is alone in its panel. The viewer comes last
    // because its handler may free this control.
    Form->UncheckRadioGroup(*this);
    RaiseObjectClick(OnClickText);
}

void TRadioButtonFormControlObj::PaintPanelColor()
{
    auto* panel = static_cast<TPanel*>(Control.get());
    if (!panel) return;
    TColor color = HostCell && HostCell->HasBgColor ? HostCell->BgColor : Document->BackgroundColor;
    // The colour is compared with PaletteRelative already added, as SetColor gets it, so an
    // unchanged background sets nothing.
    if (panel->Color() != (color | PaletteRelative)) panel->SetColor(color | PaletteRelative);
    RadioButton->Invalidate();
}
