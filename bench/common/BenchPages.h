// Generated HTML 3.2 pages for the benchmarks: chapters of headings,
// paragraphs with styled spans, links, entities and fonts, lists nested three
// deep, preformatted lines and rules, repeated up to a size. The same seed
// gives the same page.
#pragma once

#include <iterator>
#include <string>

namespace bench {

inline const char* const Words[] = {"velmora", "archive", "the", "of", "records", "photo", "band", "tour", "and",
                                    "studio", "album", "a", "night", "river", "light", "sound", "disc", "history",
                                    "harbour", "lantern", "weather", "salt", "rope", "estuary", "chandler"};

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
    s += "<P>" + words(30) + " <B>" + words(3) + "</B> " + words(20) + " <I>" + words(4) + "</I> &amp; " +
         words(12) + " <U>" + words(2) + "</U> &eacute;t&eacute; " + words(25) + "\r\n" +
         "<A HREF=\"page" + std::to_string(n) + ".htm#s\">" + words(3) + "</A> " + words(18) +
         " <FONT SIZE=+1 COLOR=\"#804000\">" + words(5) + "</FONT> " + words(22) + " &copy; 1998.\r\n";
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
    for (int n = 0; page.size() < bytes; ++n) page += Chapter(words, n);
    return page + "</BODY></HTML>\r\n";
}

} // namespace bench
