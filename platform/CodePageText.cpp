// Single-byte text of the Windows code pages, and UTF-8, as Qt's text, both ways.
#include "CodePages.h"
#include "QtBridge.h"
#include "Utf8.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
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
    if (codePage == Utf8CodePage) return QString::fromUtf8(text.data(), qsizetype(text.size()));
    const CodePageTable& table = CodePageToUnicode(codePage);
    QString s;
    s.reserve(qsizetype(text.size()));
    for (unsigned char c : text)
        s.append(QChar(table[c]));
    return s;
}

std::string ToCodePage(const QString& text, int codePage)
{
    if (codePage == Utf8CodePage) return text.toUtf8().toStdString();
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

char32_t FoldedCase(char32_t cp)
{
    return cp < 0x80 ? (cp >= 'A' && cp <= 'Z' ? cp + 32 : cp) : QChar::toCaseFolded(uint(cp));
}

namespace {

// ISO-8859-16 (South-Eastern European), which the system's converters lack:
// the upper half by byte from 0xA0; the rest is Latin-1.
constexpr char16_t Iso8859_16High[96] = {
    0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x0218, 0x00AB, 0x0179, 0x00AD,
    0x017A, 0x017B, 0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7, 0x017E, 0x010D, 0x0219, 0x00BB,
    0x0152, 0x0153, 0x0178, 0x017C, 0x00C0, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0106, 0x00C6, 0x00C7, 0x00C8, 0x00C9,
    0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A,
    0x0170, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0118, 0x021A, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107,
    0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x0144, 0x00F2, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x015B, 0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,
};

std::string Lowered(std::string_view name)
{
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return s;
}

// The code page of our own tables a name stands for, 0 when none. As
// browsers do, Latin-1 and ASCII are read as the Western Windows code page.
int OwnCodePage(const std::string& name)
{
    static const std::map<std::string, int> names = {
        {"iso-8859-1", 1252},    {"iso8859-1", 1252},    {"iso_8859-1", 1252},
        {"latin1", 1252},        {"l1", 1252},           {"us-ascii", 1252},
        {"ascii", 1252},         {"cp819", 1252},        {"ibm819", 1252},
        {"cp437", 437},          {"ibm437", 437},        {"437", 437},
        {"utf-8", Utf8CodePage}, {"utf8", Utf8CodePage}, {"unicode-1-1-utf-8", Utf8CodePage},
    };
    if (auto it = names.find(name); it != names.end()) return it->second;
    for (const char* prefix : {"windows-", "cp", "x-cp"}) {
        std::string_view n(name);
        if (n.rfind(prefix, 0) != 0) continue;
        n.remove_prefix(std::string_view(prefix).size());
        if (n.size() == 4 && n >= "1250" && n <= "1257") return std::stoi(std::string(n));
    }
    return 0;
}

bool IsIso8859_16(const std::string& name)
{
    return name == "iso-8859-16" || name == "iso8859-16" || name == "iso_8859-16" || name == "latin10" || name == "l10";
}

}   // namespace

int CharsetCodePage(std::string_view name) { return OwnCodePage(Lowered(name)); }

bool KnownCharset(std::string_view name)
{
    std::string n = Lowered(name);
    if (n.empty()) return false;
    return OwnCodePage(n) || IsIso8859_16(n) || QStringDecoder(n.c_str()).isValid();
}

bool CharsetToUtf8(std::string_view name, std::string_view bytes, std::string& utf8)
{
    std::string n = Lowered(name);
    if (n.empty()) return false;
    if (int codePage = OwnCodePage(n)) {
        utf8 = CodePageToUtf8(bytes, codePage);
        return true;
    }
    if (IsIso8859_16(n)) {
        utf8.clear();
        utf8.reserve(bytes.size());
        for (unsigned char c : bytes)
            AppendUtf8(utf8, c >= 0xA0 ? Iso8859_16High[c - 0xA0] : char32_t(c));
        return true;
    }
    QStringDecoder decoder(n.c_str());
    if (!decoder.isValid()) return false;
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    utf8 = text.toUtf8().toStdString();
    return true;
}

std::string Utf8ToCodePage(std::string_view text, int codePage)
{
    if (codePage == Utf8CodePage) return ValidUtf8(text);
    return ToCodePage(QString::fromUtf8(text.data(), qsizetype(text.size())), codePage);
}
