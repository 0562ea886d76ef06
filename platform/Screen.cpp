/*
 * Answers questions about the primary screen and the pointer, and turns the program's cursor
 * values into Qt cursors. A table of numbered slots maps a value to a built-in shape or to a
 * picture of the program's own. CursorOf asks the table for a picture first and falls back on the
 * shape. SetCursor uses it to put one cursor over the whole application.
 */
#include "Screen.h"

#include "Bitmap.h"
#include "Widget.h"

#include <QBitmap>
#include <QImage>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

int TScreen::Width() const
{
    // Qt has no primary screen when no display is attached; a fixed size stands in then.
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

TPoint TScreen::CursorPos() const
{
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

TScreen::Slot& TScreen::SlotOf(int slot)
{
    for (Slot& entry : Slots)
        if (entry.Number == slot) return entry;
    // A slot is added on first use, which keeps one entry per number. The reference returned holds
    // only until another slot is added.
    Slots.push_back({slot, crDefault, std::nullopt});
    return Slots.back();
}

void TScreen::SetCursorSlot(int slot, TCursor shape)
{
    Slot& entry = SlotOf(slot);
    entry.Shape = shape;
    // The picture has to go, since CursorOf would prefer it to the new shape.
    entry.Image.reset();
}

void TScreen::SetCursorSlotImage(int slot, const TBitmap& image, const TBitmap& mask, TPoint hotSpot)
{
    TCursorImage cursor;
    cursor.Width = image.Width();
    cursor.Height = image.Height();
    cursor.HotSpot = hotSpot;
    for (int y = 0; y < cursor.Height; ++y)
        for (int x = 0; x < cursor.Width; ++x) {
            // Pixels are stored row by row, the order in which CursorOf indexes them. The loops
            // run over the image's size, so the mask must be as large.
            cursor.Image.push_back(image.Pixel(x, y) == clWhite ? 1 : 0);
            cursor.Mask.push_back(mask.Pixel(x, y) == clWhite ? 1 : 0);
        }
    SlotOf(slot).Image = std::move(cursor);
}

TCursor TScreen::ShapeOf(TCursor cursor) const
{
    for (const Slot& entry : Slots)
        if (entry.Number == cursor) return entry.Shape;
    // A value without a slot stands for itself. The lookup is a single step: a shape found in a
    // slot is not looked up again.
    return cursor;
}

const TCursorImage* TScreen::CursorImageOf(TCursor cursor) const
{
    for (const Slot& entry : Slots)
        if (entry.Number == cursor) return entry.Image ? &*entry.Image : nullptr;
    return nullptr;
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == Override) return;
    // Qt keeps override cursors on a stack. Taking the old one off before pushing the next leaves
    // at most one from here, so going back to crDefault uncovers the windows' own cursors.
    if (Override != crDefault) QApplication::restoreOverrideCursor();
    Override = cursor;
    if (Override != crDefault) QApplication::setOverrideCursor(plat::CursorOf(Override));
}

namespace plat {

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    switch (Screen().ShapeOf(cursor)) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// Qt's cursor bitmaps: a 1 in the mask is opaque, and there a 1 in the
// bitmap is black and a 0 white. Pixels that invert the screen show black.
QCursor CursorOf(TCursor cursor)
{
    const TCursorImage* own = Screen().CursorImageOf(cursor);
    if (!own || own->Width <= 0 || own->Height <= 0) return QCursor(CursorShapeOf(cursor));
    QImage bits(own->Width, own->Height, QImage::Format_Mono), mask(own->Width, own->Height, QImage::Format_Mono);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < own->Height; ++y)
        for (int x = 0; x < own->Width; ++x) {
            // In a picture 16 wide, pixel (3, 2) is at 2 * 16 + 3 = 35.
            std::size_t i = std::size_t(y) * std::size_t(own->Width) + std::size_t(x);
            bool see = own->Mask[i], white = own->Image[i];
            bits.setPixel(x, y, see ? (white ? 1 : 0) : (white ? 0 : 1));
            mask.setPixel(x, y, see && !white ? 0 : 1);
        }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), own->HotSpot.X, own->HotSpot.Y);
}

}   // namespace plat
