// The screen of one company in the company management: who it is and whether it is active, and the
// actions on it — switch to it, edit its profile, archive or restore it, delete it — with the rules
// that enable them, the hint that says why one is not offered, the confirmations and the alerts.
#pragma once

#include "company/CompanyEntry.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class ActiveCompany;
class CompanyMonogram;
class CompanySwitchPrompt;
class ObjectContext;
class QVBoxLayout;
class SettingsActionRow;
class SettingsCard;
class StyledLabel;

class CompanyDetailManagementView : public QWidget
{
    Q_OBJECT

public:
    CompanyDetailManagementView(
        const CompanyEntry& entry, ObjectContext& viewContext, ActiveCompany& activeCompany, QWidget* parent = nullptr);

    const CompanyEntry& entry() const { return m_entry; }
    // The entry as the active company lists it now; the given entry once the company is gone.
    CompanyEntry currentEntry() const;
    bool isDeleted() const { return m_isDeleted; }

    // ---- Derived state --------------------------------------------------------------------------
    bool isActive() const;
    bool isArchived() const;
    bool isMain() const { return m_entry.scope.isMain(); }
    bool isArchivable() const;
    bool hasProfile() const;
    // Counted records; a failed count counts as records (nothing is offered for deletion on a guess).
    bool hasRecords() const;
    // The hint under the actions, empty when none.
    QString actionHint() const;
    QString statusText() const;

    // ---- Actions ------------------------------------------------------------------------------------
    void switchTapped();
    void archiveTapped();
    void restoreTapped();
    void deleteTapped();
    // The answers of the two confirmations.
    void confirmArchive();
    void confirmDelete();

    // ---- What the screen shows (tests read it) --------------------------------------------------------
    SettingsActionRow* switchRow() const { return m_switchRow; }
    SettingsActionRow* profileRow() const { return m_profileRow; }
    SettingsActionRow* archiveRow() const { return m_archiveRow; }
    SettingsActionRow* restoreRow() const { return m_restoreRow; }
    SettingsActionRow* deleteRow() const { return m_deleteRow; }
    QString shownHint() const;
    QString titleText() const;
    QMessageBox* confirmation() const { return m_confirmation; }
    CompanySwitchPrompt* switchPrompt() const { return m_prompt; }

Q_SIGNALS:
    // The edit-profile row: the management shows the profile form of this company.
    void editProfileRequested(const CompanyEntry& entry);
    // The title (the company's name) changed.
    void titleChanged(const QString& title);

private:
    void refresh();
    void rebuildActions();
    // Runs archive or restore with one timestamp and reports a failure.
    void performCompanyAction(const std::function<Status(const Date&)>& operation);
    void reportFailure(const Error& error);

    CompanyEntry m_entry;
    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    CompanySwitchPrompt* m_prompt;
    bool m_isDeleted = false;

    CompanyMonogram* m_monogram = nullptr;
    StyledLabel* m_name = nullptr;
    StyledLabel* m_status = nullptr;
    QWidget* m_actions = nullptr;
    SettingsCard* m_card = nullptr;
    StyledLabel* m_hint = nullptr;
    SettingsActionRow* m_switchRow = nullptr;
    SettingsActionRow* m_profileRow = nullptr;
    SettingsActionRow* m_archiveRow = nullptr;
    SettingsActionRow* m_restoreRow = nullptr;
    SettingsActionRow* m_deleteRow = nullptr;
    QPointer<QMessageBox> m_confirmation;
};
