// The screen on which the user enters a new expense, or edits or reviews a stored one: the original
// with what its file told beside the form, the review bar, the company row, the notices, and the cards
// "Beleg", "Beträge", "Zahlung" and the note. Every control works on one ExpenseFormModel; saving goes
// through the form.
// Whatever hosts the editor guards it (GuardedEditor): it asks before unsaved input is lost.
#pragma once

#include "company/scope/CompanyScope.h"
#include "expenses/ExpenseEditorBackground.h"
#include "expenses/ExpenseEditorChecks.h"
#include "expenses/ExpenseFormSnapshot.h"
#include "expenses/KeyedTask.h"
#include "expenses/ExpenseReviewContext.h"
#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptRecognition.h"
#include "receipts/intake/ReceiptImportTarget.h"
#include "settings/PDFHighlight.h"
#include "tax/CompanyCountry.h"
#include "ui/views/GuardedEditor.h"
#include "ui/views/StoredRecordEditor.h"

#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class ActiveCompany;
class CardContainer;
class CompanyProfile;
class Expense;
class ExpenseFormModel;
class ExpenseEInvoiceCard;
class ExpenseNoticeCard;
class ExpenseOriginalPreview;
class FormNoticeBand;
class QMimeData;
class MissingFieldsBanner;
class ObjectContext;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SaveToolbarButton;
class StyledLabel;
class Supplier;
class SupplierEditorView;
class SupplierPickerView;

class ExpenseEditorView : public QWidget, public GuardedEditor, public StoredRecordEditor
{
    Q_OBJECT

public:
    // Set by the opener; the editor never changes them.
    struct Inputs
    {
        Expense* existingExpense = nullptr;
        // A new expense starts as a copy of this one (and in its company).
        Expense* duplicateSource = nullptr;
        // A new expense starts with this supplier (and in its company).
        Supplier* prefilledSupplier = nullptr;
        // A received file that becomes the new expense's original.
        std::optional<PendingOriginal> incomingFile;
        // "Abbrechen" shows also while nothing was changed. Only an editor pushed behind a back button
        // may leave it out until something changed; everywhere else it is the way out.
        bool showsCancelButton = true;
        std::optional<ExpenseReviewContext> review;
        // What was read from the existing expense's original when it came in: shown and used instead of
        // recognising the file again.
        std::optional<ReceiptRecognitionDraft> recognition;
        // After every successful save, with the saved expense's id.
        std::function<void(const QUuid&)> onSave;
        // Closes the editor; without it the editor closes the window or sheet it is in.
        std::function<void()> onDismiss;
    };

    // What the window gives every editor: its company profile and the list of companies.
    struct Environment
    {
        CompanyProfile* currentProfile = nullptr;
        // Without it the editor works as if there were one company.
        ActiveCompany* activeCompany = nullptr;
        // The window's receipt receiver: further dropped files go to its intake.
        std::optional<QUuid> receiverID;
        // Reading, recognition and the typing pause; tests hand in their own.
        ExpenseEditorBackground background = ExpenseEditorBackground::threaded();
        // Opens the window's file or photo dialog for one file that loads for this editor. Without it
        // the editor offers no dialog, only drops.
        std::function<void(ReceiptImportSource source, QWidget* anchor, ReceiptImportTarget::Single single)> openImportSource;
    };
    // The supplier invoice number is looked up once typing pauses this long.
    static constexpr std::chrono::milliseconds numberCheckDelay { 350 };

    // Below this width the form takes the compact paddings and the compact VAT fields.
    static constexpr int compactWidth = 600;

    ExpenseEditorView(ObjectContext& context, Environment environment, Inputs inputs, QWidget* parent = nullptr);
    ~ExpenseEditorView() override;

    // ---- Derived values --------------------------------------------------------------------------
    // "Beleg prüfen", "Ausgabe bearbeiten" or "Neue Ausgabe".
    QString title() const;
    // The expense's company; for a new one the chosen company, else the window's, else the main one.
    CompanyScope companyScope() const;
    CompanyProfile* companyProfile() const;
    // Its country, Germany without a profile: rates are written as this company writes them.
    CompanyCountry companyCountry() const;
    // The form or the company differ from what was loaded.
    bool hasChanges() const override;
    // The identity receipt recognition of this editor tells from the seller's: its own company's,
    // kept per editor so that another window's company never takes its place.
    const ReceiptRecognition::OwnIdentity& ownIdentity() const { return m_ownIdentity; }
    // The receipt receiver that files dropped beyond the first go to.
    const std::optional<QUuid>& receiverID() const { return m_environment.receiverID; }
    // min(560, max(300, 0.45 × width)).
    static int originalPaneWidth(int availableWidth);
    // The original's width in this editor: as above, except that in a narrow window the original
    // gives way so that the form keeps the least width its fields need.
    int paneWidth() const;
    // The width left to the form beside the original.
    int formWidth() const;

    // ---- Flow ------------------------------------------------------------------------------------
    // Loads the form once; later calls change nothing. Runs when the editor is first shown.
    void load();
    // The save button: refreshes both duplicate lists and asks "Beleg schon erfasst?" when either names
    // an earlier expense (the number only for a new expense or one under review); else saves.
    void requestSave();
    // Saves without asking; a failure shows "Speichern fehlgeschlagen" and keeps every input.
    void save();
    // Leaves without saving: onDismiss when given, else closes the window or sheet.
    void cancel() override;
    void close();
    // Moves a new expense to another company; nothing for a stored expense or the same company.
    void chooseCompany(const CompanyScope& scope);
    // Reveals or fills the field named by an add-field chip's title; unknown titles do nothing.
    void addField(const QString& title);
    // The object name of the section that chip adds, which the form builds anew after the click.
    static QString addedSection(const QString& title);
    // The rate prompt for a VAT line, and its "Übernehmen" with the typed text.
    void requestCustomRate(const QUuid& line);
    void applyCustomRate();
    void removeForeignCurrency();
    void removeBankDetails();
    void removeService();
    void removePrecedingNumber();
    void removeSellerName();
    // The review bar's two ways out.
    void skipReview();
    void discardReview();
    // The supplier sheets: the picker, and the editor of a new supplier.
    void showSupplierPicker();
    void showNewSupplier();

    // ---- Original ----------------------------------------------------------------------------------
    // The pending file, else the stored original unless marked for removal; none without either.
    std::optional<ExpenseOriginalSource> currentOriginal() const;
    // A loaded file becomes the pending original; unless the expense's review is done its e-invoice
    // draft, else its recognition draft fills the form.
    void takeFile(const PendingOriginal& file);
    // A received e-invoice: a new expense moves to the company it is addressed to, the seller is matched
    // among that company's suppliers and the form takes the values.
    void applyEInvoiceDraft(const EInvoiceExpenseDraft& draft);
    // Recognised values with the editor's own identity; the company never changes.
    void applyRecognitionDraft(const ReceiptRecognitionDraft& draft);
    // Whether a drop of this data would be taken now.
    bool acceptsDrop(const QMimeData& data) const;
    // Takes a drop: the first file loads as the original, the others go to the window's intake. False
    // when the drop is refused.
    bool takeDrop(const QMimeData& data);
    // The window's file dialog, or its photo dialog with images only, for one file read for the
    // editor's own company; nothing while the original cannot change or a file loads.
    void openImportSource(ReceiptImportSource source);
    // Loads the files picked in a chooser as a drop of them would be.
    void takePaths(const QStringList& paths);
    void removeOriginal();
    void showOriginal();

    // ---- Background checks --------------------------------------------------------------------------
    void refreshFileDuplicates();
    void refreshNumberDuplicates();
    const QList<Expense*>& fileDuplicates() const { return m_fileDuplicates; }
    const QList<Expense*>& numberDuplicates() const { return m_numberDuplicates; }
    const std::optional<EInvoiceReading>& eInvoice() const { return m_eInvoice; }
    const std::optional<ReceiptRecognitionDraft>& recognition() const { return m_recognition; }
    bool isOwnCompanyInvoice() const;
    void showDuplicate(Expense* expense);

    // ---- E-invoice and recognised values ----------------------------------------------------------
    std::optional<EInvoiceExpenseDraft> shownEInvoiceDraft() const;
    bool eInvoiceApplied() const;
    void showEInvoiceDetails();
    std::optional<ReceiptRecognitionDraft> activeRecognition() const;
    bool recognitionApplied() const;
    bool isRecognitionFieldChanged(ReceiptRecognitionDraft::Field field) const;
    // Marks where the field was read; a field without evidence keeps the marks shown.
    void showRecognitionEvidence(ReceiptRecognitionDraft::Field field);
    // Keeps a seller draft the form has, else takes the recognised seller; opens the supplier editor.
    void createSupplierFromRecognition();
    void storeRecognition(const std::optional<ReceiptRecognitionDraft>& recognition);
    const std::optional<PDFHighlight>& highlight() const { return m_highlight; }
    const std::optional<QUuid>& appliedEInvoiceFileID() const { return m_appliedEInvoiceFileID; }
    const std::optional<QUuid>& appliedRecognitionFileID() const { return m_appliedRecognitionFileID; }

    // ---- State (tests) ---------------------------------------------------------------------------
    ExpenseFormModel& form() const { return *m_form; }
    bool didLoad() const { return m_didLoad; }
    const std::optional<CompanyScope>& chosenScope() const { return m_chosenScope; }
    bool showsSellerName() const;
    bool showsPrecedingNumber() const;
    bool showsForeignCurrency() const;
    bool showsBankDetails() const;
    const std::optional<QUuid>& customRateLineID() const { return m_customRateLineID; }
    void setCustomRateText(const QString& text) { m_customRateText = text; }
    const std::optional<QString>& saveError() const { return m_saveError; }
    bool isLoadingFile() const { return m_isLoadingFile; }
    void setLoadingFile(bool loading);

    // ---- Parts (tests) ---------------------------------------------------------------------------
    StyledLabel* titleLabel() const { return m_title; }
    SaveToolbarButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    MissingFieldsBanner* missingFieldsBanner() const { return m_banner; }
    // The expense being edited changed or deleted in another window or process.
    StoredRecordWatch* storedRecordWatch() const override;
    QString storedRecordKind() const override { return QStringLiteral("expense"); }
    FormNoticeBand* storedRecordBand() const override { return m_noticeBand; }
    void saveInput() override { save(); }
    void saveInputAsNew() override;
    void forgetInput() override { rebase(); }
    QWidget* originalPane() const { return m_pane; }
    // The card with the given title ("Beleg", "Beträge", "Zahlung", "Notiz" …), none when absent.
    CardContainer* card(const QString& title) const;
    // The child with that object name, shown or not; none when absent.
    QWidget* part(const QString& objectName) const;
    // The alert or dialog shown now, if any.
    QMessageBox* alert() const { return m_alert; }
    QDialog* supplierSheet() const { return m_supplierSheet; }
    QDialog* duplicateSheet() const { return m_duplicateSheet; }
    QDialog* originalViewer() const { return m_originalViewer; }
    QDialog* eInvoiceDetailsSheet() const { return m_eInvoiceSheet; }
    const std::optional<QString>& fileError() const { return m_fileError; }
    const std::optional<QString>& duplicateQuestion() const { return m_duplicateQuestion; }

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

private Q_SLOTS:
    // The screen follows the form once it has loaded, and once after the load as a whole.
    void refreshFromForm()
    {
        if (m_didLoad && !m_loadingForm)
            refresh();
    }

protected:
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab in reading order, wherever the editor is hosted: its blocks are rebuilt as the
    // user works, and a notice that comes late into the band above the form is made after every field.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A part of the form rebuilt whenever its key changes; its updaters bring values into its
    // widgets on every other change.
    struct Block
    {
        QWidget* host = nullptr;
        std::function<QString()> key;
        std::function<void(QVBoxLayout*)> build;
        QString builtKey;
        bool built = false;
        QList<std::function<void()>> updaters;
    };

    void buildScreen();
    QWidget* buildOriginalPane();
    QWidget* addBlock(QVBoxLayout* column, const QString& name, std::function<QString()> key,
        std::function<void(QVBoxLayout*)> build);
    // Registers how a widget of the block being built follows the form.
    void onRefresh(std::function<void()> update);
    // An amount of the form in its currency, or a dash while a box of the form holds no number.
    QString figure(const QWidget* shown, double amount) const;
    void refresh();
    void refreshOnce();
    void updateHasChanges();
    void rebase();
    void takeIdentity();
    void showAlert(QMessageBox* alert);

    // The sections, one block each (ExpenseEditorSections.cpp).
    void buildReviewHeader(QVBoxLayout* column);
    void buildCompanyRow(QVBoxLayout* column);
    // The blocks of what the file told, in the original pane.
    void buildFileNotices(QVBoxLayout* column);
    std::optional<ExpenseEditorChecks::EInvoiceCardContent> eInvoiceCardContent() const;
    void buildEInvoiceCard(QVBoxLayout* block);
    void buildRecognitionCard(QVBoxLayout* block);
    // The user's choice to create the offered supplier on saving; the form keeps it from then on.
    void chooseSupplierCreationOnSave(bool on);
    void buildDuplicateNotices(QVBoxLayout* block);
    ExpenseNoticeCard* duplicateNotice(const QString& title, Expense& duplicate, int more, const QColor& color);
    void buildOriginalCard(QVBoxLayout* block);
    QString originalCardKey() const;
    QString noticesKey() const;
    QString recognitionKey() const;
    QString duplicatesKey() const;
    void buildLockedNotice(QVBoxLayout* column);
    void buildDocumentSection(QVBoxLayout* column);
    void buildSupplierField(QVBoxLayout* column);
    void buildCategoryField(QVBoxLayout* column);
    void buildServiceSection(QVBoxLayout* column);
    void buildDocumentChips(QVBoxLayout* column);
    void buildAmountsSection(QVBoxLayout* column);
    void buildVATLines(QVBoxLayout* column);
    void buildTreatmentBlock(QVBoxLayout* column);
    void buildForeignCurrency(QVBoxLayout* column);
    void buildPaymentSection(QVBoxLayout* column);
    void buildNotesSection(QVBoxLayout* column);
    void openCustomRatePrompt();
    // The background tasks follow their keys (ExpenseEditorTasks.cpp).
    void followTasks();
    void runEInvoiceReading(quint64 token);
    void runRecognition(quint64 token);
    // A recognition result for the run of the token: kept, and its seller offered or matched.
    void takeRecognition(quint64 token, const std::optional<ReceiptRecognitionDraft>& result);
    void runNumberCheck(quint64 token);
    // Runs automatic changes of the form; an untouched form stays untouched.
    void changeAutomatically(const std::function<void()>& change);
    void loadFiles(std::function<ReceiptFileLoader::LoadResult()> load, QList<QUrl> remaining);
    void showFileError(const QString& message);

    ObjectContext& m_context;
    Environment m_environment;
    Inputs m_inputs;
    ExpenseFormModel* m_form;

    std::optional<CompanyScope> m_chosenScope;
    std::optional<CompanyScope> m_loadedScope;
    std::optional<ExpenseFormSnapshot> m_loadedSnapshot;
    ReceiptRecognition::OwnIdentity m_ownIdentity;
    bool m_didLoad = false;
    bool m_lastHasChanges = false;
    bool m_showSellerName = false;
    bool m_showPrecedingNumber = false;
    bool m_showForeignCurrency = false;
    bool m_showBankDetails = false;
    bool m_isLoadingFile = false;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    bool m_loadingForm = false;
    std::optional<QUuid> m_customRateLineID;
    QString m_customRateText;
    std::optional<QString> m_saveError;
    Supplier* m_createdSupplier = nullptr;
    QList<Expense*> m_fileDuplicates;
    QList<Expense*> m_numberDuplicates;
    std::optional<EInvoiceReading> m_eInvoice;
    std::optional<ReceiptRecognitionDraft> m_recognition;
    std::optional<PDFHighlight> m_highlight;
    std::optional<QUuid> m_appliedEInvoiceFileID;
    std::optional<QUuid> m_appliedRecognitionFileID;
    std::optional<QString> m_fileError;
    std::optional<QString> m_duplicateQuestion;
    // The unusual identifiers the user chose to keep, by field and value.
    QSet<QString> m_confirmedFindings;
    KeyedTask m_fileTask;
    KeyedTask m_eInvoiceTask;
    KeyedTask m_recognitionTask;
    KeyedTask m_numberTask;
    bool m_dropTargeted = false;

    StyledLabel* m_title = nullptr;
    SaveToolbarButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    MissingFieldsBanner* m_banner = nullptr;
    // Between the toolbar and the form: what comes up while the user types there (a duplicate found
    // for the number, a required field emptied in an expense that opened complete).
    FormNoticeBand* m_noticeBand = nullptr;
    QWidget* m_pane = nullptr;
    // Under the original: the notice of an unreadable e-invoice, the e-invoice card, the recognised values.
    QWidget* m_originalNotices = nullptr;
    QScrollArea* m_originalNoticesScroll = nullptr;
    QWidget* m_formColumn = nullptr;
    QList<CardContainer*> m_cards;
    QList<Block*> m_blocks;
    Block* m_building = nullptr;
    QPointer<QMessageBox> m_alert;
    QPointer<QDialog> m_supplierSheet;
    QPointer<QDialog> m_duplicateSheet;
    QPointer<QDialog> m_originalViewer;
    QPointer<QDialog> m_eInvoiceSheet;
    ExpenseOriginalPreview* m_preview = nullptr;
    QWidget* m_dropHighlight = nullptr;
};
