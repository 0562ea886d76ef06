// Single-byte text of the Windows code pages as Qt's text, both ways.
#include "CodePages.h"
#include "QtBridge.h"

#include <map>
#include <unordered_map>

namespace {

// Each code page's characters back to their bytes, made when first asked for
// (on the one user-interface thread); a character that two bytes share goes
// to the lower byte.
const std::unordered_map<char16_t, char>& UnicodeToCodePage(int codePage)
{
    static std::map<int, std::unordered_map<char16_t, char>> reverse;
    auto& map = reverse[codePage];
    if (map.empty()) {
        const CodePageTable& table = CodePageToUnicode(codePage);
        for (int b = 255; b >= 0; --b)
            map[table[std::size_t(b)]] = char(b);
    }
    return map;
}

}   // namespace

QString FromCodePage(std::string_view text, int codePage)
{
    const CodePageTable& table = CodePageToUnicode(codePage);
    QString s;
    s.reserve(qsizetype(text.size()));
    for (unsigned char c : text)
        s.append(QChar(table[c]));
    return s;
}

std::string ToCodePage(const QString& text, int codePage)
{
    const auto& map = UnicodeToCodePage(codePage);
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = text[i];
        // A character beyond the first 65536 is one unknown character.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        auto it = map.find(ch.unicode());
        out += it != map.end() ? it->second : '?';
    }
    return out;
}
