#include "Application.h"

#include "Form.h"
#include "PostedMessage.h"
#include "QtBridge.h"
#include "Widget.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

TApplication& Application()
{
    static TApplication app;
    return app;
}

namespace {

// Whether the X display can be reached, asked the way the toolkit will ask
// it (through the X client library, loaded only for the question), so that
// an unreachable one is said rather than left to end the process. True when
// the library is not there to ask.
bool CanConnectToX(const std::string& display)
{
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool reached = true;
    if (connect && hasError && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        reached = connection && hasError(connection) == 0;
        if (connection) disconnect(connection);
    }
    dlclose(xcb);
    return reached;
}

}   // namespace

std::string PlatformProblem()
{
    std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(':', 0, 0).toStdString();
    bool x11 = qEnvironmentVariableIsSet("DISPLAY"), wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if ((platform.empty() && !x11 && !wayland) || (platform == "xcb" && !x11) ||
        (platform.starts_with("wayland") && !wayland))
        return "no display to open the window on (set DISPLAY, or run it under xvfb-run)";
    std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    if ((platform == "xcb" || (platform.empty() && !wayland)) && !CanConnectToX(display))
        return "no display to open the window on (cannot connect to " + display + ")";
    // The toolkit's plugins for a platform named outright, where it keeps them.
    const std::pair<const char*, const char*> Plugins[] = {{"offscreen", "libqoffscreen.so"}, {"xcb", "libqxcb.so"}};
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH") || qEnvironmentVariableIsSet("QT_PLUGIN_PATH"))
        return {};
    std::filesystem::path folder = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    for (const auto& [name, file] : Plugins) {
        std::error_code ec;
        if (platform == name && !std::filesystem::exists(folder / "platforms" / file, ec))
            return "the toolkit's " + platform + " platform is not installed (Debian's qt6-qpa-plugins has it)";
    }
    return {};
}

void TApplication::Initialize(int& argc, char** argv)
{
#ifdef __GLIBC__
    // A page is hundreds of thousands of small blocks, freed together when
    // the next page comes. The allocator would hand the freed memory back to
    // the system at once, and the next page would take every page of it
    // again, zeroed, one fault at a time; so up to RetainedHeap of it stays
    // for reuse.
    constexpr int RetainedHeap = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, RetainedHeap);
    // Setting the trim threshold fixes the threshold above which blocks get
    // pages of their own, which are given back as each block is freed: so
    // every picture and off-screen bitmap of more than 128 KB would take
    // fresh zeroed pages, one fault at a time, whenever it is made. Blocks
    // up to LargeBlock come from the heap and are kept for reuse as well.
    constexpr int LargeBlock = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
#endif
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        // The toolkit wants a private runtime folder and complains on every
        // start without one (as under a bare virtual display or in CI).
        std::error_code ec;
        std::filesystem::path runtime = std::filesystem::temp_directory_path(ec) /
                                        ("velmora-runtime-" + std::to_string(getuid()));
        std::filesystem::create_directories(runtime, ec);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ec);
        if (!ec) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    }
    if (!QApplication::instance()) {
        static QApplication* qt = new QApplication(argc, argv);
        (void)qt;
    }
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::AddForm(std::unique_ptr<TForm> form) { Forms.push_back(std::move(form)); }

void TApplication::Run()
{
    QApplication::setApplicationDisplayName(QString::fromLatin1(Title.c_str()));
    IsTerminated = false;
    if (TForm* main = MainForm()) main->Show();
    if (!IsTerminated) QApplication::exec();
}

void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate()
{
    IsTerminated = true;
    QApplication::quit();
}

void TApplication::DestroyForms()
{
    while (!Forms.empty())
        Forms.pop_back();
    Active = nullptr;
    // The forms made next are a program of their own, not yet told to end
    // (a test after one whose close button ended the program).
    IsTerminated = false;
}

void TApplication::HandleException(const std::exception& e) { ShowException(e.what()); }

void TApplication::ShowException(const std::string& message)
{
    if (OnException) {
        OnException(message);
        return;
    }
    MessageBox(message, Title, MB_OK | MB_ICONERROR);
}

void TApplication::PostMessage(TWinControl* target, unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    if (!target) return;
    QCoreApplication::postEvent(plat::WidgetOf(*target), new plat::PostedMessage(msg, wParam, lParam));
}

void TApplication::FormActivated(TForm* form)
{
    if (!form || form == Active || !form->Showing()) return;
    Active = form;
    Dispatch([form] { plat::ControlAccess::Activate(*form); });
}

void TApplication::FormHidden(TForm* form)
{
    if (form != Active) return;
    Active = nullptr;
    // The focus returns to another visible form of the program, the main one first.
    for (const auto& f : Forms) {
        if (f.get() != form && f->Showing()) {
            f->BringToFront();
            FormActivated(f.get());
            return;
        }
    }
}

namespace {
int CallbacksRunning = 0;   // callbacks into the system in progress, one inside the other
}

namespace plat {
bool InsideCallback() { return CallbacksRunning > 0; }
}

void Dispatch(const std::function<void()>& callback)
{
    struct Running {
        Running() { ++CallbacksRunning; }
        ~Running() { --CallbacksRunning; }
    } running;
    try {
        callback();
    } catch (const std::exception& e) {
        try {
            Application().HandleException(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            Application().ShowException("Unknown error");
        } catch (...) {
        }
    }
}

namespace {
MessageBoxHook BoxHook;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = std::move(BoxHook);
    BoxHook = std::move(hook);
    return previous;
}

int MessageBox(std::string_view text, std::string_view caption, int flags, int codePage)
{
    std::string t(text), c(caption);
    if (BoxHook) return BoxHook(t, c, flags);
    QMessageBox box;
    box.setWindowTitle(FromCodePage(c, codePage));
    box.setText(FromCodePage(t, codePage));
    int icon = flags & 0xF0;
    box.setIcon(icon == MB_ICONERROR      ? QMessageBox::Critical
                : icon == MB_ICONWARNING  ? QMessageBox::Warning
                : icon == MB_ICONQUESTION ? QMessageBox::Question
                                          : QMessageBox::Information);
    int kind = flags & 0x0F;
    if (kind == MB_YESNO)
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    else if (kind == MB_OKCANCEL)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok);
    int result = box.exec();
    switch (result) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

void ShowMessage(std::string_view text) { MessageBox(text, Application().Title, MB_OK); }
