// The controls one types text into: single-line edit boxes (INPUT text and
// password) and TEXTAREA's multi-line boxes.
#include "document/FormControlParts.h"

#include "platform/StdCtrls.h"
#include "platform/Text.h"

#include <algorithm>

using namespace FormControlParts;

namespace {

// The width of SIZE in characters: a positive number, or (the old rule for
// «SIZE="40, 1"») the text before the first space or comma when both are
// there and the nearer stands after the first character.
int EditWidthInChars(const TAttribute& size)
{
    if (size.Number > 0) return size.Number;
    std::size_t space = size.Text.find(' ');
    std::size_t comma = size.Text.find(',');
    if (space == std::string::npos || comma == std::string::npos) return 20;
    std::size_t nearer = std::min(space, comma);
    if (nearer == 0) return 20;
    int value = DecimalValue(std::string_view(size.Text).substr(0, nearer), 20);
    return value;
}

// Keys typed in the box go to the form, which submits on Enter.
auto KeysToForm(ThtmlForm* form)
{
    return [form](TObject* sender, unsigned short& key, TShiftState) { form->FormKeyDown(sender, key); };
}

}   // namespace

TEditFormControlObj::TEditFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                         const TAttributeList& attributes, int position, std::string_view typeText)
    : TFormControlObj(document, currentForm, attributes, position)
{
    if (const TAttribute* size = Find(attributes, AttrSize)) EditSize = EditWidthInChars(*size);
    MakeControl<TEdit>(120, 20, [&](TEdit& edit) {
        edit.SetText(ControlValue);
        SetFont(edit.Font(), *document);
        if (const TAttribute* length = Find(attributes, AttrMaxLength); length && length->Number > 0)
            edit.SetMaxLength(length->Number);
        if (typeText == "password") edit.SetPasswordChar('*');
        edit.OnKeyDown = KeysToForm(Form);
    });
}

TEdit* TEditFormControlObj::Edit() const { return static_cast<TEdit*>(Control.get()); }

void TEditFormControlObj::ResetControl()
{
    if (TEdit* edit = Edit()) edit->SetText(ControlValue);
}

bool TEditFormControlObj::GetSubmission(int index, std::string& text)
{
    if (index != 0) return false;
    text = Entry(Edit() ? Edit()->Text() : ControlValue);
    return true;
}

void TEditFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TEdit* edit = Edit();
    if (!edit) return;
    long long width = static_cast<long long>(device.TextWidth(edit->Font(), "A")) * EditSize + 5;
    edit->SetWidth(Extent(static_cast<int>(std::min<long long>(width, MaxControlExtent))));
}

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                                 const TAttributeList& attributes, int position)
    : TFormControlObj(document, currentForm, attributes, position)
{
    if (const TAttribute* cols = Find(attributes, AttrCols)) TextCols = cols->Number;
    if (const TAttribute* rows = Find(attributes, AttrRows)) TextRows = rows->Number;
    const TAttribute* wrap = Find(attributes, AttrWrap);
    std::string wrapText = wrap ? LowerCase(wrap->Text) : std::string();
    bool wraps = wrapText == "soft" || wrapText == "hard";
    MakeControl<TMemo>([&](TMemo& memo) {
        memo.SetScrollBars(wraps ? TMemo::TScrollBars::ssVertical : TMemo::TScrollBars::ssBoth);
        memo.SetWordWrap(wraps);
        SetFont(memo.Font(), *document);
        memo.OnKeyDown = KeysToForm(Form);
    });
}

TMemo* TTextAreaFormControlObj::Memo() const { return static_cast<TMemo*>(Control.get()); }

void TTextAreaFormControlObj::AddLine(std::string_view text) { InitialLines.emplace_back(text); }

void TTextAreaFormControlObj::ResetControl()
{
    TMemo* memo = Memo();
    if (!memo) return;
    memo->SetLines(InitialLines);
    memo->SetSelStart(0);
    memo->SetSelLength(0);
}

bool TTextAreaFormControlObj::GetSubmission(int index, std::string& text)
{
    TMemo* memo = Memo();
    if (!memo) return false;
    if (index == 0) SubmittedLines = memo->Lines();
    if (index >= static_cast<int>(SubmittedLines.size())) return false;
    text = Entry(SubmittedLines[static_cast<std::size_t>(index)]);
    return true;
}

void TTextAreaFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TMemo* memo = Memo();
    if (!memo) return;
    long long height = static_cast<long long>(device.TextHeight(memo->Font())) * TextRows + 5;
    long long width = static_cast<long long>(device.TextWidth(memo->Font(), "A")) * TextCols + 5;
    memo->SetClientHeight(Extent(static_cast<int>(std::clamp<long long>(height, 1, MaxControlExtent))));
    memo->SetClientWidth(Extent(static_cast<int>(std::clamp<long long>(width, 1, MaxControlExtent))));
}
