// What every form control does: joining its form, focus, clicks raised to the
// viewer, its entries; and the list of the controls standing in one section.
#include "document/FormControlParts.h"

#include <algorithm>

using FormControlParts::Find;

// Carries what form controls have in common: a place in the text, a form, a name and value, and an
// optional widget whose focus events go to the viewer and document. The defaults for reset, sizing
// and submission do nothing, so a control supplies just those it needs. The list finds controls by
// text position with a binary search, which needs Items in ascending TextPos.
TFormControlObj::TFormControlObj(TSectionList* document, ThtmlForm*& currentForm, const TAttributeList& attributes,
                                 int position)
    : TextPos(position), Document(document)
{
    // Controls outside any FORM share one form until the next FORM or its end.
    if (!currentForm) currentForm = &ThtmlForm::Create(*document, nullptr);
    Form = currentForm;
    if (const TAttribute* value = Find(attributes, AttrValue)) ControlValue = value->Text;
    if (const TAttribute* name = Find(attributes, AttrName)) ControlName = name->Text;
}

// Joins no form and creates none; name and value are not read either.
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

// The widget the user works with; a control that wraps it in a panel returns the inner one
// instead.
TWinControl* TFormControlObj::TheControl() { return Control.get(); }

void TFormControlObj::ResetControl() {}

bool TFormControlObj::GetSubmission(int, std::string&) { return false; }

void TFormControlObj::SizeControl(const TMeasuringDevice&) {}

TWinControl* TFormControlObj::ControlParent() const { return Document->Viewer().ControlParent(); }

// Gaining focus parks the controls and losing it places them again, so both handlers are connected
// together.
void TFormControlObj::ConnectFocus(TWinControl& control)
{
    control.OnEnter = [this](TObject*) { ControlEnter(); };
    control.OnExit = [this](TObject*) { ControlExit(); };
}

void TFormControlObj::ControlEnter()
{
    Document->Viewer().ControlFocused(*this);
    Document->ParkFormControls();
}

void TFormControlObj::ControlExit() { Document->PlaceFormControls(); }

void TFormControlObj::RaiseObjectClick(const std::string& onClick) { Document->Viewer().ObjectClicked(*this, onClick); }

std::string TFormControlObj::Entry(std::string_view value) const
{
    // Joined without escaping: name q and value a b give q=a b.
    std::string entry = ControlName;
    entry += '=';
    entry += value;
    return entry;
}

int TFormControlList::DistanceToControl(int index) const
{
    auto at = std::lower_bound(Items.begin(), Items.end(), index,
                               [](const TFormControlObj* control, int i) { return control->TextPos < i; });
    // With controls at 5 and 12, index 6 gives 6 and index 13 gives NoObjectDistance.
    return at == Items.end() ? NoObjectDistance : (*at)->TextPos - index;
}

TFormControlObj* TFormControlList::ControlAt(int index) const
{
    auto at = std::lower_bound(Items.begin(), Items.end(), index,
                               [](const TFormControlObj* control, int i) { return control->TextPos < i; });
    return at != Items.end() && (*at)->TextPos == index ? *at : nullptr;
}

int TFormControlList::ControlWidthAt(int index) const
{
    const TFormControlObj* control = ControlAt(index);
    // A control without a widget gives -1, the same as no control.
    return control && control->Control ? control->Control->Width() : -1;
}

int TFormControlList::ControlHeightAt(int index, bool& sitsOnBaseline) const
{
    const TFormControlObj* control = ControlAt(index);
    sitsOnBaseline = control && control->SitsOnBaseline;
    return control && control->Control ? control->Control->Height() : -1;
}
