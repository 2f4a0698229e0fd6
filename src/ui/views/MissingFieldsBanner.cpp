// The banner that names the required fields still empty.
#include "ui/views/MissingFieldsBanner.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/StyledLabel.h"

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
    column()->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Pflichtfelder fehlen")),
        { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary()));
    m_message = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    m_message->setWordWrap(true);
    column()->addWidget(m_message);
    setMissingFields(missingFields);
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
    m_missingFields = missingFields;
    // Hidden, it keeps the last list it named, and with it the height of the room it keeps.
    if (!missingFields.isEmpty() || m_message->text().isEmpty())
        m_message->setText(message(missingFields));
    if (!missingFields.isEmpty() && isHidden())
        Q_EMIT appearing();
    setVisible(!missingFields.isEmpty());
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
    if (m_missingFields.isEmpty())
        return nullptr;
    const QString first = m_missingFields.first();
    const QWidget* window = this->window();
    for (QWidget* box : window->findChildren<QWidget*>()) {
        if (box->property(fieldProperty).toString() == first && box->isVisibleTo(window))
            return box;
    }
    return nullptr;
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
    // The whole of what is to be filled comes into view: a card with its title, a field with its caption.
    ReadingOrder::focusRevealing(banner->firstMissingBox(), banner->firstMissingField(), Qt::OtherFocusReason);
    auto* alert = new HouseAlert(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("Pflichtfelder fehlen")),
        message(banner->missingFields()), QMessageBox::Ok, root->window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    return true;
}
