/*
 * Implements the basic helpers behind several headers: system colours, rectangle arithmetic,
 * message texts, integer conversion, ASCII case routines and the millisecond clock. Most are plain
 * functions of their arguments; the colour table and the simulated time are state kept here that
 * later calls see. ColorToRGB resolves through that table, StrToInt wraps TryStrToInt and turns a
 * refusal into an exception, and SameText rests on CompareText, so both agree on which texts are
 * equal.
 */
#include "Types.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

// The classic default scheme of the system colours.
std::array<TColor, SystemColorCount> SystemColors = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
};

// Bytes outside the ASCII letters pass unchanged, whatever the locale or code page.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Returns 0 to 15 in either case, or -1 for any other character, which ends the parse in
// TryStrToInt.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = AsciiUpper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}   // namespace

TColor GetSysColor(int index)
{
    // An index outside the table reads as 0, black; SetSysColor ignores such an index.
    if (index < 0 || index >= SystemColorCount) return 0;
    return SystemColors[std::size_t(index)];
}

void SetSysColor(int index, TColor rgb)
{
    // Only the low 24 bits are stored, so what GetSysColor returns is a plain colour without a
    // marker in its top byte.
    if (index >= 0 && index < SystemColorCount) SystemColors[std::size_t(index)] = rgb & 0xFFFFFF;
}

TColor ColorToRGB(TColor color)
{
    // The top byte marks a system colour, whose table index is in the low byte; other values just
    // lose their top byte.
    if ((color & 0xFF000000) == clSystemColor) return GetSysColor(int(color & 0xFF));
    return color & 0xFFFFFF;
}

TRect IntersectRect(const TRect& a, const TRect& b)
{
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    // Rectangles that don't meet produce crossed edges, so an empty result is replaced by a
    // default one.
    if (r.IsEmpty()) return {};
    return r;
}

TRect UnionRect(const TRect& a, const TRect& b)
{
    // An empty rectangle adds nothing; otherwise one at 0,0 would stretch the union to the origin.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

std::string SInvalidInteger(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

std::string SListIndexError(long long index) { return "List index out of bounds (" + std::to_string(index) + ")"; }

std::string SFOpenError(std::string_view fileName) { return "Cannot open file " + std::string(fileName); }

// Multiplies in 64 bits so that the product cannot overflow, then rounds on magnitudes and
// restores the sign. For 7 * 3 / 2, (21 + 1) / 2 gives 11, and -7 gives -11. A zero divisor or a
// result outside int returns -1.
int MulDiv(int x, int y, int z)
{
    if (z == 0) return -1;
    long long n = static_cast<long long>(x) * y;
    long long d = z;
    bool negative = (n < 0) != (d < 0);
    unsigned long long un = static_cast<unsigned long long>(n < 0 ? -n : n);
    unsigned long long ud = static_cast<unsigned long long>(d < 0 ? -d : d);
    unsigned long long q = (un + ud / 2) / ud;   // halves away from zero
    long long result = negative ? -static_cast<long long>(q) : static_cast<long long>(q);
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(result);
}

// Leaves value untouched on failure. Only leading spaces are skipped; a trailing one is refused
// like any other non-digit.
bool TryStrToInt(std::string_view text, int& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses empty text and a sign or prefix with no digits after it.
    if (i >= text.size()) return false;
    unsigned long long magnitude = 0;
    // Checked after each digit, so magnitude stays far from overflowing. The decimal limit is one
    // above the largest int to let -2147483648 through; the positive value is refused further
    // down.
    const unsigned long long limit = base == 16 ? 0xFFFFFFFFull : 0x80000000ull;
    for (; i < text.size(); ++i) {
        int digit = base == 16 ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return false;
        magnitude = magnitude * unsigned(base) + unsigned(digit);
        if (magnitude > limit) return false;
    }
    long long v;
    if (base == 16) {
        // Hexadecimal values wrap into the signed range, as the old conversion does.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        // The sign applies after wrapping: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
        if (negative) v = -v;
    } else {
        v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        if (v > std::numeric_limits<int>::max()) return false;
    }
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view text)
{
    int value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(SInvalidInteger(text));
    return value;
}

std::string IntToStr(long long value) { return std::to_string(value); }

std::string UpperCase(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        c = AsciiUpper(c);
    return s;
}

std::string LowerCase(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        c = AsciiLower(c);
    return s;
}

int CompareText(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned bytes put characters above 127 after ASCII. Comparing in upper case also places
        // '_' (95) after every letter.
        int ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        int cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca - cb;
    }
    // When one text is the start of the other, the shorter comes first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

namespace {
bool TimeSimulated = false;
std::uint32_t SimulatedTime = 0;
}

std::uint32_t timeGetTime()
{
    // Simulated time stands still until SetSimulatedTime is called again.
    if (TimeSimulated) return SimulatedTime;
    // The real clock starts at the first call that gets here, so it counts from about zero, and
    // wraps after 2^32 ms, roughly 49.7 days.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<std::uint32_t>(clock.elapsed());
}

void SetSimulatedTime(bool simulated, std::uint32_t ms)
{
    TimeSimulated = simulated;
    SimulatedTime = ms;
}
