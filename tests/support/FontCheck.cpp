// Fonts measured as the user sees them.
#include "FontCheck.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

namespace FontCheck {

namespace {
const QRegularExpression& foundryTag()
{
    // Anchored at the end and taking the blanks on both sides along: "P052 [UKWN]" becomes "P052",
    // while brackets earlier in a name stay.
    static const QRegularExpression tag(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    return tag;
}
} // namespace

QString digitsAndLetters()
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

QString atAnotherAdvance(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    QString other;
    for (const QChar character : text) {
        // Advances are fractional, so a difference of up to a hundredth counts as none. front() is
        // reached from inside the loop, hence never on an empty text.
        if (std::abs(metrics.horizontalAdvance(character) - metrics.horizontalAdvance(text.front())) > 0.01)
            other.append(character);
    }
    return other;
}

QString drawnFamily(const QFont& font)
{
    return QFontInfo(font).family().remove(foundryTag());
}

bool hasFoundryTag(const QString& name)
{
    return foundryTag().match(name).hasMatch();
}

} // namespace FontCheck
