/*
 * Carries text between the program and the system clipboard or primary selection, converting from
 * the caller's code page to Qt's text on the way in and back on the way out.
 */
#include "Clipboard.h"

#include "QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

void SetClipboardText(std::string_view text, int codePage)
{
    QGuiApplication::clipboard()->setText(FromCodePage(text, codePage));
}

std::string ClipboardText(int codePage) { return ToCodePage(QGuiApplication::clipboard()->text(), codePage); }

void SetSelectionText(std::string_view text, int codePage)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) clipboard->setText(FromCodePage(text, codePage), QClipboard::Selection);
}

std::string SelectionText(int codePage)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // An empty string can mean an empty selection or none supported.
    return clipboard->supportsSelection() ? ToCodePage(clipboard->text(QClipboard::Selection), codePage)
                                          : std::string();
}
