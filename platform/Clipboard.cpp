#include "Clipboard.h"

#include "CodePages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

void SetClipboardText(std::string_view text)
{
    const CodePageTable& table = CodePageToUnicode(1252);
    QString s;
    s.reserve(qsizetype(text.size()));
    for (unsigned char c : text) s.append(QChar(table[c]));
    QGuiApplication::clipboard()->setText(s);
}

std::string ClipboardText()
{
    const CodePageTable& table = CodePageToUnicode(1252);
    QString s = QGuiApplication::clipboard()->text();
    std::string out;
    out.reserve(std::size_t(s.size()));
    for (QChar ch : s) {
        char16_t u = ch.unicode();
        char byte = '?';
        for (int b = 0; b < 256; ++b)
            if (table[std::size_t(b)] == u) {
                byte = char(b);
                break;
            }
        out += byte;
    }
    return out;
}
