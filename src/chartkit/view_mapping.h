#pragma once
// The chart's view mapping: value <-> pixel conversions and the view changes
// (fit, zoom, centre, pan, wheel, scroll bars). Pixels are relative to the
// centre of the client area, as the layers draw them.

struct ViewMapping {
    double scaleX = 1.0, scaleY = 1.0, scaleY2 = 1.0; // pixels per unit
    double posX = 150.0, posY = 100.0, posY2 = 0.0;   // values shown at the centre
};

// Truncates toward zero like a plain cast, but clamps first: a cast of an
// out-of-range double is undefined, and the cairo back end garbles
// coordinates beyond about 2^23 anyway.
int ToPixel(double v);

// px(x) = (x - posX) * scaleX;  py(y) = (posY - y) * scaleY (truncated).
inline int PixelX(const ViewMapping& m, double x) { return ToPixel((x - m.posX) * m.scaleX); }
inline int PixelY(const ViewMapping& m, double y) { return ToPixel((m.posY - y) * m.scaleY); }
inline int PixelY2(const ViewMapping& m, double y) { return ToPixel((m.posY2 - y) * m.scaleY2); }

// Value under a centre-origin pixel column.
inline double ValueAtPixelX(const ViewMapping& m, int p) { return p / m.scaleX + m.posX; }

struct BoundingBox {
    double minX = 0, maxX = 0, minY = 0, maxY = 0; // primary series
    double minY2 = 0, maxY2 = 0;                   // secondary series
};

// Fills the client area less 50 pixels left and right and the bottom margin
// above and below. Extents of zero leave that direction unchanged.
ViewMapping FitView(const ViewMapping& current, const BoundingBox& box, int width, int height,
                    int marginBottom, bool lockAspect);

// Scales both primary scales by the factor; the secondary scale stays.
ViewMapping ZoomView(const ViewMapping& m, double factor);

// Centres the primary mapping on a client point (top-left origin).
ViewMapping CentreView(const ViewMapping& m, int clickX, int clickY, int width, int height);

// Right-button drag from (fromX, fromY) to (toX, toY), client pixels.
ViewMapping PanView(const ViewMapping& m, int fromX, int fromY, int toX, int toY);

// Mouse wheel without Ctrl: Shift scrolls horizontally, otherwise vertically.
ViewMapping WheelScroll(const ViewMapping& m, int rotation, bool shift);

// Scroll bars at one pixel per unit over the primary bounding box.
struct ScrollBarState {
    int virtualWidth = 0, virtualHeight = 0;
    int positionX = 0, positionY = 0;
};
ScrollBarState ScrollBarsFor(const ViewMapping& m, const BoundingBox& box, int width, int height);

// The mapping after the user moved a scroll bar to a position.
ViewMapping ScrolledToX(const ViewMapping& m, const BoundingBox& box, int width, int position);
ViewMapping ScrolledToY(const ViewMapping& m, const BoundingBox& box, int height, int position);
