// Generated HTML 3.2 pages for the benchmarks: chapters of headings,
// paragraphs with styled spans, links, entities and fonts, lists nested three
// deep, preformatted lines and rules, repeated up to a size; and table-heavy
// pages of tables with spans, captions, widths and tables inside cells. The
// same seed gives the same page.
#pragma once

#include <iterator>
#include <string>
#include <vector>

namespace bench {

inline const char* const Words[] = {"velmora", "archive", "the",     "of",      "records", "photo",   "band",
                                    "tour",    "and",     "studio",  "album",   "a",       "night",   "river",
                                    "light",   "sound",   "disc",    "history", "harbour", "lantern", "weather",
                                    "salt",    "rope",    "estuary", "chandler"};

struct TWords {
    unsigned Seed = 1;
    std::string operator()(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            Seed = Seed * 1103515245u + 12345u;
            if (i > 0) text += ' ';
            text += Words[(Seed >> 16) % std::size(Words)];
        }
        return text;
    }
};

inline std::string Chapter(TWords& words, int n)
{
    std::string s = "<H2>" + words(4) + "</H2>\r\n";
    s += "<P>" + words(30) + " <B>" + words(3) + "</B> " + words(20) + " <I>" + words(4) + "</I> &amp; " + words(12) +
         " <U>" + words(2) + "</U> &eacute;t&eacute; " + words(25) + "\r\n" + "<A HREF=\"page" + std::to_string(n) +
         ".htm#s\">" + words(3) + "</A> " + words(18) + " <FONT SIZE=+1 COLOR=\"#804000\">" + words(5) + "</FONT> " +
         words(22) + " &copy; 1998.\r\n";
    s += "<P ALIGN=center><FONT FACE=\"Arial\" SIZE=2>" + words(15) + "</FONT> " + words(30) + "</P>\r\n";
    s += "<UL>\r\n<LI>" + words(8) + "\r\n<LI>" + words(6) + "\r\n  <UL>\r\n  <LI>" + words(7) +
         "\r\n    <UL>\r\n    <LI><A HREF=\"x.htm\">" + words(3) + "</A> " + words(5) + "\r\n    <LI>" + words(9) +
         "\r\n    </UL>\r\n  <LI>" + words(4) + "\r\n  </UL>\r\n<LI>" + words(10) + "\r\n</UL>\r\n";
    s += "<PRE>\r\n  " + words(5) + "    3:41\r\n  " + words(4) + " &lt;live&gt;  4:02\r\n</PRE>\r\n";
    s += "<P>" + words(40) + " <I>" + words(6) + "</I> " + words(28) + "\r\n<HR>\r\n";
    return s;
}

// A page of at least the given size.
inline std::string Page(std::size_t bytes)
{
    TWords words;
    std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML><HEAD><TITLE>Bench</TITLE>"
                       "</HEAD>\r\n<BODY BGCOLOR=\"#FFFFF0\" TEXT=black LINK=navy>\r\n<H1>Velmora</H1>\r\n";
    for (int n = 0; page.size() < bytes; ++n)
        page += Chapter(words, n);
    return page + "</BODY></HTML>\r\n";
}

// Characters beyond ASCII for the UTF-8 page: Latin, Greek and Cyrillic
// letters of two bytes, punctuation and ideographs of three.
inline const char* const WideLetters[] = {"\u00E9", "\u00F6", "\u00E5", "\u03B1", "\u03C9",
                                          "\u0436", "\u044F", "\u2014", "\u65E5", "\u6F6E"};

// Page as a UTF-8 page that says so in a META, with every tenth character
// of its text (outside tags and entities) one beyond ASCII: as many
// characters as the single-byte page, in more bytes.
inline std::string Utf8Page(std::size_t bytes)
{
    std::string page = Page(bytes);
    std::string out;
    out.reserve(page.size() + page.size() / 8);
    bool inTag = false, inEntity = false, due = false;
    std::size_t counted = 0, wide = 0;
    for (char c : page) {
        if (!inTag && c == '<')
            inTag = true;
        else if (!inTag && c == '&')
            inEntity = true;
        bool text = !inTag && !inEntity && c != '\r' && c != '\n';
        if (inTag && c == '>')
            inTag = false;
        else if (inEntity && c == ';')
            inEntity = false;
        // A tenth of the characters; one that falls on a space goes to the next letter.
        if (text && ++counted % 10 == 0) due = true;
        if (due && text && c != ' ') {
            out += WideLetters[wide++ % std::size(WideLetters)];
            due = false;
            continue;
        }
        out += c;
    }
    std::size_t head = out.find("<HEAD>");
    if (head != std::string::npos)
        out.insert(head + 6, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">");
    return out;
}

// The table pages' choices of shape, apart from their words so that each
// stream stays the same whatever the other draws.
struct TPicks {
    unsigned Seed = 7;
    // 0 .. count - 1.
    int operator()(int count)
    {
        Seed = Seed * 1103515245u + 12345u;
        return int((Seed >> 16) % unsigned(count));
    }
    bool Chance(int inTen) { return (*this)(10) < inTen; }
};

inline const char* const CellColors[] = {"#FFF8EC", "#EBD5B8", "#F3E2C8", "#E0ECF8", "silver", "#FFFFFF"};

// A cell's content: words with bold, italic, a link or a font change now
// and then, and a line break in the longer ones.
inline std::string CellText(TWords& words, TPicks& pick, int n)
{
    std::string s = words(1 + pick(6));
    switch (pick(6)) {
    case 0: s += " <B>" + words(2) + "</B>"; break;
    case 1:
        s += " <A HREF=\"page" + std::to_string(n) + ".htm#t" + std::to_string(pick(40)) + "\">" + words(2) + "</A>";
        break;
    case 2: s += " <FONT SIZE=2 COLOR=\"#804000\">" + words(3) + "</FONT>"; break;
    case 3: s += " <I>" + words(1 + pick(3)) + "</I> &amp; " + words(2); break;
    case 4: s += " <FONT FACE=\"Arial\" SIZE=-1>" + words(2 + pick(4)) + "</FONT><BR>" + words(1 + pick(5)); break;
    default:
        s += " " + words(pick(12)) + " <TT>" + std::to_string(1 + pick(9)) + ":" + std::to_string(10 + pick(50)) +
             "</TT>";
        break;
    }
    return s;
}

// The start tag of a cell: its spans, a per-cent or pixel width now and then
// in the first row, and a colour, an alignment or a height on some.
inline std::string CellTag(TPicks& pick, bool head, bool firstRow, int colSpan, int rowSpan)
{
    std::string s = head ? "<TH" : "<TD";
    if (colSpan > 1) s += " COLSPAN=" + std::to_string(colSpan);
    if (rowSpan > 1) s += " ROWSPAN=" + std::to_string(rowSpan);
    if (firstRow && colSpan == 1 && pick.Chance(4))
        s += pick.Chance(5) ? " WIDTH=\"" + std::to_string(10 + 5 * pick(4)) + "%\""
                            : " WIDTH=" + std::to_string(40 + 20 * pick(5));
    if (pick.Chance(1)) s += std::string(" BGCOLOR=\"") + CellColors[pick(int(std::size(CellColors)))] + "\"";
    if (pick.Chance(1)) s += pick.Chance(5) ? " ALIGN=CENTER" : " VALIGN=BOTTOM";
    if (pick.Chance(1)) s += " HEIGHT=" + std::to_string(20 + 10 * pick(4));
    return s + ">";
}

// A table of rows of `columns` grid columns (3 to 7 in the outer tables) with
// COLSPAN and ROWSPAN now and then, per-cent and pixel widths on the first
// row, colours on rows and cells, a caption on some and, at depth 1, a
// table of depth 2 in a few cells.
inline std::string Table(TWords& words, TPicks& pick, int n, int depth)
{
    int columns = depth == 1 ? 3 + pick(5) : 2 + pick(3);
    int rows = depth == 1 ? 4 + pick(9) : 2 + pick(3);
    std::string s = "<TABLE";
    switch (pick(5)) {
    case 0: s += " WIDTH=\"100%\""; break;
    case 1: s += " WIDTH=\"" + std::to_string(60 + 10 * pick(4)) + "%\""; break;
    case 2: s += " WIDTH=" + std::to_string(depth == 1 ? 480 + 40 * pick(6) : 120 + 20 * pick(5)); break;
    default: break;
    }
    if (pick.Chance(5)) s += " BORDER=1";
    s += " CELLPADDING=" + std::to_string(pick(5)) + " CELLSPACING=" + std::to_string(pick(4));
    if (pick.Chance(3)) s += std::string(" BGCOLOR=\"") + CellColors[pick(int(std::size(CellColors)))] + "\"";
    if (pick.Chance(2)) s += " BORDERCOLOR=\"#C08A5A\"";
    if (depth == 1 && pick.Chance(1)) s += pick.Chance(5) ? " ALIGN=CENTER" : " ALIGN=RIGHT";
    s += ">\r\n";
    if (pick.Chance(3))
        s += std::string("<CAPTION") + (pick.Chance(5) ? " ALIGN=BOTTOM" : "") + "><B>" + words(3 + pick(4)) + "</B> " +
             words(pick(6)) + "</CAPTION>\r\n";
    // Rows still covered by a ROWSPAN from above, per column.
    std::vector<int> covered(std::size_t(columns), 0);
    for (int r = 0; r < rows; ++r) {
        s += pick.Chance(2) ? std::string("<TR BGCOLOR=\"") + CellColors[pick(int(std::size(CellColors)))] + "\""
                            : "<TR";
        if (pick.Chance(2)) s += pick.Chance(5) ? " VALIGN=TOP" : " ALIGN=RIGHT";
        s += ">";
        for (int c = 0; c < columns;) {
            if (covered[std::size_t(c)] > 0) {
                --covered[std::size_t(c)];
                ++c;
                continue;
            }
            // A span reaches as far as the next covered column.
            int room = 0;
            while (c + room < columns && covered[std::size_t(c + room)] == 0)
                ++room;
            int colSpan = room > 1 && pick.Chance(1) ? 2 + pick(room - 1) : 1;
            int rowSpan = r + 1 < rows && pick.Chance(1) ? 2 + pick(std::min(2, rows - r - 1)) : 1;
            bool head = r == 0 && depth == 1;
            s += CellTag(pick, head, r == 0, colSpan, rowSpan);
            if (depth == 1 && !head && pick(14) == 0)
                s += words(1 + pick(3)) + "\r\n" + Table(words, pick, n, 2);
            else
                s += CellText(words, pick, n);
            s += head ? "</TH>" : "</TD>";
            for (int k = 0; k < colSpan; ++k)
                covered[std::size_t(c + k)] = rowSpan - 1;
            c += colSpan;
        }
        s += "</TR>\r\n";
    }
    return s + "</TABLE>\r\n";
}

// A stretch of the table page: a heading, a paragraph and two tables.
inline std::string TableChapter(TWords& words, TPicks& pick, int n)
{
    std::string s = "<H3><A NAME=\"t" + std::to_string(n) + "\">" + words(3) + "</A></H3>\r\n<P>" +
                    words(12 + pick(20)) + " <A HREF=\"x.htm\">" + words(2) + "</A> " + words(pick(10)) + "\r\n";
    s += Table(words, pick, n, 1);
    s += "<P>" + words(6 + pick(12)) + "\r\n";
    s += Table(words, pick, n, 1);
    return s;
}

// A table-heavy page of at least the given size.
inline std::string TablePage(std::size_t bytes)
{
    TWords words;
    TPicks pick;
    std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML><HEAD><TITLE>Bench tables</TITLE>"
                       "</HEAD>\r\n<BODY BGCOLOR=\"#FFFFF0\" TEXT=black LINK=navy>\r\n<H1>Velmora</H1>\r\n";
    for (int n = 0; page.size() < bytes; ++n)
        page += TableChapter(words, pick, n);
    return page + "</BODY></HTML>\r\n";
}

}   // namespace bench
