// Building a text section: its first span, appending text under the space
// rules and the length limit, font and link changes, CLEAR, and the
// placeholders of images and form controls.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

TFontStyles CurrentStyle = 0;
std::uint8_t CurrentShift = 0;
TTextStore* CurrentTextStore = nullptr;

namespace {

constexpr int BufferSlack = 100;

void AddBuilderStyle(TMyFont& font) { font.SetStyle(font.Style() | CurrentStyle); }

// The marker font made or refreshed last: list items run in sequence with
// the same font, so the next alike one takes it instead of a copy.
std::weak_ptr<TMyFont> LastBulletFont;

std::shared_ptr<TMyFont> SharedBulletFont(const TMyFont& font)
{
    if (auto last = LastBulletFont.lock(); last && SameFont(*last, font))
        return last;
    auto made = std::make_shared<TMyFont>(font);
    LastBulletFont = made;
    return made;
}

} // namespace

TSection::TSection(int listLevel, const TMyFont& font, const TUrlTarget* link, int justify)
    : ListLevel(listLevel), Indent(listLevel * ListIndent), Justify(static_cast<std::uint8_t>(justify))
{
    TFontObj& first = Fonts.Add(TFontObj(font, 0));
    if ((font.Style() | CurrentStyle) != font.Style()) {
        TMyFont styled(font);
        AddBuilderStyle(styled);
        first.SetFont(styled);
    }
    if (link)
        first.SetUrlTarget(*link);
    CurrentShift = 0;
}

TSection::~TSection()
{
    if (OwnsBuffer)
        std::free(Buffer);
}

void TSection::MakeBulletFont() { BulletFont = SharedBulletFont(Fonts.First().Font()); }

void TSection::AppendText(std::string_view text)
{
    if (text.empty() || CharCount > TextLimit)
        return;
    bool afterSpace = CharCount == 0 || Buffer[CharCount - 1] == ' ';
    if (text.front() == ' ' && (afterSpace || OnlyFloats()))
        text.remove_prefix(1);
    AppendRaw(text);
}

// True when the text so far is floating images only: they do not count as words.
bool TSection::OnlyFloats() const
{
    if (CharCount == 0)
        return false;
    for (int i = 0; i < CharCount; ++i) {
        TImageObj* image = Buffer[i] == ImageChar ? Images.ImageAt(i) : nullptr;
        if (!image || !image->Floating())
            return false;
    }
    return true;
}

void TSection::AppendRaw(std::string_view text)
{
    if (text.empty())
        return;
    OneLineWidth = -1;
    int length = static_cast<int>(text.size());
    if (CharCount + length + 1 > BufferSize)
        GrowBuffer(CharCount + length + BufferSlack);
    std::memcpy(Buffer + CharCount, text.data(), text.size());
    CharCount += length;
}

int TSection::FinishText()
{
    if (CharCount == 0) {
        // A plain space would fall to the space rule; an empty block keeps one line.
        AppendText("X");
        Buffer[0] = ' ';
    }
    return Justify;
}

void TSection::ChangeFont(const TSectionList& document, const TMyFont& font)
{
    OneLineWidth = -1;
    TMyFont changed(font);
    AddBuilderStyle(changed);
    if (CurrentShift == 1 || CurrentShift == 2)
        changed.SetNormalSize(document, MulDiv(changed.NormalSize, 3, 4));
    if (Fonts.Last().TextPos != CharCount) {
        TUrlTarget link = Fonts.Last().UrlTarget();
        Fonts.Add(TFontObj(changed, CharCount)).SetUrlTarget(link);
    } else {
        Fonts.Last().SetFont(changed);
    }
    Fonts.Last().VShift = CurrentShift;
}

void TSection::ChangeFontAndLink(THtmlSymbol symbol, const TSectionList& document, const TMyFont& font,
                                 const TUrlTarget* link)
{
    ChangeFont(document, font);
    Fonts.Last().SetUrlTarget(symbol == AttrHref && link ? *link : TUrlTarget());
}

void TSection::SetClear(const TAttributeList& attributes)
{
    const TAttribute* clear = attributes.FindAttribute(AttrClear);
    if (!clear)
        return;
    std::string value = LowerCase(std::string_view(clear->Text).substr(0, 15));
    ClearMode = value == "left" ? 1 : value == "right" ? 2 : 3;
}

void TSection::GrowBuffer(int size)
{
    if (BufferSize >= size)
        return;
    Resize(static_cast<std::size_t>(size));
}

// Gives the section its own block of the size given, with the text.
void TSection::Resize(std::size_t size)
{
    if (!OwnsBuffer && CurrentTextStore)
        if (char* piece = CurrentTextStore->Reserve(Buffer, static_cast<std::size_t>(CharCount), size)) {
            Buffer = piece;
            BufferSize = static_cast<int>(size);
            return;
        }
    char* block;
    if (OwnsBuffer) {
        block = static_cast<char*>(std::realloc(Buffer, size));
    } else {
        // The text is in a store (or there is none yet): it is copied out.
        block = static_cast<char*>(std::malloc(size));
        if (block && CharCount > 0)
            std::memcpy(block, Buffer, static_cast<std::size_t>(CharCount));
    }
    if (!block)
        throw std::bad_alloc();
    Buffer = block;
    BufferSize = static_cast<int>(size);
    OwnsBuffer = true;
}

void TSection::TakenByFlow(TTextStore* store)
{
    if (CharCount > 0)
        TerminateText(store);
}

// The text is complete once its flow holds it, so the room kept for further
// pieces is given back.
void TSection::TerminateText(TTextStore* store)
{
    if (!OwnsBuffer) {
        if (!Buffer)
            return;
        if (store && store->Holds(Buffer)) {
            // Grown in the flow's store: it is there already; its spare room goes back.
            store->Trim(Buffer, static_cast<std::size_t>(CharCount) + 1);
            BufferSize = CharCount + 1;
            Buffer[CharCount] = 0;
            return;
        }
        // Grown in another store than the flow's (or the flow has none): the
        // text must not depend on that store's life.
        char* own = static_cast<char*>(std::malloc(static_cast<std::size_t>(CharCount) + 1));
        if (!own)
            throw std::bad_alloc();
        std::memcpy(own, Buffer, static_cast<std::size_t>(CharCount));
        Buffer = own;
        BufferSize = CharCount + 1;
        OwnsBuffer = true;
    }
    if (store) {
        char* kept = store->Keep(Text());
        std::free(Buffer);
        Buffer = kept;
        BufferSize = CharCount + 1;
        OwnsBuffer = false;
        return;
    }
    if (BufferSize != CharCount + 1)
        Resize(static_cast<std::size_t>(CharCount) + 1);
    Buffer[CharCount] = 0;
}

TImageObj& TSection::PlaceImage(std::unique_ptr<TImageObj> image)
{
    image->TextPos = CharCount;
    TImageObj& placed = Images.Add(std::move(image));
    AppendRaw(std::string_view(&ImageChar, 1));
    return placed;
}

void TSection::PlaceFormControl(TFormControlObj& control)
{
    if (!InlineControls)
        InlineControls = std::make_unique<TFormControlList>();
    control.TextPos = CharCount;
    InlineControls->Items.push_back(&control);
    AppendRaw(std::string_view(&ControlChar, 1));
}

int TSection::DistanceToControl(int index) const
{
    return InlineControls ? InlineControls->DistanceToControl(index) : NoObjectDistance;
}

void TSection::RefreshFonts()
{
    OneLineWidth = -1;
    if (Owner) {
        Fonts.RefreshAll(*Owner);
        if (BulletFont && BulletFont.use_count() == 1) {
            BulletFont->ApplyDefaults(*Owner, Owner->FontColor);
        } else if (BulletFont) {
            TMyFont refreshed(*BulletFont);
            refreshed.ApplyDefaults(*Owner, Owner->FontColor);
            if (!SameFont(refreshed, *BulletFont))
                BulletFont = SharedBulletFont(refreshed);
        }
    }
    TSectionBase::RefreshFonts();
}
