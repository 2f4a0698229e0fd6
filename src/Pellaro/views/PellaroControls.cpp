// The feedback screens' buttons, fields, section captions and tabs.
#include "Pellaro/views/PellaroControls.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressBar>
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

// The tint of a warning, as the host's alerts draw it.
const QColor warningTint(255, 149, 0);

// A transparent square of the given edge in points, sharp on the screen of the ratio.
QPixmap symbolCanvas(int edge, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(edge, edge) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The warning triangle of the given edge, its corners left for a round pen to soften.
QPainterPath warningTriangle(qreal edge)
{
    QPainterPath triangle;
    triangle.moveTo(edge / 2, 3);
    triangle.lineTo(edge - 2, edge - 4);
    triangle.lineTo(2, edge - 4);
    triangle.closeSubpath();
    return triangle;
}
// QMessageBox's own name for the label that shows its icon.
constexpr char alertIconLabel[] = "qt_msgboxex_icon_label";
constexpr int alertMessageWidth = 300;

// Keeps the drawn symbol on the alert: a change of style or palette sets the platform's icon again.
class AlertSymbolKeeper : public QObject
{
public:
    AlertSymbolKeeper(QMessageBox* box, const QColor& accent)
        : QObject(box)
        , m_box(box)
        , m_accent(accent)
    {
        box->installEventFilter(this);
        apply();
    }

    void apply()
    {
        auto* label = m_box->findChild<QLabel*>(QLatin1String(alertIconLabel), Qt::FindDirectChildrenOnly);
        const QPixmap symbol = PellaroLook::alertSymbol(m_box->icon(), m_accent, m_box->devicePixelRatioF());
        if (label && !symbol.isNull())
            label->setPixmap(symbol);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_box
            && (type == QEvent::StyleChange || type == QEvent::PaletteChange || type == QEvent::ThemeChange
                || type == QEvent::Show)) {
            // The box sets its icon in its own handler, after this filter: draw ours once that ran.
            QMetaObject::invokeMethod(this, [this] { apply(); }, Qt::QueuedConnection);
            if (type == QEvent::Show)
                apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMessageBox* m_box;
    QColor m_accent;
};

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

void setProgressBar(QProgressBar* bar, const QColor& accent)
{
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                      " QProgressBar::chunk { background: %2; border-radius: 3px; }")
            .arg(rgba(faded(secondaryText(bar), 0.4)), rgba(accent)));
}

void setRoundedField(QWidget* field)
{
    // A property, not a call: the package knows nothing of the application it runs in.
    field->setProperty("focusRingRadius", double(cornerRadius));
}

QString sectionStyleSheet(const QWidget* widget)
{
    return QStringLiteral("QGroupBox { border: none; margin-top: 22px; padding: 0; }"
                          " QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 0;"
                          " padding: 0; color: %1; font-weight: 600; }")
        .arg(rgba(primaryText(widget)));
}

QIcon disclosureIcon(bool open, const QColor& colour)
{
    // Drawn like the vote button's chevron, at twice the resolution for sharp screens.
    constexpr int edge = 12;
    QPixmap pixmap(edge * 2, edge * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double c = edge / 2.0;
    if (open)
        painter.drawPolyline(QPolygonF { QPointF(c - 4, c - 2), QPointF(c, c + 2), QPointF(c + 4, c - 2) });
    else
        painter.drawPolyline(QPolygonF { QPointF(c - 2, c - 4), QPointF(c + 2, c), QPointF(c - 2, c + 4) });
    painter.end();
    return QIcon(pixmap);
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

QPixmap alertSymbol(QMessageBox::Icon icon, const QColor& accent, qreal devicePixelRatio)
{
    if (icon != QMessageBox::Information && icon != QMessageBox::Warning)
        return {};
    const qreal edge = alertSymbolEdge;
    QPixmap pixmap = symbolCanvas(alertSymbolEdge, devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (icon == QMessageBox::Warning) {
        // A triangle with rounded corners, the exclamation mark in white.
        const QPainterPath triangle = warningTriangle(edge);
        painter.setBrush(warningTint);
        painter.setPen(QPen(warningTint, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(triangle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(edge / 2 - 2, 14, 4, 13), 2, 2);
        painter.drawEllipse(QPointF(edge / 2, 31), 2.3, 2.3);
    } else {
        // A filled circle in the accent with the letter i in white.
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(QRectF(2, 2, edge - 4, edge - 4));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(edge / 2, 12.5), 2.6, 2.6);
        painter.drawRoundedRect(QRectF(edge / 2 - 2.2, 17, 4.4, 13), 2.2, 2.2);
    }
    painter.end();
    return pixmap;
}

QColor secondaryTextColour(const QWidget* widget)
{
    return secondaryText(widget);
}

QPixmap unavailableSymbol(const QColor& colour, qreal devicePixelRatio)
{
    const qreal edge = unavailableSymbolEdge;
    QPixmap pixmap = symbolCanvas(unavailableSymbolEdge, devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The alert's triangle drawn as an outline, as placeholders show their symbol.
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(warningTriangle(edge));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(edge / 2 - 2, edge * 0.36, 4, edge * 0.3), 2, 2);
    painter.drawEllipse(QPointF(edge / 2, edge * 0.76), 2.4, 2.4);
    painter.end();
    return pixmap;
}

void setAlert(QMessageBox* box, const QColor& accent)
{
    // The desktop cuts a long title in the middle of a narrow alert's title bar: the bar names the
    // application alone, and a title the body does not say becomes its headline.
    const QString title = box->windowTitle().trimmed();
    const QString application = QGuiApplication::applicationDisplayName();
    if (!title.isEmpty() && title != application && box->text().trimmed() != title
        && box->informativeText().trimmed() != title) {
        const QString headline = box->text().trimmed();
        const QString below = box->informativeText().trimmed();
        if (!headline.isEmpty())
            box->setInformativeText(below.isEmpty() ? headline : headline + QStringLiteral("\n\n") + below);
        box->setText(title);
    }
    box->setWindowTitle(application);
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { font-weight: 600; }"
                                      " QLabel#qt_msgbox_informativelabel { color: %1; min-width: %2px; }")
                           .arg(rgba(secondaryText(box)))
                           .arg(alertMessageWidth));
    // The one button drawn filled is the one Return presses: the default given, else the first
    // confirming one (or the lone one), which becomes the default.
    const QList<QAbstractButton*> buttons = box->buttons();
    QPushButton* filled = box->defaultButton();
    for (QAbstractButton* button : buttons) {
        const QMessageBox::ButtonRole role = box->buttonRole(button);
        const bool confirming = role == QMessageBox::AcceptRole || role == QMessageBox::YesRole
            || role == QMessageBox::ApplyRole;
        if (!filled && (buttons.size() == 1 || confirming))
            filled = qobject_cast<QPushButton*>(button);
    }
    if (filled && box->defaultButton() != filled)
        box->setDefaultButton(filled);
    for (QAbstractButton* button : buttons) {
        if (auto* push = qobject_cast<QPushButton*>(button))
            push == filled ? setPrimary(push, accent) : setSecondary(push);
    }
    new AlertSymbolKeeper(box, accent);
}

} // namespace PellaroLook
