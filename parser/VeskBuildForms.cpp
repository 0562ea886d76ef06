// Forms and their controls: FORM makes the form new controls join, and the
// content of SELECT and TEXTAREA goes to their controls instead of the text.
#include "VeskBuild.h"

#include "platform/CodePages.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace {

constexpr std::size_t OptionLimit = 80;   // characters of an option's text and value

void AppendLimited(std::string& text, std::string_view more)
{
    if (text.size() < OptionLimit) text.append(more.substr(0, OptionLimit - text.size()));
}

}   // namespace

// Forms do not nest: a FORM inside a form starts a new one.
void THtmlBuilder::StartForm() { Context.Form = &ThtmlForm::Create(DocRoot, &Attrs()); }

TFormControlObj& THtmlBuilder::AddFormControl(THtmlSymbol symbol)
{
    return CurSection->AddFormControl(Context, symbol, CurFlow, ControlAttrs());
}

std::string THtmlBuilder::ControlText(std::string_view text) const
{
    return CodePageToUtf8(text, CodePageForCharSet(DocRoot.TextCharSet()));
}

// The tag's attributes with their texts in UTF-8.
const TAttributeList& THtmlBuilder::ControlAttrs()
{
    if (DocRoot.Utf8Text()) return Attrs();
    ControlAttrList.Clear();
    for (const TAttribute& attribute : Attrs())
        ControlAttrList.Add(
            std::make_unique<TAttribute>(attribute.Code, ControlText(attribute.Text), attribute.Number));
    return ControlAttrList;
}

// The OPTIONs up to the end of the SELECT, which is left current for the
// caller. An option whose text is empty is not added, and its value and
// selection stay for the next OPTION without VALUE.
void THtmlBuilder::ReadSelectOptions(TFormControlObj& control)
{
    auto* list = dynamic_cast<TListBoxFormControlObj*>(&control);
    std::string text, value;
    bool selected = false;
    bool inOption = false;
    auto addOption = [&] {
        if (list) list->AddOption(ControlText(text), ControlText(value), selected);
    };
    Next();
    while (Sym() != EndSelect && Sym() != InputEnd) {
        THtmlSymbol symbol = Sym();
        if (symbol == TextToken) {
            if (inOption) AppendLimited(text, Scan.TokenText());
        } else if (symbol == TagOption || symbol == EndOption) {
            text = TrimText(text);
            text.resize(std::min(text.size(), OptionLimit));
            if (!text.empty()) {
                if (inOption) addOption();
                text.clear();
                value.clear();
                selected = false;
            }
            inOption = symbol == TagOption;
            if (symbol == TagOption) {
                selected = Attrs().FindAttribute(AttrSelected) != nullptr;
                if (const TAttribute* given = Attrs().FindAttribute(AttrValue))
                    value = given->Text.substr(0, OptionLimit);
            }
        }
        Next();
    }
    if (inOption) {
        text = TrimText(text);
        if (!text.empty()) addOption();
    }
    control.ResetControl();
}

// Inside a TEXTAREA tags are text: only «</textarea» ends it, and the rest
// of that tag is read through here. Each source line is one line of the box.
void THtmlBuilder::ReadTextAreaContent(TFormControlObj& control)
{
    auto* area = dynamic_cast<TTextAreaFormControlObj*>(&control);
    std::string line;
    Scan.NextTextAreaSymbol();
    // A line end right after the tag starts no line.
    if (Sym() == SourceLineEnd) Scan.NextTextAreaSymbol();
    while (Sym() != EndTextArea && Sym() != InputEnd) {
        if (Sym() == SourceLineEnd) {
            if (area) area->AddLine(ControlText(line));
            line.clear();
        } else {
            line += Scan.TokenText();
        }
        Scan.NextTextAreaSymbol();
    }
    while (Scan.CurChar() != '>' && Scan.CurChar() != THtmlScanner::EndMark)
        Scan.Advance();
    Scan.Advance();
    if (area && !line.empty()) area->AddLine(ControlText(line));
    control.ResetControl();
}
