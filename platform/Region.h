// Regions: areas of pixels that answer "is this point inside?". Image map
// areas and clip regions are regions.
#pragma once

#include "Types.h"

#include <memory>
#include <span>
#include <vector>

enum class TPolyFillMode { Alternate, Winding };

// One shape, or the union of regions combined into it. A pixel (x, y) belongs
// to a shape when the centre of the pixel, (x + 0.5, y + 0.5), lies inside it;
// so a rectangle holds its left and top edges but not its right and bottom
// ones, and an ellipse is the one inscribed in its box.
class TRegion {
public:
    static std::unique_ptr<TRegion> CreateRect(int left, int top, int right, int bottom);
    static std::unique_ptr<TRegion> CreateRect(const TRect& r) { return CreateRect(r.Left, r.Top, r.Right, r.Bottom); }
    static std::unique_ptr<TRegion> CreateEllipse(int left, int top, int right, int bottom);
    // Nothing for fewer than three points.
    static std::unique_ptr<TRegion> CreatePolygon(std::span<const TPoint> points, TPolyFillMode mode);

    bool Contains(int x, int y) const;
    // The smallest rectangle holding every pixel of the region.
    TRect Bounds() const { return Box; }
    bool IsEmpty() const { return Box.IsEmpty(); }
    // Adds another region to this one (union).
    void Combine(const TRegion& other);
    void Offset(int dx, int dy);
    std::unique_ptr<TRegion> Clone() const { return std::make_unique<TRegion>(*this); }

    enum class Kind { Rect, Ellipse, Polygon, Union };
    TRegion(Kind kind, TRect box) : Shape(kind), Box(box) {}

private:
    bool ShapeContains(double px, double py) const;
    Kind Shape;
    TRect Box;
    TPolyFillMode FillMode = TPolyFillMode::Winding;
    std::vector<TPoint> Points;
    std::vector<TRegion> Parts;   // for a union
};

inline bool PtInRegion(const TRegion& region, int x, int y) { return region.Contains(x, y); }
