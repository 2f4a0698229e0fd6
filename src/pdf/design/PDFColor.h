// A colour of a document: red, green, blue and alpha from 0 to 1, in sRGB.
#pragma once

struct PDFColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr PDFColor grey(double level, double alpha = 1) { return { level, level, level, alpha }; }
    bool operator==(const PDFColor&) const = default;
};
