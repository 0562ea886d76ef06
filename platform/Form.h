#pragma once

#include "Controls.h"
#include "Types.h"

#include <memory>
#include <string>

class TFont;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TPosition { poDesigned, poScreenCenter };

// A top-level window.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const { return Title; }
    // The caption is single-byte text of the code page given, or UTF-8 (65001).
    void SetCaption(std::string caption, int codePage = 1252);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height);
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TPosition Position = TPosition::poDesigned;
    TColor Color = clBtnFace;
    TFont& Font();

    // Makes the window visible, brings it to the front and activates it.
    void Show();
    void Hide();
    // The main form's close ends the program; any other form is hidden.
    void Close();
    void BringToFront();
    // Removes the window from the screen at once (it is made again when shown).
    void DestroyHandle();
    bool Active() const;

    // Raised each time the focus passes to this form from another form of the
    // program (and at start for the main form); not when the user switches
    // programs and back.
    TNotifyEvent OnActivate;
    // Raised when the pointer leaves the window (not when it moves onto one
    // of the window's own controls).
    TNotifyEvent OnMouseLeave;

protected:
    void PaintWidget(void* painter) override;
    virtual void Activate();

private:
    friend class TApplication;
    friend struct plat::ControlAccess;
    std::string Title;
    std::unique_ptr<TFont> FormFont;
};
