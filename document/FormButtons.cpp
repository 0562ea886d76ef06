// Push buttons: INPUT TYPE=submit, reset and button.
#include "document/FormControlParts.h"

#include "platform/StdCtrls.h"

using namespace FormControlParts;

// Makes a push button whose click goes to the viewer first and then resets or submits the form.
// The type text picks the kind and the default caption, MakeControl builds the widget when the
// viewer gives a parent, and SizeControl later fits it to its caption.
TButtonFormControlObj::TButtonFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                             const TAttributeList& attributes, int position, std::string_view typeText)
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
    // The fallback caption becomes the value too: a submit button named go without VALUE sends
    // go=Submit.
    if (ControlValue.empty()) ControlValue = caption;
    OnClickText = TextOf(attributes, AttrOnClick);
    MakeControl<TButton>([this](TButton& button) {
        button.SetCaption(ControlValue);
        button.OnClick = [this](TObject*) { ButtonClick(); };
    });
}

void TButtonFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    auto* button = static_cast<TButton*>(Control.get());
    if (!button) return;
    // A caption 50 wide and 16 high gives a button of 70 by 24, before Extent's limits.
    int height = device.TextHeight(button->Font()) + 8;
    int width = device.TextWidth(button->Font(), ControlValue) + 20;
    button->SetBounds(button->Left(), button->Top(), Extent(width), Extent(height));
}

void TButtonFormControlObj::ButtonClick()
{
    // The click's handler may load another page, which frees this control.
    TSectionList* document = Document;
    // Compared after the click through the local pointer, because a changed count means that this
    // object may be gone.
    unsigned page = document->ClearCount;
    RaiseObjectClick(OnClickText);
    if (document->ClearCount != page) return;
    if (ButtonKind == TButtonKind::Reset) {
        Form->ResetAll();
    } else if (ButtonKind == TButtonKind::Submit) {
        if (ControlName.empty()) {
            Form->Submit();
        } else {
            std::string self = Entry(ControlValue);
            Form->Submit(&self);
        }
    }
}
