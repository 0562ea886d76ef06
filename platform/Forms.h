// Windows and controls of the class library: the application object, forms,
// picture controls and lists, list boxes, custom-drawn controls, timers,
// cursors and message boxes. Each control is a Qt widget behind the scenes;
// every callback into the system goes through one dispatch point that hands
// exceptions to the application's error handler, so none crosses the event loop.
#pragma once

#include "Classes.h"
#include "Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TBitmap;
class TCanvas;
class TFont;
class TWinControl;
class TForm;

namespace plat {
struct ControlWidget;
struct ControlAccess;
}

// ---- Input -----------------------------------------------------------------

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                      ssMiddle = 32, ssDouble = 64;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual key codes of the keys the system handles.
constexpr unsigned short VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                         VK_CONTROL = 0x11, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
                         VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
                         VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// Delta is in wheel units: 120 per notch, positive away from the user.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, int X, int Y, bool& Handled)>;

// Messages posted to a control are delivered after the current event.
constexpr unsigned WM_USER = 0x0400;

// ---- Controls --------------------------------------------------------------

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

    TCursor Cursor() const { return CursorShape; }
    void SetCursor(TCursor cursor);

    TAlign Align() const { return Alignment; }
    void SetAlign(TAlign align);

    TWinControl* Parent() const { return ParentControl; }
    TForm* ParentForm() const;

    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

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
    plat::ControlWidget& Widget() const { return *Native; }

private:
    std::unique_ptr<plat::ControlWidget> Native;
    TWinControl* ParentControl = nullptr;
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

    friend struct plat::ControlAccess;
    friend class TControl;
    TWinControl(TWinControl* parent, std::unique_ptr<plat::ControlWidget> widget);

private:
    std::vector<TControl*> Children;
};

// A control that draws itself: Paint draws on Canvas, which draws into an
// off-screen image that is copied to the screen in one step.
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
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
};
constexpr int SB_LINELEFT = SB_LINEUP, SB_LINERIGHT = SB_LINEDOWN, SB_PAGELEFT = SB_PAGEUP,
              SB_PAGERIGHT = SB_PAGEDOWN, SB_LEFT = SB_TOP, SB_RIGHT = SB_BOTTOM;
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

// A list of text lines in a control; the launcher keeps it hidden.
class TListBox : public TWinControl {
public:
    explicit TListBox(TWinControl* parent);
    ~TListBox() override;
    TStringList& Items() { return Lines; }
    int ItemHeight = 13;

protected:
    void PaintWidget(void* painter) override;

private:
    TStringList Lines;
};

// A timer that raises OnTimer every Interval milliseconds while enabled.
class TTimer : public TObject {
public:
    TTimer();
    ~TTimer() override;
    int Interval() const { return IntervalMs; }
    void SetInterval(int ms);
    bool Enabled() const { return IsEnabled; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

private:
    struct Impl;
    std::unique_ptr<Impl> Clock;
    int IntervalMs = 1000;
    bool IsEnabled = true;
};

// ---- Forms -----------------------------------------------------------------

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TPosition { poDesigned, poScreenCenter };

// A top-level window.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const { return Title; }
    void SetCaption(std::string caption);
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

protected:
    void PaintWidget(void* painter) override;
    virtual void Activate();

private:
    friend class TApplication;
    friend struct plat::ControlAccess;
    std::string Title;
    std::unique_ptr<TFont> FormFont;
};

// ---- Application -----------------------------------------------------------

// The one application object: forms, the message loop, the error handler.
class TApplication {
public:
    // Creates the toolkit's application; safe to call again.
    void Initialize(int& argc, char** argv);
    std::string Title;

    // Creates a form; the first one created is the main form. The application
    // owns its forms.
    template <class T>
    T* CreateForm()
    {
        auto form = std::make_unique<T>();
        T* p = form.get();
        AddForm(std::move(form));
        return p;
    }
    TForm* MainForm() const { return Forms.empty() ? nullptr : Forms.front().get(); }
    TForm* ActiveForm() const { return Active; }

    // Shows the main form and processes messages until it closes.
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return IsTerminated; }
    // Frees the forms (tests that build forms of their own call it).
    void DestroyForms();

    // Shows the message of an exception that reached the message loop.
    void HandleException(const std::exception& e);
    void ShowException(const std::string& message);
    // When set, replaces the message box of HandleException.
    std::function<void(const std::string& message)> OnException;

    // Queues a message for the control, delivered after the current event.
    void PostMessage(TWinControl* target, unsigned msg, std::intptr_t wParam, std::intptr_t lParam);

    // Called by forms when the focus passes to them.
    void FormActivated(TForm* form);
    void FormHidden(TForm* form);

private:
    void AddForm(std::unique_ptr<TForm> form);
    std::vector<std::unique_ptr<TForm>> Forms;
    TForm* Active = nullptr;
    bool IsTerminated = false;
};

TApplication& Application();

// Runs a callback into the system: exceptions go to the application's error
// handler instead of crossing the event loop.
void Dispatch(const std::function<void()>& callback);

// ---- Message boxes ---------------------------------------------------------

constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4, MB_ICONERROR = 0x10,
              MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// A modal message box; returns the button pressed.
int MessageBox(std::string_view text, std::string_view caption, int flags);
void ShowMessage(std::string_view text);
// Tests replace the box to see the texts; the hook's result is the button.
// Returns the previous hook.
using MessageBoxHook = std::function<int(const std::string& text, const std::string& caption, int flags)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// ---- Screen ----------------------------------------------------------------

// The screen: its size, the cursor table and the global cursor override.
class TScreen {
public:
    int Width() const;
    int Height() const;
    // The mouse pointer in screen coordinates.
    TPoint CursorPos() const;
    // Slot n of the cursor table shows the given built-in shape (custom
    // cursors of the system are registered this way: 1 the hand, 2 the I-beam).
    void SetCursorSlot(int slot, TCursor shape);
    TCursor ShapeOf(TCursor cursor) const;
    // A cursor shown over every window while not crDefault (the hourglass).
    TCursor Cursor() const { return Override; }
    void SetCursor(TCursor cursor);

private:
    std::vector<std::pair<int, TCursor>> Slots;
    TCursor Override = crDefault;
};

TScreen& Screen();

// The clipboard's text, single-byte in the Windows code page 1252.
void SetClipboardText(std::string_view text);
std::string ClipboardText();

// What a control shows on screen now, as a bitmap (tests look at windows this way).
void CaptureControl(const TControl& control, TBitmap& bitmap);
