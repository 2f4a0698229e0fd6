// A text laid out in a box of a fixed width, set from the box's top: the lines it breaks into, how
// high it wants to be, how much of it fits a given height, and the drawing of its first lines.
#pragma once

#include "pdf/design/PDFColor.h"
#include "pdf/render/PDFTypesetter.h"

#include <QList>
#include <QString>

class PDFCanvas;

class PDFTextFrame
{
public:
    // One laid-out line: UTF-16 offsets into the text, and its top, baseline and bottom measured
    // downwards from the top of the frame.
    struct Line
    {
        int start = 0;
        int end = 0;
        double top = 0;
        double baseline = 0;
        double bottom = 0;
    };

    // Runs with one colour each (the last colour serves the runs beyond the list), broken for the
    // width; a width of 0 or less lays each line out unbroken.
    PDFTextFrame(const QList<PDFTextRun>& runs, const QList<PDFColor>& colors, double width);

    const QList<Line>& lines() const { return m_lines; }
    int length() const { return m_length; }
    // The height of all lines.
    double suggestedHeight() const;
    // How many whole lines fit into the height from the top.
    int fittingLineCount(double height) const;
    // The UTF-16 length of the first `count` lines.
    int lengthOfLines(int count) const;
    // The height of the first `count` lines.
    double heightOfLines(int count) const;
    // Draws the first `count` lines (all with -1) with the frame's top edge at `top`.
    void draw(PDFCanvas& canvas, double x, double top, int count = -1) const;

    // The runs from a UTF-16 offset on, with their colours.
    static std::pair<QList<PDFTextRun>, QList<PDFColor>> tail(
        const QList<PDFTextRun>& runs, const QList<PDFColor>& colors, int from);
    // The text cut at its end with "…" so that it is no wider than the width; unchanged when it fits.
    static QString truncated(const QString& text, const PDFFont& font, double width);

private:
    QList<PDFTextRun> m_runs;
    QList<PDFColor> m_colors;
    QList<int> m_runStarts;
    double m_width = 0;
    int m_length = 0;
    QList<Line> m_lines;
};
