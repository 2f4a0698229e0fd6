// The shared motion of the controls.
#include "ui/views/Motion.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <optional>

namespace Motion {

namespace {

// Keeps one process-wide answer to whether motion is reduced, and offers the transitions that
// depend on it. reveal() asks for that answer itself, while numericRollFrame() and
// symbolReplaceFrame() are pure functions that take it as an argument, so their callers have to
// pass it. Announcements run apart from this: they wait on a timer, then go out through one reused
// label. The optional stays empty until the first question or an explicit choice.
std::optional<bool> chosen;

bool desktopAsksForLessMotion()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings gtk(QDir(config).filePath(QStringLiteral("gtk-3.0/settings.ini")), QSettings::IniFormat);
    const QVariant animations = gtk.value(QStringLiteral("Settings/gtk-enable-animations"));
    // A missing key states no preference, so the KDE file is asked next; an explicit true here
    // does not end the search either.
    if (animations.isValid() && (animations.toString() == QLatin1String("false") || animations.toString() == QLatin1String("0")))
        return true;
    QSettings kde(QDir(config).filePath(QStringLiteral("kdeglobals")), QSettings::IniFormat);
    const QVariant factor = kde.value(QStringLiteral("KDE/AnimationDurationFactor"));
    return factor.isValid() && factor.toDouble() == 0;
}

QString& announcement()
{
    static QString text;
    return text;
}

} // namespace

bool reduceMotion()
{
    // The settings files are read at most once, and not at all if setReduceMotion() came first.
    if (!chosen)
        chosen = desktopAsksForLessMotion();
    return *chosen;
}

void setReduceMotion(bool reduce)
{
    chosen = reduce;
}

void reveal(QWidget* widget)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    const SpringAnimation spring = SpringAnimation::standardSpring();
    auto* group = new QParallelAnimationGroup(widget);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(spring.durationMs());
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    if (!reduceMotion()) {
        auto* move = new QPropertyAnimation(widget, "pos", group);
        move->setDuration(spring.durationMs());
        move->setEasingCurve(spring.curve());
        // A widget 80 high that rests at y = 100 starts at y = 60 and slides down.
        move->setStartValue(widget->pos() - QPoint(0, widget->height() / 2));
        move->setEndValue(widget->pos());
    }
    // Removing the effect deletes it, so this waits for the group, whose fade still animates it.
    QObject::connect(group, &QAbstractAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

RollFrame numericRollFrame(double progress, int direction, bool reduce)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (reduce || direction == 0)
        return { 1 - p, p, 0, 0 };
    // Up for a larger value: the old text leaves upwards, the new one comes from below.
    const double sign = direction > 0 ? 1.0 : -1.0;
    // The two texts stay exactly one line apart: at progress 0.25 upwards the old one sits at
    // -0.25 and the new one at 0.75.
    return { 1 - p, p, -sign * p, sign * (1 - p) };
}

SymbolReplaceFrame symbolReplaceFrame(double progress, bool reduce)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (reduce)
        return { 1 - p, p, 1, 1 };
    return { 1 - p, p, 1 - 0.4 * p, 0.6 + 0.4 * p };
}

SpringAnimation symbolReplaceSpring()
{
    return SpringAnimation::standardSpring();
}

void postAccessibilityAnnouncement(const QString& message)
{
    // A timer owned by the application, not by the window, so closing the window does not cancel it.
    QTimer::singleShot(600, qApp, [message] {
        announcement() = message;
        static QPointer<QLabel> speaker;
        if (!speaker) {
            speaker = new QLabel;
            speaker->setObjectName(QStringLiteral("accessibilityAnnouncer"));
        }
        // The name is set before the event goes out, so that a screen reader reacting to the alert
        // finds the new message.
        speaker->setAccessibleName(message);
        QAccessibleEvent event(speaker.data(), QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    });
}

QString lastAnnouncement()
{
    return announcement();
}

} // namespace Motion
