// The parts of a browsing window: a tool bar with buttons and text fields,
// a status bar, commands with their keyboard shortcuts, and the file-open
// dialog. Like every control they are Qt widgets behind the scenes, and every
// callback into the system goes through the dispatch point. Their texts are
// UTF-8 (a text field of file names: in the system's file-name encoding).
#pragma once

#include "Controls.h"
#include "Form.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A command of a window that keys start: each key is written in the usual
// form ("Ctrl+F", "Alt+Left", "F5", "Ctrl++"). The keys work wherever the
// focus is in the window, except that a focused text field keeps the keys it
// uses itself (Backspace, Ctrl+A and Ctrl+C edit the field).
class TAction : public TObject {
public:
    TAction(TForm& form, const std::vector<std::string>& shortCuts);
    ~TAction() override;
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;

    TNotifyEvent OnExecute;
    bool Enabled() const { return IsEnabled; }
    void SetEnabled(bool enabled) { IsEnabled = enabled; }
    // Raises OnExecute when the command is enabled.
    void Execute();

private:
    struct Impl;
    std::unique_ptr<Impl> Keys;
    bool IsEnabled = true;
};

// The pictures a tool button can show instead of its caption.
enum class TToolGlyph { None, Back, Forward, Reload, Open };

// A button of a tool bar: its caption, or a picture with the caption as its
// hint. OnClick is raised when it is clicked while enabled.
class TToolButton : public TWinControl {
public:
    TToolButton(TWinControl* parent, std::string_view caption, TToolGlyph glyph = TToolGlyph::None);
    ~TToolButton() override;
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // The width the button wants for its caption or picture.
    int PreferredWidth() const;

private:
    struct Impl;
    std::unique_ptr<Impl> Button;
};

// A one-line text field. Its text is single-byte in the Windows code page
// 1252, as page text is, or, for fields that hold file names, in the
// system's own encoding. Return and Escape reach OnKeyDown as VK_RETURN and
// VK_ESCAPE; the other keys edit the text.
class TToolEdit : public TWinControl {
public:
    explicit TToolEdit(TWinControl* parent, bool fileNames = false);
    ~TToolEdit() override;
    std::string Text() const;
    void SetText(std::string_view text);
    // Grey text shown while the field is empty.
    void SetPlaceholder(std::string_view text);
    void SelectAll();
    void SetFocus() override;

private:
    struct Impl;
    std::unique_ptr<Impl> Edit;
    bool FileNames;
};

// A bar of buttons and fields, laid out left to right in the order they were
// made, each at its width; the one given to SetStretch takes the room left.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TWinControl* parent);
    void SetStretch(TControl* control);
    // Places the children again (done on every size change).
    void Arrange();
    // The bar's natural height.
    static int PreferredHeight();

protected:
    void PaintWidget(void* painter) override;
    void Resized() override { Arrange(); }

private:
    TControl* Stretched = nullptr;
};

// A line of text at the bottom of a window (Windows code page 1252).
class TStatusBar : public TControl {
public:
    explicit TStatusBar(TWinControl* parent);
    ~TStatusBar() override;
    const std::string& SimpleText() const { return Text; }
    void SetSimpleText(std::string_view text);
    static int PreferredHeight();

protected:
    void PaintWidget(void* painter) override;

private:
    std::string Text;
};

// The file-open dialog. File names are native paths in the system's encoding.
class TOpenDialog {
public:
    std::string Title = "Open";
    // Kinds of file offered, as "Pages (*.htm *.html);;All files (*)".
    std::string Filter;
    std::string InitialDir;
    std::string FileName;   // the file chosen
    // Shows the dialog over the form; true when a file was chosen.
    bool Execute(TForm* owner);
};

// Tests replace the dialog: the hook answers as the dialog would, filling
// FileName. Returns the previous hook.
using OpenDialogHook = std::function<bool(TOpenDialog& dialog)>;
OpenDialogHook SetOpenDialogHook(OpenDialogHook hook);

// The file-save dialog: the same fields, FileName also the name offered;
// the dialog asks before a file is replaced.
class TSaveDialog {
public:
    std::string Title = "Save";
    std::string Filter;
    std::string FileName;
    bool Execute(TForm* owner);
};
using SaveDialogHook = std::function<bool(TSaveDialog& dialog)>;
SaveDialogHook SetSaveDialogHook(SaveDialogHook hook);
