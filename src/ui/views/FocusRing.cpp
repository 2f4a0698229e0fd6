// The focus ring that follows the keyboard focus.
#include "ui/views/FocusRing.h"

#include "ui/views/CardListView.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QScrollArea>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace {

QPointer<FocusRing>& shownRing()
{
    static QPointer<FocusRing> ring;
    return ring;
}

// Why the focus last moved: the application sends the focus-in event just before it reports the
// change, so the reason is at hand when the ring follows.
Qt::FocusReason& lastReason()
{
    static Qt::FocusReason reason = Qt::OtherFocusReason;
    return reason;
}

// The control the keyboard last brought the focus to: when its window comes back to the front,
// the ring comes back with it.
QPointer<QWidget>& keyboardTarget()
{
    static QPointer<QWidget> target;
    return target;
}

// A text field that got the focus only because its window opened or came to the front: no one
// has chosen it yet, so it waits for the user's first key or click before it shows the ring.
QPointer<QWidget>& awaitingUse()
{
    static QPointer<QWidget> field;
    return field;
}

// The last control the ring went round: a window that comes back to the front shows it there again.
QPointer<QWidget>& lastRinged()
{
    static QPointer<QWidget> target;
    return target;
}

// Puts the ring round a field once it is used; set when the ring follows the focus.
std::function<void(QWidget*)>& ringOnUse()
{
    static std::function<void(QWidget*)> handler;
    return handler;
}

bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// A control one types into shows where typing goes however it got the focus. That is the focused
// widget's own nature: a frame also holds pickers that take keys only to jump to a choice.
bool takesText(QWidget* focused)
{
    return focused->testAttribute(Qt::WA_InputMethodEnabled);
}

// Qt also moves the focus on "by tab" when the focused control is hidden, say when a screen
// rebuilds a section: that move is the program's, not the keyboard's.
class FocusReasonWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The style sees the same focus events as the widgets it draws: only a widget's count.
        if (!watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        if (watched == awaitingUse()
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
            QWidget* field = awaitingUse();
            awaitingUse() = nullptr;
            if (field->hasFocus() && ringOnUse())
                ringOnUse()(field);
        } else if (event->type() == QEvent::FocusOut) {
            m_lost = static_cast<QWidget*>(watched);
        } else if (event->type() == QEvent::FocusIn) {
            Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && lostToHiding())
                reason = Qt::OtherFocusReason;
            m_lost = nullptr;
            lastReason() = reason;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool lostToHiding() const
    {
        for (QWidget* widget = m_lost; widget; widget = widget->parentWidget()) {
            if (widget->isHidden())
                return true;
            if (widget->isWindow())
                break;
        }
        return false;
    }

    QPointer<QWidget> m_lost;
};

} // namespace

FocusRing::FocusRing(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoChildEventsForParent);
    setFocusPolicy(Qt::NoFocus);
}

void FocusRing::install(QApplication& application)
{
    application.installEventFilter(new FocusReasonWatch(&application));
    ringOnUse() = [](QWidget* field) {
        lastReason() = Qt::MouseFocusReason;
        follow(field);
    };
    QObject::connect(
        &application, &QApplication::focusChanged, &application, [](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

FocusRing* FocusRing::current()
{
    return shownRing().data();
}

QWidget* FocusRing::target(QWidget* focused)
{
    if (!focused)
        return nullptr;
    // A text field's focus sits on its line edit, inside the frame the user sees as the field.
    for (QWidget* candidate = focused->parentWidget(); candidate && !candidate->isWindow();
         candidate = candidate->parentWidget()) {
        if (candidate->property(hostProperty).toBool())
            return candidate;
    }
    return focused;
}

double FocusRing::cornerRadius(const QWidget* control)
{
    if (!control)
        return 0;
    bool given = false;
    const double radius = control->property(radiusProperty).toDouble(&given);
    if (given)
        return radius < 0 ? outline(control).height() / 2.0 : radius;
    if (const auto* box = qobject_cast<const RoundedBox*>(control))
        return box->isCapsule() ? control->height() / 2.0 : box->cornerRadius();
    return 3;
}

QRect FocusRing::outline(const QWidget* control)
{
    const QVariant margins = control->property(outlineMarginsProperty);
    return margins.canConvert<QMargins>() ? control->rect().marginsRemoved(margins.value<QMargins>()) : control->rect();
}

void FocusRing::setOutline(QWidget* control, const QMargins& margins, double radius)
{
    control->setProperty(outlineMarginsProperty, QVariant::fromValue(margins));
    control->setProperty(radiusProperty, radius);
}

void FocusRing::showAsKeyboardFocus(QWidget* focused)
{
    if (!focused || !focused->hasFocus())
        return;
    lastReason() = Qt::TabFocusReason;
    follow(focused);
}

void FocusRing::follow(QWidget* focused)
{
    QWidget* target = FocusRing::target(focused);
    // Windows and menus need none: a window's focus is its title bar, a menu shows its own row. A
    // scroll area holding a form is no control: a ring round it would only frame the window. A card
    // list rings its current row itself.
    const bool ringed = target && !target->isWindow() && target->parentWidget() && !qobject_cast<QMenu*>(target)
        && !qobject_cast<FocusRing*>(target) && !qobject_cast<QScrollArea*>(target) && !qobject_cast<CardListView*>(target);
    QPointer<FocusRing>& ring = shownRing();
    // A button, check box or menu that only got the focus because its window opened or was clicked
    // shows no ring: the ring is for finding one's way with the keyboard and in text.
    const Qt::FocusReason reason = lastReason();
    lastReason() = Qt::OtherFocusReason;
    // A pop-up that opens from a control and closes again (a choice list's menu) leaves the control
    // as the keyboard had it: ringed when the keyboard brought the focus there.
    if (target && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        keyboardTarget() = isKeyboardReason(reason) ? target : nullptr;
    const bool byKeyboard = target && keyboardTarget() == target;
    // A field the window handed the focus to as it opened shows its caret but no ring: a list whose
    // search field comes first opens quietly, and the ring comes with the first key or click.
    const bool unchosen = reason == Qt::ActiveWindowFocusReason && !byKeyboard && target != lastRinged();
    awaitingUse() = ringed && unchosen && takesText(focused) ? focused : nullptr;
    if (!ringed || (!byKeyboard && !takesText(focused)) || awaitingUse()) {
        if (ring)
            ring->setWidget(nullptr);
        return;
    }
    lastRinged() = target;
    // The ring lives beside the control in its parent: it scrolls and moves with it, and a parent
    // that goes takes it along.
    if (!ring)
        ring = new FocusRing(target->parentWidget());
    ring->setWidget(target);
}

void FocusRing::setWidget(QWidget* widget)
{
    if (m_widget)
        m_widget->removeEventFilter(this);
    for (const QPointer<QWidget>& watched : std::as_const(m_watched)) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_watched.clear();
    m_widget = widget;
    if (!widget) {
        hide();
        return;
    }
    // The ring sits in the nearest ancestor that has room for it all round, so a field flush with
    // the edge of its frame is not cut off there.
    QWidget* host = widget->parentWidget();
    QRect band = outline(widget).translated(widget->pos()).adjusted(-width, -width, width, width);
    while (!host->isWindow() && host->parentWidget() && !host->rect().contains(band)) {
        band.translate(host->pos());
        m_watched.append(host);
        host = host->parentWidget();
    }
    if (parentWidget() != host)
        setParent(host);
    widget->installEventFilter(this);
    for (const QPointer<QWidget>& watched : std::as_const(m_watched))
        watched->installEventFilter(this);
    place();
}

void FocusRing::place()
{
    if (!m_widget || !m_widget->isVisible() || !parentWidget()) {
        hide();
        return;
    }
    const QRect shape = outline(m_widget);
    const QRect control(m_widget->mapTo(parentWidget(), shape.topLeft()), shape.size());
    setGeometry(control.adjusted(-width, -width, width, width));
    // Only the band round the control's outline is the ring's; the control itself stays as it
    // draws, its rounded corners included, where the ring's own corners pass.
    QPainterPath outline;
    const double radius = std::min(cornerRadius(m_widget), std::min(control.width(), control.height()) / 2.0);
    outline.addRoundedRect(QRectF(rect().adjusted(width, width, -width, -width)), radius, radius);
    setMask(QRegion(rect()) - QRegion(outline.toFillPolygon().toPolygon()));
    show();
    raise();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ZOrderChange:
            place();
            break;
        case QEvent::Hide:
            hide();
            break;
        case QEvent::ParentChange:
            setWidget(m_widget);
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!m_widget)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring follows the control's own outline at its width's distance, corners included, so the
    // two read as one frame.
    const QRectF band = QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    const QRect shape = outline(m_widget);
    const double inner = std::min(cornerRadius(m_widget), std::min(shape.width(), shape.height()) / 2.0);
    const double radius = inner + width / 2.0;
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::accent(), 0.85), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(band, radius, radius);
}
