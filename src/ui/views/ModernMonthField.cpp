// A month of a year in a form.
#include "ui/views/ModernMonthField.h"

#include "store/LocalizedStrings.h"
#include "ui/AppFontScale.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MonthPickerPopover.h"
#include "ui/views/StyledLabel.h"

#include <QScreen>
#include <QVBoxLayout>

// The chrome with the month title over the width of September 2026.
class ModernMonthField::Button : public DateFieldButton
{
public:
    explicit Button(ModernMonthField* owner)
        : DateFieldButton(false, owner)
        , m_owner(owner)
    { }

    using DateFieldButton::contentChanged;
    using DateFieldButton::setOpen;

protected:
    // Year and month are read from the owner at each call, so the button keeps no copy that could
    // fall behind setValue().
    Content content() const override
    {
        const QString locale = DateFieldSupport::localeIdentifier();
        return { QStringLiteral("calendar"),
            DateFieldText::monthTitle(DateFieldSupport::firstOfMonth(m_owner->year(), m_owner->month()), locale),
            DateFieldText::monthTitle(DateFieldSupport::firstOfMonth(2026, 9), locale), std::nullopt };
    }

private:
    ModernMonthField* m_owner;
};

// The button type is known only in this source file, so the member holds the base type and the
// methods cast back to reach contentChanged() and setOpen().
ModernMonthField::ModernMonthField(const QString& titleKey, int year, int month, OnSelect onSelect, QWidget* parent)
    : QWidget(parent)
    , m_year(year)
    , m_month(month)
    , m_onSelect(std::move(onSelect))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    const QString title = LocalizedStrings::text(titleKey);
    m_title = new StyledLabel(title, { TextStyle::Subheadline }, DesignTokens::secondary(), this);
    column->addWidget(m_title);
    auto* button = new Button(this);
    m_button = button;
    m_button->setAccessibleName(title);
    connect(m_button, &QAbstractButton::clicked, this, &ModernMonthField::open);
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, [button] { button->contentChanged(); });
    column->addWidget(m_button);
    // Both members already hold this pair; the call fills in the accessible description and needs
    // the button, so it comes last.
    setValue(year, month);
}

// Does not call the select callback, so the owner can pass a pick straight back from within it
// without a loop.
void ModernMonthField::setValue(int year, int month)
{
    m_year = year;
    m_month = month;
    m_button->setAccessibleDescription(DateFieldText::monthTitle(
        DateFieldSupport::firstOfMonth(year, month), DateFieldSupport::localeIdentifier()));
    static_cast<Button*>(m_button)->contentChanged();
}

void ModernMonthField::open()
{
    // The pointer clears itself when the popover is deleted, so there is at most one at a time.
    if (m_popover)
        return;
    auto* button = static_cast<Button*>(m_button);
    m_popover = new MonthPickerPopover(m_year, m_month, this);
    m_popover->setWindowFlags(Qt::Popup);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    // The owner hears of the pick before the popover closes. The pointer is tested again
    // afterwards because the callback may already have led to its deletion.
    connect(m_popover, &MonthPickerPopover::monthPicked, this, [this](int year, int month) {
        if (m_onSelect)
            m_onSelect(year, month);
        if (m_popover)
            m_popover->close();
    });
    connect(m_popover, &MonthPickerPopover::closed, this, [button] { button->setOpen(false); });
    // The height is needed below to choose the side, before the popover has been shown.
    m_popover->adjustSize();
    QPoint position = m_button->mapToGlobal(QPoint(int(m_button->chromeRect().left()), m_button->height()));
    if (const QScreen* screen = this->screen()) {
        // With the button's top at 900, its height 50, a popover of 300 and a lower screen edge of
        // 1079, 950 + 300 passes the edge, so the popover goes above, at 600.
        const QRect available = screen->availableGeometry();
        if (position.y() + m_popover->height() > available.bottom())
            position.setY(m_button->mapToGlobal(QPoint(0, 0)).y() - m_popover->height());
    }
    m_popover->move(position);
    button->setOpen(true);
    m_popover->show();
}
