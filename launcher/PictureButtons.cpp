/*
 * Draws picture buttons, moves the keyboard focus among them and clicks them by key; it also holds
 * the window settings and failure handling for disc pictures. ButtonMoveOfKey turns a key into a
 * move, MovePictureFocus turns the move into an index, and FocusPictureButton lights and announces
 * the button there. Each button's Lit flag records which picture of its list was drawn last: 0
 * when lit, 1 when not.
 */
#include "PictureButtons.h"

#include "platform/Accessible.h"
#include "platform/Exceptions.h"
#include "platform/Graphics.h"

#include <cstdlib>
#include <exception>
#include <set>
#include <string>

void ApplyDiscWindowSettings(TForm& form)
{
    form.SetClientSize(800, 600);
    form.BorderStyle = TFormBorderStyle::bsNone;
    form.Position = TPosition::poScreenCenter;
    form.Color = clBtnFace;
    form.SetCaption("Velmora");
    form.Font().SetName("MS Sans Serif");
    form.Font().SetHeight(-11);
    form.Font().SetCharSet(DEFAULT_CHARSET);
    form.Font().SetColor(clWindowText);
}

// The list's picture is copied to the top left corner; pixels of the image beyond its size keep
// what they had.
void DrawListPicture(const TImageList& list, int index, TImage& image)
{
    TBitmap temporary;
    list.GetBitmap(index, temporary);
    TCanvas& target = image.Picture().Canvas();
    BitBlt(target, 0, 0, temporary.Width(), temporary.Height(), temporary.Canvas(), 0, 0, SRCCOPY);
    image.Changed();
}

// Only lit buttons are redrawn, so Lit has to match what is on the image: a lit picture with a
// false flag would stay.
void RestorePictureButtons(std::span<TPictureButton> buttons)
{
    for (TPictureButton& b : buttons) {
        if (!b.Lit) continue;
        DrawListPicture(*b.List, 1, *b.Image);
        b.Lit = false;
    }
}

// The others are put back first, so one button of the group is lit at a time. The button should be
// among `all`, or a later restore will miss it.
void LightPictureButton(TPictureButton& button, std::span<TPictureButton> all)
{
    if (button.Lit) return;
    RestorePictureButtons(all);
    DrawListPicture(*button.List, 0, *button.Image);
    button.Lit = true;
}

namespace {

// Left and Top count from the parent, so centres compare properly only between images on the same
// parent.
TPoint CentreOf(const TControl& control)
{
    return {control.Left() + control.Width() / 2, control.Top() + control.Height() / 2};
}

// How far a point lies the way of the move: its distance along the move
// counts once, across it twice; -1 when it does not lie that way.
int Distance(TPoint from, TPoint to, TButtonMove move)
{
    // Moving Right from (100,100), a centre at (150,110) scores 50 + 2 * 10 = 70 and one at
    // (160,100) scores 60, so the straighter one wins.
    int dx = to.X - from.X, dy = to.Y - from.Y;
    int along = 0, across = 0;
    switch (move) {
    case TButtonMove::Left: along = -dx, across = dy; break;
    case TButtonMove::Right: along = dx, across = dy; break;
    case TButtonMove::Up: along = -dy, across = dx; break;
    case TButtonMove::Down: along = dy, across = dx; break;
    default: return -1;
    }
    // Zero is refused too, which rules out the starting button itself.
    if (along <= 0) return -1;
    return along + 2 * std::abs(across);
}

}   // namespace

int MovePictureFocus(std::span<const TPictureButton> buttons, int from, TButtonMove move)
{
    int count = static_cast<int>(buttons.size());
    if (count == 0) return -1;
    bool backward = move == TButtonMove::Previous || move == TButtonMove::Left || move == TButtonMove::Up;
    // With no valid focus, backward moves enter at the last button and the others at the first.
    if (from < 0 || from >= count) return backward ? count - 1 : 0;
    if (move == TButtonMove::Next) return (from + 1) % count;
    // Adding count keeps the remainder from going negative: from 0 of 4 buttons, (0 + 4 - 1) % 4 =
    // 3.
    if (move == TButtonMove::Previous) return (from + count - 1) % count;
    TPoint at = CentreOf(*buttons[static_cast<std::size_t>(from)].Image);
    // Arrow moves do not wrap: when no button lies that way, the focus stays at `from`.
    int best = from, bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        int d = Distance(at, CentreOf(*buttons[static_cast<std::size_t>(i)].Image), move);
        // The strict comparison lets the earlier button win a tie.
        if (d >= 0 && (bestDistance < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// When the key is no move, the result is false and `move` is left unchanged.
bool ButtonMoveOfKey(unsigned short key, TShiftState shift, TButtonMove& move)
{
    switch (key) {
    case VK_TAB: move = shift & ssShift ? TButtonMove::Previous : TButtonMove::Next; return true;
    case VK_LEFT: move = TButtonMove::Left; return true;
    case VK_RIGHT: move = TButtonMove::Right; return true;
    case VK_UP: move = TButtonMove::Up; return true;
    case VK_DOWN: move = TButtonMove::Down; return true;
    default: return false;
    }
}

// The announcement is made even when the button was already lit and nothing is redrawn.
void FocusPictureButton(TPictureButton& button, std::span<TPictureButton> all)
{
    LightPictureButton(button, all);
    AnnounceFocus(*button.Image);
}

bool ClickPictureButtonByKey(std::span<TPictureButton> buttons, int focused, unsigned short key)
{
    if ((key != VK_RETURN && key != VK_SPACE) || focused < 0 || focused >= static_cast<int>(buttons.size()))
        return false;
    TImage& image = *buttons[static_cast<std::size_t>(focused)].Image;
    // Without a handler the key still counts as handled.
    if (image.OnClick) image.OnClick(&image);
    return true;
}

// A failed load leaves a blank area in the form's colour instead of an old or missing picture, and
// the exception still reaches the caller.
void LoadDiscPicture(TImage& image, const std::string& fileName)
{
    try {
        image.LoadFromFile(fileName);
    } catch (...) {
        TBitmap& picture = image.Picture();
        picture.SetSize(image.Width(), image.Height());
        const TForm* form = dynamic_cast<const TForm*>(image.Parent());
        picture.Canvas().FillRectColor(Rect(0, 0, picture.Width(), picture.Height()), form ? form->Color : clBtnFace);
        image.Changed();
        throw;
    }
}

namespace {
// Shared by all calls of RunEachStep until ForgetSaidFailures empties it, so the same message is
// raised once in between.
std::set<std::string> SaidFailures;   // the messages of this run's failed steps
}

void ForgetSaidFailures() { SaidFailures.clear(); }

// Runs every step even after one fails, and raises the failures only at the end.
void RunEachStep(std::initializer_list<std::function<void()>> steps)
{
    std::exception_ptr first;
    std::string messages;
    for (const std::function<void()>& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            // A message already in the set is dropped whole; if no other step fails, the call
            // returns normally.
            if (!SaidFailures.insert(e.what()).second) continue;
            if (!first) first = std::current_exception();
            messages += (messages.empty() ? "" : "\n") + std::string(e.what());
        } catch (...) {
            // An exception of another type has no text to remember, so it is never held back as a
            // repeat.
            if (!first) first = std::current_exception();
        }
    }
    if (!first) return;
    // A single message goes on as the original exception, type included; new failures "A" and "B"
    // become one Exception with the text on two lines.
    if (messages.find('\n') == std::string::npos) std::rethrow_exception(first);
    throw Exception(messages);
}
