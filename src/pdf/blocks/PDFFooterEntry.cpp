// One footer item before line breaking.
#include "pdf/blocks/PDFFooterEntry.h"

PDFFooterEntry PDFFooterEntry::make(const QString& text, const QString& layoutText)
{
    // QString::size counts UTF-16 units, so a layout text of another length gives way to the text
    // itself.
    return PDFFooterEntry { text, layoutText.size() == text.size() ? layoutText : text };
}

PDFFooterEntry PDFFooterEntry::plain(const QString& text)
{
    return PDFFooterEntry { text, text };
}

PDFFooterEntry PDFFooterEntry::labeled(const QString& label, const QString& value)
{
    // Each no-break replacement swaps one unit for one, so the lengths agree and make keeps the
    // layout text.
    return make(label + QLatin1Char(' ') + value, noBreakForm(label) + QLatin1Char(' ') + noBreakForm(value));
}

QString PDFFooterEntry::noBreakForm(const QString& text)
{
    QString form = text;
    form.replace(QChar(u' '), QChar(u'\u00A0'));
    form.replace(QChar(u'-'), QChar(u'\u2011'));
    return form;
}
