/*
 * Passes text between the program's code-page strings and Qt's clipboard, converting in both
 * directions. The selection pair first asks whether the platform has a primary selection; without
 * one, writing does nothing and reading gives an empty string.
 */
#include "Clipboard.h"

#include "QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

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
