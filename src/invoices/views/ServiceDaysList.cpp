// The service-days list of the invoice editor.
#include "invoices/views/ServiceDaysList.h"

#include "model/ServiceDays.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernDateField.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Shows the model's service-day drafts as editable rows and sends each edit back to the model. The
// constructor builds the fixed parts and then calls refresh, which compares the drafts with the
// copy shown last and rebuilds the rows when they differ. The handlers of a row capture just the
// draft's id, look the draft up again and pass a changed copy to the model. No handler here calls
// refresh itself, so rows and preview follow a change of the model only once refresh runs.
QPushButton* addButton(const QString& titleKey, QWidget* parent)
{
    auto* button = new QPushButton(SymbolIcon::icon(QStringLiteral("plus.circle"), DesignTokens::accent()),
        LocalizedStrings::text(titleKey), parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ScaledFont::font(FontSpec(TextStyle::Subheadline)));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 0; }")
                              .arg(DesignTokens::accent().name()));
    return button;
}

} // namespace

ServiceDaysList::ServiceDaysList(InvoiceEditorViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The rows have a layout of their own, so rebuilt rows can simply be appended and still stay
    // above the buttons and the preview.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(8);
    layout->addLayout(m_rowsLayout);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The icon is the plus; the title adds none of its own.
    m_addDay = addButton(QStringLiteral("Tag"), this);
    m_addRange = addButton(QStringLiteral("Zeitraum"), this);
    buttons->addWidget(m_addDay);
    buttons->addWidget(m_addRange);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_addDay, &QPushButton::clicked, this, [this] { addDay(false); });
    connect(m_addRange, &QPushButton::clicked, this, [this] { addDay(true); });
    m_preview = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_preview->setWordWrap(true);
    layout->addWidget(m_preview);
    // Must come last: refresh uses m_rowsLayout and m_preview, which have no value until they are
    // assigned above.
    refresh();
}

// Finds the new draft by comparing the ids before and after the call, so its position does not
// matter. With A and B before and A, C, B after, C gets the focus. If no new id turns up, the
// focus is left alone.
void ServiceDaysList::addDay(bool isRange)
{
    QSet<QUuid> before;
    for (const ServiceDayDraft& draft : m_model.serviceDayDrafts())
        before.insert(draft.id);
    m_model.addServiceDay(isRange);
    // The new day's date field takes the date the user types next, wherever the list sorts it.
    for (const ServiceDayDraft& draft : m_model.serviceDayDrafts()) {
        if (!before.contains(draft.id)) {
            // Hands over a lookup by id instead of a widget, because the row may not exist yet and
            // refresh can replace it; the lookup gives null as long as no row has this id.
            ReadingOrder::focusRevealed(this, [this, id = draft.id] { return row(id); });
            return;
        }
    }
}

// Everything built here belongs to the row, so deleting the row also ends the connections of its
// fields and its button.
QWidget* ServiceDaysList::makeRow(const ServiceDayDraft& entry)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* start = new DateBinding(entry.start, row);
    ModernDateField::Options startOptions;
    startOptions.compact = true;
    startOptions.showsRelativeHint = true;
    startOptions.accessibilityTitle = LocalizedStrings::text(QStringLiteral("Leistungsdatum"));
    startOptions.shortcuts = { DateShortcut::today(), DateShortcut::yesterday() };
    // Only a range has a second date to name as partner; for a single day it stays unset.
    if (entry.isRange)
        startOptions.partner = entry.end;
    layout->addWidget(new ModernDateField(start, startOptions, row), 0, Qt::AlignVCenter);
    const QUuid id = entry.id;
    connect(start, &DateBinding::valueChanged, this, [this, id](const Date& value) {
        // Fetches the draft as it is now instead of reusing the entry the row was built from,
        // which would write back an outdated end date. The copy is taken before the update, so the
        // model may change its list freely. An id that is gone changes nothing.
        if (std::optional<ServiceDayDraft> current = [&]() -> std::optional<ServiceDayDraft> {
                for (const ServiceDayDraft& draft : m_model.serviceDayDrafts())
                    if (draft.id == id)
                        return draft;
                return std::nullopt;
            }()) {
            current->start = value;
            // The flag tells which date was edited: true for the start, false in the handler of
            // the end.
            m_model.updateServiceDay(*current, true);
        }
    });
    if (entry.isRange) {
        layout->addWidget(new StyledLabel(QStringLiteral("–"), FontSpec(TextStyle::Body), DesignTokens::secondary(), row));
        auto* end = new DateBinding(entry.end, row);
        ModernDateField::Options endOptions;
        endOptions.compact = true;
        endOptions.showsRelativeHint = true;
        endOptions.accessibilityTitle = LocalizedStrings::text(QStringLiteral("Leistungsende"));
        endOptions.shortcuts = { DateShortcut::today(), DateShortcut::endOfMonth() };
        endOptions.partner = entry.start;
        layout->addWidget(new ModernDateField(end, endOptions, row), 0, Qt::AlignVCenter);
        connect(end, &DateBinding::valueChanged, this, [this, id](const Date& value) {
            for (ServiceDayDraft draft : m_model.serviceDayDrafts()) {
                if (draft.id == id) {
                    draft.end = value;
                    m_model.updateServiceDay(draft, false);
                    // Leaves the loop at once, because the update may have changed the list it
                    // walks over.
                    return;
                }
            }
        });
    }
    auto* remove = new SymbolButton(QStringLiteral("minus.circle.fill"), FontSpec(TextStyle::Body), row);
    remove->setObjectName(QStringLiteral("removeServiceDay"));
    remove->setAccessibleName(LocalizedStrings::text(QStringLiteral("Entfernen")));
    remove->setToolTip(LocalizedStrings::text(QStringLiteral("Entfernen")));
    connect(remove, &QAbstractButton::clicked, this, [this, id] { m_model.removeServiceDay(id); });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

void ServiceDaysList::refresh()
{
    const QList<ServiceDayDraft>& drafts = m_model.serviceDayDrafts();
    // One changed draft is enough to rebuild every row. m_built lets the first call through even
    // when the drafts are empty and therefore equal to the empty m_shown.
    if (!m_built || drafts != m_shown) {
        m_built = true;
        m_shown = drafts;
        for (QWidget* row : std::as_const(m_rows)) {
            // Hiding takes the old row out of the layout's space at once, while deleteLater waits
            // for the event loop: refresh may be running inside a signal of that very row, such as
            // the click on its remove button.
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
        for (const ServiceDayDraft& entry : drafts) {
            // Two rows may carry one id only through a stored list; the first one is shown.
            if (m_rows.contains(entry.id))
                continue;
            QWidget* row = makeRow(entry);
            m_rows.insert(entry.id, row);
            // The hash keeps no order, so the order on screen comes from appending the rows in
            // draft order.
            m_rowsLayout->addWidget(row);
        }
    }
    const QList<ServiceDays::Entry> ranges = m_model.serviceDayRanges();
    // Runs on every call, even when the rows are kept. Without ranges the label is hidden and
    // emptied.
    m_preview->setVisible(!ranges.isEmpty());
    m_preview->setText(ranges.isEmpty() ? QString() : ServiceDays::text(ranges, std::nullopt));
}
