// Platform-internal: the toolkit widget inside a standard control, and the
// watcher that hands its focus, key and click events to the control through
// the dispatch point.
#pragma once

#include "StdCtrls.h"

#include <QEvent>
#include <QFrame>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Watches the inner widget (focus and keys for the control) and the
// control's own widget: input sent to the control's own widget (as tests
// do) is passed on to the widget inside, where the toolkit would have
// delivered it. Owner is cleared when the control goes, so that no late
// event reaches it.
class StdWatcher : public QObject {
public:
    StdWatcher(TStdControl* owner, QWidget* outer);
    TStdControl* Owner;
    QWidget* Outer;
    // Raises the control's click, unless the control is gone.
    void RaiseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool InnerEvent(QWidget* inner, QEvent* e);
    void PassOn(QEvent* e);
    void WheelToParents(QWidget* inner, QWheelEvent* e);
};

// A toolkit widget inside a standard control: the keys and clicks it leaves
// end with it, as they do in a window of the system, instead of going on to
// the page behind the control.
template <class W>
class Contained : public W {
public:
    using W::W;

protected:
    bool event(QEvent* e) override
    {
        bool done = W::event(e);
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: e->accept(); return true;
        default: return done;
        }
    }
};

// The sunken edge of the system's edit boxes, two pixels wide: shadow and
// dark shadow above and on the left, highlight and light below and on the
// right, so that it shows on white pages and on dark ones alike.
constexpr int SunkenEdgeWidth = 2;
void PaintSunkenEdge(QWidget& widget);
// A frame that keeps the edge's pixels free for it.
inline void KeepRoomForSunkenEdge(QFrame& frame)
{
    frame.setFrameStyle(QFrame::Box | QFrame::Plain);
    frame.setLineWidth(SunkenEdgeWidth);
}

// A contained widget with that edge painted over its outer pixels after
// the widget has painted itself; the widget keeps those pixels free.
template <class W>
class SunkenEdged : public Contained<W> {
public:
    using Contained<W>::Contained;

protected:
    bool event(QEvent* e) override
    {
        bool done = Contained<W>::event(e);
        if (e->type() == QEvent::Paint) PaintSunkenEdge(*this);
        return done;
    }
};

struct StdWidgets {
    QWidget* Main = nullptr;         // fills the control and takes the focus
    StdWatcher* Watcher = nullptr;   // a child of Main
    template <class W>
    W& As() const
    {
        return *static_cast<W*>(Main);
    }

    // What the control holds while it has no widget; the widget takes it
    // over when it is made.
    QString Text;                 // an edit's text, a caption, a memo's lines joined by '\n'
    QStringList Items;            // a drop-down list's items
    std::vector<bool> Selected;   // a list box's selected items
    int Index = -1;               // the current item of a list
    int TopIndex = -1;            // the list box row asked to stand at the top
    int SelStart = 0;             // a memo's selection asked for
    int SelLength = 0;
    bool Checked = false;
};

// Single-byte text of the font's character set as the toolkit's text, and
// back (characters the code page lacks become '?').
QString FromCodePage(std::string_view text, const TFont& font);
std::string ToCodePage(const QString& text, const TFont& font);

}   // namespace plat
