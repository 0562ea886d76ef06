// The menu window: a background, the title picture, four section buttons and
// a close cross, each button lit while the mouse is over it.
#pragma once

#include "PictureButtons.h"

#include "platform/Forms.h"

#include <array>

class TForm1 : public TForm {
public:
    TForm1();

    TImage Image1{this};   // background, fills the window
    TImage Image2{this};   // history
    TImage Image3{this};   // photo archive
    TImage Image4{this};   // discography
    TImage Image5{this};   // help
    TImage Image6{this};   // title
    TImage Image7{this};   // close cross
    TImageList ImageList1{144, 35};
    TImageList ImageList2{171, 35};
    TImageList ImageList3{207, 34};
    TImageList ImageList4{137, 35};
    TImageList ImageList5{19, 18};

    void FormActivate(TObject* Sender);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image6MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ButtonMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image2Click(TObject* Sender);
    void Image3Click(TObject* Sender);
    void Image4Click(TObject* Sender);
    void Image5Click(TObject* Sender);
    void Image7Click(TObject* Sender);

    // The five buttons with their lists and lit flags, in the order
    // Image2, Image3, Image4, Image5, Image7.
    std::array<TPictureButton, 5> Buttons;
    // The button the keyboard is at (-1 before the first key): it lights as
    // under the mouse; Enter or the space bar clicks it.
    int FocusedButton = -1;

protected:
    void KeyDown(unsigned short& key, TShiftState shift) override;
    bool TabPressed(TWinControl& from, bool forward) override;

private:
    void FocusButton(int index);
    void RestoreButtons();
    void ShowSection(int section);
};

extern TForm1* Form1;
