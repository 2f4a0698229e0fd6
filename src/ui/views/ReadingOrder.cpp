// The reading order of a screen's controls.
#include "ui/views/ReadingOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QLayout>
#include <QScrollArea>
#include <QSet>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// The parts read right after a widget, wherever they stand (readAfter).
constexpr char followersProperty[] = "readingOrderFollowers";

using Followers = QList<QPointer<QWidget>>;

QList<QWidget*> followersOf(const QWidget* widget)
{
    QList<QWidget*> followers;
    for (const QPointer<QWidget>& follower : widget->property(followersProperty).value<Followers>()) {
        if (follower)
            followers.append(follower);
    }
    return followers;
}

// Of a group of choices that exclude each other (radio buttons, segments) Tab stops at the chosen
// one only, as everywhere else; the arrow keys move inside the group.
bool isUnchosenChoice(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button || !button->isCheckable() || button->isChecked())
        return false;
    if (const QButtonGroup* group = button->group())
        return group->exclusive() && group->checkedButton();
    return false;
}

bool takesTab(const QWidget* widget, const QWidget* root)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(root)
        && !isUnchosenChoice(widget);
}

class ReadingOrderWalk
{
public:
    explicit ReadingOrderWalk(QWidget* root)
        : m_root(root)
    { }

    QList<QWidget*> run()
    {
        visitChildren(m_root);
        return m_order;
    }

private:
    void visit(QWidget* widget)
    {
        if (m_seen.contains(widget) || widget->isWindow() || !widget->isVisibleTo(m_root))
            return;
        m_seen.insert(widget);
        if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
            // The scroll area is only the window onto its content.
            if (scroll->widget())
                visit(scroll->widget());
            return;
        }
        if (takesTab(widget, m_root)) {
            m_order.append(widget);
            // What lies inside a control (a list's viewport, a proxied line edit) is part of it.
            if (widget->focusProxy() || qobject_cast<QAbstractScrollArea*>(widget) || !widget->layout()) {
                visitFollowers(widget);
                return;
            }
        }
        visitChildren(widget);
        visitFollowers(widget);
    }

    void visitFollowers(QWidget* widget)
    {
        for (QWidget* follower : followersOf(widget)) {
            if (m_root->isAncestorOf(follower))
                visit(follower);
        }
    }

    void visitChildren(QWidget* widget)
    {
        if (QLayout* layout = widget->layout())
            visitLayout(layout);
        // Children no layout places come after the placed ones, in the order they were added.
        for (QObject* child : widget->children()) {
            if (auto* childWidget = qobject_cast<QWidget*>(child))
                visit(childWidget);
        }
    }

    void visitLayout(QLayout* layout)
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* widget = item->widget())
                visit(widget);
            else if (QLayout* inner = item->layout())
                visitLayout(inner);
        }
    }

    QWidget* m_root;
    QSet<QWidget*> m_seen;
    QList<QWidget*> m_order;
};

// The control of the order that holds the focus widget (itself, or the control it lies inside).
qsizetype indexOfFocus(const QList<QWidget*>& order)
{
    for (QWidget* focused = QApplication::focusWidget(); focused; focused = focused->parentWidget()) {
        const qsizetype index = order.indexOf(focused);
        if (index >= 0)
            return index;
        if (focused->isWindow())
            break;
    }
    return -1;
}

// A control reached by the keyboard is scrolled into view.
void focusVisibly(QWidget* control, Qt::FocusReason reason)
{
    control->setFocus(reason);
    for (QWidget* ancestor = control->parentWidget(); ancestor && !ancestor->isWindow();
         ancestor = ancestor->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
            scroll->ensureWidgetVisible(control);
            break;
        }
    }
}

} // namespace

QList<QWidget*> ReadingOrder::controls(QWidget* root)
{
    return root ? ReadingOrderWalk(root).run() : QList<QWidget*>();
}

bool ReadingOrder::step(QWidget* root, bool next)
{
    const QList<QWidget*> order = controls(root);
    if (order.isEmpty())
        return false;
    const qsizetype at = indexOfFocus(order);
    if (at < 0)
        return false;
    const qsizetype count = order.size();
    const qsizetype target = (at + (next ? 1 : count - 1)) % count;
    focusVisibly(order[target], next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ReadingOrder::focusFirst(QWidget* root, Qt::FocusReason reason)
{
    const QList<QWidget*> order = controls(root);
    if (order.isEmpty())
        return false;
    focusVisibly(order.first(), reason);
    return true;
}

namespace {

// The first control of `order` that one types into, else its first control; none for an empty order.
QWidget* firstField(const QList<QWidget*>& order)
{
    const auto takesText = [](const QWidget* control) {
        const QWidget* typedInto = control->focusProxy() ? control->focusProxy() : control;
        return typedInto->testAttribute(Qt::WA_InputMethodEnabled);
    };
    const auto field = std::find_if(order.begin(), order.end(), takesText);
    return field != order.end() ? *field : order.value(0);
}

} // namespace

bool ReadingOrder::focusFirstField(QWidget* root, Qt::FocusReason reason)
{
    QWidget* field = firstField(controls(root));
    if (!field)
        return false;
    focusVisibly(field, reason);
    return true;
}

bool ReadingOrder::focusAfter(QWidget* root, const QWidget* part, Qt::FocusReason reason)
{
    const QList<QWidget*> order = controls(root);
    qsizetype last = -1;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order[i] == part || part->isAncestorOf(order[i]))
            last = i;
    }
    if (last < 0 || last + 1 >= order.size())
        return false;
    focusVisibly(order[last + 1], reason);
    return true;
}

namespace {

// Scrolls the control and its message into view in each scroll area around it, the innermost first.
void reveal(QWidget* control, QWidget* message)
{
    // The window itself may be the scroll area (a form shown on its own).
    for (QWidget* ancestor = control->parentWidget(); ancestor;
         ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(ancestor);
        if (!scroll || !scroll->widget())
            continue;
        // A message just shown takes its room once the layouts have run.
        if (QLayout* layout = scroll->widget()->layout())
            layout->activate();
        QWidget* content = scroll->widget();
        QRect shown(control->mapTo(content, QPoint(0, 0)), control->size());
        if (message && message->isVisibleTo(content))
            shown = shown.united(QRect(message->mapTo(content, QPoint(0, 0)), message->size()));
        constexpr int room = 12;
        scroll->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + room,
            shown.height() / 2 + room);
    }
}

} // namespace

void ReadingOrder::focusRevealing(QWidget* control, QWidget* message, Qt::FocusReason reason)
{
    if (!control)
        return;
    control->setFocus(reason);
    reveal(control, message);
    // Once the layouts the refusal changed have settled, once more where they moved the field.
    QTimer::singleShot(0, control, [control, message = QPointer<QWidget>(message)] { reveal(control, message); });
}

namespace {

// A form that rebuilds its cards after a change does so on the next turn or the one after.
constexpr int revealTurns = 4;

void tryFocusRevealed(QPointer<QObject> owner, std::function<QWidget*()> part, int turnsLeft)
{
    QTimer::singleShot(0, owner, [owner, part = std::move(part), turnsLeft] {
        QWidget* shown = part();
        if (QWidget* field = shown && shown->isVisible() ? firstField(ReadingOrder::controls(shown)) : nullptr) {
            // The whole of what was added comes into view, its caption and its remove button too.
            ReadingOrder::focusRevealing(field, shown, Qt::OtherFocusReason);
            return;
        }
        if (turnsLeft > 1)
            tryFocusRevealed(owner, part, turnsLeft - 1);
    });
}

} // namespace

void ReadingOrder::focusRevealed(QObject* owner, std::function<QWidget*()> part)
{
    if (owner && part)
        tryFocusRevealed(owner, std::move(part), revealTurns);
}

void ReadingOrder::readAfter(QWidget* part, QWidget* after)
{
    Followers followers = after->property(followersProperty).value<Followers>();
    followers.append(part);
    after->setProperty(followersProperty, QVariant::fromValue(followers));
}

void ReadingOrder::focusFirstFieldOnOpen(QWidget* root)
{
    QTimer::singleShot(0, root, [root] {
        if (!root->isAncestorOf(QApplication::focusWidget()))
            focusFirstField(root, Qt::OtherFocusReason);
    });
}
