// Controls of the class library: the control and windowed control, custom-drawn
// controls and paint boxes, scroll bars, picture controls and lists (the
// standard window controls are StdCtrls.h). Each control is a Qt widget
// behind the scenes (Widget.h).
#pragma once

#include "Classes.h"
#include "Font.h"
#include "Input.h"
#include "Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TBitmap;
class TCanvas;
class TWinControl;
class TForm;

namespace plat {
struct ControlWidget;
struct ControlAccess;
}

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A visible element with a position in its parent's client area.
class TControl : public TObject {
public:
    explicit TControl(TWinControl* parent);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    std::string Name;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    TRect BoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    TRect ClientRect() const { return {0, 0, Width(), Height()}; }

    bool Visible() const { return IsVisible; }
    virtual void SetVisible(bool visible);
    // Shown on screen: visible itself and every parent visible.
    bool Showing() const;
    // Showing, and its window not minimised.
    bool OnScreen() const;

    TCursor Cursor() const { return CursorShape; }
    void SetCursor(TCursor cursor);

    TAlign Align() const { return Alignment; }
    void SetAlign(TAlign align);

    TWinControl* Parent() const { return ParentControl; }
    TForm* ParentForm() const;

    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    // Device pixels per logical pixel of the screen the control shows on:
    // 1 on an ordinary screen, 2 on one of twice the resolution (or with the
    // toolkit's scale factor set). Positions and sizes stay logical.
    double PixelRatio() const;
    // What text on the control is measured for: the screen at that ratio.
    TMeasuringDevice MeasuringDevice() const { return TMeasuringDevice::ForScale(PixelRatio()); }

    // Marks the control for repainting; Repaint paints it at once.
    void Invalidate();
    void InvalidateRect(const TRect& r);
    void Repaint();
    void Update();   // paints what is invalid now

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;

protected:
    // What the platform calls; the defaults raise the events above.
    // MouseWheel answers whether the wheel was used (else the parent gets it).
    virtual bool MouseWheel(TShiftState shift, int delta, int x, int y);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // Draws the control on screen; the default draws nothing.
    virtual void PaintWidget(void* painter);
    virtual void Resized() {}

    friend struct plat::ControlAccess;
    friend class TWinControl;
    explicit TControl(TWinControl* parent, std::unique_ptr<plat::ControlWidget> widget);
    // A control whose widget is made only when it is needed: once the control
    // is visible and shown or moved into its parent's area (or left there
    // when made), or when the platform asks for the widget. Until then its
    // bounds and visibility are plain values, and a page of many controls
    // out of view costs no widgets.
    struct DeferWidget {};
    TControl(TWinControl* parent, DeferWidget);
    // The control's widget, made now if it was deferred.
    plat::ControlWidget& Widget() const
    {
        if (!Native) MakeWidget();
        return *Native;
    }
    bool HasWidget() const { return Native != nullptr; }
    // Shows a deferred control's widget now, made if need be, even out of
    // its parent's area (to take the focus there).
    void ShowWidget();
    // Called once the widget of a deferred control was made and placed, before
    // it is shown: the descendant gives it its own widgets and state.
    virtual void WidgetMade() {}
    // Hides the widget and leaves it to the toolkit to delete once the event
    // now being handled is done; the control answers no more of its events.
    void DropWidgetLater();

private:
    struct TBounds {
        int Left = 0, Top = 0, Width = 100, Height = 30;   // the toolkit's own default
    };
    void MakeWidget() const;
    // A deferred control's widget shown among its parent's widgets, or
    // hidden and put away in the parent's stowage.
    void ShowNative();
    void HideNative();
    // The deferred control's widget waits hidden in the stowage.
    bool Stowed() const;
    // Some of the control lies inside its parent's client area.
    bool InParentArea() const;
    // Makes a deferred control's widget when it is visible inside its
    // parent's widget.
    void MakeWidgetIfSeen();
    void AwaitWidget();
    static void MakeAwaitedWidgets();

    mutable std::unique_ptr<plat::ControlWidget> Native;
    TWinControl* ParentControl = nullptr;
    TBounds Bounds;       // while there is no widget
    int AwaitSlot = -1;   // in the list of controls made since the last event
    // Made without its widget. Such a control's widget is also only shown
    // while it is in its parent's area (or to take the focus): a visible
    // control parked out of sight costs the toolkit nothing.
    bool Deferred = false;
    bool IsVisible = true;
    TCursor CursorShape = crDefault;
    TAlign Alignment = TAlign::alNone;
};

// A control that can have the focus, take keys and hold other controls.
class TWinControl : public TControl {
public:
    explicit TWinControl(TWinControl* parent);
    ~TWinControl() override;

    bool Focused() const;
    bool CanFocus() const;
    virtual void SetFocus();
    int TabOrder = -1;
    bool TabStop = false;

    const std::vector<TControl*>& Controls() const { return Children; }

    // A message delivered later, after the current event (see TApplication::PostMessage).
    virtual void HandleMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Lays out the children that are aligned to this control's client area.
    void AlignControls();

protected:
    virtual void KeyDown(unsigned short& key, TShiftState shift);
    virtual void KeyUp(unsigned short& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();
    // True when the control wants the arrow keys instead of focus moves.
    virtual bool WantsArrows() const { return false; }
    // Tab (forward) or back tab was pressed in from, which is this control
    // or one inside it; each control from there up is asked in turn. True
    // when the control moved the focus itself; the default leaves the move
    // to the platform.
    virtual bool TabPressed(TWinControl& from, bool forward);
    // Gives the focus to the next (or previous) control outside this one:
    // the controls holding this one are asked first, as for a Tab pressed in
    // it (a window may order stops of its own, pictures used as buttons),
    // then the window's controls in the platform's tab order; false when
    // none takes it.
    bool FocusNextOutside(bool forward);
    // The window's tab order came to this control, or to one inside it,
    // from outside it: true when it took the focus itself (a page gives it to
    // its last stop on a back tab).
    virtual bool TabEntered(bool forward);

    friend struct plat::ControlAccess;
    friend class TControl;
    TWinControl(TWinControl* parent, std::unique_ptr<plat::ControlWidget> widget);
    TWinControl(TWinControl* parent, DeferWidget);

private:
    void ReleaseChildren();
    std::vector<TControl*> Children;
};

// A control that draws itself: Paint draws on Canvas, which draws into an
// off-screen image that is copied to the screen in one step. On a screen of
// a higher pixel ratio the image has the screen's own pixels and the canvas
// is scaled by the ratio, so that the control stays sharp.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TWinControl* parent);
    ~TCustomControl() override;
    // The control's canvas: valid while Paint runs; its clip rectangle is the
    // part to repaint.
    TCanvas& Canvas();
    TColor Color = clBtnFace;

    // Moves the pixels of the control's surface by dx, dy and marks the
    // uncovered band for repainting (the old window scroll).
    void ScrollContents(int dx, int dy);

protected:
    virtual void Paint() {}
    void PaintWidget(void* painter) override;

private:
    struct Surface;
    std::unique_ptr<Surface> Drawing;
};

// A control that is only a drawing surface: OnPaint draws on Canvas.
class TPaintBox : public TCustomControl {
public:
    explicit TPaintBox(TWinControl* parent);
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };
// What a scroll bar asks for (the old notification codes).
enum TScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};
constexpr int SB_LINELEFT = SB_LINEUP, SB_LINERIGHT = SB_LINEDOWN, SB_PAGELEFT = SB_PAGEUP, SB_PAGERIGHT = SB_PAGEDOWN,
              SB_LEFT = SB_TOP, SB_RIGHT = SB_BOTTOM;
// ScrollPos arrives as the proposed position and may be changed by the handler.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// A scroll bar with 32-bit positions. It never moves by itself: each user
// action is reported through Scroll, and the owner sets the position.
class TScrollBar : public TWinControl {
public:
    TScrollBar(TWinControl* parent, TScrollBarKind kind);
    ~TScrollBar() override;
    TScrollBarKind Kind() const { return BarKind; }
    int Position() const { return Pos; }
    int Min() const { return MinValue; }
    int Max() const { return MaxValue; }
    int PageSize() const { return Page; }
    // The thumb's position while the user drags it.
    int TrackPosition() const;
    void SetPosition(int position);
    void SetMax(int max);
    void SetPageSize(int page);
    void SetParams(int position, int min, int max);
    int SmallChange = 1;
    int LargeChange = 1;
    TScrollEvent OnScroll;

    // The user's action as the platform reports it; the default raises
    // OnScroll and moves to the position the handler leaves.
    virtual void Scroll(TScrollCode code, int position);

private:
    int TopPosition() const;
    void Apply();
    struct Impl;
    std::unique_ptr<Impl> Bar;
    TScrollBarKind BarKind;
    int Pos = 0, MinValue = 0, MaxValue = 100, Page = 0;
};

// A picture control: shows a bitmap at its top-left corner.
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    ~TImage() override;
    // The bitmap the control shows; after drawing on its canvas call Changed.
    TBitmap& Picture();
    // Loads a picture file by its disc name; the control takes the picture's
    // size when AutoSize is set. Raises the bitmap's file errors.
    void LoadFromFile(std::string_view fileName);
    void Changed();   // repaints after the picture was drawn on
    bool AutoSize = false;
    bool Stretch = false;

protected:
    void PaintWidget(void* painter) override;

private:
    std::unique_ptr<TBitmap> Bitmap;
};

// A list of equally sized pictures with transparency masks.
class TImageList : public TObject {
public:
    TImageList(int width, int height);
    ~TImageList() override;
    int Width() const { return ImageWidth; }
    int Height() const { return ImageHeight; }
    int Count() const { return static_cast<int>(Images.size()); }
    // Adds a picture of the list's size with its mask (1 = transparent); no
    // mask means opaque. Returns the index.
    int Add(const TBitmap& image, const TBitmap* mask);
    // Draws picture index through its mask at (x, y).
    void Draw(TCanvas& canvas, int x, int y, int index) const;
    // Sizes the bitmap to the list's size and draws picture index into it.
    void GetBitmap(int index, TBitmap& bitmap) const;

private:
    int ImageWidth, ImageHeight;
    std::vector<std::unique_ptr<TBitmap>> Images;
    std::vector<std::unique_ptr<TBitmap>> Masks;
};

// What a control shows on screen now, as a bitmap (tests look at windows this way).
void CaptureControl(const TControl& control, TBitmap& bitmap);
