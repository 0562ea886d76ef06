// A page form: its attributes, the controls it owns, radio groups, reset and
// submission.
#include "document/FormObjects.h"
#include "document/VeskSubs.h"

#include "platform/StdCtrls.h"
#include "platform/Text.h"

#include <algorithm>

ThtmlForm::ThtmlForm(TSectionList& document, const TAttributeList* attributes) : Document(&document)
{
    if (!attributes) return;
    for (const TAttribute& attribute : *attributes) {
        switch (attribute.Code) {
        // Only the first four characters are kept, so "post" survives whole while "delete" would
        // become "dele".
        case AttrMethod: SubmitMethod = attribute.Text.substr(0, 4); break;
        case AttrAction: SubmitAction = attribute.Text; break;
        case AttrTarget: SubmitTarget = attribute.Text; break;
        case AttrEncType: SubmitEncType = attribute.Text; break;
        default: break;
        }
    }
}

ThtmlForm& ThtmlForm::Create(TSectionList& document, const TAttributeList* attributes)
{
    std::unique_ptr<ThtmlForm> form(new ThtmlForm(document, attributes));
    // Taken before the move below empties the pointer; the form itself stays where it is, so the
    // reference outlives the change of owner.
    ThtmlForm& made = *form;
    document.Forms.Add(std::move(form));
    return made;
}

TFormControlObj& ThtmlForm::AddControl(std::unique_ptr<TFormControlObj> control)
{
    TFormControlObj& added = *control;
    // Room first, so that the control is in both lists or in neither.
    std::vector<TFormControlObj*>& all = Document->FormControls;
    // Capacity 0 grows to 16, then 16 to 32, so the push_back after the control is handed over
    // never has to allocate.
    if (all.size() == all.capacity()) all.reserve(std::max<std::size_t>(16, 2 * all.capacity()));
    Controls.Add(std::move(control));
    all.push_back(&added);
    // Hidden controls are left out of the count because FormKeyDown uses it to find a form with a
    // single shown control.
    if (!dynamic_cast<THiddenFormControlObj*>(&added)) ++ShownCount;
    return added;
}

void ThtmlForm::UncheckRadioGroup(TRadioButtonFormControlObj& radio)
{
    // A button without a name belongs to no group; otherwise all unnamed ones would uncheck each
    // other.
    if (radio.ControlName.empty()) return;
    for (TFormControlObj& control : Controls) {
        auto* other = dynamic_cast<TRadioButtonFormControlObj*>(&control);
        if (other && other != &radio && SameText(other->ControlName, radio.ControlName)) other->SetChecked(false);
    }
}

void ThtmlForm::ResetAll()
{
    for (TFormControlObj& control : Controls)
        control.ResetControl();
}

bool ThtmlForm::SizeControls(const TMeasuringDevice& device)
{
    bool resized = false;
    for (TFormControlObj& control : Controls) {
        TWinControl* widget = control.TheControl();
        TSize before = widget ? TSize{widget->Width(), widget->Height()} : TSize{};
        // Runs for every control, even once a change is known; a control without a widget is sized
        // but never counts as resized.
        control.SizeControl(device);
        resized = resized || (widget && (widget->Width() != before.cx || widget->Height() != before.cy));
    }
    return resized;
}

void ThtmlForm::FormKeyDown(TObject* sender, unsigned short key)
{
    // Two text fields, or one beside a checkbox, give a count of 2, and Enter then does nothing
    // here.
    if (key == VK_RETURN && ShownCount == 1 && dynamic_cast<TEdit*>(sender)) Submit();
}

void ThtmlForm::Submit(const std::string* extra)
{
    TViewerCallbacks& viewer = Document->Viewer();
    if (!viewer.HandlesFormSubmits()) return;
    TStringList results;
    std::string entry;
    // Each control is asked with 0, 1, 2 and so on until it returns false; an empty entry is
    // skipped without ending its turn.
    for (TFormControlObj& control : Controls)
        for (int i = 0; control.GetSubmission(i, entry); ++i)
            if (!entry.empty()) results.Add(entry);
    if (extra) results.Add(*extra);
    viewer.FormSubmitted(SubmitAction, SubmitTarget, SubmitEncType, SubmitMethod, results);
}
