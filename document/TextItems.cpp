// Text sections with a few settings changed: preformatted text and the
// three kinds of list item.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

void TPreFormated::AppendText(std::string_view text)
{
    // No space rules: runs of spaces and leading spaces all stay.
    if (CharCount > TextLimit) return;
    AppendRaw(text);
}

// An empty preformatted block keeps one line of its own.
void TPreFormated::TakenByFlow(TTextStore* store)
{
    if (CharCount == 0) AppendText(" ");
    TSection::TakenByFlow(store);
}

int TPreFormated::Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs)
{
    struct FlowWidthGuard {
        IndentManager& Indent;
        int Saved;
        ~FlowWidthGuard() { Indent.FlowWidth = Saved; }
    } guard{indent, indent.FlowWidth};
    indent.FlowWidth = NoWrapWidth;
    int height = TSection::Layout(device, y, indent, maxWidth, curs);
    int minWidth = 0;
    GetWidthRange(device, minWidth, maxWidth);
    return height;
}

void TPreFormated::GetWidthRange(const TMeasuringDevice&, int& minWidth, int& maxWidth)
{
    maxWidth = TextWidth(0, CharCount, false) + Indent;
    minWidth = std::min(500, maxWidth);
}

TUListItem::TUListItem(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link)
    : TSection(context, listLevel, font, link, THorzAlign::Left)
{
    MakeBulletFont(context.Document.SharedFonts);
    ListKind = TListKind::Bullet;
}

TDListItem::TDListItem(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link)
    : TUListItem(context, listLevel, font, link)
{
    ListKind = TListKind::Definition;
}

TOListItem::TOListItem(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link,
                       char numberStyle, int number)
    : TUListItem(context, listLevel, font, link), NumberStyle(numberStyle)
{
    ItemNumber = number;
    ListKind = TListKind::Ordered;
}
