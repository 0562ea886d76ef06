#include "Unit2.h"

#include "Resources.h"
#include "Unit3.h"

#include "document/VeskSubs.h"

#include "platform/Accessible.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/Utf8.h"

#include <set>

TForm2* Form2 = nullptr;

namespace {

// An address or an extra that nothing on the computer opens is said, rather
// than let the click do nothing.
void SayNothingOpens(const std::string& target)
{
    MessageBox("No program on this computer opens " + target + ".", Application().Title, MB_OK | MB_ICONINFORMATION);
}

}   // namespace

TForm2::TForm2() : Buttons{{{&Image3, &ImageList1}, {&Image4, &ImageList2}}}
{
    Name = "Form2";
    ApplyDiscWindowSettings(*this);

    Image1.Name = "Image1";
    Image1.SetBounds(0, 0, 800, 600);
    Image1.SetAlign(TAlign::alClient);
    Image2.Name = "Image2";
    Image2.SetBounds(4, 4, 765, 75);
    Image3.Name = "Image3";
    Image3.SetBounds(776, 5, 19, 18);
    Image3.SetCursor(crHandPoint);
    Image3.AutoSize = true;
    Image4.Name = "Image4";
    Image4.SetBounds(689, 559, 98, 34);
    Image4.SetCursor(crHandPoint);
    Image4.AutoSize = true;
    // Named as their pictures read, as the menu's buttons are.
    SetAccessibleName(Image3, "Close", TAccessibleRole::Button);
    SetAccessibleName(Image4, "Back", TAccessibleRole::Button);

    htmlVesk1.Name = "htmlVesk1";
    htmlVesk1.SetBounds(10, 81, 780, 469);
    htmlVesk1.SetCursor(TextCursor);
    htmlVesk1.SetViewImages(true);
    htmlVesk1.TabOrder = 0;
    htmlVesk1.SetBorderStyle(THTMLBorderStyle::htSingle);
    htmlVesk1.SetHistoryMaxCount(0);
    htmlVesk1.SetDefFontName("MS Sans Serif");
    htmlVesk1.SetDefPreFontName("Courier New");
    htmlVesk1.SetNoSelect(false);
    htmlVesk1.SetCharSet(DEFAULT_CHARSET);

    ListBox1.Name = "ListBox1";
    ListBox1.SetBounds(328, 24, 121, 97);
    ListBox1.SetVisible(false);
    ListBox1.TabOrder = 1;

    Image1.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image1MouseMove(s, sh, x, y); };
    Image2.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image2MouseMove(s, sh, x, y); };
    Image3.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image3MouseMove(s, sh, x, y); };
    Image4.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image4MouseMove(s, sh, x, y); };
    htmlVesk1.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { htmlVesk1MouseMove(s, sh, x, y); };
    Image3.OnClick = [this](TObject* s) { Image3Click(s); };
    Image4.OnClick = [this](TObject* s) { Image4Click(s); };
    htmlVesk1.OnHotSpotClick = [this](TObject* s, const std::string& src, bool& handled) {
        htmlVesk1HotSpotClick(s, src, handled);
    };
    htmlVesk1.OnKeyDown = [this](TObject* s, unsigned short& key, TShiftState sh) { htmlVesk1KeyDown(s, key, sh); };
    htmlVesk1.SetOnFormSubmit([this](TObject* s, const std::string& action, const std::string& target,
                                     const std::string& encType, const std::string& method,
                                     std::unique_ptr<TStringList> results) {
        htmlVesk1FormSubmit(s, action, target, encType, method, *results);
    });
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnMouseLeave = [this](TObject*) { RestoreButtons(); };

    LoadImageList(ImageList1, "Form2", "ImageList1");
    LoadImageList(ImageList2, "Form2", "ImageList2");
    // The desktop's opener tells later that it found nothing to open with.
    SetOpenerFailedHandler([](const ShellRequest& request) { SayNothingOpens(ShellTarget(request)); });
}

void TForm2::LoadInstallTable()
{
    TStringList& items = ListBox1.Items();
    TStringList lines;
    try {
        lines.LoadFromFile(InstallTableName);
    } catch (...) {
        // No entries of an earlier visit are left to start.
        items.Clear();
        InstallTableRead = false;
        throw;
    }
    items.Clear();
    for (int i = 0; i < lines.Count(); ++i)
        items.Add(lines[i].substr(0, InstallLineLimit));
    InstallTableRead = true;
}

void TForm2::FormActivate(TObject*)
{
    static const char* const startPages[] = {"\\History\\history.htm", "\\Photos\\photo.htm", "\\Disks\\music.htm",
                                             "\\Help\\help.htm"};
    RunEachStep({
        [&] { LoadInstallTable(); },
        [&] { LoadDiscPicture(Image1, "\\Data\\fon2.bmp"); },
        [&] { LoadDiscPicture(Image2, "\\Data\\title" + IntToStr(SectionNumber) + ".bmp"); },
        [&] { LoadDiscPicture(Image3, "\\Data\\b5n.bmp"); },
        [&] { LoadDiscPicture(Image4, "\\Data\\b6n.bmp"); },
        [&] {
            FocusedButton = -1;
            RestoreButtons();
        },
        [&] {
            if (SectionNumber >= 1 && SectionNumber <= 4) htmlVesk1.LoadFromFile(startPages[SectionNumber - 1]);
        },
        // The page takes the keys at once, so that they scroll it without a click first.
        [&] { htmlVesk1.SetFocus(); },
    });
}

void TForm2::RestoreButtons() { RestorePictureButtons(Buttons); }

void TForm2::Image1MouseMove(TObject*, TShiftState, int, int) { RestoreButtons(); }
void TForm2::Image2MouseMove(TObject*, TShiftState, int, int) { RestoreButtons(); }
void TForm2::htmlVesk1MouseMove(TObject*, TShiftState, int, int) { RestoreButtons(); }
// The indexes here and in the next handler follow the constructor's order: Buttons[0] is Image3
// and Buttons[1] is Image4.
void TForm2::Image3MouseMove(TObject*, TShiftState, int, int) { LightPictureButton(Buttons[0], Buttons); }
void TForm2::Image4MouseMove(TObject*, TShiftState, int, int) { LightPictureButton(Buttons[1], Buttons); }

// Closing does not end the use of this object: the menu shows the same Form2 again for the next
// section, and RunLauncher destroys the forms after the loop.
void TForm2::Image3Click(TObject*) { Close(); }
void TForm2::Image4Click(TObject*) { Close(); }

void TForm2::htmlVesk1KeyDown(TObject*, unsigned short& key, TShiftState shift) { WindowKey(key, shift); }

// Esc goes back to the menu, as BACK does; Ctrl+P prints the page.
bool TForm2::WindowKey(unsigned short& key, TShiftState shift)
{
    if (key == 'P' && (shift & ssCtrl)) {
        key = 0;
        PrintPage();
        return true;
    }
    if (key != VK_ESCAPE) return false;
    key = 0;
    Close();
    return true;
}

void TForm2::KeyDown(unsigned short& key, TShiftState shift)
{
    TForm::KeyDown(key, shift);
    if (!WindowKey(key, shift)) ClickPictureButtonByKey(Buttons, FocusedButton, key);
}

// The window itself takes the keys while a button has them.
void TForm2::FocusButton(int index)
{
    FocusedButton = index;
    SetFocus();
    FocusPictureButton(Buttons[static_cast<std::size_t>(index)], Buttons);
}

bool TForm2::TabPressed(TWinControl& from, bool forward)
{
    int count = static_cast<int>(Buttons.size());
    // The page hands on the keyboard past its first or last stop.
    if (&from == &htmlVesk1) {
        FocusButton(forward ? 0 : count - 1);
        return true;
    }
    if (&from != this) return false;
    int next = FocusedButton + (forward ? 1 : -1);
    if (FocusedButton >= 0 && next >= 0 && next < count) {
        FocusButton(next);
        return true;
    }
    FocusedButton = -1;
    RestoreButtons();
    htmlVesk1.EnterFromOutside(forward);
    return true;
}

void TForm2::PrintPage()
{
    std::unique_ptr<TPrintJob> job = TPrintJob::FromPrintDialog(this, htmlVesk1.Title);
    if (job && !htmlVesk1.Print(*job)) MessageBox("The page could not be printed.", "Velmora", MB_OK | MB_ICONERROR);
}

// Line index of the install table; indexes outside it raise the list error
// with the index asked for, and with why when the table could not be read.
const std::string& TForm2::InstallLine(long long index) const
{
    const TStringList& items = const_cast<TListBox&>(ListBox1).Items();
    if (index < 0 || index >= items.Count()) {
        std::string message = SListIndexError(index);
        if (!InstallTableRead) message += std::string(": the install table ") + InstallTableName + " could not be read";
        throw EListError(message);
    }
    return items[static_cast<int>(index)];
}


void TForm2::htmlVesk1HotSpotClick(TObject*, const std::string& SRC, bool&)
{
    if (SRC.compare(0, 4, "http") == 0 || SRC.compare(0, 6, "mailto") == 0) {
        if (ShellExecute(this, "", "explorer.exe", SRC, ".", SW_SHOW) == SE_ERR_NOASSOC) SayNothingOpens(SRC);
    }

    if (SRC.compare(0, 7, "install") == 0) {
        // The entry number may be large: the line numbers are worked out in
        // 64 bits, so that no number wraps round onto another entry's lines.
        long long n = StrToInt(SRC.size() > 7 ? std::string_view(SRC).substr(7) : std::string_view());
        const std::string& directory = InstallLine(3 * n - 3);
        const std::string& parameters = InstallLine(3 * n - 1);
        const std::string& program = InstallLine(3 * n - 2);
        int result = ShellExecute(this, "", program, parameters, directory, SW_SHOW);
        // Without wine nothing here runs a Windows program: say so, rather
        // than let the click do nothing.
        if (result == SE_ERR_NOASSOC && IsWindowsProgram(program))
            MessageBox(ExtractFileName(program) + " is a Windows program; it needs Windows, or wine installed on this "
                                                  "computer.",
                       Application().Title, MB_OK | MB_ICONINFORMATION);
        else if (result == SE_ERR_NOASSOC)
            SayNothingOpens(program);
    }
}

// The letter a form's fields make, one "name=value" a line; the lines of a
// text area come as one entry each, and stand together under its name once.
std::string TForm2::FormLetter(const TStringList& Results) const
{
    std::set<std::string> textAreas;
    for (const TFormControlObj* control : htmlVesk1.DocumentRoot->FormControls)
        if (dynamic_cast<const TTextAreaFormControlObj*>(control)) textAreas.insert(control->ControlName);
    std::string letter, previous;
    for (int i = 0; i < Results.Count(); ++i) {
        const std::string& entry = Results[i];
        std::size_t equals = entry.find('=');
        std::string name = entry.substr(0, equals);
        bool more = i > 0 && equals != std::string::npos && name == previous && textAreas.contains(name);
        letter += (more ? entry.substr(equals + 1) : entry) + "\n";
        previous = name;
    }
    return letter;
}

void TForm2::htmlVesk1FormSubmit(TObject*, const std::string& Action, const std::string&, const std::string&,
                                 const std::string&, const TStringList& Results)
{
    // The fields' texts are UTF-8; the address is the page's text.
    std::string letter = FormLetter(Results);
    SetClipboardText(letter, Utf8CodePage);
    std::string to = htmlVesk1.TextAsUtf8(Action);
    if (to.size() >= 7 && SameText(to.substr(0, 7), "mailto:")) to = to.substr(7);
    std::string text = "This disc cannot send mail itself, and nothing has left your computer.\n\n"
                       "Your letter is on the clipboard: paste it into a mail";
    if (!to.empty()) text += " to " + to;
    text += ".\n\n" + letter;
    MessageBox(text, "Velmora", MB_OK | MB_ICONINFORMATION, Utf8CodePage);
}
