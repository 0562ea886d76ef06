#include "Screen.h"

#include "Widget.h"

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

void TScreen::SetCursorSlot(int slot, TCursor shape)
{
    for (auto& entry : Slots)
        if (entry.first == slot) {
            entry.second = shape;
            return;
        }
    Slots.emplace_back(slot, shape);
}

TCursor TScreen::ShapeOf(TCursor cursor) const
{
    for (const auto& entry : Slots)
        if (entry.first == cursor) return entry.second;
    return cursor;
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == Override) return;
    if (Override != crDefault) QApplication::restoreOverrideCursor();
    Override = cursor;
    if (Override != crDefault) QApplication::setOverrideCursor(QCursor(plat::CursorShapeOf(Override)));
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

} // namespace plat
