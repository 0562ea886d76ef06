#include "Clipboard.h"

#include "CodePages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace {

QString FromCodePage(std::string_view text)
{
    const CodePageTable& table = CodePageToUnicode(1252);
    QString s;
    s.reserve(qsizetype(text.size()));
    for (unsigned char c : text) s.append(QChar(table[c]));
    return s;
}

std::string ToCodePage(const QString& s)
{
    const CodePageTable& table = CodePageToUnicode(1252);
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

} // namespace

void SetClipboardText(std::string_view text) { QGuiApplication::clipboard()->setText(FromCodePage(text)); }

std::string ClipboardText() { return ToCodePage(QGuiApplication::clipboard()->text()); }

void SetSelectionText(std::string_view text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) clipboard->setText(FromCodePage(text), QClipboard::Selection);
}

std::string SelectionText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->supportsSelection() ? ToCodePage(clipboard->text(QClipboard::Selection)) : std::string();
}
