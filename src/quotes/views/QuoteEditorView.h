// The screen on which a quote is written: a new one, a saved draft, or a copy of another quote. It
// owns the editor model for its whole life, fills it once when first shown, shows the client, quote
// data, taxation and notes cards beside the positions and the summary, and runs the save.
#pragma once

#include "company/scope/CompanyScope.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "quotes/QuoteEditorSummary.h"
#include "quotes/QuoteEditorViewModel.h"
#include "ui/views/GuardedEditor.h"
#include "ui/views/StoredRecordEditor.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveCompany;
class AddFieldChip;
class CardContainer;
class CatalogItem;
class Client;
class CompanyProfile;
class DateBinding;
class DiscountFieldRow;
class FlatRateSuggestionHint;
class LineItemListView;
class MissingFieldsBanner;
class ModernActionButton;
class ModernDateRow;
class ModernInfoRow;
class ModernTextArea;
class ModernToggle;
class ObjectContext;
class QPushButton;
class QVBoxLayout;
class QuoteEditorLineItems;
class SaveToolbarButton;
class StyledLabel;
class TaxModePicker;
class UserDefaults;

class QuoteEditorView : public QWidget, public GuardedEditor, public StoredRecordEditor
{
    Q_OBJECT

public:
    struct Inputs
    {
        // The quote to change; none for a new quote.
        Quote* existingQuote = nullptr;
        // A quote copied into a new one; used only without `existingQuote`.
        Quote* duplicateSource = nullptr;
        // Preselected in a new quote; used only without both sources.
        Client* prefilledClient = nullptr;
        // Once, after a successful save, with the saved quote's id.
        std::function<void(const QUuid&)> onSave;
        // When given, closing is left to the caller: it runs instead of the screen closing itself.
        std::function<void()> onDismiss;
        // Names the company above the form while several companies exist; may be null.
        ActiveCompany* activeCompany = nullptr;
    };

    // `profile`: the window's company profile, may be null.
    QuoteEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile, UserDefaults& defaults,
        Inputs inputs, QWidget* parent = nullptr);
    ~QuoteEditorView() override;

    QuoteEditorViewModel& model() const { return *m_model; }

    // ---- Derived values --------------------------------------------------------------------------
    // "Angebot bearbeiten" while the model refers to a saved quote, else "Neues Angebot".
    QString title() const;
    bool hasChanges() const override;
    // "Kunde", then "Positionen", for what is still missing.
    QStringList missingRequiredFields() const;
    // Days after the quote date offered for the validity: 14, 30 and the profile's days (1 … 365,
    // else 30), each once, ascending.
    static QList<int> validityShortcutDays(const CompanyProfile* profile);

    // ---- Flow ------------------------------------------------------------------------------------
    // Fills the model once; later calls change nothing. Runs when the screen is first shown.
    void setUpOnAppear();
    // The save button and Ctrl+S.
    void save();
    // Leaves without saving: onDismiss when given, otherwise closes the window.
    void cancel() override;
    // The stored quote deleted or changed in another window or process.
    StoredRecordWatch* storedRecordWatch() const override;
    QString storedRecordKind() const override { return QStringLiteral("quote"); }
    FormNoticeBand* storedRecordBand() const override;
    void saveInput() override;
    void saveInputAsNew() override;
    void forgetInput() override;

    // ---- Parts -----------------------------------------------------------------------------------
    StyledLabel* titleLabel() const { return m_frame->titleLabel(); }
    SaveToolbarButton* saveButton() const { return m_frame->saveButton(); }
    QPushButton* cancelButton() const { return m_frame->cancelButton(); }
    MissingFieldsBanner* missingFieldsBanner() const { return m_frame->missingFieldsBanner(); }
    LineItemListView* lineItems() const { return m_lineItems; }
    CardContainer* card(const QString& title) const;
    TaxModePicker* taxModePicker() const { return m_taxModePicker; }
    ModernToggle* grossPricesToggle() const { return m_grossPrices; }
    ModernInfoRow* numberRow() const { return m_numberRow; }
    ModernDateRow* validityRow() const { return m_validityRow; }
    // "Kunde auswählen" without a client, "Kunde ändern" with one.
    ModernActionButton* clientButton() const;
    StyledLabel* clientName() const { return m_clientName; }
    AddFieldChip* discountChip() const { return m_discountChip; }
    DiscountFieldRow* discountField() const { return m_discountField; }
    FlatRateSuggestionHint* flatRateSuggestion() const { return m_flatRateSuggestion; }
    // The summary's rows as shown: (label, value) pairs.
    QList<std::pair<QString, QString>> summaryTexts() const;
    QString taxNoteText() const;
    // The alert shown now, if any.
    QMessageBox* alert() const { return m_frame->alert(); }
    const std::optional<QuoteEditorViewModel::Snapshot>& loadedSnapshot() const { return m_loadedSnapshot; }

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

protected:
    // Tab walks the screen in reading order (the frame's rule).
    bool focusNextPrevChild(bool next) override;

private:
    void buildForm();
    // The cards of the form, left column then right, in the order they show.
    void buildClientCard(QVBoxLayout* left);
    void buildDataCard(QVBoxLayout* left);
    void buildTaxationCard(QVBoxLayout* left);
    void buildNotesCard(QVBoxLayout* left);
    void buildPositionsCard(QVBoxLayout* right);
    void buildSummaryCard(QVBoxLayout* right);
    void refresh();
    void refreshClientCard();
    void refreshDates();
    void refreshSummary();
    void setDiscountFieldShown(bool shown);
    void showClientPicker();
    void showCatalogPicker();
    void showAlert(const QString& title, const QString& message);
    CompanyCountry companyCountry() const;

    // What the window handed the screen: its company is the quote's.
    DocumentEditorFrame::Services m_services;
    Inputs m_inputs;
    QuoteEditorViewModel* m_model;
    std::unique_ptr<QuoteEditorLineItems> m_lineSource;
    std::optional<QuoteEditorViewModel::Snapshot> m_loadedSnapshot;

    std::unique_ptr<DocumentEditorFrame> m_frame;
    QWidget* m_clientFilled = nullptr;
    QWidget* m_clientEmpty = nullptr;
    StyledLabel* m_clientName = nullptr;
    StyledLabel* m_clientAddress = nullptr;
    ModernActionButton* m_chooseClient = nullptr;
    ModernActionButton* m_changeClient = nullptr;
    QVBoxLayout* m_datesLayout = nullptr;
    ModernInfoRow* m_numberRow = nullptr;
    QWidget* m_numberDivider = nullptr;
    DateBinding* m_quoteDate = nullptr;
    DateBinding* m_validUntil = nullptr;
    ModernDateRow* m_validityRow = nullptr;
    Date m_validityShortcutBase;
    TaxModePicker* m_taxModePicker = nullptr;
    FlatRateSuggestionHint* m_flatRateSuggestion = nullptr;
    ModernToggle* m_grossPrices = nullptr;
    DocumentEditorFrame::Notes m_notes;
    LineItemListView* m_lineItems = nullptr;
    QVBoxLayout* m_summaryLayout = nullptr;
    AddFieldChip* m_discountChip = nullptr;
    DiscountFieldRow* m_discountField = nullptr;
    QVBoxLayout* m_summaryRows = nullptr;
    // The rows shown, without their amounts.
    QList<QuoteEditorSummary::Row> m_summaryShape;
    StyledLabel* m_taxNote = nullptr;
    StyledLabel* m_flatRateNote = nullptr;
};
