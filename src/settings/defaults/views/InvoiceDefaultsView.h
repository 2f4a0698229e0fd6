// The settings screen "Rechnungseinstellungen": the document defaults of the window's company in
// two columns of cards (payment terms and VAT, receipts, default texts, e-mail template; invoice
// numbers and the number sequences of every other document) and the numbering reset below them.
// It edits its own copy (InvoiceDefaultsForm) and writes it back only on save; its unsaved input
// is guarded wherever it is shown.
#pragma once

#include "settings/defaults/InvoiceDefaultsForm.h"
#include "ui/views/GuardedEditor.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>

class ActiveCompany;
class CardContainer;
class CompanyContextLine;
class DayCountPicker;
class ModernActionButton;
class ModernOptionCard;
class ModernTextArea;
class ModernTextField;
class ModernToggle;
class NumberAuthority;
class ObjectContext;
class PlaceholderChipsView;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class RoundedBox;
class SaveToolbarButton;
class SavedToast;
class SelectionBinding;
class SequenceNumberFields;
class StyledLabel;
class VATChoiceHint;
class VATExemptionPicker;
class AddFieldChip;

class InvoiceDefaultsView : public QScrollArea, public GuardedEditor
{
    Q_OBJECT

public:
    struct Services
    {
        ObjectContext& viewContext;
        // The window's company, whose profile the screen edits.
        ActiveCompany& activeCompany;
        // The shared counter database in use; none resets this computer's counters only.
        std::function<std::shared_ptr<NumberAuthority>()> authority;
        std::function<Date()> now = &Date::now;
    };

    explicit InvoiceDefaultsView(Services services, QWidget* parent = nullptr);
    ~InvoiceDefaultsView() override;

    InvoiceDefaultsForm& form() { return *m_form; }

    // ---- GuardedEditor ---------------------------------------------------------------------------
    bool hasChanges() const override;
    // Leaves without saving: the host goes back to where it came from.
    void cancel() override;

    // ---- Actions ---------------------------------------------------------------------------------
    // Loads the window's company the first time the screen is shown; shown again it keeps the edits.
    void loadIfNeeded();
    // The save button: saves, then shows "Gesichert"; a refused number or a failed save says why.
    void performSave();
    // The own-numbers switch asks before it turns on and turns off at once.
    void requestCustomNumbers(bool on);
    // The reset button: asks first; the confirmation starts the reset.
    void requestNumberingReset();
    void startNumberingReset();

    // ---- What the screen shows (tests read it) ---------------------------------------------------
    SaveToolbarButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    SavedToast* toast() const { return m_toast; }
    CompanyContextLine* contextLine() const { return m_contextLine; }
    CardContainer* card(const QString& titleKey) const { return m_cards.value(titleKey); }
    SequenceNumberFields* numberFields(InvoiceDefaultsForm::Sequence sequence) const;
    QMessageBox* customNumbersConfirmation() const { return m_customNumbersAlert; }
    QMessageBox* resetConfirmation() const { return m_resetAlert; }
    QMessageBox* nextNumberAlert() const { return m_nextNumberAlert; }
    ModernActionButton* resetButton() const { return m_resetButton; }
    QWidget* resetLockedNote() const { return m_resetLocked; }
    RoundedBox* resetCard() const { return m_resetCard; }
    QString taxLabelText() const;
    const QList<ModernOptionCard*>& vatCards() const { return m_vatCards; }
    VATChoiceHint* vatChoiceHint() const { return m_vatHint; }
    VATExemptionPicker* exemptionPicker() const { return m_exemptionPicker; }
    DayCountPicker* paymentTermPicker() const { return m_paymentTerm; }
    DayCountPicker* quoteValidityPicker() const { return m_quoteValidity; }
    ModernToggle* toggle(const QString& name) const;
    // The notes that come and go: "printOffNote", "grossExemptNote", "perCustomerCaption",
    // "customNumbersResponsibility".
    QWidget* note(const QString& name) const;
    // The own-text groups of the texts card and their switch-on chips.
    QWidget* textGroup(InvoiceDefaultsForm::TextGroup group) const;
    AddFieldChip* textGroupChip(InvoiceDefaultsForm::TextGroup group) const;
    QPushButton* textGroupCloseButton(InvoiceDefaultsForm::TextGroup group) const;
    ModernTextField* emailSubjectField() const { return m_emailSubject; }
    QList<PlaceholderChipsView*> placeholderChips() const;
    // The seven lines of the placeholder help.
    QStringList placeholderHelpLines() const;
    bool isCompact() const { return m_compact; }

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);
    // The screen is left without saving; the host that pushed it goes back.
    void leaveRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    CardContainer* addCard(QVBoxLayout* column, const QString& titleKey, const QString& icon, QWidget* content);
    QWidget* buildPaymentCard();
    QWidget* buildReceiptCard();
    QWidget* buildTextsCard();
    QWidget* buildEmailCard();
    QWidget* buildInvoiceNumbersCard();
    QWidget* buildSequenceCard(InvoiceDefaultsForm::Sequence sequence, int rowWidth);
    QWidget* buildFurtherNumbersCard();
    QWidget* buildPlaceholderHelp();
    QWidget* buildTip(const QString& textKey);
    RoundedBox* buildResetCard();
    ModernToggle* addToggle(QVBoxLayout* layout, const QString& name, const QString& titleKey, const QString& hintKey,
        bool InvoiceDefaultsForm::Values::* member);
    ModernTextArea* bindArea(const QString& labelKey, const QString& placeholderKey,
        const std::function<QString&(InvoiceDefaultsForm::Values&)>& member);
    // The rate cards of the company's region, built again when the company changes.
    void rebuildVATCards();
    // Brings every control to the form's values.
    void refresh();
    void refreshResetCard();
    void showNextNumberAlert();
    void setCompact(bool compact);
    void placeToast();

    Services m_services;
    std::unique_ptr<InvoiceDefaultsForm> m_form;
    bool m_refreshing = false;
    bool m_compact = false;
    const CompanyProfile* m_vatCardsProfile = nullptr;

    QWidget* m_page = nullptr;
    QHBoxLayout* m_pageRow = nullptr;
    QVBoxLayout* m_content = nullptr;
    SaveToolbarButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    SavedToast* m_toast = nullptr;
    CompanyContextLine* m_contextLine = nullptr;
    QHash<QString, CardContainer*> m_cards;
    QHash<QString, ModernToggle*> m_toggles;
    QHash<QString, QWidget*> m_notes;
    QList<SequenceNumberFields*> m_numberFields;

    DayCountPicker* m_paymentTerm = nullptr;
    DayCountPicker* m_quoteValidity = nullptr;
    StyledLabel* m_taxLabel = nullptr;
    VATChoiceHint* m_vatHint = nullptr;
    QVBoxLayout* m_vatCardsColumn = nullptr;
    QList<ModernOptionCard*> m_vatCards;
    // The choice of each card, in the same order.
    QList<VATChoice> m_vatChoices;
    SelectionBinding* m_vatSelection = nullptr;
    QVBoxLayout* m_exemptionSlot = nullptr;
    VATExemptionPicker* m_exemptionPicker = nullptr;

    ModernTextArea* m_headerNote = nullptr;
    ModernTextArea* m_footerNote = nullptr;
    struct TextGroupWidgets
    {
        QWidget* group = nullptr;
        ModernTextArea* header = nullptr;
        ModernTextArea* footer = nullptr;
        QPushButton* close = nullptr;
        AddFieldChip* chip = nullptr;
    };
    std::array<TextGroupWidgets, InvoiceDefaultsForm::textGroupCount> m_textGroups;
    QWidget* m_chipsColumn = nullptr;
    ModernTextField* m_emailSubject = nullptr;
    ModernTextArea* m_emailBody = nullptr;
    QWidget* m_dailyResetBlock = nullptr;
    QWidget* m_customNumbersBlock = nullptr;
    QWidget* m_invoiceTip = nullptr;
    QWidget* m_placeholderHelp = nullptr;

    RoundedBox* m_resetCard = nullptr;
    QWidget* m_resetOffer = nullptr;
    QWidget* m_resetLocked = nullptr;
    ModernActionButton* m_resetButton = nullptr;
    QWidget* m_resetProgress = nullptr;

    QPointer<QMessageBox> m_customNumbersAlert;
    QPointer<QMessageBox> m_resetAlert;
    QPointer<QMessageBox> m_nextNumberAlert;
};
