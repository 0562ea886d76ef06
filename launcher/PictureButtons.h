// What the launcher's two windows share: their window settings, and picture
// buttons, picture controls that show the highlighted picture of their list
// while the mouse is over them.
#pragma once

#include "platform/Forms.h"

#include <functional>
#include <initializer_list>
#include <span>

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

// Runs the steps of a window's activation each on its own: one file that
// cannot be read leaves the others to load. The first failure is raised once
// all have run, so the user is told of it as before and loses nothing else.
void RunEachStep(std::initializer_list<std::function<void()>> steps);
