// The reminders card.
#include "invoices/views/InvoiceActionsRemindersSection.h"

#include "invoices/ReminderLetter.h"
#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceActionsPanels.h"
#include "invoices/views/ReminderSheet.h"

#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "payments/reminders/ReminderMail.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Builds one row per reminder when the card is constructed and carries out the mail and export
// steps behind its buttons. The rows hold a reminder's id rather than the reminder, and each click
// looks it up again in the host's invoice. Both steps first fetch the letter through one helper,
// which reports its own failures, and then hand the PDF to the host. These steps and the sheet
// handling are static and need only the host, so they do not depend on a section object being
// alive.
constexpr int remindersDividerInset = 48;
// Milliseconds, counted from the moment the sheet reports that it has finished.
constexpr int afterSheetDelay = 300;

using LocalizedStrings::text;

// The stored letter (drawn and stored when none is); none with the reason already shown.
std::optional<QByteArray> letterOf(InvoiceActionsHost& host, Reminder& reminder)
{
    // Checked first because drawing a letter takes the profile by reference. Both failure paths
    // show their message here, so callers just stop on an empty result and must not report again.
    CompanyProfile* company = host.companyProfile();
    if (!company) {
        host.showError(text("company.profileNotSetUp"));
        return std::nullopt;
    }
    const Result<QByteArray> letter = ReminderLetter::stored(reminder, *company);
    if (!letter) {
        host.showError(LocalizedStrings::format(
            QStringLiteral("reminder.letterFailed"), { SaveFailure::fromError(letter.error()).errorDescription() }));
        return std::nullopt;
    }
    return letter.value();
}

// The invoice's reminder of that id, still in its context; none once it is gone.
Reminder* findReminder(InvoiceActionsHost& host, const QUuid& id)
{
    // The list is read afresh on each call, so a row that outlived its reminder finds nothing and
    // its click has no effect.
    for (Reminder* reminder : host.invoice().sortedReminders()) {
        // A matching id is not enough: a reminder already marked as deleted counts as gone.
        if (reminder->id() == id && !reminder->isDeleted())
            return reminder;
    }
    return nullptr;
}

SymbolButton* rowButton(const QString& symbol, const QString& accessibleName)
{
    // Created without a parent; the row takes ownership when the button is added to its layout.
    auto* button = new SymbolButton(symbol, { TextStyle::Subheadline });
    button->setColors(DesignTokens::blue(), DesignTokens::tertiary());
    button->setFrameSize({ 28, 28 });
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(accessibleName);
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

InvoiceActionsRemindersSection::InvoiceActionsRemindersSection(InvoiceActionsHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
    QVBoxLayout* column = InvoiceActionsPanels::sectionColumn(this);
    m_create = new InvoiceActionEntryRow(QStringLiteral("exclamationmark.bubble"), DesignTokens::orange(),
        QStringLiteral("Mahnung erstellen"), QStringLiteral("Zahlungserinnerung oder Mahnung versenden"));
    connect(m_create, &QAbstractButton::clicked, this, [this] { m_host.presentReminderSheet(); });
    column->addWidget(m_create);
    const QList<Reminder*> reminders = ReminderMail::listed(host.invoice());
    for (Reminder* reminder : reminders) {
        // The divider goes in before its row, which also separates the first reminder from the
        // create entry. Two reminders give create, divider, row, divider, row, so two dividers and
        // none at the end.
        column->addWidget(InvoiceActionsPanels::divider(remindersDividerInset));
        ++m_dividers;
        QWidget* row = buildRow(*reminder);
        m_rows.append(row);
        column->addWidget(row);
    }
}

QWidget* InvoiceActionsRemindersSection::buildRow(Reminder& reminder)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto* symbol = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Subheadline },
        DesignTokens::orange());
    symbol->setColumnWidth(28);
    line->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        new StyledLabel(reminder.title(std::nullopt), { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary()));
    texts->addWidget(new StyledLabel(DateFormatting::germanDate(reminder.reminderDate()),
        { TextStyle::Caption }, DesignTokens::secondary()));
    // The stretch gives the texts all spare width, which pushes the amount and the buttons to the
    // right edge.
    line->addLayout(texts, 1);
    line->addWidget(new StyledLabel(
        CurrencyStore::format(reminder.totalAmount()), { TextStyle::Subheadline, QFont::Medium, true }, DesignTokens::primary()));
    // The handlers capture the id and the host pointer, never the reminder reference, because the
    // reminder can be deleted while its row is still on screen.
    const QUuid target = reminder.id();
    InvoiceActionsHost* host = &m_host;
    if (m_host.canComposeMail()) {
        SymbolButton* mail = rowButton(QStringLiteral("envelope.fill"), text("Per Mail senden"));
        connect(mail, &QAbstractButton::clicked, this, [host, target] {
            if (Reminder* found = findReminder(*host, target))
                mailReminder(*host, *found);
        });
        line->addWidget(mail);
        m_mailButtons.append(mail);
    } else {
        // The placeholder keeps the lists aligned by index. With three rows and no mail, there are
        // three nulls beside three export buttons, and entry 1 of each list still belongs to row
        // 1.
        m_mailButtons.append(nullptr);
    }
    SymbolButton* exporting = rowButton(QStringLiteral("square.and.arrow.up"), text("PDF exportieren"));
    connect(exporting, &QAbstractButton::clicked, this, [host, target] {
        if (Reminder* found = findReminder(*host, target))
            exportReminder(*host, *found);
    });
    line->addWidget(exporting);
    m_exportButtons.append(exporting);
    return row;
}

ReminderSheet* InvoiceActionsRemindersSection::presentSheet(InvoiceActionsHost& host)
{
    auto* sheet = new ReminderSheet(host.invoice(), host.context(), host.companyProfile(), Date::now(), host.anchor());
    // The sheet deletes itself once closed, so callers must not keep the returned pointer beyond
    // that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    InvoiceActionsHost* target = &host;
    // The deletion is deferred to the event loop, so the sheet can still be read in this handler.
    // The host is held by plain pointer and has to outlive the sheet.
    QObject::connect(sheet, &QDialog::finished, sheet, [target, sheet] { afterSheetClosed(*target, *sheet); });
    // Returns at once instead of blocking; the outcome arrives only through the finished signal.
    sheet->open();
    return sheet;
}

void InvoiceActionsRemindersSection::afterSheetClosed(InvoiceActionsHost& host, ReminderSheet& sheet)
{
    InvoiceActionsHost* target = &host;
    if (Reminder* created = sheet.createdReminder()) {
        // Only the id crosses the delay. The reminder is searched again when the step runs, and if
        // it was deleted meanwhile nothing is exported.
        const QUuid id = created->id();
        host.runLater(afterSheetDelay, [target, id] {
            if (Reminder* reminder = findReminder(*target, id))
                exportReminder(*target, *reminder);
        });
    }
    // Independent of the branch above: a sheet that leaves both a reminder and an error schedules
    // both steps, the export first.
    if (const std::optional<QString> error = sheet.pendingError()) {
        // Copied because the sheet will be gone by the time the message is shown.
        const QString message = *error;
        host.runLater(afterSheetDelay, [target, message] { target->showError(message); });
    }
}

void InvoiceActionsRemindersSection::mailReminder(InvoiceActionsHost& host, Reminder& reminder)
{
    const std::optional<QByteArray> letter = letterOf(host, reminder);
    if (!letter)
        return;
    // Drafted only once the letter exists, so a mail never opens without its attachment.
    const ReminderMail::Draft draft = ReminderMail::draft(reminder, host.invoice());
    host.composeMail({ draft.recipients, draft.subject, draft.body, { ExportFile::pdf(*letter, draft.attachmentName) } });
}

void InvoiceActionsRemindersSection::exportReminder(InvoiceActionsHost& host, Reminder& reminder)
{
    if (const std::optional<QByteArray> letter = letterOf(host, reminder))
        host.exportPDF(*letter, ReminderMail::fileName(reminder));
}
