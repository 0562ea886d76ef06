// Helpers for texts and link names: trimming, percent decoding, URL to DOS
// path conversion, decimal numbers.
#pragma once

#include <string>
#include <string_view>

inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }

// The text without the characters of codes up to 32 at either end.
std::string TrimText(std::string_view text);
// %XX sequences replaced by their characters, from the first "%" on until one
// is not valid; a text beginning with "%" is left as it is.
std::string DecodePercent(std::string_view text);
void ReplaceChar(std::string& text, char from, char to);
// A link in URL syntax as a DOS path: decoded, and when it holds a "/", in
// small letters with "file://" removed, "|" as ":" and "/" as "\". With
// keepCase the letters stay as written, for a caller that must tell a name
// that matches only when case is folded.
std::string UrlToDosPath(std::string_view text, bool keepCase = false);
// UrlToDosPath with the server root put in front of a path that starts with "\".
std::string ExpandServerPath(std::string_view text, std::string_view serverRoot, bool keepCase = false);

// What a page's links are expanded against: its BASE, the viewer's server
// root and the page's own full name.
struct TLinkContext {
    std::string_view Base;
    std::string_view ServerRoot;
    std::string_view PageFile;
    bool KeepCase = false;   // see UrlToDosPath
};
// A page's link as the viewer expands it into a full disc name: a name from
// the root ("\x") from the root, a full name (a drive, "\\server") as it is,
// any other from the BASE or else the page's folder. A BASE of "DosPath"
// takes every name as it is.
std::string ExpandPageLink(std::string_view link, const TLinkContext& context);

// A USEMAP value as the maps are named: upper case, trimmed, without its "#".
std::string MapNameOf(std::string_view text);

// How EscapeBytes writes the bytes of a text that is to be shown on one line.
enum class TEscape {
    Quoted,         // for a text between double quotes: printable ASCII as it is; CR,
                    // LF, tab, quote and backslash as \r \n \t \" \\; others as \xHH
    Hex,            // printable ASCII but the backslash as it is, CR as \r, others as \xHH
    ControlsOnly,   // bytes below 32 and 127 as \xHH, every other byte as it is
};
// The text with its bytes escaped in the style given.
std::string EscapeBytes(std::string_view text, TEscape style);
// Text of a document in the code page given (65001: UTF-8) for a line
// between double quotes: ASCII as TEscape::Quoted writes it, every other
// character in UTF-8, except control characters and bytes that are no
// character, which are written \xHH.
std::string EscapeText(std::string_view text, int codePage);

// A text as a decimal integer: optional leading blanks and sign, then digits
// only; the fallback when it is not one or does not fit an int.
int DecimalValue(std::string_view text, int fallback = 0);
