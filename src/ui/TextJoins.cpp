// Spaces a wrapped German text must not break at.
#include "ui/TextJoins.h"

#include <QRegularExpression>

namespace TextJoins {

QString keepingTogether(const QString& text)
{
    // A lone letter with a full stop, a space and a further such letter: every space of the run
    // joins ("i. d. R." as a whole).
    static const QRegularExpression abbreviation(QStringLiteral("(?<![\\p{L}\\p{N}])(\\p{L}\\.) (?=\\p{L}\\.(?![\\p{L}\\p{N}]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression unit(QStringLiteral("(\\d) (?=[%€])"));
    QString joined = text;
    joined.replace(abbreviation, QStringLiteral("\\1\u00A0"));
    joined.replace(unit, QStringLiteral("\\1\u00A0"));
    return joined;
}

} // namespace TextJoins
