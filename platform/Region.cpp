/*
 * Builds regions as a shape kind plus a bounding box and tests whether a pixel lies in one.
 * Contains checks the box first and then hands the pixel's centre to ShapeContains, which does the
 * exact test for the kind. Combine turns a region into a union that holds copies of its parts, so
 * Box must be kept in step with the shape.
 */
#include "Region.h"

#include <algorithm>

std::unique_ptr<TRegion> TRegion::CreateRect(int left, int top, int right, int bottom)
{
    // Corners may come in either order; swapping them keeps the box's width and height from going
    // negative.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return std::make_unique<TRegion>(Kind::Rect, Rect(left, top, right, bottom));
}

std::unique_ptr<TRegion> TRegion::CreateEllipse(int left, int top, int right, int bottom)
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return std::make_unique<TRegion>(Kind::Ellipse, Rect(left, top, right, bottom));
}

std::unique_ptr<TRegion> TRegion::CreatePolygon(std::span<const TPoint> points, TPolyFillMode mode)
{
    if (points.size() < 3) return nullptr;
    TRect box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        box.Left = std::min(box.Left, p.X);
        box.Top = std::min(box.Top, p.Y);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::max(box.Bottom, p.Y);
    }
    auto region = std::make_unique<TRegion>(Kind::Polygon, box);
    region->FillMode = mode;
    region->Points.assign(points.begin(), points.end());
    return region;
}

bool TRegion::Contains(int x, int y) const
{
    if (!PtInRect(Box, Point(x, y))) return false;
    return ShapeContains(x + 0.5, y + 0.5);
}

bool TRegion::ShapeContains(double px, double py) const
{
    switch (Shape) {
    case Kind::Rect: return px >= Box.Left && px < Box.Right && py >= Box.Top && py < Box.Bottom;
    case Kind::Ellipse: {
        double rx = Box.Width() / 2.0, ry = Box.Height() / 2.0;
        if (rx <= 0 || ry <= 0) return false;
        double dx = (px - (Box.Left + rx)) / rx, dy = (py - (Box.Top + ry)) / ry;
        // In a 4 x 4 box at the origin, pixel (1, 0) gives 0.0625 + 0.5625 = 0.625 and is in;
        // pixel (0, 0) gives 1.125 and is out.
        return dx * dx + dy * dy < 1.0;
    }
    case Kind::Polygon: {
        // Crossings of a ray to the right: their signed sum is the winding
        // number, their count's parity the alternate rule.
        int winding = 0, crossings = 0;
        std::size_t n = Points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TPoint& a = Points[i];
            const TPoint& b = Points[(i + 1) % n];
            // Only edges whose ends lie on different sides of the ray's height count. Level edges
            // are skipped too, so the division below never meets zero.
            if ((a.Y <= py) == (b.Y <= py)) continue;
            double x = a.X + (py - a.Y) * (b.X - a.X) / double(b.Y - a.Y);
            if (x > px) {
                ++crossings;
                winding += b.Y > a.Y ? 1 : -1;
            }
        }
        return FillMode == TPolyFillMode::Winding ? winding != 0 : (crossings & 1) != 0;
    }
    case Kind::Union:
        for (const TRegion& part : Parts)
            if (part.Contains(int(px - 0.5), int(py - 0.5))) return true;
        return false;
    }
    return false;
}

void TRegion::Combine(const TRegion& other)
{
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (Shape != Kind::Union) {
        // Copied before the fields are cleared, because the old shape becomes the union's first
        // part.
        TRegion self = *this;
        Parts.clear();
        Parts.push_back(std::move(self));
        Points.clear();
        Shape = Kind::Union;
    }
    Parts.push_back(other);
    Box = UnionRect(Box, other.Box);
}

void TRegion::Offset(int dx, int dy)
{
    Box = OffsetRect(Box, dx, dy);
    // Points and parts hold absolute coordinates, so they move along with the box.
    for (TPoint& p : Points) {
        p.X += dx;
        p.Y += dy;
    }
    for (TRegion& part : Parts)
        part.Offset(dx, dy);
}
