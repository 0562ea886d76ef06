#include "Controls.h"

#include "Application.h"
#include "Widget.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace {

// The classic look of the platform's bars: raised arrows and thumb with
// visible edges on a stippled track. Made once; the bars share it.
QStyle* BarStyle()
{
    static QStyle* style = QStyleFactory::create("Windows");
    return style;
}

}   // namespace

struct TScrollBar::Impl {
    QScrollBar* Bar = nullptr;   // a child of the control's widget
    bool Applying = false;
};

TScrollBar::TScrollBar(TWinControl* parent, TScrollBarKind kind)
    : TWinControl(parent), Bar(std::make_unique<Impl>()), BarKind(kind)
{
    QWidget* host = plat::WidgetOf(*this);
    Bar->Bar = new QScrollBar(kind == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal, host);
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Bar->Bar);
    Bar->Bar->setFocusPolicy(Qt::NoFocus);
    if (QStyle* style = BarStyle()) Bar->Bar->setStyle(style);
    // Bars are pointed at with the arrow, whatever the control beside them shows.
    Bar->Bar->setCursor(Qt::ArrowCursor);
    Apply();
    QObject::connect(Bar->Bar, &QScrollBar::actionTriggered, [this](int action) {
        if (Bar->Applying) return;
        TScrollCode code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        int proposed = code == SB_THUMBTRACK ? Bar->Bar->sliderPosition() : Pos;
        Dispatch([&] { Scroll(code, proposed); });
        // The bar shows what the owner decided, not where the toolkit moved it.
        if (code != SB_THUMBTRACK) Bar->Bar->setSliderPosition(Pos);
    });
    QObject::connect(Bar->Bar, &QScrollBar::sliderReleased, [this] {
        int at = Bar->Bar->sliderPosition();
        Dispatch([&] { Scroll(SB_THUMBPOSITION, at); });
        Dispatch([&] { Scroll(SB_ENDSCROLL, Pos); });
    });
}

TScrollBar::~TScrollBar() = default;

int TScrollBar::TrackPosition() const { return Bar->Bar->sliderPosition(); }

// The last position at which a page still fits: the maximum less the page
// plus one, as the old scroll bars count.
int TScrollBar::TopPosition() const { return std::max(MinValue, Page > 0 ? MaxValue - Page + 1 : MaxValue); }

void TScrollBar::Apply()
{
    // Only what changed: every change repaints the bar.
    Bar->Applying = true;
    QScrollBar& bar = *Bar->Bar;
    int top = TopPosition();
    if (bar.minimum() != MinValue || bar.maximum() != top) bar.setRange(MinValue, top);
    int page = std::max(1, Page > 0 ? Page : LargeChange);
    if (bar.pageStep() != page) bar.setPageStep(page);
    int step = std::max(1, SmallChange);
    if (bar.singleStep() != step) bar.setSingleStep(step);
    if (bar.value() != Pos) bar.setValue(Pos);
    Bar->Applying = false;
}

void TScrollBar::SetPosition(int position)
{
    Pos = std::clamp(position, MinValue, TopPosition());
    Apply();
}

void TScrollBar::SetMax(int max) { SetParams(Pos, MinValue, max); }

void TScrollBar::SetPageSize(int page)
{
    Page = std::max(0, page);
    SetPosition(Pos);
}

void TScrollBar::SetParams(int position, int min, int max)
{
    MinValue = min;
    MaxValue = std::max(min, max);
    SetPosition(position);
}

void TScrollBar::Scroll(TScrollCode code, int position)
{
    int pos = position;
    switch (code) {
    case SB_LINEUP: pos = Pos - SmallChange; break;
    case SB_LINEDOWN: pos = Pos + SmallChange; break;
    case SB_PAGEUP: pos = Pos - LargeChange; break;
    case SB_PAGEDOWN: pos = Pos + LargeChange; break;
    case SB_TOP: pos = MinValue; break;
    case SB_BOTTOM: pos = MaxValue; break;
    default: break;
    }
    if (OnScroll) OnScroll(this, code, pos);
    if (code != SB_ENDSCROLL) SetPosition(pos);
}
