// A page's character set: from its byte-order mark, from a META declaration
// in its first 1024 bytes, or, when it declares none, the viewer's. Pages
// that declare one are read as UTF-8, decoded from their own set first.
#pragma once

#include "platform/Font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct TPageCharset {
    enum class TKind { Undeclared, Utf8, Utf16LE, Utf16BE, Named };
    TKind Kind = TKind::Undeclared;
    std::size_t BomBytes = 0;   // of a byte-order mark, skipped when decoding
    std::string Name;           // of a declared set (Named)
};

// How far into a page a META declaration is looked for.
constexpr std::size_t CharsetPrescanBytes = 1024;

// The character set the page's first bytes declare. A byte-order mark wins
// over any META; a META naming no set the system knows counts as none, and a
// declaration of UTF-16 without a byte-order mark is read as UTF-8 (the
// bytes that said so were not UTF-16).
TPageCharset SniffPageCharset(std::string_view head);

// The page as valid UTF-8 for its declared set (or as UTF-8 when the viewer
// asks for UTF-8 text); nothing when it is read as single-byte text. Valid
// UTF-8 is taken over as it is, without a copy.
std::optional<std::string> PageAsUtf8(std::string bytes, const TPageCharset& charset, bool viewerUtf8);

// Whether a page with that declaration is read as single-byte text in the
// viewer's character set: it declares none, or the code page the viewer
// reads anyway, and the viewer does not read pages as UTF-8.
bool ReadAsSingleByte(const TPageCharset& charset, TFontCharset viewerCharSet);

// UTF-16 in either byte order as UTF-8: lone surrogates and an odd last
// byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
