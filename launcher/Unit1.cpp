/*
 * Runs the menu window: the constructor places the pictures and ties their events to handlers,
 * each activation loads the pictures from the disc, and mouse or keyboard then lights a button.
 * Both share Buttons, whose Lit flags tell which highlight is shown, and FocusedButton, from which
 * the keyboard moves on. A section button stores its number and shows Form2, so Form2 must be set
 * before the first click.
 */
#include "Unit1.h"

#include "Resources.h"
#include "Unit2.h"
#include "Unit3.h"

#include "platform/Accessible.h"
#include "platform/Graphics.h"

TForm1* Form1 = nullptr;

// Tab follows the order given here, and FocusedButton is an index into it.
TForm1::TForm1()
    : Buttons{{{&Image2, &ImageList1},
               {&Image3, &ImageList2},
               {&Image4, &ImageList3},
               {&Image5, &ImageList4},
               {&Image7, &ImageList5}}}
{
    Name = "Form1";
    ApplyDiscWindowSettings(*this);

    // A button's spoken name is what its picture says: the section's name.
    struct Place {
        TImage* image;
        const char* name;
        int left, top, width, height;
        const char* spoken;   // none for the pictures that are no buttons
    };
    // Each button's size equals that of its picture list, 144 x 35 for Image2 and ImageList1,
    // because the highlight is drawn at the list's size from the top-left corner.
    const Place places[] = {
        {&Image1, "Image1", 0, 0, 800, 600, nullptr},           {&Image2, "Image2", 14, 84, 144, 35, "History"},
        {&Image3, "Image3", 614, 83, 171, 35, "Photo archive"}, {&Image4, "Image4", 13, 546, 207, 34, "Discography"},
        {&Image5, "Image5", 650, 545, 137, 35, "Help"},         {&Image6, "Image6", 202, 203, 396, 256, nullptr},
        {&Image7, "Image7", 776, 5, 19, 18, "Close"},
    };
    for (const Place& p : places) {
        p.image->Name = p.name;
        p.image->SetBounds(p.left, p.top, p.width, p.height);
        p.image->AutoSize = p.image != &Image1;
        if (p.spoken) {
            p.image->SetCursor(crHandPoint);
            p.image->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ButtonMouseMove(s, sh, x, y); };
            SetAccessibleName(*p.image, p.spoken, TAccessibleRole::Button);
        }
    }
    Image1.SetAlign(TAlign::alClient);
    Image1.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image1MouseMove(s, sh, x, y); };
    // A button the pointer leaves the window from goes dark as well.
    OnMouseLeave = [this](TObject*) { RestoreButtons(); };
    Image6.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image6MouseMove(s, sh, x, y); };
    Image2.OnClick = [this](TObject* s) { Image2Click(s); };
    Image3.OnClick = [this](TObject* s) { Image3Click(s); };
    Image4.OnClick = [this](TObject* s) { Image4Click(s); };
    Image5.OnClick = [this](TObject* s) { Image5Click(s); };
    Image7.OnClick = [this](TObject* s) { Image7Click(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };

    LoadImageList(ImageList1, "Form1", "ImageList1");
    LoadImageList(ImageList2, "Form1", "ImageList2");
    LoadImageList(ImageList3, "Form1", "ImageList3");
    LoadImageList(ImageList4, "Form1", "ImageList4");
    LoadImageList(ImageList5, "Form1", "ImageList5");
}

void TForm1::FormActivate(TObject*)
{
    // Restoring comes last: a button still lit from the click that opened a section keeps its flag
    // while its picture is loaded anew, and LightPictureButton would then pass it over.
    RunEachStep({
        [&] { LoadDiscPicture(Image1, "\\Data\\fon.bmp"); },
        [&] { LoadDiscPicture(Image2, "\\Data\\b1n.bmp"); },
        [&] { LoadDiscPicture(Image3, "\\Data\\b2n.bmp"); },
        [&] { LoadDiscPicture(Image4, "\\Data\\b3n.bmp"); },
        [&] { LoadDiscPicture(Image5, "\\Data\\b4n.bmp"); },
        [&] { LoadDiscPicture(Image7, "\\Data\\b5n.bmp"); },
        [&] { LoadDiscPicture(Image6, "\\Data\\title.bmp"); },
        [&] { RestoreButtons(); },
    });
}

void TForm1::Image1MouseMove(TObject*, TShiftState, int, int) { RestoreButtons(); }
void TForm1::Image6MouseMove(TObject*, TShiftState, int, int) { RestoreButtons(); }

// With the pointer over Image4, index 2 is lit and remembered, so a following Tab goes to index 3,
// Image5.
void TForm1::ButtonMouseMove(TObject* Sender, TShiftState, int, int)
{
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i].Image == Sender) {
            LightPictureButton(Buttons[i], Buttons);
            FocusedButton = static_cast<int>(i);   // the keyboard goes on from the button lit
        }
}

void TForm1::FocusButton(int index)
{
    // Without this test -1 would become a huge array index in the cast below.
    if (index < 0) return;
    FocusedButton = index;
    FocusPictureButton(Buttons[static_cast<std::size_t>(index)], Buttons);
}

bool TForm1::TabPressed(TWinControl& from, bool forward)
{
    if (&from != this) return false;
    FocusButton(MovePictureFocus(Buttons, FocusedButton, forward ? TButtonMove::Next : TButtonMove::Previous));
    return true;
}

void TForm1::KeyDown(unsigned short& key, TShiftState shift)
{
    // The base class gets the key first and by reference, so the tests below see whatever it
    // leaves there.
    TForm::KeyDown(key, shift);
    // Has no value until ButtonMoveOfKey returns true, so it is read only in that branch.
    TButtonMove move;
    if (ButtonMoveOfKey(key, shift, move)) {
        FocusButton(MovePictureFocus(Buttons, FocusedButton, move));
        return;
    }
    ClickPictureButtonByKey(Buttons, FocusedButton, key);
}

void TForm1::RestoreButtons() { RestorePictureButtons(Buttons); }

// The number must be stored before Show, since Form2 picks its title picture and start page by it
// when activated: 3 gives title3.bmp and music.htm.
void TForm1::ShowSection(int section)
{
    SectionNumber = section;
    Form2->Show();
}

void TForm1::Image2Click(TObject*) { ShowSection(1); }
void TForm1::Image3Click(TObject*) { ShowSection(2); }
void TForm1::Image4Click(TObject*) { ShowSection(3); }
void TForm1::Image5Click(TObject*) { ShowSection(4); }

void TForm1::Image7Click(TObject*)
{
    // The window vanishes at once, before the program winds down.
    DestroyHandle();
    Close();
}
