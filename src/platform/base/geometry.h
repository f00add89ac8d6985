/*
 * Plain value types whose defaulted equality compares every double exactly, with no tolerance.
 * Rect's helpers derive edges, centre and hit tests from origin and size.
 */
#pragma once
// Points, sizes, rectangles and colours of the view tree (points, as on the phone).

namespace platform {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    // Half-open on the far edges: Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5). An empty or
    // negative size contains nothing.
    bool contains(Point p) const { return p.x >= x() && p.x < maxX() && p.y >= y() && p.y < maxY(); }
    Point center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    bool operator==(const Rect&) const = default;
};

// Insets of a rectangle's edges (button content, image and title placement).
struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// Components from 0 to 1.
struct Color {
    // A default-constructed Color has alpha 0, so it equals clear(), not black().
    double red = 0, green = 0, blue = 0, alpha = 0;
    // Only red, green and blue are divided by 255; alpha is already 0..1. For example, rgb255(255,
    // 128, 0) gives (1, about 0.502, 0, 1).
    static Color rgb255(double r, double g, double b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool operator==(const Color&) const = default;
};

}  // namespace platform
