// The feedback screens' buttons, fields, section captions and tabs.
#include "Pellaro/views/PellaroControls.h"

#include <QPushButton>
#include <QTabBar>

namespace {

constexpr int cornerRadius = 8;

QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QString rgba(const QColor& color) { return color.name(QColor::HexArgb); }

// The text colours of the host's forms, from the palette's window text.
QColor primaryText(const QWidget* widget) { return faded(widget->palette().color(QPalette::WindowText), 0.85); }
QColor secondaryText(const QWidget* widget) { return faded(widget->palette().color(QPalette::WindowText), 0.5); }
QColor outline(const QWidget* widget) { return faded(secondaryText(widget), 0.12); }
QColor lightFill(const QWidget* widget) { return faded(secondaryText(widget), 0.06); }

} // namespace

namespace PellaroLook {

void setPrimary(QPushButton* button, const QColor& accent)
{
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                                         " padding: 7px 16px; font-weight: 600; }"
                                         " QPushButton:pressed { background: %3; }"
                                         " QPushButton:disabled { background: %4; color: %5; }")
                              .arg(rgba(accent), QString::number(cornerRadius), rgba(accent.darker(115)),
                                  rgba(faded(accent, 0.5)), rgba(faded(Qt::white, 0.5))));
}

void setSecondary(QPushButton* button)
{
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                                         " padding: 7px 16px; }"
                                         " QPushButton:pressed { background: %5; }"
                                         " QPushButton:disabled { color: %6; }")
                              .arg(rgba(lightFill(button)), rgba(primaryText(button)), rgba(outline(button)),
                                  QString::number(cornerRadius), rgba(faded(secondaryText(button), 0.16)),
                                  rgba(faded(primaryText(button), 0.5))));
}

QString fieldStyleSheet(const QColor& accent, const QWidget* widget)
{
    return QStringLiteral("QLineEdit, QPlainTextEdit { border: 1px solid %1; border-radius: %2px; padding: 6px 10px;"
                          " background: %3; }"
                          " QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid %4; }")
        .arg(rgba(outline(widget)), QString::number(cornerRadius), rgba(lightFill(widget)), rgba(faded(accent, 0.6)));
}

QString sectionStyleSheet(const QWidget* widget)
{
    return QStringLiteral("QGroupBox { border: none; margin-top: 22px; padding: 0; }"
                          " QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 0;"
                          " padding: 0; color: %1; font-weight: 600; }")
        .arg(rgba(primaryText(widget)));
}

void setSegmented(QTabBar* tabs)
{
    tabs->setDrawBase(false);
    tabs->setCursor(Qt::PointingHandCursor);
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: %1; color: %2; border: none; padding: 6px 12px; margin: 0;"
                                       " border-radius: 0; }"
                                       " QTabBar::tab:first { border-top-left-radius: %3px; border-bottom-left-radius: %3px; }"
                                       " QTabBar::tab:last { border-top-right-radius: %3px; border-bottom-right-radius: %3px; }"
                                       " QTabBar::tab:selected { background: white; color: %4; font-weight: 600;"
                                       " border: 1px solid %5; border-radius: %3px; }")
                            .arg(rgba(faded(secondaryText(tabs), 0.12)), rgba(secondaryText(tabs)),
                                QString::number(cornerRadius), rgba(primaryText(tabs)), rgba(outline(tabs))));
}

} // namespace PellaroLook
