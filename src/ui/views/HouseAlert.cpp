// The application's alert.
#include "ui/views/HouseAlert.h"
#include "ui/views/ScreenFit.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SymbolIcon.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The names QMessageBox gives its parts.
constexpr char iconLabelName[] = "qt_msgboxex_icon_label";
constexpr int messageWidth = 300;

QString boxStyleSheet()
{
    // The message wraps at a readable width instead of the platform's narrow column. The buttons
    // stand in the house order on every desktop: the cancelling one left, the confirming one right
    // (the platform's own order differs between desktops).
    return QStringLiteral("QLabel#qt_msgbox_label { font-weight: 600; }"
                          " QLabel#qt_msgbox_informativelabel { color: %1; min-width: %2px; }"
                          " QDialogButtonBox { button-layout: %3; }")
        .arg(DesignTokens::secondary().name(QColor::HexArgb))
        .arg(messageWidth)
        .arg(int(QDialogButtonBox::GnomeLayout));
}

} // namespace

HouseAlert::HouseAlert(QWidget* parent)
    : QMessageBox(parent)
{
    setStyleSheet(boxStyleSheet());
}

HouseAlert::HouseAlert(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    setStyleSheet(boxStyleSheet());
}

HouseAlert* HouseAlert::headed(Icon icon, const QString& headline, const QString& explanation, QWidget* parent)
{
    auto* alert = new HouseAlert(icon, headline, headline, NoButton, parent);
    alert->setInformativeText(explanation);
    return alert;
}

QMessageBox* HouseAlert::openInPlaceOf(QPointer<QMessageBox>& shown, QMessageBox* box)
{
    if (shown)
        shown->close();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    shown = box;
    box->open();
    return box;
}

QString HouseAlert::buttonStyleSheet(ButtonRole role, bool lone)
{
    using Style = ModernActionButton::ActionStyle;
    switch (role) {
    case DestructiveRole:
        return ModernActionButton::pushButtonStyleSheet(Style::Destructive);
    case AcceptRole:
    case YesRole:
    case ApplyRole:
        return ModernActionButton::pushButtonStyleSheet(Style::Primary);
    default:
        return ModernActionButton::pushButtonStyleSheet(lone ? Style::Primary : Style::Secondary);
    }
}

QString HouseAlert::symbol(Icon icon)
{
    switch (icon) {
    case Warning:
        return QStringLiteral("exclamationmark.triangle.fill");
    case Critical:
        return QStringLiteral("xmark.octagon.fill");
    case Question:
        return QStringLiteral("questionmark.circle");
    case Information:
        return QStringLiteral("info.circle.fill");
    case NoIcon:
        break;
    }
    return {};
}

QColor HouseAlert::tint(Icon icon)
{
    switch (icon) {
    case Warning:
        return DesignTokens::orange();
    case Critical:
        return DesignTokens::red();
    case Question:
    case Information:
        return DesignTokens::accent();
    case NoIcon:
        break;
    }
    return {};
}

void HouseAlert::applyLook()
{
    // A box shown without buttons gets its "OK" as it would from QMessageBox, styled like the rest.
    if (buttons().isEmpty())
        addButton(Ok);
    const QList<QAbstractButton*> all = buttons();
    // One button per alert stands out, and it is the one Return presses and the focus starts on:
    // the default the caller chose, filled (a safe one that a warning makes its default included,
    // the confirming button beside it then plain), or red where it is destructive. Without a chosen
    // default the first confirming button is filled and becomes the default; without a confirming
    // one, the safe button that Escape presses.
    QList<QAbstractButton*> confirming;
    for (QAbstractButton* button : all)
        if (confirms(button))
            confirming << button;
    QPushButton* preferred = defaultButton();
    QAbstractButton* filled = nullptr;
    if (preferred)
        filled = buttonRole(preferred) == DestructiveRole ? nullptr : preferred;
    else
        filled = !confirming.isEmpty() ? confirming.first() : safeButton();
    if (!preferred && filled)
        setDefaultButton(qobject_cast<QPushButton*>(filled));
    // Escape presses the safe button also where the box itself finds none (two of the same role).
    if (!escapeButton())
        if (QAbstractButton* safe = safeButton())
            setEscapeButton(safe);
    placeRightmost(filled);
    fill(filled);
    // Tab to another button makes it the one Return presses: the fill goes with it.
    for (QAbstractButton* button : all)
        button->installEventFilter(this);
    showSymbol();
}

void HouseAlert::fill(QAbstractButton* filled)
{
    using Style = ModernActionButton::ActionStyle;
    const QList<QAbstractButton*> all = buttons();
    for (QAbstractButton* button : all) {
        if (button == filled)
            button->setStyleSheet(ModernActionButton::pushButtonStyleSheet(Style::Primary));
        else if (confirms(button))
            button->setStyleSheet(ModernActionButton::pushButtonStyleSheet(Style::Secondary));
        else
            button->setStyleSheet(buttonStyleSheet(buttonRole(button), all.size() == 1));
    }
}

bool HouseAlert::confirms(QAbstractButton* button) const
{
    return buttonStyleSheet(buttonRole(button), buttons().size() == 1)
        == ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary);
}

bool HouseAlert::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // A red button keeps its red: it stands out as what Return presses, and nothing else is filled.
        if (button && buttons().contains(button))
            fill(buttonRole(button) == DestructiveRole ? nullptr : button);
    }
    return QMessageBox::eventFilter(watched, event);
}

QAbstractButton* HouseAlert::safeButton() const
{
    if (QAbstractButton* escape = escapeButton())
        return escape;
    // The button Escape will press once the box is shown, as the box finds it.
    for (ButtonRole role : { RejectRole, NoRole })
        for (QAbstractButton* button : buttons())
            if (buttonRole(button) == role)
                return button;
    // Else the first button that deletes nothing.
    for (QAbstractButton* button : buttons())
        if (buttonRole(button) != DestructiveRole)
            return button;
    return nullptr;
}

void HouseAlert::placeRightmost(QAbstractButton* filled)
{
    // The button layout puts the first confirming button added at the far right and any further
    // ones left of the cancelling one: the filled one is added again first, so it stands rightmost.
    QList<QAbstractButton*> accepting;
    for (QAbstractButton* button : buttons())
        if (buttonRole(button) == AcceptRole)
            accepting << button;
    if (!filled || accepting.size() < 2 || accepting.first() == filled || !accepting.contains(filled))
        return;
    QPushButton* preset = defaultButton();
    QAbstractButton* escape = escapeButton();
    for (QAbstractButton* button : accepting)
        removeButton(button);
    addButton(filled, AcceptRole);
    for (QAbstractButton* button : accepting)
        if (button != filled)
            addButton(button, AcceptRole);
    if (preset)
        setDefaultButton(preset);
    if (escape)
        setEscapeButton(escape);
}

void HouseAlert::showSymbol()
{
    if (icon() == NoIcon)
        return;
    if (auto* label = findChild<QLabel*>(QLatin1String(iconLabelName), Qt::FindDirectChildrenOnly)) {
        const QPixmap pixmap = SymbolIcon::pixmap(symbol(icon()), symbolEdge, tint(icon()), devicePixelRatioF());
        if (!pixmap.isNull())
            label->setPixmap(pixmap);
    }
}

int HouseAlert::titleFitWidth(const QString& title, const QFont& font)
{
    // The title bar sets its text in a bold, slightly larger face and centres it between the
    // window's buttons; a box narrower than that gets its title cut in the middle by the desktop.
    QFont bar = font;
    bar.setBold(true);
    if (bar.pointSizeF() > 0)
        bar.setPointSizeF(bar.pointSizeF() * 1.1);
    constexpr int besideTitle = 2 * 64;
    return QFontMetrics(bar).horizontalAdvance(title) + besideTitle;
}

void HouseAlert::moveTitleIntoBody()
{
    // The desktop sets the title bar in a narrow band beside the window's buttons and cuts a long
    // title in the middle ("Ungesicherte Änder… erwerfen? — Quorvel"). The title bar names the
    // application alone, and the body says the title: a title the body does not say becomes its
    // headline, and what the headline said moves to the quieter text below it.
    const QString title = windowTitle().trimmed();
    const QString application = QGuiApplication::applicationDisplayName();
    if (!title.isEmpty() && title != application && text().trimmed() != title
        && informativeText().trimmed() != title) {
        const QString headline = text().trimmed();
        if (!headline.isEmpty()) {
            const QString below = informativeText().trimmed();
            setInformativeText(below.isEmpty() ? headline : headline + QStringLiteral("\n\n") + below);
        }
        setText(title);
    }
    setWindowTitle(application);
}

void HouseAlert::setVisible(bool visible)
{
    // Before the box lays itself out for showing, so that it is sized and placed for the texts it shows.
    if (visible)
        moveTitleIntoBody();
    QMessageBox::setVisible(visible);
}

void HouseAlert::showEvent(QShowEvent* event)
{
    applyLook();
    QMessageBox::showEvent(event);
    // QMessageBox sizes itself by its texts alone; the window's title must fit as well.
    const int needed = titleFitWidth(windowTitle(), font());
    if (width() < needed && layout()) {
        // Wider, the texts may wrap into fewer lines.
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(needed) : this->height();
        setFixedSize(needed, std::max(height, layout()->totalMinimumSize().height()));
    }
    // Centred on a window near the screen's edge, the alert would hang off the screen.
    ScreenFit::keepInside(*this);
}

void HouseAlert::changeEvent(QEvent* event)
{
    // A change of style or palette sets the platform's icon again.
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::ThemeChange)
        showSymbol();
}

void HouseAlert::headPrompt(QInputDialog& dialog, const QString& headline, const QString& message)
{
    dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
    dialog.setLabelText(QStringLiteral("<b>%1</b><br>%2").arg(headline.toHtmlEscaped(), message.toHtmlEscaped()));
}

QString HouseAlert::promptStyleSheet()
{
    using Style = ModernActionButton::ActionStyle;
    QString confirming = ModernActionButton::pushButtonStyleSheet(Style::Primary);
    confirming.replace(QLatin1String("QPushButton:disabled"), QLatin1String("QPushButton:default:disabled"))
        .replace(QLatin1String("QPushButton {"), QLatin1String("QPushButton:default {"));
    return FieldFrame::lineEditStyleSheet() + QLatin1Char(' ') + ModernActionButton::pushButtonStyleSheet(Style::Secondary)
        + QLatin1Char(' ') + confirming;
}
