// The export for the tax adviser: the period with its presets, the basis and what takes part, the
// preview of what the export will hold with its hints, the offer to lock the exported expenses, and
// the run of one of the two exports (the archive with the originals, or the journal alone) with its
// progress, its hand-off to the save panel and its result line. Every input starts from its default
// each time the screen is built; the preview is taken on showing and on each change of an input.
#pragma once

#include "export/accountant/AccountingExportTask.h"
#include "export/accountant/AccountingExporter.h"

#include "company/scope/CompanyScope.h"
#include "model/ExpensePeriod.h"
#include "reports/ReportDateBasis.h"
#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ActiveCompany;
class BackgroundReading;
class CardContainer;
class CompanyContextLine;
class CompanyFetchRequest;
class CurrentCompanyProfile;
class DateBinding;
class ExpenseHintText;
class ModernActionButton;
class ModernToggle;
class ObjectContext;
class QAbstractButton;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SegmentedPicker;
class SheetDialog;
class StyledLabel;

class AccountingExportView : public QWidget
{
    Q_OBJECT

public:
    enum class Phase { idle, working, sharing, finished, failed };
    using Format = AccountingExportRequest::Format;
    using Interval = std::pair<Date, Date>;

    struct Services
    {
        // The window's view context: the preview reads its objects, locking saves in it, and the run
        // reads its store in a context of its own.
        ObjectContext& viewContext;
        // The company whose records are shown and exported, and the list of companies.
        ActiveCompany& activeCompany;
        std::function<Date()> now = &Date::now;
        // Below which the temporary "Exporte" folder lives; this user's private folder when none.
        std::optional<QString> temporaryFolder;
        // From how many invoices and expenses on a company's preview is read from the store on a
        // context of its own, off the interface thread, as the run reads it.
        int backgroundFrom = 5000;
    };

    // `initialInterval` is the interval of the report period on show; without one the screen starts
    // with the previous calendar quarter. `onClose` is called instead of dismissing the sheet.
    AccountingExportView(Services services, std::optional<Interval> initialInterval, std::function<void()> onClose,
        QWidget* parent = nullptr);
    ~AccountingExportView() override;

    // The smallest sheet the screen is shown in.
    static constexpr QSize minimumSheetSize { 420, 560 };
    // Presents the screen as a sheet over the window; `closed` hears when it has gone.
    static SheetDialog* presentSheet(Services services, std::optional<Interval> initialInterval,
        std::function<void()> closed, QWidget* window);

    // ---- Inputs -----------------------------------------------------------------------------------
    Date startDate() const;
    Date endDate() const;
    // Both days as one input: one preview.
    void setDates(const Date& start, const Date& end);
    ReportDateBasis basis() const { return m_basis; }
    void setBasis(ReportDateBasis basis);
    bool includesIncome() const { return m_includesIncome; }
    void setIncludesIncome(bool includes);
    bool includesExpenses() const { return m_includesExpenses; }
    void setIncludesExpenses(bool includes);
    bool locksExpenses() const { return m_locksExpenses; }
    void setLocksExpenses(bool locks);
    // Sets the dates to the period around today; a period without an interval changes nothing.
    void applyPreset(ExpensePeriod period);

    // ---- Derived ----------------------------------------------------------------------------------
    // From the start of the earlier day to the start of the day after the later one.
    Interval exportInterval() const;
    const AccountingExportPreview& preview() const { return m_preview; }
    void refreshPreview();
    // A large company's preview is being read in the background; the figures shown are not yet its.
    bool isReadingPreview() const;
    // The profile's country is Switzerland; without a profile the active company's currency decides.
    bool usesSwissFranc() const;
    QString currencyCode() const { return usesSwissFranc() ? QStringLiteral("CHF") : QStringLiteral("EUR"); }
    // The profile's country; Germany without a profile.
    CompanyCountry companyCountry() const;
    // The names the run will write, as the captions announce them.
    QString archiveFileName() const;
    QString journalFileName() const;
    // "12 Ausgaben werden festgeschrieben. 3 bereits festgeschrieben", present and empty when neither applies.
    QString lockStatusText() const;

    // ---- Run --------------------------------------------------------------------------------------
    // Asks the lock confirmation when the run would lock something, else starts at once unlocked.
    void requestExport(Format format);
    void startExport(Format format, bool lock);
    void cancelExport();
    // Cancels a run and closes the screen.
    void close();
    Phase phase() const { return m_phase; }
    double progress() const { return m_progress; }
    // The message of `finished` and `failed`.
    const QString& phaseMessage() const { return m_message; }
    // The format whose export waits for the lock confirmation.
    const std::optional<Format>& lockQuestion() const { return m_lockQuestion; }

    // ---- Parts (tests) ----------------------------------------------------------------------------
    QList<QAbstractButton*> presetChips() const { return m_chips; }
    CompanyContextLine* companyLine() const { return m_companyLine; }
    SegmentedPicker* basisPicker() const { return m_basisPicker; }
    ModernToggle* incomeToggle() const { return m_incomeToggle; }
    ModernToggle* expensesToggle() const { return m_expensesToggle; }
    ModernToggle* lockToggle() const { return m_lockToggle; }
    CardContainer* lockCard() const { return m_lockCard; }
    StyledLabel* lockStatusLabel() const { return m_lockStatus; }
    // The figures' numbers and details, in the order invoices, expenses, originals.
    QList<StyledLabel*> figureNumbers() const { return m_figureNumbers; }
    StyledLabel* originalsDetail() const { return m_originalsDetail; }
    // The hint texts on show, in order.
    QStringList hintTexts() const;
    ModernActionButton* archiveButton() const { return m_archiveButton; }
    ModernActionButton* journalButton() const { return m_journalButton; }
    StyledLabel* archiveCaption() const { return m_archiveCaption; }
    StyledLabel* journalCaption() const { return m_journalCaption; }
    // The result line, shown in `finished` and `failed`.
    QWidget* resultLine() const { return m_resultLine; }
    QPushButton* closeButton() const { return m_closeButton; }
    QWidget* progressPanel() const { return m_progressPanel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QPushButton* progressCancelButton() const { return m_progressCancel; }
    QMessageBox* lockConfirmation() const { return m_confirmation; }
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    // The phase, its fraction or its message changed.
    void phaseChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildPeriodCard();
    QWidget* buildContentCard();
    QWidget* buildPreviewCard();
    QWidget* buildLockCard();
    QWidget* buildExportCard();
    QWidget* buildProgressPanel();
    // What a preview is taken of: a reading's result is shown only while they still hold.
    struct PreviewInputs
    {
        Date start;
        Date end;
        ReportDateBasis basis;
        bool includesIncome = true;
        bool includesExpenses = true;
        QString currencyCode;
        CompanyScope company;
        bool operator==(const PreviewInputs&) const = default;
    };
    PreviewInputs previewInputs() const;
    // Reads the preview for the inputs unless a reading is under way, whose answer asks again.
    void readPreview(const PreviewInputs& inputs);
    void startPreviewReading(const PreviewInputs& inputs);
    void inputsChanged();
    void updateState();
    void rebuildHints();
    void showResultLine();
    void setPhase(Phase phase, double fraction = 0, const QString& message = {});
    void updateProgress(double fraction);
    void runEnded(const AccountingExportTask::Outcome& outcome, bool lock);
    void handOff(const AccountingExportRun& run, bool lock);
    // Locks the run's reviewed expenses that are not locked yet, in one save; the failure text, none
    // when it saved.
    std::optional<QString> lockExported(const QList<ObjectID>& expenseIDs, int& locked);
    void removeExportFolder();
    QString outputFileName(const QString& baseKey, const QString& extension) const;

    Services m_services;
    std::function<void()> m_onClose;
    CurrentCompanyProfile* m_profile;
    CompanyFetchRequest* m_invoices;
    CompanyFetchRequest* m_expenses;
    DateBinding* m_start;
    DateBinding* m_end;
    ReportDateBasis m_basis = ReportDateBasis::document;
    bool m_includesIncome = true;
    bool m_includesExpenses = true;
    bool m_locksExpenses = true;
    bool m_settingDates = false;
    std::optional<Format> m_lockQuestion;
    AccountingExportPreview m_preview;
    // Set for a large company: its preview is read in the background instead of from the two fetches.
    std::unique_ptr<BackgroundReading> m_reading;
    Phase m_phase = Phase::idle;
    double m_progress = 0;
    QString m_message;
    std::unique_ptr<AccountingExportTask> m_task;
    QString m_exportFolder;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    CompanyContextLine* m_companyLine = nullptr;
    QList<QAbstractButton*> m_chips;
    QWidget* m_dateRange = nullptr;
    SegmentedPicker* m_basisPicker = nullptr;
    StyledLabel* m_basisExplanation = nullptr;
    ModernToggle* m_incomeToggle = nullptr;
    ModernToggle* m_expensesToggle = nullptr;
    QList<StyledLabel*> m_figureNumbers;
    StyledLabel* m_originalsDetail = nullptr;
    QVBoxLayout* m_hints = nullptr;
    CardContainer* m_lockCard = nullptr;
    ModernToggle* m_lockToggle = nullptr;
    StyledLabel* m_lockExplanation = nullptr;
    StyledLabel* m_lockStatus = nullptr;
    ModernActionButton* m_archiveButton = nullptr;
    ModernActionButton* m_journalButton = nullptr;
    StyledLabel* m_archiveCaption = nullptr;
    StyledLabel* m_journalCaption = nullptr;
    QVBoxLayout* m_resultHolder = nullptr;
    QWidget* m_resultLine = nullptr;
    QPushButton* m_closeButton = nullptr;
    QWidget* m_progressPanel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_progressCancel = nullptr;
    QMessageBox* m_confirmation = nullptr;
};
