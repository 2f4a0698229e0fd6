// A text laid out in a box of a fixed width.
#include "pdf/render/PDFTextFrame.h"

#include "pdf/render/PDFCanvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

// Lays the runs out once at construction and keeps figures for each line: UTF-16 start and end,
// and top, baseline and bottom measured down from the frame's top. The queries read that list, so
// a caller can ask how many lines fit a height, turn that count into a text offset and hand the
// offset to tail for the runs of the next frame. Drawing builds the layout again from the stored
// runs and width and addresses its lines by the same indices. Empty text leaves the list empty,
// and the height and length queries then answer 0.
PDFTextFrame::PDFTextFrame(const QList<PDFTextRun>& runs, const QList<PDFColor>& colors, double width)
    : m_runs(runs)
    , m_colors(colors)
    , m_width(width)
{
    QString whole;
    for (const PDFTextRun& run : runs) {
        // Starts ascend, and an empty run shares its start with the run after it; draw searches
        // this list for the run of a line.
        m_runStarts.append(int(whole.size()));
        whole += run.text;
    }
    m_length = int(whole.size());
    if (whole.isEmpty())
        return;
    // Byte offsets of pango's UTF-8 text mapped back to UTF-16 offsets.
    QList<int> utf16AtByte;
    // One entry per UTF-8 byte: "aé" gives 0, 1, 1. A character outside the basic plane gives four
    // entries with the index of its first unit, and the loop then steps over the second unit.
    for (int i = 0; i < whole.size(); ++i) {
        const char32_t code = whole.at(i).isHighSurrogate() && i + 1 < whole.size()
            ? QChar::surrogateToUcs4(whole.at(i), whole.at(i + 1))
            : whole.at(i).unicode();
        const int bytes = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        for (int b = 0; b < bytes; ++b)
            utf16AtByte.append(i);
        if (code >= 0x10000)
            ++i;
    }
    // A line that ends with the text has a byte offset one past the last byte, which needs an
    // entry too.
    utf16AtByte.append(m_length);

    // Width 0 must become -1 here, because createLayout takes 0 as a real width and would break at
    // each opportunity.
    PangoLayout* layout = PDFTypesetter::createLayout(runs, width > 0 ? width : -1);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        int y0 = 0;
        int y1 = 0;
        pango_layout_iter_get_line_yrange(iter, &y0, &y1);
        const int baseline = pango_layout_iter_get_baseline(iter);
        Line entry;
        entry.start = utf16AtByte.value(line->start_index, m_length);
        entry.end = utf16AtByte.value(line->start_index + line->length, m_length);
        // Pango counts in 1/1024 of a point at this resolution: 14336 units are 14 pt.
        entry.top = double(y0) / PANGO_SCALE;
        entry.bottom = double(y1) / PANGO_SCALE;
        entry.baseline = double(baseline) / PANGO_SCALE;
        m_lines.append(entry);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    // A line feed belongs to the line it ends.
    for (qsizetype i = 0; i + 1 < m_lines.size(); ++i)
        m_lines[i].end = m_lines.at(i + 1).start;
    if (!m_lines.isEmpty())
        m_lines.last().end = m_length;
}

double PDFTextFrame::suggestedHeight() const
{
    return m_lines.isEmpty() ? 0 : m_lines.last().bottom;
}

int PDFTextFrame::fittingLineCount(double height) const
{
    int count = 0;
    for (const Line& line : m_lines) {
        // The tolerance absorbs rounding in heights the caller has summed up: a line ending at
        // 28.8 still fits into 28.7995.
        if (line.bottom > height + 0.001)
            break;
        ++count;
    }
    return count;
}

int PDFTextFrame::lengthOfLines(int count) const
{
    if (count <= 0 || m_lines.isEmpty())
        return 0;
    // A count beyond the last line is clamped to it. The length includes the blanks and the line
    // feed at the break, so it can serve as the start of the remaining text.
    return m_lines.at(std::min<qsizetype>(count, m_lines.size()) - 1).end;
}

double PDFTextFrame::heightOfLines(int count) const
{
    if (count <= 0 || m_lines.isEmpty())
        return 0;
    return m_lines.at(std::min<qsizetype>(count, m_lines.size()) - 1).bottom;
}

void PDFTextFrame::draw(PDFCanvas& canvas, double x, double top, int count) const
{
    if (m_lines.isEmpty())
        return;
    const qsizetype shown = count < 0 ? m_lines.size() : std::min<qsizetype>(count, m_lines.size());
    if (shown == 0)
        return;
    // Same runs and same width as in the constructor, so line i of this layout is line i of
    // m_lines.
    PangoLayout* layout = PDFTypesetter::createLayout(m_runs, m_width > 0 ? m_width : -1);
    cairo_t* context = canvas.context();
    for (qsizetype i = 0; i < shown; ++i) {
        const Line& line = m_lines.at(i);
        // The colour of the run the line starts in.
        qsizetype run = 0;
        while (run + 1 < m_runStarts.size() && m_runStarts.at(run + 1) <= line.start)
            ++run;
        const PDFColor color = m_colors.isEmpty() ? PDFColor {} : m_colors.at(std::min(run, m_colors.size() - 1));
        cairo_save(context);
        cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
        // The baseline in PDF space is top minus the line's baseline, and cairo's y grows
        // downwards: on a page 842 high, top 700 and baseline 11 give 689, drawn at 153.
        cairo_move_to(context, x, canvas.pageHeight() - (top - line.baseline));
        pango_cairo_show_layout_line(context, pango_layout_get_line_readonly(layout, int(i)));
        cairo_restore(context);
    }
    g_object_unref(layout);
}

std::pair<QList<PDFTextRun>, QList<PDFColor>> PDFTextFrame::tail(
    const QList<PDFTextRun>& runs, const QList<PDFColor>& colors, int from)
{
    std::pair<QList<PDFTextRun>, QList<PDFColor>> result;
    int start = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const PDFTextRun& run = runs.at(i);
        const int end = start + int(run.text.size());
        // With runs of 7 and 10 characters and an offset of 9, the first run ends at 7 and is
        // dropped; the second starts at 7, loses 2 characters and keeps 8.
        if (end > from) {
            const int skip = std::max(0, from - start);
            result.first.append({ run.text.mid(skip), run.font });
            result.second.append(colors.isEmpty() ? PDFColor {} : colors.at(std::min(i, colors.size() - 1)));
        }
        start = end;
    }
    return result;
}

QString PDFTextFrame::truncated(const QString& text, const PDFFont& font, double width)
{
    if (PDFTypesetter::textWidth(text, font) <= width)
        return text;
    const QString ellipsis = QStringLiteral("…");
    // The longest prefix that fits together with the ellipsis.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding up keeps the search moving: with low 4 and high 5 the middle is 5, while
        // rounding down would try 4 again without end.
        const qsizetype middle = (low + high + 1) / 2;
        if (PDFTypesetter::textWidth(text.left(middle) + ellipsis, font) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // The cut must not split a surrogate pair, so a lone first half is dropped as well. If no
    // prefix fits, the ellipsis stands alone.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low) + ellipsis;
}
