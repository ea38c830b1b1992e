#pragma once

// Placement of the chart's info boxes (centre-origin pixels).

struct BoxPoint {
    int x = 0, y = 0;
    bool operator==(const BoxPoint&) const = default;
};

// A box keeps its place relative to the chart when the chart is resized:
// each coordinate is scaled by new / old size and rounded down. An old size
// of zero or less means none was seen yet: the point stays.
BoxPoint RescaledBoxPosition(BoxPoint p, int oldWidth, int oldHeight, int newWidth, int newHeight);

// x into [-W/2, W/2], y into [-H/2, H/2].
BoxPoint ClampBoxPosition(BoxPoint p, int width, int height);

// A box of the given size kept reachable: at least 10 pixels of it (all
// of it when smaller) stay inside the chart in each direction.
BoxPoint ReachableBoxPosition(BoxPoint p, int boxWidth, int boxHeight, int width, int height);

// Whether a point lies inside the box (left and top edges included).
bool InsideBox(int px, int py, int x, int y, int width, int height);
