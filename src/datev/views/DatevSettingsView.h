// The DATEV settings page: switching the export on, the adviser and client numbers, the fiscal year,
// the chart and its accounts, the revenue and deposit account per VAT rate, and the clients' debtor
// numbers. It edits a form of the company it was opened for and writes it to that company's profile
// on "Speichern" (or Ctrl+S); leaving with unsaved input asks first.
#pragma once

#include "datev/DatevSettingsForm.h"
#include "ui/views/GuardedEditor.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class ActiveCompany;
class CardContainer;
class ModernDropdown;
class ModernToggle;
class ObjectContext;
class QAbstractButton;
class QHBoxLayout;
class QLineEdit;
class QDialog;
class QPushButton;
class QVBoxLayout;
class SegmentedPicker;
class StyledLabel;

class DatevSettingsView : public QWidget, public GuardedEditor
{
    Q_OBJECT

public:
    struct Services
    {
        ObjectContext* context = nullptr;
        ActiveCompany* activeCompany = nullptr;
        std::function<Date()> now = &Date::now;
    };

    // Loads the active company's profile into the form.
    explicit DatevSettingsView(Services services, QWidget* parent = nullptr);
    // The same screen in a sheet over the window, for a refusal that names these settings: it
    // closes as the page does, and `closed` runs once it has.
    static QDialog* presentSheet(Services services, QWidget* window, std::function<void()> closed);
    ~DatevSettingsView() override;

    bool hasChanges() const override { return m_form.hasChanges(); }
    // Leaves without saving: the host closes the page.
    void cancel() override;

    const DatevSettingsForm& form() const { return m_form; }

    // ---- Actions ----------------------------------------------------------------------------------
    void save();
    void assignDebtorNumbers();
    void addRate();
    void restoreStandardAccounts();
    void chooseChart(DatevKontenrahmen chart);
    void setEnabledSwitch(bool enabled);

    // ---- Parts (tests) ------------------------------------------------------------------------------
    ModernToggle* enabledToggle() const { return m_enabled; }
    // The single text fields by the form value they edit ("beraterNumber", "sammeldebitor",
    // "intraCommunity", …).
    QLineEdit* field(const QString& name) const { return m_fields.value(name); }
    ModernDropdown* monthPicker() const { return m_month; }
    ModernDropdown* lengthPicker() const { return m_length; }
    SegmentedPicker* chartPicker() const { return m_chart; }
    ModernToggle* festschreibungToggle() const { return m_festschreibung; }
    QLineEdit* newRateField() const { return m_newRate; }
    QPushButton* addRateButton() const { return m_addRate; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* savedLabel() const { return m_saved; }
    QPushButton* assignButton() const { return m_assign; }
    QWidget* allAssignedLabel() const { return m_allAssigned; }
    StyledLabel* assignedLabel() const { return m_assigned; }
    QWidget* flatRateFields() const { return m_flatRate; }
    // The row widgets of a table by row id, and the parts of a row.
    QWidget* revenueRow(const QUuid& id) const { return m_revenueRows.value(id); }
    QWidget* depositRow(const QUuid& id) const { return m_depositRows.value(id); }
    QList<CardContainer*> cards() const { return m_cards; }
    CardContainer* card(const QString& name) const;

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);
    // The page wants to be closed (after the user let the input go).
    void dismissRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CompanyProfile* loadedProfile() const;
    void build();
    CardContainer* addCard(const QString& name, const QString& titleKey, const QString& icon, int spacing);
    void buildActivationCard(CardContainer* card);
    void buildAdviserCard(CardContainer* card);
    void buildFiscalYearCard(CardContainer* card);
    void buildAccountsCard(CardContainer* card);
    void buildRevenueCard(CardContainer* card);
    void buildDepositCard(CardContainer* card);
    void buildDebtorCard(CardContainer* card);
    void buildChecklistCard(CardContainer* card);
    QWidget* buildSaveBar();
    QLineEdit* accountField(QVBoxLayout* layout, const QString& name, const QString& titleKey, const QString& placeholder,
        const QString& hint, std::function<QString&(DatevSettingsForm&)> value);
    QWidget* rateRow(QList<DatevRateMappingEntry> DatevSettingsForm::*table, const DatevRateMappingEntry& row, bool last);

    // Brings every control to the form's values, the rows included.
    void showForm();
    void rebuildRows();
    void updatePlaceholders();
    void updateArrangement();
    void updateDebtorSection();
    void formChanged();
    void showIdentifierProblems();

    Services m_services;
    DatevSettingsForm m_form;
    bool m_reportedChanges = false;
    bool m_showing = false;

    QList<CardContainer*> m_cards;
    QHBoxLayout* m_columns = nullptr;
    QVBoxLayout* m_left = nullptr;
    QVBoxLayout* m_right = nullptr;
    QWidget* m_rightColumn = nullptr;
    ModernToggle* m_enabled = nullptr;
    QHash<QString, QLineEdit*> m_fields;
    // The red line under the adviser and the client number while the shared check refuses it.
    QHash<QString, StyledLabel*> m_identifierProblems;
    QPointer<QMessageBox> m_refusal;
    QHash<QString, std::function<QString&(DatevSettingsForm&)>> m_fieldValues;
    QHash<QString, QString> m_placeholderKeys;
    ModernDropdown* m_month = nullptr;
    ModernDropdown* m_length = nullptr;
    SegmentedPicker* m_chart = nullptr;
    ModernToggle* m_festschreibung = nullptr;
    QWidget* m_flatRate = nullptr;
    QVBoxLayout* m_revenueList = nullptr;
    QVBoxLayout* m_depositList = nullptr;
    QHash<QUuid, QWidget*> m_revenueRows;
    QHash<QUuid, QWidget*> m_depositRows;
    QLineEdit* m_newRate = nullptr;
    QPushButton* m_addRate = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_assign = nullptr;
    StyledLabel* m_assignHint = nullptr;
    QWidget* m_allAssigned = nullptr;
    StyledLabel* m_assigned = nullptr;
    QWidget* m_assignedRow = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_saved = nullptr;
};
