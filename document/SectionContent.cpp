// Building a text section: its first span, appending text under the space
// rules and the length limit, font and link changes, CLEAR, and the
// placeholders of images and form controls.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Text.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Spare bytes AppendRaw asks for beyond the text it is adding, so that a run of short pieces does
// not reserve anew for each one.
constexpr int BufferSlack = 100;

// Styles are or-ed in: the context can add bits to the font's style but not take any away.
void AddBuilderStyle(const TBuildContext& context, TMyFont& font) { font.SetStyle(font.Style() | context.Style); }

}   // namespace

TSection::TSection(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link,
                   THorzAlign justify)
    : Texts(&context.Document.Texts), ListLevel(listLevel), Indent(listLevel * ListIndent), Justify(justify)
{
    TFontCache& fonts = context.Document.SharedFonts;
    TFontObj& first = Fonts.Add(Texts->Pool, TFontObj(fonts, font, 0));
    // A styled copy is made only if the context brings a bit the font lacks; otherwise the span
    // keeps the font it was added with.
    if ((font.Style() | context.Style) != font.Style()) {
        TMyFont styled(font);
        AddBuilderStyle(context, styled);
        first.SetFont(fonts, styled);
    }
    if (link) first.SetUrlTarget(*link);
    // The shift is cleared here so that it does not carry over to the next ChangeFont with this
    // context.
    context.Shift = TVShift::None;
}

void TSection::MakeBulletFont(TFontCache& fonts) { BulletFont = fonts.BulletFont(Fonts.First().Font()); }

void TSection::AppendText(std::string_view text)
{
    // The limit is tested before the piece is added, so the last piece may run past it: at 19990
    // characters a piece of 500 is kept whole, giving 20490, and the next piece is refused.
    if (text.empty() || CharCount > TextLimit) return;
    bool afterSpace = CharCount == 0 || Buffer[CharCount - 1] == ' ';
    // Drops one leading space at the start of the text, after another space or after nothing but
    // floats: "a " followed by " b" gives "a b". A piece that was just that space becomes empty,
    // and AppendRaw then leaves the section untouched.
    if (text.front() == ' ' && (afterSpace || OnlyFloats())) text.remove_prefix(1);
    AppendRaw(text);
}

// True when the text so far is floating images only: they do not count as words.
bool TSection::OnlyFloats() const
{
    // Empty text answers false here; AppendText covers that case with its own CharCount test.
    if (CharCount == 0) return false;
    for (int i = 0; i < CharCount; ++i) {
        // The scan ends at the first character that is not a floating image, so ordinary text
        // costs one step.
        TImageObj* image = Buffer[i] == ImageChar ? Images.ImageAt(i) : nullptr;
        if (!image || !image->Floating()) return false;
    }
    return true;
}

void TSection::AppendRaw(std::string_view text)
{
    if (text.empty()) return;
    OneLineWidth = -1;
    int length = static_cast<int>(text.size());
    // The extra 1 keeps a byte for the closing zero. With 10 characters in a buffer of 15, a piece
    // of 5 needs 16, so the buffer grows to 115.
    if (CharCount + length + 1 > BufferSize) GrowBuffer(CharCount + length + BufferSlack);
    std::memcpy(Buffer + CharCount, text.data(), text.size());
    CharCount += length;
    if (CharCount > TextLimit && Utf8Text()) DropPartialCharacter();
}

// The text that reaches the limit takes no more: in UTF-8 it must not end
// in the first bytes of a character whose rest would have come next.
void TSection::DropPartialCharacter()
{
    auto* bytes = reinterpret_cast<const unsigned char*>(Buffer);
    int start = CharCount - 1;
    // Steps back over continuation bytes to the start of the last character, looking at no more
    // than four bytes, the longest UTF-8 character.
    while (start > 0 && CharCount - start < 4 && IsUtf8Continuation(bytes[start]))
        --start;
    int length = 1;
    DecodeUtf8(bytes + start, bytes + CharCount, length);
    // A lead byte that decodes with length 1 is taken as cut off. If 20003 bytes end in E2 82,
    // start is 20001 and CharCount goes back to 20001; a complete last character stays.
    if (bytes[start] >= 0xC0 && length == 1) CharCount = start;
}

THorzAlign TSection::FinishText()
{
    if (CharCount == 0) {
        // A plain space would fall to the space rule; an empty block keeps one line.
        AppendText("X");
        Buffer[0] = ' ';
    }
    return Justify;
}

void TSection::ChangeFont(const TBuildContext& context, const TMyFont& font)
{
    OneLineWidth = -1;
    TSectionList& document = context.Document;
    // A copy only when the context changes the font.
    std::optional<TMyFont> copy;
    if ((font.Style() | context.Style) != font.Style() || context.Shift != TVShift::None) {
        copy.emplace(font);
        AddBuilderStyle(context, *copy);
        // A NormalSize of 12 becomes 9 under either shift.
        if (context.Shift != TVShift::None) copy->SetNormalSize(document, MulDiv(copy->NormalSize, 3, 4));
    }
    const TMyFont& changed = copy ? *copy : font;
    // A last span that starts at CharCount covers no characters yet, so its font is replaced below
    // instead of leaving an empty span behind.
    if (Fonts.Last().TextPos != CharCount) {
        // The new span stays in the link of the one before (copied first:
        // adding may move the spans).
        std::optional<TUrlTarget> link;
        if (const TUrlTarget& last = Fonts.Last().UrlTarget(); !last.Url.empty() || !last.Target.empty()) link = last;
        TFontObj& added = Fonts.Add(Texts->Pool, TFontObj(document.SharedFonts, changed, CharCount));
        if (link) added.SetUrlTarget(*link);
    } else {
        Fonts.Last().SetFont(document.SharedFonts, changed);
    }
    // Set in both cases, so a change without a shift also clears one left on a reused span.
    Fonts.Last().VShift = context.Shift;
}

void TSection::ChangeFontAndLink(const TBuildContext& context, THtmlSymbol symbol, const TMyFont& font,
                                 const TUrlTarget* link)
{
    // Has to come first: afterwards the last span starts at CharCount, so the link set next cannot
    // reach text already there. It also replaces the link ChangeFont carried over; any symbol but
    // AttrHref, or a null link, ends it.
    ChangeFont(context, font);
    Fonts.Last().SetUrlTarget(symbol == AttrHref && link ? *link : TUrlTarget());
}

void TSection::SetClear(const TAttributeList& attributes)
{
    const TAttribute* clear = attributes.FindAttribute(AttrClear);
    // Without the attribute ClearMode stays as it was; with it, any value but left or right, even
    // an empty one, gives All.
    if (!clear) return;
    std::string value = LowerCase(std::string_view(clear->Text).substr(0, 15));
    ClearMode = value == "left" ? TClearMode::Left : value == "right" ? TClearMode::Right : TClearMode::All;
}

void TSection::GrowBuffer(int size)
{
    if (BufferSize >= size) return;
    // The text may move, so pointers and views into the old Buffer must not be used after this.
    Buffer = Texts->Reserve(Buffer, static_cast<std::size_t>(CharCount), static_cast<std::size_t>(size));
    BufferSize = size;
}

void TSection::TakenByFlow(TTextStore* store)
{
    // Taken by another document, the spans' room moves to its pool, as the text to its store.
    if (store && store != Texts) Fonts.MoveTo(store->Pool);
    // Must follow the move of the spans: TerminateText sets Texts to the new store, after which
    // the test above would find no difference.
    if (CharCount > 0) TerminateText(store);
    Fonts.Fit((store ? store : Texts)->Pool);
}

// The text is complete once its flow holds it, so the room kept for further
// pieces is given back.
void TSection::TerminateText(TTextStore* store)
{
    if (!Buffer) return;
    if (store && store != Texts) {
        Buffer = store->Keep(Text());
        Texts = store;
    } else {
        // Room is trimmed to the text plus one byte, and the zero then goes into that last byte.
        Texts->Trim(Buffer, static_cast<std::size_t>(CharCount) + 1);
        Buffer[CharCount] = 0;
    }
    // No slack is left: 40 characters give a size of 41, and one more appended makes the buffer
    // grow to 141.
    BufferSize = CharCount + 1;
}

TImageObj& TSection::PlaceImage(std::unique_ptr<TImageObj> image)
{
    // Read before the placeholder is appended, so TextPos is the index of its ImageChar, where
    // Images.ImageAt looks for it.
    image->TextPos = CharCount;
    TImageObj& placed = Images.Add(std::move(image));
    // AppendRaw skips the space rule and the length test, so an object placed past TextLimit still
    // gets its character.
    AppendRaw(std::string_view(&ImageChar, 1));
    return placed;
}

TImageObj& TSection::AddImage(const TAttributeList& attributes, TCell* cell)
{
    TImageObj& image = PlaceImage(std::make_unique<TImageObj>(CharCount, attributes));
    image.Cell = cell;
    return image;
}

void TSection::PlaceFormControl(TFormControlObj& control)
{
    // The list is made only with its first control, because SteadyLayout takes a null pointer to
    // mean there are none.
    if (!InlineControls) InlineControls = std::make_unique<TFormControlList>();
    control.TextPos = CharCount;
    InlineControls->Items.push_back(&control);
    AppendRaw(std::string_view(&ControlChar, 1));
}

TFormControlObj& TSection::AddFormControl(TBuildContext& context, THtmlSymbol symbol, TCell* cell,
                                          const TAttributeList& attributes)
{
    TSectionList* document = &context.Document;
    ThtmlForm*& form = context.Form;
    std::unique_ptr<TFormControlObj> made;
    if (symbol == TagInput) {
        const TAttribute* type = attributes.FindAttribute(AttrType);
        std::string typeText = type ? LowerCase(std::string_view(type->Text).substr(0, 20)) : std::string();
        // A missing type makes an edit control, as does an unknown one in the last branch.
        if (!type || typeText == "text" || typeText == "password")
            made = std::make_unique<TEditFormControlObj>(document, form, attributes, CharCount, typeText);
        else if (typeText == "submit" || typeText == "reset" || typeText == "button")
            made = std::make_unique<TButtonFormControlObj>(document, form, attributes, CharCount, typeText);
        else if (typeText == "radio")
            made = std::make_unique<TRadioButtonFormControlObj>(document, form, attributes, CharCount, cell);
        else if (typeText == "checkbox")
            made = std::make_unique<TCheckBoxFormControlObj>(document, form, attributes, CharCount);
        else if (typeText == "hidden")
            made = std::make_unique<THiddenFormControlObj>(document, form, attributes, CharCount);
        else if (typeText == "image")
            made = std::make_unique<TImageFormControlObj>(document, form, attributes, CharCount);
        else
            made = std::make_unique<TEditFormControlObj>(document, form, attributes, CharCount, typeText);
    } else if (symbol == TagSelect) {
        const TAttribute* size = attributes.FindAttribute(AttrSize);
        // SIZE=1 without MULTIPLE still gives a combo box.
        if (attributes.FindAttribute(AttrMultiple) || (size && size->Number > 1))
            made = std::make_unique<TListBoxFormControlObj>(document, form, attributes, CharCount);
        else
            made = std::make_unique<TComboFormControlObj>(document, form, attributes, CharCount);
    } else {
        made = std::make_unique<TTextAreaFormControlObj>(document, form, attributes, CharCount);
    }
    // The control's own Form must be set by now. It is read before made is moved from, and the
    // reference returned is used from here on.
    TFormControlObj& control = made->Form->AddControl(std::move(made));
    if (dynamic_cast<TImageFormControlObj*>(&control))
        AddImage(attributes, cell).FormControl = &control;
    else if (!dynamic_cast<THiddenFormControlObj*>(&control))
        PlaceFormControl(control);
    return control;
}

void TSection::RemeasureFonts()
{
    OneLineWidth = -1;
    if (Owner) Fonts.RemeasureAll(Owner->SharedFonts);
}

void TSection::RefreshFonts()
{
    OneLineWidth = -1;
    if (Owner) {
        Fonts.RefreshAll(*Owner);
        // With no other holder the marker font can be changed in place. A shared one is copied,
        // refreshed and exchanged only if it came out different, so the other items keep theirs
        // until their own refresh.
        if (BulletFont && BulletFont.use_count() == 1) {
            BulletFont->ApplyDefaults(*Owner, Owner->FontColor);
        } else if (BulletFont) {
            TMyFont refreshed(*BulletFont);
            refreshed.ApplyDefaults(*Owner, Owner->FontColor);
            if (!SameFont(refreshed, *BulletFont)) BulletFont = Owner->SharedFonts.BulletFont(refreshed);
        }
    }
    // Comes last because it calls AdjustMetrics, which should find the refreshed fonts.
    TSectionBase::RefreshFonts();
}
