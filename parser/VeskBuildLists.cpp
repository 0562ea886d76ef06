// Lists and BLOCKQUOTE: the items of OL, UL, DIR, MENU and DL with their
// markers and levels, and what a list holds besides its items.
#include "VeskBuild.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr TSymbolSet ListStarts = {TagOl, TagUl, TagDir, TagMenu, TagDl};
constexpr TSymbolSet ListEnds = {EndOl, EndUl, EndDir, EndMenu, EndDl, EndBlockQuote};

}   // namespace

void THtmlBuilder::BuildList(int level, THtmlSymbol kind, TSymbolSet stop)
{
    if (!CanNest()) {
        Next();
        return;
    }
    TNesting nesting(Nesting);
    int number = 1;
    char style = '1';
    bool plain = false;
    if (kind == TagOl) {
        const TAttribute* start = Attrs().FindAttribute(AttrStart);
        // Clamped so that counting on through the items of any page cannot
        // overflow (a page has far fewer than a billion items).
        if (start && start->Number >= 0) number = std::min(start->Number, 1000000000);
        const TAttribute* type = Attrs().FindAttribute(AttrType);
        if (type && !type->Text.empty()) style = type->Text[0];
    } else if (kind == TagUl) {
        plain = Attrs().FindAttribute(AttrPlain) != nullptr;
    }
    int contentLevel = level;
    CloseSection();
    Next();
    while (!ListEnds.Contains(Sym()) && Sym() != InputEnd) {
        THtmlSymbol symbol = Sym();
        if (IsLoneGreaterThan()) {
            AddLoneText(contentLevel);
        } else if (symbol == TagLi || symbol == TagDd || symbol == TagDt) {
            BuildListItem(level, kind, style, number, plain);
            contentLevel = symbol == TagDt ? level - 1 : level;
        } else if (ListStarts.Contains(symbol) || symbol == TagBlockQuote) {
            // An item that begins with a nested list keeps its marker line.
            if (auto* item = dynamic_cast<TUListItem*>(CurSection.get());
                item && item->ListKind != TListKind::Definition && !item->NoBullet)
                item->FinishText();
            if (symbol == TagBlockQuote) CloseSection();
            BuildList(level + 1, symbol, stop);
            ListEndStep();
        } else if (symbol == TagCenter || symbol == TagDiv) {
            // A flow up to the list's end: LI, DD and DT mean nothing in it.
            BuildFlow(contentLevel, stop + ListEnds + TSymbolSet{InputEnd});
        } else if (symbol == TagHr) {
            BuildRule();
        } else if (symbol == TagTable) {
            // An empty item keeps its marker line.
            if (CurSection) CurSection->FinishText();
            BuildTable(contentLevel);
        } else if (CommonTags.Contains(symbol)) {
            HandleCommonTag(contentLevel);
        } else if (stop.Contains(symbol)) {
            return;
        } else {
            Next();
        }
    }
    CloseSection();
}

// LI, DD or DT is current. A P directly after LI is dropped; a DT stands one
// level to the left of its DD items.
void THtmlBuilder::BuildListItem(int level, THtmlSymbol kind, char style, int& number, bool plain)
{
    CloseSection();
    if (Sym() == TagLi) {
        if (kind == TagOl) {
            CurSection = DocRoot.Make<TOListItem>(Context, level, TopFont(), &ActiveLink, style, number);
            ++number;
        } else {
            auto item = DocRoot.Make<TUListItem>(Context, level, TopFont(), &ActiveLink);
            item->NoBullet = kind == TagUl && plain;
            CurSection = std::move(item);
        }
        Scan.SkipBlanks();
        Next();
        if (Sym() == TagP) Next();
        return;
    }
    int itemLevel = Sym() == TagDd ? level : level - 1;
    CurSection = DocRoot.Make<TDListItem>(Context, itemLevel, TopFont(), &ActiveLink);
    Next();
}

// Any list end closes any list; other symbols are left to the caller.
void THtmlBuilder::ListEndStep()
{
    if (ListEnds.Contains(Sym())) Next();
}
