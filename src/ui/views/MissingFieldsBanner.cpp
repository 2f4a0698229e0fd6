// The banner that names the required fields still empty.
#include "ui/views/MissingFieldsBanner.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include "store/LocalizedStrings.h"

#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* fieldProperty = "requiredField";

// The box itself when it takes the focus, else its first control that does.
QWidget* focusTarget(QWidget* box)
{
    const QWidget* window = box->window();
    auto takes = [window](const QWidget* widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window);
    };
    if (takes(box))
        return box;
    const QList<QWidget*> inside = box->findChildren<QWidget*>();
    const auto found = std::find_if(inside.cbegin(), inside.cend(), takes);
    return found == inside.cend() ? box : *found;
}

} // namespace

MissingFieldsBanner::MissingFieldsBanner(const QStringList& missingFields, QWidget* parent)
    : FormBanner(3, parent)
{
    m_title = new StyledLabel(LocalizedStrings::text(QStringLiteral("Pflichtfelder fehlen")),
        { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary());
    column()->addWidget(m_title);
    m_message = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    m_message->setWordWrap(true);
    column()->addWidget(m_message);
    // A box that comes to hold a refused text, or loses it, changes what the banner names it for.
    TypedInputCheck::onMarksChanged(this, [this] { showRefusals(); });
    setMissingFields(missingFields);
}

QString MissingFieldsBanner::title(const FieldRefusals& refusals)
{
    return LocalizedStrings::text(
        refusals.missing.isEmpty() ? QStringLiteral("input.unreadable.title") : QStringLiteral("Pflichtfelder fehlen"));
}

QString MissingFieldsBanner::message(const FieldRefusals& refusals)
{
    const auto names = [](const QStringList& fields) {
        QStringList shown;
        for (const QString& field : fields)
            shown.append(LocalizedStrings::text(field));
        return shown.join(QStringLiteral(", "));
    };
    QStringList wrong;
    for (const FieldRefusals::Wrong& entry : refusals.wrong) {
        if (!wrong.contains(entry.field))
            wrong.append(entry.field);
    }
    if (wrong.isEmpty())
        return message(refusals.missing);
    if (refusals.missing.isEmpty())
        return LocalizedStrings::format(QStringLiteral("refusal.check %@"), { names(wrong) });
    return LocalizedStrings::format(
        QStringLiteral("refusal.fillAndCheck %@ %@"), { names(refusals.missing), names(wrong) });
}

QString MissingFieldsBanner::reasons(const FieldRefusals& refusals)
{
    QStringList lines;
    if (!refusals.missing.isEmpty())
        lines.append(message(refusals.missing));
    for (const FieldRefusals::Wrong& wrong : refusals.wrong)
        lines.append(LocalizedStrings::format(
            QStringLiteral("input.unreadable.named %@ %@"), { LocalizedStrings::text(wrong.field), wrong.reason }));
    return lines.join(QLatin1Char('\n'));
}

QString MissingFieldsBanner::message(const QStringList& missingFields)
{
    QStringList names;
    for (const QString& field : missingFields)
        names.append(LocalizedStrings::text(field));
    return LocalizedStrings::format(
        QStringLiteral("Um speichern zu können, füllen Sie bitte: %@"), { names.join(QStringLiteral(", ")) });
}

void MissingFieldsBanner::setMissingFields(const QStringList& missingFields)
{
    setRefusals({ .missing = missingFields, .wrong = {} });
}

void MissingFieldsBanner::setRefusals(const FieldRefusals& refusals)
{
    m_refusals = refusals;
    showRefusals();
}

QWidget* MissingFieldsBanner::fieldBox(const QString& field) const
{
    const QWidget* window = this->window();
    for (QWidget* box : window->findChildren<QWidget*>()) {
        if (box->property(fieldProperty).toString() == field && box->isVisibleTo(window))
            return box;
    }
    return nullptr;
}

FieldRefusals MissingFieldsBanner::shownRefusals() const
{
    if (m_refusals.isEmpty())
        return {};
    FieldRefusals shown;
    QList<const QWidget*> named;
    // A field the form names as empty whose box holds a text it refuses is there but wrong.
    for (const QString& field : m_refusals.missing) {
        QWidget* box = fieldBox(field);
        if (QWidget* marked = box ? TypedInputCheck::firstMarked(box) : nullptr) {
            shown.wrong.append({ field, TypedInputCheck::markedMessage(marked) });
            named.append(marked);
        } else {
            shown.missing.append(field);
        }
    }
    // The form's own reason for a wrong value names its range; the box it speaks of is named already.
    for (const FieldRefusals::Wrong& wrong : m_refusals.wrong) {
        QWidget* box = fieldBox(wrong.field);
        if (QWidget* marked = box ? TypedInputCheck::firstMarked(box) : nullptr)
            named.append(marked);
        shown.wrong.append(wrong);
    }
    // Any other box of the window holding such a text keeps the save from using it too.
    const QWidget* window = this->window();
    for (const QWidget* box : window->findChildren<QWidget*>()) {
        if (TypedInputCheck::isMarked(box) && box->isVisibleTo(window) && !named.contains(box)
            && !TypedInputCheck::boxName(box).isEmpty())
            shown.wrong.append({ TypedInputCheck::boxName(box), TypedInputCheck::markedMessage(box) });
    }
    return shown;
}

void MissingFieldsBanner::showRefusals()
{
    const FieldRefusals shown = shownRefusals();
    // Hidden, it keeps the last list it named, and with it the height of the room it keeps.
    if (!shown.isEmpty() || m_message->text().isEmpty()) {
        m_title->setText(title(shown));
        m_message->setText(shown.isEmpty() ? message(QStringList()) : message(shown));
    }
    if (!shown.isEmpty() && isHidden())
        Q_EMIT appearing();
    setVisible(!m_refusals.isEmpty());
}

void MissingFieldsBanner::paintEvent(QPaintEvent* event)
{
    FormBanner::paintEvent(event);
    if (sizePolicy().retainSizeWhenHidden())
        return;
    // Once the user has seen it, the banner keeps its room: filling the last required field, or
    // emptying one again, leaves the fields below where the user aims. A form that lacked nothing
    // when it came on screen (a stored document, filled before it is drawn) shows no empty room.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

bool MissingFieldsBanner::event(QEvent* event)
{
    const bool result = FormBanner::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
        keepFormInPlace();
        break;
    default:
        break;
    }
    return result;
}

void MissingFieldsBanner::keepFormInPlace()
{
    // The layout's spacing below the banner comes and goes with it.
    const QLayout* around = parentWidget() ? parentWidget()->layout() : nullptr;
    const int spacing = around ? std::max(0, around->spacing()) : 0;
    // Once it has kept its room, only a change of its height moves what lies below.
    const int shown = isVisible() || sizePolicy().retainSizeWhenHidden() ? height() + spacing : 0;
    const int delta = shown - m_shownHeight;
    m_shownHeight = shown;
    if (delta == 0)
        return;
    QScrollArea* area = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor && !area; ancestor = ancestor->parentWidget())
        area = qobject_cast<QScrollArea*>(ancestor);
    if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
        return;
    QScrollBar* bar = area->verticalScrollBar();
    // Only a banner above what the user looks at moves the form; one in view stays in view.
    if (mapTo(area->widget(), QPoint(0, 0)).y() >= bar->value())
        return;
    // After the layout has given the form its new height, so that the new value is in range.
    QTimer::singleShot(0, bar, [bar = QPointer<QScrollBar>(bar), delta] {
        if (bar)
            bar->setValue(bar->value() + delta);
    });
}

void MissingFieldsBanner::setFieldBox(QWidget* box, const QString& field)
{
    if (box)
        box->setProperty(fieldProperty, field);
}

MissingFieldsBanner* MissingFieldsBanner::naming(const QWidget* root)
{
    if (!root)
        return nullptr;
    // A window may keep editors it does not show (a page of a stack): only the one on screen counts.
    for (MissingFieldsBanner* banner : root->findChildren<MissingFieldsBanner*>()) {
        if (banner->isVisible() && !banner->missingFields().isEmpty())
            return banner;
    }
    return nullptr;
}

QWidget* MissingFieldsBanner::firstMissingField() const
{
    const FieldRefusals shown = shownRefusals();
    const QStringList fields = shown.fields();
    return fields.isEmpty() ? nullptr : fieldBox(fields.first());
}

QWidget* MissingFieldsBanner::firstMissingBox() const
{
    QWidget* field = firstMissingField();
    return field ? focusTarget(field) : nullptr;
}

bool MissingFieldsBanner::refuse(QWidget* root)
{
    MissingFieldsBanner* banner = naming(root ? root->window() : nullptr);
    if (!banner)
        return false;
    const FieldRefusals shown = banner->shownRefusals();
    QWidget* field = banner->firstMissingField();
    // A box that refuses its text comes into view with the line beneath it that says why; else the
    // whole of what is to be filled: a card with its title, a field with its caption.
    QWidget* marked = field ? TypedInputCheck::firstMarked(field) : nullptr;
    if (!field && shown.missing.isEmpty())
        marked = TypedInputCheck::firstMarked(root->window());
    if (marked)
        ReadingOrder::focusRevealing(marked, TypedInputCheck::messageLine(marked), Qt::OtherFocusReason);
    else
        ReadingOrder::focusRevealing(banner->firstMissingBox(), field, Qt::OtherFocusReason);
    auto* alert = new HouseAlert(QMessageBox::Warning, title(shown), reasons(shown), QMessageBox::Ok, root->window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    return true;
}
