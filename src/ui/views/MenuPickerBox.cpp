// A choice list drawn like the other pickers of the forms.
#include "ui/views/MenuPickerBox.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWheelEvent>

namespace {
const QString pickerChevron = QStringLiteral("chevron.up.chevron.down");
constexpr int pickerChevronGap = 8;
constexpr int pickerTextFlags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap;

// The pop-up ticks the one choice and leaves the other rows plain, instead of a box on every row.
class PickerMenuStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if ((element == PE_PanelMenu || element == PE_FrameMenu) && qobject_cast<const QMenu*>(widget)) {
            drawMenuPanel(element, *option, painter);
            return;
        }
        const bool checkMark = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton
            || element == PE_IndicatorMenuCheckMark;
        if (!checkMark || !qobject_cast<const QMenu*>(widget)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (!(option->state & State_On))
            return;
        const QColor color = option->state & State_Selected ? option->palette.color(QPalette::HighlightedText)
                                                             : DesignTokens::accent();
        SymbolIcon::paint(*painter, QRectF(option->rect), QStringLiteral("checkmark"), widget->font(), color);
    }

    // A row of a group of choices is drawn like any checkable row, so that the chosen one takes the
    // tick instead of a dot. A row with an icon keeps its icon plain and takes the tick at its end.
    // The row under the pointer takes a rounded tint and keeps its text colour; a separator is a
    // thin inset line.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        const auto* plainItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !plainItem || !qobject_cast<const QMenu*>(widget)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        if (plainItem->menuItemType == QStyleOptionMenuItem::Separator) {
            drawSeparator(*plainItem, painter);
            return;
        }
        QStyleOptionMenuItem untinted(*plainItem);
        if ((plainItem->state & State_Selected) && (plainItem->state & State_Enabled)) {
            paintHoverTint(plainItem->rect, painter);
            untinted.state &= ~State_Selected;
        }
        const auto* item = &untinted;
        if (item->checkType == QStyleOptionMenuItem::NotCheckable) {
            QProxyStyle::drawControl(element, item, painter, widget);
            return;
        }
        QStyleOptionMenuItem row(*item);
        if (item->icon.isNull()) {
            row.checkType = QStyleOptionMenuItem::NonExclusive;
            QProxyStyle::drawControl(element, &row, painter, widget);
            return;
        }
        row.checkType = QStyleOptionMenuItem::NotCheckable;
        row.checked = false;
        row.state &= ~(State_On | State_Sunken);
        QProxyStyle::drawControl(element, &row, painter, widget);
        if (!item->checked)
            return;
        const int edge = SymbolIcon::edge(item->font);
        const QRect tick(item->rect.right() - trailingInset - edge, item->rect.top(), edge, item->rect.height());
        const QColor color = item->state & State_Selected ? item->palette.color(QPalette::HighlightedText)
                                                           : DesignTokens::accent();
        SymbolIcon::paint(*painter, QRectF(QStyle::visualRect(item->direction, item->rect, tick)),
            QStringLiteral("checkmark"), item->font, color);
    }

    // A row with an icon makes room for the tick at its end.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item && qobject_cast<const QMenu*>(widget)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator && item->text.isEmpty())
                return { result.width(), separatorHeight };
            result.setHeight(std::max(result.height(), QFontMetrics(item->font).height() + rowPadding));
        }
        if (type == CT_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable
            && !item->icon.isNull() && qobject_cast<const QMenu*>(widget))
            result.rwidth() += SymbolIcon::edge(item->font) + trailingInset;
        return result;
    }

    // The rows sit inset from the menu's rounded edge.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (qobject_cast<const QMenu*>(widget)) {
            switch (metric) {
            case PM_MenuPanelWidth:
                return 1;
            case PM_MenuHMargin:
                return menuInset - 1;
            case PM_MenuVMargin:
                return menuInset - 1;
            default:
                break;
            }
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        // X11 shows a see-through window black where no compositor runs: a mask cuts the corners
        // there too.
        if (hint == SH_Menu_Mask && qobject_cast<const QMenu*>(widget)
            && (!widget->testAttribute(Qt::WA_TranslucentBackground)
                || QGuiApplication::platformName() == QLatin1String("xcb"))) {
            if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData)) {
                QPainterPath outline;
                outline.addRoundedRect(QRectF(widget->rect()), menuCornerRadius, menuCornerRadius);
                mask->region = QRegion(outline.toFillPolygon().toPolygon());
            }
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        // A window once made keeps whether it can be see-through; the mask cuts its corners then.
        if (qobject_cast<QMenu*>(widget) && !widget->testAttribute(Qt::WA_WState_Created))
            widget->setAttribute(Qt::WA_TranslucentBackground);
    }
    using QProxyStyle::polish;

private:
    // A rounded panel in the colour of fields' text background, outlined with the panel itself: the
    // menu draws its frame clipped to a band as wide as the frame, which keeps the straight edges and
    // cuts the rounded corners away, so that over a white card the panel looked square. The rows sit
    // inset from the outline and never cover it. Where the window system can show it, the menu is
    // see-through outside the panel; elsewhere its mask cuts the corners.
    static void drawMenuPanel(PrimitiveElement element, const QStyleOption& option, QPainter* painter)
    {
        if (element != PE_PanelMenu)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF outline = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.3), 1));
        painter->setBrush(option.palette.color(QPalette::Base));
        painter->drawRoundedRect(outline, menuCornerRadius, menuCornerRadius);
        painter->restore();
    }

    static void paintHoverTint(const QRect& row, QPainter* painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(DesignTokens::withOpacity(DesignTokens::accent(), 0.14));
        painter->drawRoundedRect(QRectF(row), rowCornerRadius, rowCornerRadius);
        painter->restore();
    }

    // A separator with a title heads the rows below it: the title in grey, semibold, in place of
    // the line.
    static void drawSeparator(const QStyleOptionMenuItem& item, QPainter* painter)
    {
        painter->save();
        if (!item.text.isEmpty()) {
            QFont font = item.font;
            font.setWeight(QFont::DemiBold);
            painter->setFont(font);
            painter->setPen(DesignTokens::secondary());
            painter->drawText(item.rect.adjusted(separatorInset, 0, -separatorInset, 0),
                Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, item.text);
            painter->restore();
            return;
        }
        painter->setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.25), 1));
        const int y = item.rect.center().y();
        painter->drawLine(item.rect.left() + separatorInset, y, item.rect.right() - separatorInset, y);
        painter->restore();
    }

    static constexpr int trailingInset = 8;
    static constexpr double menuCornerRadius = 8;
    static constexpr double rowCornerRadius = 5;
    static constexpr int menuInset = 5;
    static constexpr int rowPadding = 10;
    static constexpr int separatorHeight = 9;
    static constexpr int separatorInset = 8;
};

// Styles each menu as it is polished, before its window is made.
class EveryMenuStyler : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* menu = qobject_cast<QMenu*>(watched);
            if (menu && !menu->testAttribute(Qt::WA_SetStyle))
                MenuPickerBox::applyMenuStyle(menu);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Keeps the choice a menu opened on highlighted until the pointer has been in the menu: the window
// system reports the pointer leaving a pop-up as it grabs the pointer, which would take the
// highlight back to none and let the arrows start from the top.
class ChoiceHighlightKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            m_entered = false;
            break;
        case QEvent::Enter:
            m_entered = true;
            break;
        case QEvent::Leave:
            if (!m_entered)
                return true;
            break;
        case QEvent::MouseMove: {
            // A pointer that moves outside a menu it never entered leaves the choice highlighted too.
            auto* menu = qobject_cast<QWidget*>(watched);
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!m_entered && menu && !menu->rect().contains(move->position().toPoint()))
                return true;
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_entered = false;
};

void keepChoiceHighlighted(QMenu& menu)
{
    if (!menu.findChild<ChoiceHighlightKeeper*>(QString(), Qt::FindDirectChildrenOnly))
        menu.installEventFilter(new ChoiceHighlightKeeper(&menu));
}

// One style for every pop-up of the pickers, made when the first one opens.
QStyle* pickerMenuStyle()
{
    static QPointer<PickerMenuStyle> style;
    if (!style) {
        style = new PickerMenuStyle;
        style->setParent(qApp);
    }
    return style;
}
}

MenuPickerBox::MenuPickerBox(QWidget* parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A combo box takes the focus from the wheel by default, and the wheel's next notch would then
    // change the choice of a box the pointer merely passed while the form scrolled.
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        updateGeometry();
        update();
    });
}

void MenuPickerBox::wheelEvent(QWheelEvent* event)
{
    // Ignored, the event goes on to the scroll area around the box.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void MenuPickerBox::applyMenuStyle(QMenu* menu)
{
    menu->setStyle(pickerMenuStyle());
    // Also where a style sheet of a widget above wraps the style and keeps it from polishing.
    if (!menu->testAttribute(Qt::WA_WState_Created))
        menu->setAttribute(Qt::WA_TranslucentBackground);
}

void MenuPickerBox::styleEveryMenu(QApplication& application)
{
    application.installEventFilter(new EveryMenuStyler(&application));
}

int MenuPickerBox::chevronWidth() const
{
    return SymbolIcon::edge(font()) + pickerChevronGap;
}

int MenuPickerBox::lineHeight() const
{
    return std::max(fontMetrics().height(), SymbolIcon::edge(font())) + 4;
}

QSize MenuPickerBox::sizeHint() const
{
    int widest = fontMetrics().horizontalAdvance(QString(minimumContentsLength(), QLatin1Char('x')));
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    // Two points of slack: text laid out with fractional advances may need a little more than the
    // rounded width, and the widest choice would then break onto a second line.
    return { widest + 2 + chevronWidth(), lineHeight() };
}

QSize MenuPickerBox::minimumSizeHint() const
{
    const int shortest = fontMetrics().horizontalAdvance(QString(minimumContentsLength(), QLatin1Char('x')));
    return { shortest + chevronWidth(), lineHeight() };
}

int MenuPickerBox::heightForWidth(int width) const
{
    const int textWidth = std::max(1, width - chevronWidth());
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), pickerTextFlags, currentText());
    return std::max(lineHeight(), needed.height() + 4);
}

void MenuPickerBox::showPopup()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyle(pickerMenuStyle());
    menu->setToolTipsVisible(true);
    m_popup = menu;
    QMenu* group = nullptr;
    for (int i = 0; i < count(); ++i) {
        // A separator the list holds (QComboBox::insertSeparator) stays one in the menu.
        if (itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) {
            menu->addSeparator();
            group = nullptr;
            continue;
        }
        const QString groupTitle = itemData(i, groupRole).toString();
        if (groupTitle.isEmpty())
            group = nullptr;
        else if (!group || group->title() != groupTitle) {
            group = menu->addMenu(groupTitle);
            group->setStyle(pickerMenuStyle());
        }
        QMenu* target = group ? group : menu;
        if (!(model()->flags(model()->index(i, modelColumn(), rootModelIndex())) & Qt::ItemIsEnabled)) {
            // An item that cannot be chosen heads the items below it.
            QAction* header = target->addAction(itemText(i));
            header->setEnabled(false);
            QFont font = header->font();
            font.setBold(true);
            header->setFont(font);
            continue;
        }
        if (group && i == currentIndex()) {
            // The submenu that holds the choice says so in its title row.
            QFont font = group->menuAction()->font();
            font.setBold(true);
            group->menuAction()->setFont(font);
        }
        QAction* action = target->addAction(itemIcon(i), itemText(i));
        // An item drawn in a face of its own (a font menu's families) is so in the menu too.
        if (const QVariant face = itemData(i, Qt::FontRole); face.canConvert<QFont>())
            action->setFont(face.value<QFont>());
        if (const QVariant tip = itemData(i, Qt::ToolTipRole); tip.isValid())
            action->setToolTip(tip.toString());
        action->setCheckable(true);
        action->setChecked(i == currentIndex());
        connect(action, &QAction::triggered, this, [this, i] {
            setCurrentIndex(i);
            Q_EMIT activated(i);
            Q_EMIT textActivated(itemText(i));
        });
    }
    popupAtChoice(*menu, placeUnder(*menu, *this));
}

void MenuPickerBox::popupAtChoice(QMenu& menu, const QPoint& at)
{
    keepChoiceHighlighted(menu);
    menu.popup(at);
    highlightChoice(menu);
}

QAction* MenuPickerBox::execAtChoice(QMenu& menu, const QPoint& at)
{
    keepChoiceHighlighted(menu);
    // The menu runs a loop of its own: the choice is highlighted once it shows.
    QTimer::singleShot(0, &menu, [&menu] { highlightChoice(menu); });
    return menu.exec(at);
}

void MenuPickerBox::highlightChoice(QMenu& menu)
{
    QAction* chosen = nullptr;
    QAction* chosenInGroup = nullptr;
    // The ticked row: a checked one, or one that marks itself the current choice.
    const auto ticked = [](const QAction* action) {
        return (action->isCheckable() && action->isChecked()) || action->property("current").toBool();
    };
    for (QAction* action : menu.actions()) {
        if (ticked(action))
            chosen = action;
        else if (QMenu* group = action->menu()) {
            for (QAction* inner : group->actions()) {
                if (ticked(inner)) {
                    chosen = action;
                    chosenInGroup = inner;
                }
            }
        }
        if (chosen)
            break;
    }
    if (!chosen || !menu.isVisible())
        return;
    menu.setActiveAction(chosen);
    // A choice in a submenu (a country under its initial letter): the submenu opens on it, so that
    // Return keeps it and the arrows go on from there.
    if (QMenu* group = chosenInGroup ? chosen->menu() : nullptr) {
        keepChoiceHighlighted(*group);
        if (!group->isVisible())
            group->popup(menu.actionGeometry(chosen).topRight() + menu.pos());
        group->setActiveAction(chosenInGroup);
    }
}

QPoint MenuPickerBox::placeUnder(QMenu& menu, const QWidget& field)
{
    menu.setMinimumWidth(field.width());
    return field.mapToGlobal(QPoint(0, field.height()));
}

void MenuPickerBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRect textArea = rect().adjusted(0, 0, -chevronWidth(), 0);
    // The layout check of the tests finds a choice cut off at the bottom by this mark.
    setProperty("elided", heightForWidth(width()) > height() + 1);
    painter.setFont(font());
    painter.setPen(DesignTokens::primary());
    painter.drawText(textArea, pickerTextFlags, currentText());
    const int edge = SymbolIcon::edge(font());
    SymbolIcon::paint(painter, QRectF(width() - edge, 0, edge, height()), pickerChevron, font(), DesignTokens::secondary());
}
