// The screen on which a recurring template is set up or changed: name and activity, client,
// schedule with service period and lead days, invoice data, payment, taxation, texts, the template
// lines and the totals of one interval. It fills its form once when first shown, keeps the save
// disabled while something is missing, asks before a new template makes invoices for past periods,
// and after creating a template or changing its lead days generates what is due before it ends.
#pragma once

#include "ui/views/GuardedEditor.h"
#include "ui/views/StoredRecordEditor.h"
#include "recurring/RecurringEditorForm.h"
#include "recurring/RecurringInvoiceScheduler.h"

#include "company/scope/CompanyScope.h"
#include "invoices/editor_views/DocumentEditorFrame.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>

class ActiveCompany;
class CardContainer;
class CatalogItem;
class Client;
class CompanyProfile;
class FlatRateSuggestionHint;
class LineItemListView;
class MissingFieldsBanner;
class ObjectContext;
class ProfileIncompleteBanner;
class QPushButton;
class QVBoxLayout;
class RecurringInvoice;
class SaveToolbarButton;
class StyledLabel;
class UserDefaults;

class RecurringInvoiceEditorView : public QWidget, public GuardedEditor, public StoredRecordEditor
{
    Q_OBJECT

public:
    struct Inputs
    {
        RecurringInvoice* existingItem = nullptr;
        Client* prefilledClient = nullptr;
        // After a successful save (and the schedule run it starts), in place of closing the screen.
        std::function<void(RecurringInvoice*)> onSave {};
        // Runs instead of closing the screen's window.
        std::function<void()> onDismiss {};
        // Names the template's company above the form while the user keeps several; none: no line.
        ActiveCompany* activeCompany = nullptr;
    };

    // The scheduler of the run after a save; the application's scheduler by default.
    using SchedulerFactory = std::function<RecurringInvoiceScheduler(ObjectContext&)>;
    static void setSchedulerFactory(SchedulerFactory factory);

    // `profile`: the window's company profile, may be null.
    RecurringInvoiceEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
        UserDefaults& defaults, Inputs inputs, QWidget* parent = nullptr);
    ~RecurringInvoiceEditorView() override;

    RecurringEditorForm& form() const { return *m_form; }
    // "Neue wiederkehrende Rechnung" or "Wiederkehrende Rechnung bearbeiten".
    QString title() const;
    bool hasChanges() const override { return m_form->hasUnsavedChanges(); }

    // ---- Flow ------------------------------------------------------------------------------------
    // Fills the form once; runs when the screen is first shown.
    void prepareOnAppear();
    // The save button: a new template that makes invoices for past periods asks first.
    void requestSave();
    void save();
    // Switching "Aktiv" on for an edited template whose next date has passed asks first, as the list does.
    void requestActive(bool active);
    void cancel() override;
    // While the schedule runs after a save; the screen then stays until it ends.
    bool isRunningSchedule() const { return m_running; }

    // ---- Parts -----------------------------------------------------------------------------------
    StyledLabel* titleLabel() const { return m_frame->titleLabel(); }
    SaveToolbarButton* saveButton() const { return m_frame->saveButton(); }
    QPushButton* cancelButton() const { return m_frame->cancelButton(); }
    MissingFieldsBanner* missingFieldsBanner() const { return m_frame->missingFieldsBanner(); }
    // The stored template deleted or changed in another window or process.
    StoredRecordWatch* storedRecordWatch() const override;
    QString storedRecordKind() const override { return QStringLiteral("recurring"); }
    FormNoticeBand* storedRecordBand() const override;
    void saveInput() override;
    void saveInputAsNew() override;
    void forgetInput() override;
    ProfileIncompleteBanner* profileBanner() const { return m_frame->profileBanner(); }
    LineItemListView* lineItems() const { return m_lineItems; }
    FlatRateSuggestionHint* flatRateSuggestion() const { return m_flatRateSuggestion; }
    CardContainer* card(const QString& title) const;
    QMessageBox* alert() const { return m_frame->alert(); }
    // A control by its object name, anywhere on the screen.
    template <typename T> T* control(const QString& name) const { return findChild<T*>(name); }
    // The texts of the visible labels of a card, for the tests.
    QStringList shownTexts(const QString& cardTitle) const;

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);
    // The profile of the template's company is wanted.
    void profileRequested(const CompanyScope& scope);

protected:
    // Tab walks the screen in reading order (the frame's rule).
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    void buildForm();
    CardContainer* addCard(QVBoxLayout* column, const QString& title, const QString& icon);
    void buildBasicCard(QVBoxLayout* column);
    void buildScheduleCard(QVBoxLayout* column);
    void refresh();
    void refreshClientCard();
    void refreshSchedule();
    void refreshLead();
    void refreshInvoiceData();
    // The card's parts: its values written into the fields that stand, or the parts built anew.
    void refreshInvoiceDataValues();
    QWidget* operationNatureBlock(QWidget* body, bool notice);
    QWidget* deliveryPlaceSection(QWidget* body);
    void addReferenceFields(QWidget* body);
    void addInvoiceDataChips(QWidget* body);
    void refreshPayment();
    void refreshTaxation();
    void refreshSummary();
    void placeTaxModePicker();
    void showClientPicker();
    void showCatalogPicker();
    void runScheduleAfterSave(RecurringInvoice* recurring, CompanyProfile* company);
    void finish(RecurringInvoice* recurring);
    QMessageBox* showAlert(QMessageBox::Icon icon, const QString& title, const QString& message);

    // What the window handed the screen: its company is the template's.
    DocumentEditorFrame::Services m_services;
    Inputs m_inputs;
    RecurringEditorForm* m_form;
    bool m_running = false;
    bool m_refreshing = false;

    std::unique_ptr<DocumentEditorFrame> m_frame;
    // Dynamic parts, each rebuilt only when what it shows changes shape, so a field being typed in
    // keeps its focus.
    struct Part
    {
        QVBoxLayout* host = nullptr;
        // Where the first body goes in the host; the end when negative.
        int index = -1;
        QWidget* body = nullptr;
        QString shape;
    };
    bool reshape(Part& part, const QString& shape);
    Part m_client;
    Part m_lead;
    Part m_invoiceData;
    Part m_payment;
    Part m_warnings;
    Part m_discount;
    Part m_totals;
    class ModernTextField* m_nameField = nullptr;
    class ModernToggle* m_activeToggle = nullptr;
    QList<class QAbstractButton*> m_intervalChips;
    class DateBinding* m_startBinding = nullptr;
    class DateBinding* m_endBinding = nullptr;
    class ModernToggle* m_endToggle = nullptr;
    class ModernDropdown* m_modeDropdown = nullptr;
    DocumentEditorFrame::Notes m_notes;
    QWidget* m_endRow = nullptr;
    StyledLabel* m_explanation = nullptr;
    class TaxModePicker* m_taxModePicker = nullptr;
    QVBoxLayout* m_taxationLayout = nullptr;
    FlatRateSuggestionHint* m_flatRateSuggestion = nullptr;
    class ModernToggle* m_grossToggle = nullptr;
    LineItemListView* m_lineItems = nullptr;
};
