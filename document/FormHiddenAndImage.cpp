// The inputs without a platform control: hidden values and image buttons.
#include "document/FormControlParts.h"

#include <string>

bool THiddenFormControlObj::GetSubmission(int index, std::string& text)
{
    if (index != 0) return false;
    text = Entry(ControlValue);
    return true;
}

TImageFormControlObj::TImageFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                           const TAttributeList& attributes, int position)
    : TFormControlObj(document, currentForm, attributes, position)
{
}

bool TImageFormControlObj::GetSubmission(int index, std::string& text)
{
    if (SubmitX < 0 || index > 1) return false;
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
    SubmitX = ClickX;
    SubmitY = ClickY;
    Form->Submit();
}
