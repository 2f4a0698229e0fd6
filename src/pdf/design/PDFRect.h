// A rectangle in PDF user space: (x, y) is its lower-left corner, y grows upwards.
#pragma once

struct PDFRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    bool operator==(const PDFRect&) const = default;
};
