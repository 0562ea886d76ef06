// The builder's form steps: which control a tag makes and where it stands,
// the forms controls join, and what SELECT and TEXTAREA hold.
#include "BuildTestSupport.h"

#include <sstream>

namespace {

// Builds small pages and checks the form controls that come out of them in two ways. The
// table-driven test compares text: Outline() shows where the controls stand among the sections,
// and Forms() cuts the form and control lines out of the document's dump. The other tests reach
// into Root.FormControls, cast an entry to its concrete class and read fields directly. All of
// them call Build first, since both views read the document it fills.
class BuildForms : public BuildFixture {
protected:
    // The form and control lines of the document's dump.
    std::string Forms() const
    {
        // The match is on exact prefixes, indentation included: "form " at the start of a line, "
        // control " after two spaces. A change of the dump's indentation would empty this result
        // and fail every case.
        std::istringstream dump(DumpDocument(Root, Anchors));
        std::string out, line;
        // getline strips the line end, so it is put back; the expected strings therefore end each
        // line with '\n', the last one too.
        while (std::getline(dump, line))
            if (line.starts_with("form ") || line.starts_with("  control ")) out += line + '\n';
        return out;
    }
};

struct TFormCase {
    const char* source;
    // A control shows as the character \x02 and an image input as \x04, so hidden inputs leave no
    // trace here.
    const char* outline;
    const char* forms;
};

// In the expected lines, pos is the control's place in its own section and shown leaves out hidden
// inputs. In the first case the hidden input and the submit button after it both have pos=2, as
// the hidden one takes up no character, and ten controls give shown=9. A new section counts from 0
// again, as for "b" after the P in the second case.
const TFormCase FormCases[] = {
    // The class from the tag and TYPE (lower-cased, cut to 20 characters).
    {"<FORM METHOD=postal ACTION=a.htm TARGET=t ENCTYPE=text/plain><INPUT NAME=q VALUE=v>"
     "<INPUT TYPE=PassWord><INPUT TYPE=hidden NAME=h VALUE=x><INPUT TYPE=Submit NAME=go>"
     "<INPUT TYPE=reset><INPUT TYPE=button ONCLICK=\"f()\"><INPUT TYPE=checkbox CHECKED>"
     "<INPUT TYPE=radio NAME=r VALUE=1><INPUT TYPE=textual><INPUT TYPE=\"text                 x\"></FORM>",
     "\"\x02\x02\x02\x02\x02\x02\x02\x02\x02\"",
     "form 0 method=\"post\" action=\"a.htm\" target=\"t\" enctype=\"text/plain\" shown=9\n"
     "  control 0 edit size=20 name=\"q\" value=\"v\" pos=0\n"
     "  control 1 edit size=20 name=\"\" value=\"\" pos=1\n"
     "  control 2 hidden name=\"h\" value=\"x\" pos=2\n"
     "  control 3 button kind=submit name=\"go\" value=\"Submit\" pos=2\n"
     "  control 4 button kind=reset name=\"\" value=\"Reset\" pos=3\n"
     "  control 5 button kind=button onclick=\"f()\" name=\"\" value=\"Button\" pos=4\n"
     "  control 6 checkbox checked name=\"\" value=\"On\" pos=5\n"
     "  control 7 radio name=\"r\" value=\"1\" pos=6\n"
     "  control 8 edit size=20 name=\"\" value=\"\" pos=7\n"
     "  control 9 edit size=20 name=\"\" value=\"\" pos=8\n"},
    // Controls outside any FORM share one form until the next FORM; a FORM
    // inside a form starts a new one; no METHOD is "Get".
    {"<INPUT NAME=a><P><INPUT NAME=b><FORM><INPUT NAME=c><FORM METHOD=get><INPUT NAME=d></FORM><INPUT NAME=e>",
     "\"\x02\" P \"\x02\x02\x02\x02\"",
     "form 0 method=\"Get\" action=\"\" target=\"\" enctype=\"\" shown=2\n"
     "  control 0 edit size=20 name=\"a\" value=\"\" pos=0\n"
     "  control 1 edit size=20 name=\"b\" value=\"\" pos=0\n"
     "form 1 method=\"Get\" action=\"\" target=\"\" enctype=\"\" shown=1\n"
     "  control 0 edit size=20 name=\"c\" value=\"\" pos=1\n"
     "form 2 method=\"get\" action=\"\" target=\"\" enctype=\"\" shown=1\n"
     "  control 0 edit size=20 name=\"d\" value=\"\" pos=2\n"
     "form 3 method=\"Get\" action=\"\" target=\"\" enctype=\"\" shown=1\n"
     "  control 0 edit size=20 name=\"e\" value=\"\" pos=3\n"},
    // An image input stands as an image; options: trimmed, an empty one
    // passing its value on, the last SELECTED wins for the reset.
    {"<FORM><INPUT TYPE=image NAME=m SRC=x.gif>"
     "<SELECT NAME=s><OPTION VALUE=one>  One  <OPTION VALUE=lost><OPTION>Two<OPTION SELECTED VALUE=3>Three"
     "</SELECT><SELECT SIZE=3 NAME=l><OPTION>a</OPTION>between<OPTION SELECTED>b</SELECT>"
     "<SELECT MULTIPLE><OPTION SELECTED>x<OPTION SELECTED>y</SELECT></FORM>",
     "\"\x04\x02\x02\x02\"",
     "form 0 method=\"Get\" action=\"\" target=\"\" enctype=\"\" shown=4\n"
     "  control 0 image name=\"m\" value=\"\" pos=0\n"
     "  control 1 combo rows=-1 options=3 selected=2 name=\"s\" value=\"\" pos=1\n"
     "  control 2 listbox rows=3 options=2 selected=1 name=\"l\" value=\"\" pos=2\n"
     "  control 3 listbox rows=-1 options=2 selected=0 selected=1 name=\"\" value=\"\" pos=3\n"},
    // Inside a TEXTAREA tags are text; each source line is a line.
    {"<FORM><TEXTAREA NAME=t ROWS=3 COLS=40>a <B>bold</B>\n\nlast</TEXTAREA> after</FORM>", "\"\x02 after\"",
     "form 0 method=\"Get\" action=\"\" target=\"\" enctype=\"\" shown=1\n"
     "  control 0 textarea rows=3 cols=40 lines=3 name=\"t\" value=\"\" pos=0\n"},
    // In preformatted text and in table cells.
    {"<PRE>a <INPUT NAME=p> b\n<SELECT><OPTION>o</SELECT></PRE><TABLE><TR><TD><INPUT TYPE=radio NAME=r>"
     "</TABLE>",
     "\"\" pre\"a \x02 b\" pre\"\x02\" table[({\"\x02\"})]",
     "form 0 method=\"Get\" action=\"\" target=\"\" enctype=\"\" shown=3\n"
     "  control 0 edit size=20 name=\"p\" value=\"\" pos=2\n"
     "  control 1 combo rows=-1 options=1 name=\"\" value=\"\" pos=0\n"
     "  control 2 radio name=\"r\" value=\"\" pos=0\n"},
};

}   // namespace

TEST_F(BuildForms, ControlsTheirFormsAndPlaces)
{
    for (const TFormCase& c : FormCases) {
        // Each expected list starts at form 0, so a case relies on Build leaving no forms from the
        // page before.
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
        EXPECT_EQ(Forms(), c.forms) << c.source;
    }
}

TEST_F(BuildForms, OptionsAndLinesAsTheControlsKeepThem)
{
    // Longer than the 80 characters an option keeps, so both its VALUE and its text must come out
    // cut.
    std::string longText(100, 'w');
    // Makes three controls, in the order the at() calls below use: the SELECT, then two TEXTAREAs.
    // The second is closed by a lower-case end tag with a blank in it, which must still end the
    // content so that "tail" is page text.
    Build("<SELECT><OPTION VALUE=\"" + longText + "\">" + longText +
          "<OPTION>  two  words </SELECT>"
          "<TEXTAREA>one\n</TEXTAREA><TEXTAREA>x</textarea >tail");
    // A cast to a reference throws std::bad_cast for a control of another class, so a wrong class
    // fails the test here rather than at a later field.
    auto& list = dynamic_cast<TListBoxFormControlObj&>(*Root.FormControls.at(0));
    // ASSERT, since the lines below index options 0 and 1.
    ASSERT_EQ(list.Options.Count(), 2);
    EXPECT_EQ(list.Options.Strings(0), std::string(80, 'w'));
    EXPECT_EQ(list.Option(0).OptionValue, std::string(80, 'w'));
    // The blanks at both ends go, and the two between the words become one.
    EXPECT_EQ(list.Options.Strings(1), "two words");
    // The longest text as kept, not as written: 80 from the first option, against 9 for "two
    // words".
    EXPECT_EQ(list.MaxChars, 80);
    auto& area = dynamic_cast<TTextAreaFormControlObj&>(*Root.FormControls.at(1));
    // The line end before the end tag does not add an empty second line.
    EXPECT_EQ(area.InitialLines, (std::vector<std::string>{"one"}));
    auto& second = dynamic_cast<TTextAreaFormControlObj&>(*Root.FormControls.at(2));
    EXPECT_EQ(second.InitialLines, (std::vector<std::string>{"x"}));
    EXPECT_EQ(Outline(), "\"\x02\x02\x02tail\"");
    // The pointer form of the cast gives null instead of throwing, which lets the test state that
    // a SELECT is no radio button.
    auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(Root.FormControls.at(0));
    EXPECT_EQ(radio, nullptr);
}

TEST_F(BuildForms, ARadioKnowsTheFlowItStandsIn)
{
    Build("<INPUT TYPE=radio><TABLE><TR><TD><INPUT TYPE=radio></TABLE>");
    auto& outer = dynamic_cast<TRadioButtonFormControlObj&>(*Root.FormControls.at(0));
    // The document's list also holds controls that stand inside table cells.
    auto& inner = dynamic_cast<TRadioButtonFormControlObj&>(*Root.FormControls.at(1));
    EXPECT_EQ(outer.HostCell, &Root);
    // Section 0 is the text holding the outer radio, so the table is section 1.
    auto& table = dynamic_cast<ThtmlTable&>(Root[1]);
    // Compares addresses: the radio must point at the very cell the table holds, not at an equal
    // one.
    EXPECT_EQ(inner.HostCell, table.Rows[0][0].Cell.get());
}
