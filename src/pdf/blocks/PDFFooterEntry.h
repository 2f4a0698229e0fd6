// One footer item before line breaking: the text drawn and a layout text of the same UTF-16 length
// in which no-break spaces and no-break hyphens mark where the item must not break.
#pragma once

#include <QString>

struct PDFFooterEntry
{
    QString text;
    QString layoutText;

    // An entry whose layout text is used only when it has the text's length (else the text breaks
    // like plain text).
    static PDFFooterEntry make(const QString& text, const QString& layoutText);
    // An entry that may break anywhere the typesetter likes.
    static PDFFooterEntry plain(const QString& text);
    // "Label value", breakable only between label and value.
    static PDFFooterEntry labeled(const QString& label, const QString& value);
    // Every blank as a no-break space, every "-" as a no-break hyphen.
    static QString noBreakForm(const QString& text);

    bool operator==(const PDFFooterEntry&) const = default;
};
