// The application object and its message loop, the one dispatch point of
// every callback into the system, posted messages and message boxes.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class TWinControl;

// Messages posted to a control are delivered after the current event.
constexpr unsigned WM_USER = 0x0400;

// What keeps the toolkit from starting here, as advice for the user ("no
// display to open the window on (...)"); empty when nothing does. Asked
// before Initialize, which would end the process instead.
std::string PlatformProblem();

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
    // Frees the forms and forgets a Terminate (tests that build forms of
    // their own call it).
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

constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
              MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// A modal message box; returns the button pressed. Its texts are
// single-byte in the code page given (1252 unless another), or UTF-8 (65001).
int MessageBox(std::string_view text, std::string_view caption, int flags, int codePage = 1252);
void ShowMessage(std::string_view text);
// Tests replace the box to see the texts; the hook's result is the button.
// Returns the previous hook.
using MessageBoxHook = std::function<int(const std::string& text, const std::string& caption, int flags)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
