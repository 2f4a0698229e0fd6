// The focus back on the control a dialog was opened from.
#include "ui/views/FocusReturn.h"

#include "ui/views/FocusRing.h"
#include "ui/views/ReadingOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QTimer>

namespace {

FocusReturn*& installed()
{
    static FocusReturn* filter = nullptr;
    return filter;
}

QString stepOf(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return QStringLiteral("n:") + widget->objectName();
    int index = 0;
    const QWidget* parent = widget->parentWidget();
    for (const QObject* sibling : parent->children()) {
        if (sibling == widget)
            break;
        const auto* other = qobject_cast<const QWidget*>(sibling);
        if (other && !other->isHidden() && !other->isWindow() && other->metaObject() == widget->metaObject()
            && other->objectName().isEmpty())
            ++index;
    }
    return QStringLiteral("c:%1#%2").arg(QLatin1String(widget->metaObject()->className())).arg(index);
}

QWidget* childAt(QWidget* parent, const QString& step)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isHidden() && !widget->isWindow() && stepOf(widget) == step)
            return widget;
    }
    return nullptr;
}

bool takesFocus(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

bool ringed(const QWidget* widget)
{
    const FocusRing* ring = FocusRing::current();
    return ring && ring->isVisible() && ring->widget() == FocusRing::target(const_cast<QWidget*>(widget));
}

// The focus given back shows its ring: the keyboard user sees where they are.
void focusVisibly(QWidget* widget)
{
    if (widget->hasFocus()) {
        if (!ringed(widget))
            FocusRing::showAsKeyboardFocus(widget);
        return;
    }
    widget->setFocus(Qt::TabFocusReason);
}

} // namespace

FocusReturn::Place::Place(QWidget* widget)
{
    if (!widget)
        return;
    m_window = widget->window();
    for (QWidget* step = widget; step && step != m_window; step = step->parentWidget())
        m_steps.prepend(stepOf(step));
}

QWidget* FocusReturn::Place::resolve(bool* exact) const
{
    if (exact)
        *exact = false;
    QWidget* current = m_window;
    if (!current)
        return nullptr;
    for (const QString& step : m_steps) {
        QWidget* child = childAt(current, step);
        if (!child)
            return current;
        current = child;
    }
    if (exact)
        *exact = true;
    return current;
}

namespace {

// The places rebuilds have taken the focus from and not yet given it back to: a second rebuild of
// the same part before that (a merge of a save just as the user toggles a row) keeps the first
// place, where the user was, not wherever Qt passed the focus meanwhile.
struct KeptPlace
{
    quint64 serial;
    QPointer<QWidget> part;
    FocusReturn::Place place;
    bool byKeyboard;
};

QList<KeptPlace>& keptPlaces()
{
    static QList<KeptPlace> places;
    return places;
}

} // namespace

FocusReturn::Keep::Keep(QWidget* part)
{
    if (!part)
        return;
    static quint64 serials = 0;
    for (const KeptPlace& kept : std::as_const(keptPlaces())) {
        if (kept.part == part) {
            m_place = kept.place;
            m_byKeyboard = kept.byKeyboard;
            m_active = true;
            break;
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (!m_active && focus && (focus == part || part->isAncestorOf(focus))) {
        m_place = Place(focus);
        m_active = true;
        m_byKeyboard = ringed(focus);
    }
    if (!m_active)
        return;
    m_serial = ++serials;
    keptPlaces().append({ m_serial, part, m_place, m_byKeyboard });
}

FocusReturn::Keep::~Keep()
{
    if (!m_active)
        return;
    // The rebuilt controls show only once their layout's queued show has run.
    QTimer::singleShot(0, m_place.window(), [place = m_place, byKeyboard = m_byKeyboard, serial = m_serial] {
        keptPlaces().removeIf([serial](const KeptPlace& kept) { return kept.serial == serial || !kept.part; });
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() != place.window())
            return;
        bool exact = false;
        QWidget* target = place.resolve(&exact);
        if (!exact || !takesFocus(target))
            return;
        if (target != focus)
            target->setFocus(byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
        // The focus may have come back by another way meanwhile (Qt passing it on as the old
        // control went, an earlier rebuild's return): the ring comes along whichever way it came.
        if (byKeyboard && target->hasFocus() && !ringed(target))
            FocusRing::showAsKeyboardFocus(target);
    });
}

bool FocusReturn::giveBack(const Place& place)
{
    bool exact = false;
    QWidget* target = place.resolve(&exact);
    if (!target)
        return false;
    if (exact && takesFocus(target)) {
        focusVisibly(target);
        return true;
    }
    // The control is gone: the first control of what is left of its part of the screen.
    for (QWidget* part = target; part; part = part->parentWidget()) {
        if (part->isVisible() && ReadingOrder::focusFirst(part, Qt::TabFocusReason))
            return true;
        if (part->isWindow())
            break;
    }
    return false;
}

void FocusReturn::returnFromEditor(QWidget* opener, QWidget* detail)
{
    if (takesFocus(opener))
        focusVisibly(opener);
    else if (detail && detail->isVisible())
        ReadingOrder::focusFirst(detail, Qt::TabFocusReason);
}

void FocusReturn::install(QApplication& application)
{
    if (installed())
        return;
    installed() = new FocusReturn(&application);
    application.installEventFilter(installed());
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto* widget = qobject_cast<QWidget*>(watched);
        for (Pending& pending : m_pending) {
            if (widget && widget->window() == pending.opener.window())
                pending.reason = static_cast<QFocusEvent*>(event)->reason();
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        m_userActed = true;
        // The button the pointer presses stays the one that opened what opens next, until the
        // user presses something else.
        m_clicked = event->type() == QEvent::MouseButtonPress ? qobject_cast<QAbstractButton*>(watched) : nullptr;
        break;
    case QEvent::WindowActivate:
        for (const Pending& pending : std::as_const(m_pending)) {
            if (pending.opener.window() == watched) {
                QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(pending.opener.window())] {
                    restoreOnceActive(window);
                });
                break;
            }
        }
        break;
    case QEvent::Show: {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->parentWidget())
            break;
        for (const Opened& opened : std::as_const(m_opened)) {
            if (opened.dialog == dialog)
                return QObject::eventFilter(watched, event);
        }
        QWidget* owner = dialog->parentWidget()->window();
        Place opener;
        // A dialog that follows another at once (an alert after a sheet) returns where that one would.
        for (qsizetype index = 0; index < m_pending.size(); ++index) {
            if (m_pending.at(index).opener.window() == owner) {
                opener = m_pending.takeAt(index).opener;
                break;
            }
        }
        if (opener.isEmpty() && m_clicked && m_clicked->window() == owner && m_clicked->isVisible()
            && (m_clicked->focusPolicy() & Qt::TabFocus)) {
            // A button or action row that takes no focus on a click (it would take it by Tab) takes
            // it for the dialog it opened: the focus comes back to it, as after a key.
            m_clicked->setFocus(Qt::MouseFocusReason);
            opener = Place(m_clicked);
        }
        if (opener.isEmpty()) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != owner)
                focus = owner->focusWidget();
            if (!focus || focus->window() != owner)
                break;
            opener = Place(focus);
        }
        m_opened.append({ dialog, opener });
        break;
    }
    case QEvent::Hide:
        for (qsizetype index = 0; index < m_opened.size(); ++index) {
            if (m_opened.at(index).dialog.data() != watched)
                continue;
            Pending pending { m_opened.takeAt(index).opener, nullptr, -1 };
            QWidget* window = pending.opener.window();
            if (!window)
                break;
            pending.remembered = window->focusWidget();
            m_userActed = false;
            m_pending.append(pending);
            QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(window)] { restoreOnceActive(window); });
            break;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusReturn::restoreOnceActive(QWidget* window)
{
    // Until the window is active again (the window manager's turn), its focus is not yet settled.
    if (!window || !window->isActiveWindow())
        return;
    for (qsizetype index = 0; index < m_pending.size(); ++index) {
        if (m_pending.at(index).opener.window() == window) {
            const Pending pending = m_pending.takeAt(index);
            if (!m_userActed)
                restore(pending);
            return;
        }
    }
}

void FocusReturn::restore(const Pending& pending)
{
    QWidget* window = pending.opener.window();
    if (!window || !window->isVisible())
        return;
    // Another dialog over the window has the user's attention; its own closing gives the focus back.
    for (const QDialog* dialog : window->findChildren<QDialog*>()) {
        if (dialog->isVisible() && dialog->isWindow())
            return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != window)
        return;
    // A control the screen chose itself keeps the focus; one Qt handed on because the opener went
    // or was hidden, or the window's first control, gives way.
    const bool rememberedGone = !pending.remembered || !pending.remembered->isVisible();
    const bool automatic = !focus || focus == window || focus == pending.remembered
        || pending.reason == Qt::TabFocusReason || pending.reason == Qt::BacktabFocusReason
        || (rememberedGone && pending.reason == Qt::ActiveWindowFocusReason);
    if (automatic)
        giveBack(pending.opener);
}
