// Page forms and the objects of their controls as the document sees them:
// one placeholder character in a text section each; the kinds of control
// come with the form controls.
#pragma once

#include "document/Codes.h"

#include "support/VeskUn2.h"

#include "platform/Classes.h"

#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TSectionList;
class TWinControl;
class ThtmlForm;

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

// The form controls standing in one text section, in text order; the
// controls belong to their forms.
class TFormControlList {
public:
    std::vector<TFormControlObj*> Items;

    // TextPos minus index of the first control at or after it; NoObjectDistance when none.
    int DistanceToControl(int index) const;
    TFormControlObj* ControlAt(int index) const;
    // The platform control's size; 0 without one.
    int ControlWidthAt(int index) const;
    int ControlHeightAt(int index, bool& sitsOnBaseline) const;
};
