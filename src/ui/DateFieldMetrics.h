// The sizes of the date controls that grow with the application's text size (s = 1.0, 1.15, 1.3);
// every other length of the date controls is a fixed number of points.
#pragma once

struct DateFieldMetrics
{
    double scale = 1.0;

    double iconGlyph() const { return 12 * scale; }
    double iconTile() const { return 24 * scale; }
    double popoverWidth() const { return 272 * scale; }
    double weekdayHeaderRow() const { return 18 * scale; }
    double weekRowHeight() const { return 30 * scale; }
    double dayMark() const { return 28 * scale; }
    // The day grid with its weekday header: 212 points at s = 1.
    double dayGridBlock() const { return 18 * scale + 4 + 6 * 30 * scale + 10; }
    // Three quarters of the day grid block: 159 points at s = 1.
    double monthGridHeight() const { return 0.75 * dayGridBlock(); }
};
