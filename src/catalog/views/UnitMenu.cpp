// The unit button of a document line.
#include "catalog/views/UnitMenu.h"

#include "ui/views/MenuPickerBox.h"

#include "catalog/UnitVocabulary.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// sizeHint() reserves this on both sides and paintEvent() insets the text by it, so the measured
// and the drawn text agree.
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 7;

} // namespace

UnitMenu::UnitMenu(
    const QString& unit, double quantity, QStringList customUnits, std::function<void()> onCreate, QWidget* parent)
    : QAbstractButton(parent)
    , m_unit(unit)
    , m_quantity(quantity)
    , m_customUnits(std::move(customUnits))
    , m_onCreate(std::move(onCreate))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    AppScaledFontModifier::apply(this, { TextStyle::Subheadline });
    connect(this, &QAbstractButton::clicked, this, &UnitMenu::openMenu);
}

void UnitMenu::setUnit(const QString& unit)
{
    // No signal here: unitChosen comes from a menu choice alone, so a host can set the unit
    // without being called back.
    m_unit = unit;
    updateGeometry();
    update();
}

void UnitMenu::setQuantity(double quantity)
{
    m_quantity = quantity;
    updateGeometry();
    update();
}

void UnitMenu::setCustomUnits(const QStringList& names)
{
    // No repaint, since label() depends on the unit and quantity alone. The names count for the
    // width and for the next menu that is opened.
    m_customUnits = names;
    updateGeometry();
}

QString UnitMenu::label() const
{
    return UnitVocabulary::inflectedName(m_unit, m_quantity, std::nullopt);
}

void UnitMenu::populateMenu(QMenu& menu)
{
    auto addChoice = [&](const QString& title) {
        QAction* action = menu.addAction(title);
        // The unit shown is ticked, and the menu opens on it.
        action->setCheckable(true);
        // Titles are the plain names and are compared with the stored unit, not with the inflected
        // label, so the tick is right for any quantity. A unit in neither list leaves nothing
        // ticked.
        action->setChecked(title == unit());
        // The title is captured by value because the action fires after populateMenu() has
        // returned. The unit is set before the signal, so a listener that reads unit() gets the
        // new one.
        connect(action, &QAction::triggered, this, [this, title] {
            setUnit(title);
            Q_EMIT unitChosen(title);
        });
    };
    for (const QString& name : m_customUnits)
        addChoice(name);
    if (!m_customUnits.isEmpty())
        menu.addSeparator();
    for (const QString& unit : UnitVocabulary::fixedUnits())
        addChoice(unit);
    if (m_onCreate) {
        menu.addSeparator();
        QAction* create = menu.addAction(SymbolIcon::icon(QStringLiteral("plus"), DesignTokens::primary()),
            LocalizedStrings::text(QStringLiteral("Eigene Einheit anlegen …")));
        connect(create, &QAction::triggered, this, [this] { m_onCreate(); });
    }
}

void UnitMenu::openMenu()
{
    // A new menu for each click, filled from the names and unit of that moment; it deletes itself
    // on closing.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuPickerBox::applyMenuStyle(menu);
    populateMenu(*menu);
    MenuPickerBox::popupAtChoice(*menu, mapToGlobal(QPoint(0, height())));
}

QSize UnitMenu::sizeHint() const
{
    // As wide as the widest unit it offers, in the singular and the plural: choosing "Stunden" or
    // typing a quantity moves nothing beside the button.
    const QFontMetrics metrics(font());
    int widest = metrics.horizontalAdvance(label());
    QStringList units = UnitVocabulary::fixedUnits();
    // The current unit is measured too, as it may be in neither list.
    units << m_customUnits << m_unit;
    for (const QString& unit : std::as_const(units)) {
        for (const double quantity : { 1.0, 2.0 })
            widest = std::max(widest, metrics.horizontalAdvance(UnitVocabulary::inflectedName(unit, quantity, std::nullopt)));
    }
    // A widest text of 60 px gives a width of 60 + 2 * 10 = 80 px.
    return QSize(widest + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding);
}

void UnitMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards, so the 1 px outline falls on whole pixels inside the widget: at a
    // width of 100 the path runs from 0.5 to 99.5 and the pen covers 0 to 100.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12), 1));
    painter.drawPath(shape);
    painter.setPen(DesignTokens::primary());
    painter.drawText(rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0), Qt::AlignVCenter | Qt::AlignLeft,
        label());
}
