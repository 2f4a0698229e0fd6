// The management screen of one company.
#include "company/views/CompanyDetailManagementView.h"
#include "company/views/ConfirmationAlert.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/views/CompanyMonogram.h"
#include "company/views/CompanySwitchPrompt.h"
#include "company/views/SettingsActionRow.h"
#include "company/views/ScrollingColumn.h"
#include "company/views/SettingsCard.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Shows one company and offers the actions its state allows. The screen keeps the entry it was
// given, uses that entry's scope as the key and reads name, archive flag, profile and records
// afresh at each refresh. Signals of the active company lead to refresh, which updates the header
// and rebuilds the rows. Taps go to the switch prompt, to a confirmation or straight to the
// company directory; failures end in reportFailure. The context and the active company are held by
// reference and must outlive the screen's use of them.
CompanyDetailManagementView::CompanyDetailManagementView(
    const CompanyEntry& entry, ObjectContext& viewContext, ActiveCompany& activeCompany, QWidget* parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_context(viewContext)
    , m_activeCompany(activeCompany)
    , m_prompt(new CompanySwitchPrompt(this, viewContext, activeCompany))
{
    setObjectName(QStringLiteral("companyDetailManagement"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* column = nullptr;
    // The call hands the inner layout back through the column argument, and everything below is
    // added to that layout.
    outer->addWidget(ScrollingColumn::make(column, 24, 600, 20));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 0);
    header->setSpacing(14);
    m_monogram = new CompanyMonogram(entry, 48);
    header->addWidget(m_monogram);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    m_name = new StyledLabel(QString(), { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary());
    m_name->setTextFormat(Qt::PlainText);
    m_status = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary());
    names->addWidget(m_name);
    names->addWidget(m_status);
    header->addLayout(names, 1);
    column->addLayout(header);

    // Card and hint share one container, so a single setVisible call in refresh hides both after a
    // deletion.
    m_actions = new QWidget;
    auto* actions = new QVBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_card = new SettingsCard;
    actions->addWidget(m_card);
    m_hint = new StyledLabel(QString(), { TextStyle::Footnote }, DesignTokens::secondary());
    m_hint->setObjectName(QStringLiteral("actionHint"));
    m_hint->setWordWrap(true);
    // An explicit minimum replaces the label's own size hint as the lower limit, so long hint text
    // does not keep the window wide.
    m_hint->setMinimumSize(1, 1);
    m_hint->setContentsMargins(4, 0, 4, 0);
    actions->addWidget(m_hint);
    column->addWidget(m_actions);
    column->addStretch(1);

    connect(&activeCompany, &ActiveCompany::companiesChanged, this, &CompanyDetailManagementView::refresh);
    connect(&activeCompany, &ActiveCompany::archivedCompaniesChanged, this, &CompanyDetailManagementView::refresh);
    connect(&activeCompany, &ActiveCompany::scopeChanged, this, &CompanyDetailManagementView::refresh);
    // Fills the header and the rows, which are still empty; all widgets that refresh touches must
    // exist by now.
    refresh();
}

CompanyEntry CompanyDetailManagementView::currentEntry() const
{
    // Entries are matched by scope because the name and the archive flag can change while the
    // screen is open.
    for (const CompanyEntry& entry : m_activeCompany.companies() + m_activeCompany.archivedCompanies()) {
        if (entry.scope == m_entry.scope)
            return entry;
    }
    return m_entry;
}

bool CompanyDetailManagementView::isActive() const
{
    return m_entry.scope == m_activeCompany.scope();
}

bool CompanyDetailManagementView::isArchived() const
{
    return currentEntry().isArchived;
}

bool CompanyDetailManagementView::isArchivable() const
{
    return CompanyDirectory::canArchive(m_entry.scope, m_context);
}

bool CompanyDetailManagementView::hasProfile() const
{
    return CompanyDirectory::profile(m_entry.scope, m_context) != nullptr;
}

bool CompanyDetailManagementView::hasRecords() const
{
    const Result<bool> counted = CompanyDirectory::hasRecords(m_entry.scope, m_context);
    // The failure test comes first, so the value is read only from a count that succeeded.
    return !counted || counted.value();
}

QString CompanyDetailManagementView::actionHint() const
{
    // The first reason that applies wins. If the active company is also the last one that could be
    // archived, the hint speaks of it being active.
    if (isActive())
        return text("company.manage.activeHint");
    // An archived company shows the restore row instead of the archive row, so this reason does
    // not concern it.
    if (!isArchived() && !isArchivable())
        return text("company.manage.lastHint");
    // The main company has no delete row, so the reason below, which explains a disabled deletion,
    // is left out.
    if (isMain())
        return QString();
    // Matches the enabling rule of the delete row: a missing profile or existing records disable
    // it, and both give the same hint.
    if (!hasProfile() || hasRecords())
        return text("company.manage.hasDataHint");
    return QString();
}

QString CompanyDetailManagementView::statusText() const
{
    // The archived state is tested first and hides whether the company is active.
    if (isArchived())
        return text("company.archived");
    return isActive() ? text("company.activeOnThisDevice") : text("company.notActive");
}

void CompanyDetailManagementView::refresh()
{
    const CompanyEntry current = currentEntry();
    // The label still holds the previous name, which makes it the comparison value, so this test
    // must come before setText. A slot should take the new name from the argument, as titleText
    // still returns the old one during the signal. The emission from the constructor reaches
    // nobody, so the first title has to be read through titleText.
    if (m_name->text() != current.name)
        Q_EMIT titleChanged(current.name);
    m_name->setText(current.name);
    m_monogram->setEntry(current);
    m_status->setText(statusText());
    m_actions->setVisible(!m_isDeleted);
    if (m_isDeleted) {
        // Only the header stays: no action is left to take on a company that is gone.
        m_card->clear();
        // The row accessors return null from here on, in step with the emptied card.
        m_switchRow = m_profileRow = m_archiveRow = m_restoreRow = m_deleteRow = nullptr;
        return;
    }
    // The rows are built anew rather than updated, so a row pointer obtained earlier must not be
    // kept across a refresh.
    rebuildActions();
    const QString hint = actionHint();
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

void CompanyDetailManagementView::rebuildActions()
{
    m_card->clear();
    // The profile row is missing from this reset because it is assigned below in every case.
    m_switchRow = m_archiveRow = m_restoreRow = m_deleteRow = nullptr;
    const bool active = isActive();
    const bool archived = isArchived();
    // The switch row makes sense only for a company that is neither active nor archived. Its
    // divider can follow at once, because the profile row always comes next.
    if (!active && !archived) {
        m_switchRow = new SettingsActionRow(QStringLiteral("arrow.left.arrow.right"), DesignTokens::blue(),
            QStringLiteral("company.switchTo"), QStringLiteral("company.switchTo.subtitle"));
        m_switchRow->setObjectName(QStringLiteral("switchRow"));
        connect(m_switchRow, &QAbstractButton::clicked, this, &CompanyDetailManagementView::switchTapped);
        m_card->addRow(m_switchRow);
        m_card->addDivider(60);
    }
    m_profileRow = new SettingsActionRow(QStringLiteral("building.2"), DesignTokens::blue(),
        QStringLiteral("Unternehmensprofil"), QStringLiteral("company.editProfile.subtitle"));
    m_profileRow->setObjectName(QStringLiteral("profileRow"));
    connect(m_profileRow, &QAbstractButton::clicked, this, [this] { Q_EMIT editProfileRequested(m_entry); });
    m_card->addRow(m_profileRow);
    m_card->addDivider(60);
    // Exactly one of restore and archive is built, and the other pointer stays null.
    if (archived) {
        m_restoreRow = new SettingsActionRow(QStringLiteral("tray.and.arrow.up"), DesignTokens::brightGreen(),
            QStringLiteral("company.restore"), QStringLiteral("company.restore.subtitle"));
        m_restoreRow->setObjectName(QStringLiteral("restoreRow"));
        connect(m_restoreRow, &QAbstractButton::clicked, this, &CompanyDetailManagementView::restoreTapped);
        m_card->addRow(m_restoreRow);
    } else {
        m_archiveRow = new SettingsActionRow(QStringLiteral("archivebox"), DesignTokens::orange(),
            QStringLiteral("company.archive"), QStringLiteral("company.archive.subtitle"));
        m_archiveRow->setObjectName(QStringLiteral("archiveRow"));
        // The active company cannot be archived; the test for it comes first, so the directory is
        // not asked in that case.
        m_archiveRow->setEnabled(!active && isArchivable());
        connect(m_archiveRow, &QAbstractButton::clicked, this, &CompanyDetailManagementView::archiveTapped);
        m_card->addRow(m_archiveRow);
    }
    if (!isMain()) {
        // The divider goes before the row here, so the card of the main company does not end with
        // a line.
        m_card->addDivider(60);
        m_deleteRow = new SettingsActionRow(QStringLiteral("trash"), DesignTokens::red(), QStringLiteral("company.delete"),
            QStringLiteral("company.delete.subtitle"));
        m_deleteRow->setObjectName(QStringLiteral("deleteRow"));
        // The tests run from cheap to costly: for the active company neither the profile nor the
        // records are looked up, and without a profile nothing is counted.
        m_deleteRow->setEnabled(!active && hasProfile() && !hasRecords());
        connect(m_deleteRow, &QAbstractButton::clicked, this, &CompanyDetailManagementView::deleteTapped);
        m_card->addRow(m_deleteRow);
    }
}

void CompanyDetailManagementView::switchTapped()
{
    m_prompt->requestSwitch(m_entry.scope);
}

void CompanyDetailManagementView::archiveTapped()
{
    // Archive and delete share this pointer, so an open question of either kind blocks a second
    // one. As a QPointer it also becomes null when the dialog is destroyed without an answer.
    if (m_confirmation)
        return;
    ConfirmationAlert alert;
    alert.objectName = QStringLiteral("archiveConfirmation");
    alert.icon = QMessageBox::Question;
    // The name comes from the current entry, so a rename since the screen opened shows in the
    // question.
    alert.text = LocalizedStrings::format(QStringLiteral("company.archive.confirm %@"), { currentEntry().name });
    alert.informativeText = text("company.archive.message");
    alert.confirmTitle = text("company.archive");
    // The answer arrives through the callback; a refusal only clears the pointer and leaves the
    // company as it is.
    m_confirmation = alert.open(window(), this, [this](bool archive) {
        // The next question may open at once, before this dialog is deleted.
        m_confirmation = nullptr;
        if (archive)
            confirmArchive();
    });
}

void CompanyDetailManagementView::confirmArchive()
{
    const CompanyScope scope = m_entry.scope;
    performCompanyAction([this, scope](const Date& now) { return CompanyDirectory::archive(scope, now, m_context); });
}

// Restoring asks no question and runs at once, unlike archiving and deleting.
void CompanyDetailManagementView::restoreTapped()
{
    const CompanyScope scope = m_entry.scope;
    performCompanyAction([this, scope](const Date& now) { return CompanyDirectory::restore(scope, now, m_context); });
}

void CompanyDetailManagementView::deleteTapped()
{
    if (m_confirmation)
        return;
    ConfirmationAlert alert;
    alert.objectName = QStringLiteral("deleteConfirmation");
    alert.text = LocalizedStrings::format(QStringLiteral("company.delete.confirm %@"), { currentEntry().name });
    alert.informativeText = text("company.delete.message");
    alert.confirmTitle = text("company.delete");
    alert.confirmRole = QMessageBox::DestructiveRole;
    // Clearing the pointer first matters here too: confirmDelete may lead to an alert or a rebuilt
    // screen, and confirmation() should no longer report this dialog by then.
    m_confirmation = alert.open(window(), this, [this](bool remove) {
        m_confirmation = nullptr;
        if (remove)
            confirmDelete();
    });
}

void CompanyDetailManagementView::confirmDelete()
{
    const Status deleted = CompanyDirectory::deleteCompany(m_entry.scope, m_context);
    if (!deleted) {
        reportFailure(deleted.error());
        return;
    }
    // A refusal is silent and changes nothing; the company is gone only when its profile is.
    if (CompanyDirectory::profile(m_entry.scope, m_context))
        return;
    // The flag must be set before the active company refreshes: its signals may call refresh on
    // this screen at once, and that call has to see the deleted state. The explicit refresh
    // afterwards covers the case that no signal comes.
    m_isDeleted = true;
    m_activeCompany.refresh(m_context);
    refresh();
}

void CompanyDetailManagementView::performCompanyAction(const std::function<Status(const Date&)>& operation)
{
    const Date now = Date::now();
    // Archive and restore both pass through here, so they handle failures alike.
    const Status done = operation(now);
    if (!done)
        reportFailure(done.error());
    // On success the save makes the active company refresh and the screen follows it.
}

void CompanyDetailManagementView::reportFailure(const Error& error)
{
    logSaveFailure(error, QStringLiteral("Aktion"));
    presentSaveFailureAlert(text("Speichern fehlgeschlagen"), saveFailureMessage(error, AfterSaveFailure::Reverted));
    // Reads the state again after the failure, so rows and hint show what the context holds now.
    refresh();
}

QString CompanyDetailManagementView::shownHint() const
{
    // Asks for isHidden rather than isVisible, so the answer does not depend on whether the window
    // itself is on screen.
    return m_hint->isHidden() ? QString() : m_hint->text();
}

QString CompanyDetailManagementView::titleText() const
{
    return m_name->text();
}
