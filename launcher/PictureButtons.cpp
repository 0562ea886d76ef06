#include "PictureButtons.h"

#include "platform/Exceptions.h"
#include "platform/Graphics.h"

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

void DrawListPicture(const TImageList& list, int index, TImage& image)
{
    TBitmap temporary;
    list.GetBitmap(index, temporary);
    TCanvas& target = image.Picture().Canvas();
    BitBlt(target, 0, 0, temporary.Width(), temporary.Height(), temporary.Canvas(), 0, 0, SRCCOPY);
    image.Changed();
}

void RestorePictureButtons(std::span<TPictureButton> buttons)
{
    for (TPictureButton& b : buttons) {
        if (!b.Lit) continue;
        DrawListPicture(*b.List, 1, *b.Image);
        b.Lit = false;
    }
}

void LightPictureButton(TPictureButton& button, std::span<TPictureButton> all)
{
    if (button.Lit) return;
    RestorePictureButtons(all);
    DrawListPicture(*button.List, 0, *button.Image);
    button.Lit = true;
}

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
std::set<std::string> SaidFailures;   // the messages of this run's failed steps
}

void ForgetSaidFailures() { SaidFailures.clear(); }

void RunEachStep(std::initializer_list<std::function<void()>> steps)
{
    std::exception_ptr first;
    std::string messages;
    for (const std::function<void()>& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            if (!SaidFailures.insert(e.what()).second) continue;
            if (!first) first = std::current_exception();
            messages += (messages.empty() ? "" : "\n") + std::string(e.what());
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (!first) return;
    if (messages.find('\n') == std::string::npos) std::rethrow_exception(first);
    throw Exception(messages);
}
