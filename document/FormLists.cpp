// SELECT's controls: list boxes and drop-down lists, with their options.
#include "document/FormControlParts.h"

#include "platform/StdCtrls.h"

#include <algorithm>
#include <vector>

using namespace FormControlParts;

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                               const TAttributeList& attributes, int position, NoListBox)
    : TFormControlObj(document, currentForm, attributes, position)
{
    if (const TAttribute* size = Find(attributes, AttrSize)) VisibleRows = size->Number;
}

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                               const TAttributeList& attributes, int position)
    : TListBoxFormControlObj(document, currentForm, attributes, position, NoListBox{})
{
    MakeControl<TListBox>([&](TListBox& box) {
        if (Find(attributes, AttrMultiple)) {
            box.SetMultiSelect(true);
            box.ExtendedSelect = true;
        }
        SetFont(box.Font(), *document);
    });
}

TListBox* TListBoxFormControlObj::ListBox() const { return static_cast<TListBox*>(Control.get()); }

void TListBoxFormControlObj::AddOption(std::string_view text, std::string_view value, bool selected)
{
    auto option = std::make_unique<TOptionObj>();
    option->OptionValue = value;
    option->InitiallySelected = selected;
    Options.AddObject(std::string(text), std::move(option));
    MaxChars = std::max(MaxChars, static_cast<int>(text.size()));
}

const TOptionObj& TListBoxFormControlObj::Option(int index) const { return *Options.Objects(index); }

void TListBoxFormControlObj::ResetControl()
{
    TListBox* box = ListBox();
    if (!box) return;
    box->Clear();
    for (int i = 0; i < Options.Count(); ++i)
        box->AddItem(Options.Strings(i));
    int current = -1;
    std::vector<bool> selected(std::size_t(Options.Count()), false);
    for (int i = 0; i < Options.Count(); ++i) {
        selected[std::size_t(i)] = Option(i).InitiallySelected;
        if (selected[std::size_t(i)]) current = i;
    }
    if (box->MultiSelect())
        box->SetSelection(selected);
    else if (current >= 0)
        box->SetItemIndex(current);
    if (box->ItemIndex() < 0 && Options.Count() > 0) box->SetItemIndex(0);
    box->SetTopIndex(0);
}

std::string TListBoxFormControlObj::OptionEntry(int index) const
{
    const std::string& value = Option(index).OptionValue;
    return Entry(value.empty() ? Options.Strings(index) : value);
}

bool TListBoxFormControlObj::GetSubmission(int index, std::string& text)
{
    TListBox* box = ListBox();
    if (!box || index >= box->Count()) return false;
    bool chosen = box->MultiSelect() ? box->Selected(index) : index == box->ItemIndex();
    text = chosen ? OptionEntry(index) : std::string();
    return true;
}

void TListBoxFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TListBox* box = ListBox();
    if (!box) return;
    if (VisibleRows == -1) VisibleRows = std::clamp(Options.Count(), 1, 8);
    long long rows = std::max(VisibleRows, 1);   // a list shows one row at least
    long long height = static_cast<long long>(device.TextHeight(box->Font())) * rows;
    int width = std::max(device.TextWidth(box->Font(), "A") * MaxChars, WidestOption(device, box->Font())) + 15;
    box->SetClientHeight(Extent(static_cast<int>(std::min<long long>(height, MaxControlExtent))));
    box->SetClientWidth(Extent(width));
}

// The widest option text in the font the box shows it in, so that no option
// is cut; at most the bound on control sizes.
int TListBoxFormControlObj::WidestOption(const TMeasuringDevice& device, const TFont& font) const
{
    int widest = 0;
    for (int i = 0; i < Options.Count() && widest < MaxControlExtent; ++i)
        widest = std::max(widest, device.TextWidth(font, Options.Strings(i)));
    return std::min(widest, MaxControlExtent);
}

TComboFormControlObj::TComboFormControlObj(TSectionList* document, ThtmlForm*& currentForm,
                                           const TAttributeList& attributes, int position)
    : TListBoxFormControlObj(document, currentForm, attributes, position, NoListBox{})
{
    MakeControl<TComboBox>([document](TComboBox& combo) { SetFont(combo.Font(), *document); });
}

TComboBox* TComboFormControlObj::ComboBox() const { return static_cast<TComboBox*>(Control.get()); }

void TComboFormControlObj::ResetControl()
{
    TComboBox* combo = ComboBox();
    if (!combo) return;
    combo->Clear();
    int current = -1;
    for (int i = 0; i < Options.Count(); ++i) {
        combo->AddItem(Options.Strings(i));
        if (Option(i).InitiallySelected) current = i;
    }
    combo->SetItemIndex(current >= 0 ? current : (Options.Count() > 0 ? 0 : -1));
}

bool TComboFormControlObj::GetSubmission(int index, std::string& text)
{
    TComboBox* combo = ComboBox();
    if (!combo || index >= combo->Count()) return false;
    text = index == combo->ItemIndex() ? OptionEntry(index) : std::string();
    return true;
}

void TComboFormControlObj::SizeControl(const TMeasuringDevice& device)
{
    TComboBox* combo = ComboBox();
    if (!combo) return;
    static const TFont screenFont;   // the screen's default font
    int width = std::max(device.TextWidth(screenFont, "A") * MaxChars, WidestOption(device, combo->Font()));
    combo->SetClientWidth(Extent(width + 30));
}
