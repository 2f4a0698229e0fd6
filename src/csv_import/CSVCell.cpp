// CSV text cells.
#include "csv_import/CSVCell.h"

namespace CSVCell {

QString escaped(const QString& text, bool keepsLineBreaks)
{
    QString value = text;
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!keepsLineBreaks)
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A spreadsheet would run these as a formula or command; the apostrophe keeps them text.
    if (!value.isEmpty()) {
        const QChar first = value.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t')
            value.prepend(QLatin1Char('\''));
    }
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n'))) {
        value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        value = QLatin1Char('"') + value + QLatin1Char('"');
    }
    return value;
}

} // namespace CSVCell
