// The fonts of the text styles, scaled by the application's text-size factor.
#include "ui/views/ScaledFont.h"

#include "ui/AppFontScale.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace ScaledFont {

namespace {

// The design's point size of a style at a body size of 13 points.
double designSize(TextStyle style)
{
    double designSize = 13;
    switch (style) {
    case TextStyle::LargeTitle:
        designSize = 26;
        break;
    case TextStyle::Title:
        designSize = 22;
        break;
    case TextStyle::Title2:
        designSize = 17;
        break;
    case TextStyle::Title3:
        designSize = 15;
        break;
    case TextStyle::Headline:
    case TextStyle::Body:
        designSize = 13;
        break;
    case TextStyle::Callout:
        designSize = 12;
        break;
    case TextStyle::Subheadline:
        designSize = 11;
        break;
    case TextStyle::Footnote:
    case TextStyle::Caption:
    case TextStyle::Caption2:
        designSize = 10;
        break;
    }
    return designSize;
}

// How the desktop's body size relates to the design's.
double desktopRatio()
{
    double body = QGuiApplication::font().pointSizeF();
    if (body <= 0)
        body = 10;
    return body / 13.0;
}

// Whether the face draws every digit and letter, regular and bold, at one advance.
bool drawsAtOneAdvance(QFont face)
{
    static const QString probe = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    face.setPointSizeF(13);
    for (const QFont::Weight weight : { QFont::Normal, QFont::DemiBold }) {
        face.setWeight(weight);
        const QFontMetricsF metrics(face);
        const qreal advance = metrics.horizontalAdvance(probe.front());
        for (const QChar character : probe) {
            if (advance <= 0 || std::abs(metrics.horizontalAdvance(character) - advance) > 0.01)
                return false;
        }
    }
    return true;
}

} // namespace

QFont monospacedFace()
{
    static const QFont face = [] {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (drawsAtOneAdvance(desktop))
            return desktop;
        // The monospaced faces a Debian desktop brings first, then whatever else says it is one.
        QStringList families = { QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
            QStringLiteral("Noto Sans Mono"), QStringLiteral("Nimbus Mono PS") };
        for (const QString& family : QFontDatabase::families()) {
            if (QFontDatabase::isFixedPitch(family) && !families.contains(family))
                families.append(family);
        }
        for (const QString& family : std::as_const(families)) {
            QFont candidate = desktop;
            candidate.setFamilies({ family });
            if (QFontDatabase::hasFamily(family) && drawsAtOneAdvance(candidate))
                return candidate;
        }
        return desktop;
    }();
    return face;
}

double preferredPointSize(TextStyle style)
{
    // The styles keep the proportions of the design's type scale around the desktop's body size.
    return designSize(style) * desktopRatio();
}

double scaledMetric(double size, TextStyle relativeTo)
{
    return size * preferredPointSize(relativeTo) / designSize(relativeTo);
}

QFont font(const FontSpec& spec, std::optional<double> factor)
{
    QFont result = spec.monospaced ? monospacedFace() : QGuiApplication::font();
    result.setPointSizeF(preferredPointSize(spec.style) * factor.value_or(AppFontScale::shared().factor()));
    const QFont::Weight plainWeight = spec.style == TextStyle::Headline ? QFont::DemiBold : QFont::Normal;
    result.setWeight(spec.weight.value_or(plainWeight));
    // The shipped sans fonts draw tabular digits already, so monospaced digits need no font
    // feature; the family stays the interface's own.
    return result;
}

} // namespace ScaledFont
