// The DATEV export screen: the period and the corrections switch, the check of the period's bookings
// with its findings, and the hand-over of the booking batch (saved or mailed) and of the debtor
// master data. Recomputed whenever its inputs or the documents it reads change; switched off, or
// without a company profile, it only points to the settings.
#pragma once

#include "datev/DatevExportService.h"
#include "datev/DatevExportPeriods.h"
#include "export/MailDraft.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class ActiveCompany;
class CardContainer;
class CompanyProfile;
class CurrentCompanyProfile;
class DateBinding;
class ModernActionButton;
class ModernDateRangeFields;
class ModernToggle;
class ObjectContext;
class QAbstractButton;
class QPushButton;
class QVBoxLayout;
class StyledLabel;
class UserDefaults;

class DatevExportView : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        ObjectContext* context = nullptr;
        // The window's company and the list of companies.
        ActiveCompany* activeCompany = nullptr;
        // Holds the corrections switch, one value for every window.
        UserDefaults* defaults = nullptr;
        std::function<Date()> now = &Date::now;
    };

    static constexpr auto includeCorrectionsKey = "datev.includeCorrections";

    // The sidebar form, or the sheet form with its "Schließen" button.
    explicit DatevExportView(Services services, bool isSheet = false, QWidget* parent = nullptr);
    ~DatevExportView() override;

    // Opens the sheet form over the window.
    static void presentSheet(Services services, QWidget* window);
    // Opens the DATEV settings of the company over the window: the way to turn the export on.
    void openSettings();

    // ---- Inputs -----------------------------------------------------------------------------------
    Date dateFrom() const;
    Date dateTo() const;
    void setPeriod(const Date& from, const Date& to);
    bool includeCorrections() const;
    void setIncludeCorrections(bool include);
    void applyCurrentFiscalYear();
    void applyLastMonth();
    void applyLastQuarter();
    // "Aktuelles Wirtschaftsjahr" when the company's fiscal year does not begin in January.
    QString fiscalYearChipTitle() const;

    // ---- Outcome ----------------------------------------------------------------------------------
    // Prepares the period afresh; none without a profile or while the export is switched off.
    std::optional<DatevExportService::Preparation> refresh();
    const std::optional<DatevExportService::Preparation>& preparation() const { return m_preparation; }
    int stammdatenClientCount() const { return m_stammdatenClientCount; }
    int sourceRevision() const { return m_sourceRevision; }
    bool isExportable() const;
    // Whether only the pointer to the settings shows.
    bool showsPointer() const;

    // ---- Actions ----------------------------------------------------------------------------------
    // The batch of a fresh preparation; a blocking or empty preparation, or a failed rendering, is
    // told in an alert and gives none.
    std::optional<std::pair<DatevExportService::Preparation, DatevExportService::ExportResult>> makeExport();
    void shareCSV();
    void mailToTaxAdviser();
    void shareMasterData();
    // Subject, body and the batch attached; dates in the German form whatever the interface language.
    static MailDraft mailDraft(
        const DatevExportService::Preparation& preparation, const DatevExportService::ExportResult& result);

    // ---- Parts (tests) ------------------------------------------------------------------------------
    QList<QAbstractButton*> presetChips() const { return m_chips; }
    ModernToggle* correctionsToggle() const { return m_corrections; }
    CardContainer* pointerCard() const { return m_pointerCard; }
    CardContainer* checkCard() const { return m_checkCard; }
    CardContainer* periodCard() const { return m_periodCard; }
    StyledLabel* figureValue(int index) const { return m_figures.value(index); }
    // The finding rows' messages, in order, each with its severity's symbol.
    QList<std::pair<QString, QString>> findingRows() const;
    QWidget* noFindingsRow() const { return m_noFindings; }
    StyledLabel* noInvoicesLabel() const { return m_noInvoices; }
    ModernActionButton* csvButton() const { return m_csvButton; }
    ModernActionButton* mailButton() const { return m_mailButton; }
    ModernActionButton* masterDataButton() const { return m_masterDataButton; }
    StyledLabel* fileNameLabel() const { return m_fileName; }
    StyledLabel* masterDataCaption() const { return m_masterDataCaption; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CompanyProfile* profile() const;
    CompanyScope companyScope() const;
    void build(bool isSheet);
    QWidget* buildPeriodCard();
    QWidget* buildCheckCard();
    QWidget* buildExportCard();
    QWidget* buildHintCard();
    void inputsChanged();
    void sourceChanged();
    void updateState();
    void rebuildFindings();
    void alert(const QString& titleKey, const QString& message);

    Services m_services;
    CurrentCompanyProfile* m_profile;
    DateBinding* m_from;
    DateBinding* m_to;
    bool m_hasInitializedRange = false;
    std::optional<DatevExportService::Preparation> m_preparation;
    int m_stammdatenClientCount = 0;
    int m_sourceRevision = 0;
    bool m_settingPeriod = false;
    bool m_refreshScheduled = false;

    CardContainer* m_pointerCard = nullptr;
    QWidget* m_enabledCards = nullptr;
    CardContainer* m_periodCard = nullptr;
    CardContainer* m_checkCard = nullptr;
    QList<QAbstractButton*> m_chips;
    ModernDateRangeFields* m_dateRange = nullptr;
    ModernToggle* m_corrections = nullptr;
    QList<StyledLabel*> m_figures;
    QVBoxLayout* m_findings = nullptr;
    QWidget* m_noFindings = nullptr;
    StyledLabel* m_noInvoices = nullptr;
    ModernActionButton* m_csvButton = nullptr;
    ModernActionButton* m_mailButton = nullptr;
    ModernActionButton* m_masterDataButton = nullptr;
    StyledLabel* m_fileName = nullptr;
    StyledLabel* m_masterDataCaption = nullptr;
    QPushButton* m_close = nullptr;
};
