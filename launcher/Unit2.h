// The section window: the section's title picture, its start page in the
// viewer, a close cross and a back button. It also decides what links do
// outside the viewer: web and mail addresses go to the shell, install links
// start the programs of the install table.
#pragma once

#include "PictureButtons.h"

#include "platform/Forms.h"
#include "viewer/HTMLVesk.h"

#include <array>
#include <string>

class TForm2 : public TForm {
public:
    TForm2();

    TImage Image1{this};   // background, fills the window
    TImage Image2{this};   // section title
    TImage Image3{this};   // close cross
    TImage Image4{this};   // back
    ThtmlVesk htmlVesk1{this};
    TListBox ListBox1{this};   // the install table, hidden
    TImageList ImageList1{19, 18};
    TImageList ImageList2{98, 34};

    void FormActivate(TObject* Sender);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image3MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image4MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void htmlVesk1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image3Click(TObject* Sender);
    void Image4Click(TObject* Sender);
    void htmlVesk1HotSpotClick(TObject* Sender, const std::string& SRC, bool& Handled);
    void htmlVesk1KeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    // The page on the printer chosen in the print dialog.
    void PrintPage();
    // A page form was sent: the disc sends no mail, so the letter is shown
    // and put on the clipboard for the user to send.
    void htmlVesk1FormSubmit(TObject* Sender, const std::string& Action, const std::string& Target,
                             const std::string& EncType, const std::string& Method, const TStringList& Results);

    // Image3 with ImageList1, Image4 with ImageList2.
    std::array<TPictureButton, 2> Buttons;
    // The button the keyboard is at, -1 while it is in the page: past the
    // page's stops Tab comes to the close cross, then BACK, then back into
    // the page; the button lights as under the mouse, and Enter or the
    // space bar clicks it.
    int FocusedButton = -1;

protected:
    void KeyDown(unsigned short& key, TShiftState shift) override;
    bool TabPressed(TWinControl& from, bool forward) override;

private:
    void FocusButton(int index);
    // Esc and Ctrl+P, wherever the window's keyboard is; true when the key was one of them.
    bool WindowKey(unsigned short& key, TShiftState shift);
    void RestoreButtons();
    std::string FormLetter(const TStringList& Results) const;
    void LoadInstallTable();
    const std::string& InstallLine(long long index) const;
    bool InstallTableRead = false;   // whether the last activation read the table
};

extern TForm2* Form2;

constexpr const char* InstallTableName = "\\Data\\qox.dat";
// The longest line the install table keeps.
constexpr std::size_t InstallLineLimit = 4095;
