// Text measurement and line breaking of documents: one pango set-up at 72 dpi without hinting or
// glyph-position rounding, shared by the measuring and the drawing pass so that both agree.
#pragma once

#include "pdf/design/PDFColor.h"
#include "pdf/design/PDFFont.h"

#include <QList>
#include <QString>

typedef struct _PangoLayout PangoLayout;

// A piece of text in one font: several runs set as one line or paragraph ("Label: text").
struct PDFTextRun
{
    QString text;
    PDFFont font;
};

class PDFTypesetter
{
public:
    PDFTypesetter() = delete;

    // The typographic width of the text set as one line (trailing blanks included).
    static double textWidth(const QString& text, const PDFFont& font);
    // Where the lines of the text end when it is broken for the width, as UTF-16 offsets: the
    // typesetter's own breaks (after blanks and hyphens, never inside no-break spaces or no-break
    // hyphens, inside a word only when it is wider than the width; a line feed ends a line and
    // belongs to it). Every line holds at least one character; the last offset is the text length.
    static QList<int> lineEnds(const QString& text, const PDFFont& font, double width);
    // The same for runs in several fonts laid out as one text.
    static QList<int> lineEnds(const QList<PDFTextRun>& runs, double width);

    // The text without white space at its end (where a broken line ends).
    static QString withoutTrailingWhiteSpace(QString text);

    // The PostScript name of the face loaded for the font (what a substitution would change).
    static QString loadedPostScriptName(const PDFFont& font);

    // A layout of the runs on the shared set-up, unwrapped or broken for a width (< 0: none). The
    // caller releases it with g_object_unref.
    static PangoLayout* createLayout(const QList<PDFTextRun>& runs, double width = -1);
};
