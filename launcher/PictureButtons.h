// What the launcher's two windows share: their window settings, and picture
// buttons, picture controls that show the highlighted picture of their list
// while the mouse is over them.
#pragma once

#include "platform/Forms.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string>

// The settings both windows have: an 800 x 600 client area without border,
// centred on the screen, in the button face colour, captioned "Velmora", in
// "MS Sans Serif" of height -11.
void ApplyDiscWindowSettings(TForm& form);

struct TPictureButton {
    TImage* Image;
    const TImageList* List;
    bool Lit = false;   // the button shows its highlighted picture
};

// Draws picture index of the list onto the picture the control shows: the
// list picture is rendered into a bitmap of the list's size, which is copied
// opaquely to the picture's top-left corner.
void DrawListPicture(const TImageList& list, int index, TImage& image);

// Draws the normal picture of every lit button, in order, and clears its flag.
void RestorePictureButtons(std::span<TPictureButton> buttons);

// Lights a button unless it is lit already: the others are restored first.
void LightPictureButton(TPictureButton& button, std::span<TPictureButton> all);

// Where the keyboard goes among picture buttons: the next or previous in
// their order (Tab, back tab), round at the ends, or the nearest one that lies
// that way on screen (the arrows), staying put when none does.
enum class TButtonMove { Next, Previous, Left, Right, Up, Down };
// The button the move reaches from button from (-1 for none yet: the first,
// or for a backward move the last).
int MovePictureFocus(std::span<const TPictureButton> buttons, int from, TButtonMove move);
// The move a key asks for; false for keys that move nothing.
bool ButtonMoveOfKey(unsigned short key, TShiftState shift, TButtonMove& move);
// The keyboard is at the button: it lights as under the mouse, and the
// desktop's accessibility service hears that it has the focus.
void FocusPictureButton(TPictureButton& button, std::span<TPictureButton> all);
// Enter or the space bar clicks the button the keyboard is at (focused, -1
// for none), as the mouse does; true when the key did.
bool ClickPictureButtonByKey(std::span<TPictureButton> buttons, int focused, unsigned short key);

// Loads a disc picture into a control. A picture that cannot be read leaves
// the control blank in the window's colour, never showing the picture of an
// earlier visit, and keeps the control's size, so that a button still lights
// up; the file error goes on to the caller.
void LoadDiscPicture(TImage& image, const std::string& fileName);

// Runs the steps of a window's activation each on its own: one file that
// cannot be read leaves the others to load. Once all have run, the failures
// not yet said in this run are raised together (one of them as it was), so
// the user hears of a damaged disc once, not at every visit.
void RunEachStep(std::initializer_list<std::function<void()>> steps);
// Forgets what was said (tests that start the program afresh).
void ForgetSaidFailures();
