// Points, sizes and rectangles.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Right and bottom are exclusive, as everywhere in the drawing services.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int x, int y) { return {x, y}; }
constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline bool PtInRect(const TRect& r, TPoint p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
TRect IntersectRect(const TRect& a, const TRect& b);   // empty (all 0) when they do not meet
TRect UnionRect(const TRect& a, const TRect& b);
inline TRect OffsetRect(TRect r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

// A coordinate worked out in 64 bits, brought back into the int range: one
// pushed past it stops at its end, far outside any bitmap either way.
inline int Saturated(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// A rectangle moved by (dx, dy), its edges saturated.
inline TRect Moved(const TRect& r, int dx, int dy)
{
    return {Saturated(std::int64_t(r.Left) + dx), Saturated(std::int64_t(r.Top) + dy),
            Saturated(std::int64_t(r.Right) + dx), Saturated(std::int64_t(r.Bottom) + dy)};
}
