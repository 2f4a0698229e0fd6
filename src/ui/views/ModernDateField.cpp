// The date input of the forms.
#include "ui/views/ModernDateField.h"

#include "ui/AppFontScale.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DateCalendarPopover.h"

#include <QGuiApplication>
#include <QScreen>

// Shows the bound date on a button and opens a calendar popover to change it. The field keeps no
// copy of the date: shown text, hint and accessibility texts are read from the DateBinding, and
// refresh() brings them up to date when the binding or the font scale changes. The popover gets
// the same binding, so a date set through it returns by valueChanged.
ModernDateField::ModernDateField(DateBinding* date, const Options& options, QWidget* parent)
    : DateFieldButton(options.compact, parent)
    , m_date(date)
    , m_options(options)
{
    connect(this, &QAbstractButton::clicked, this, &ModernDateField::open);
    connect(m_date, &DateBinding::valueChanged, this, &ModernDateField::refresh);
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, &ModernDateField::refresh);
    // The connections answer later changes only, so the first text is set here; in the base
    // constructor content() would not yet reach this class's override.
    refresh();
}

// Nothing shown depends on the partner, so no refresh follows; open() hands it to the next
// popover.
void ModernDateField::setPartner(const std::optional<Date>& partner)
{
    m_options.partner = partner;
}

std::optional<QString> ModernDateField::hint() const
{
    if (!m_options.showsRelativeHint || m_options.compact)
        return std::nullopt;
    const int days = DateFieldText::dayDistance(Date::now(), m_date->value());
    if (days < -31 || days > 31)
        return std::nullopt;
    return DateFieldText::relativeDays(days, DateFieldSupport::localeIdentifier());
}

// Without a title the date itself is the label, and accessibilityValue() then leaves it out so
// that it is not given twice.
QString ModernDateField::accessibilityLabel() const
{
    if (!m_options.accessibilityTitle.isEmpty())
        return m_options.accessibilityTitle;
    return DateFieldText::fullDate(m_date->value(), DateFieldSupport::localeIdentifier());
}

QString ModernDateField::accessibilityValue() const
{
    QStringList parts;
    if (!m_options.accessibilityTitle.isEmpty())
        parts.append(DateFieldText::fullDate(m_date->value(), DateFieldSupport::localeIdentifier()));
    if (const auto shown = hint())
        parts.append(*shown);
    return parts.join(QStringLiteral(", "));
}

DateFieldButton::Content ModernDateField::content() const
{
    const QString locale = DateFieldSupport::localeIdentifier();
    return { m_options.icon, DateFieldText::display(m_date->value(), m_options.compact, locale),
        DateFieldText::widthTemplate(m_options.compact, locale), hint() };
}

void ModernDateField::refresh()
{
    setAccessibleName(accessibilityLabel());
    setAccessibleDescription(accessibilityValue());
    contentChanged();
}

void ModernDateField::open()
{
    // The QPointer turns null once WA_DeleteOnClose has deleted the popover, which lets the field
    // open again.
    if (m_popover)
        return;
    // Built anew at every opening: it starts at the bound date's month and text.
    m_popover = new DateCalendarPopover(m_date, m_options.partner, m_options.shortcuts, true,
        [this] {
            if (m_popover)
                m_popover->close();
        },
        this);
    m_popover->setWindowFlags(Qt::Popup);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_popover, &DateCalendarPopover::closed, this, [this] { setOpen(false); });
    m_popover->adjustSize();
    // Below the field, its leading edge under the chrome's; kept on the screen.
    QPoint position = mapToGlobal(QPoint(int(chromeRect().left()), height()));
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // std::clamp needs a lower bound no greater than the upper, hence the max. With left 0,
        // right 1919 and a width of 300, x = 1800 becomes 1619.
        position.setX(std::clamp(position.x(), available.left(), std::max(available.left(), available.right() - m_popover->width())));
        if (position.y() + m_popover->height() > available.bottom())
            position.setY(mapToGlobal(QPoint(0, 0)).y() - m_popover->height());
    }
    m_popover->move(position);
    setOpen(true);
    m_popover->show();
}
