// The editing state behind the recurring-template editor: the schedule of its own, and everything a
// generated invoice carries (client, taxation, lines, discount, payment, references, delivery place,
// texts) in an invoice editor model, so that the invoice editor's rows, pickers and totals work on
// it as they are. It fills itself once from the company, the client or the stored template, lists
// what blocks saving, writes the template and saves it.
#pragma once

#include "recurring/RecurrenceCalendar.h"
#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringServicePeriodMode.h"

#include "company/scope/CompanyScope.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "model/RecurringLineItemTemplate.h"
#include "store/Date.h"
#include "store/Error.h"
#include "store/FieldRefusals.h"
#include "store/Result.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Client;
class CompanyProfile;
class ObjectContext;
class RecurringInvoice;
class StoredRecordWatch;

class RecurringEditorForm : public QObject
{
    Q_OBJECT

public:
    using Snapshot = QHash<QString, QVariant>;

    struct Inputs
    {
        // The template edited; none when one is created.
        RecurringInvoice* existingItem = nullptr;
        // Taken only when a template is created.
        Client* prefilledClient = nullptr;
    };

    // `profile`: the company of the window, may be null.
    RecurringEditorForm(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile, Inputs inputs,
        QObject* parent = nullptr);
    ~RecurringEditorForm() override;

    // Tests fix the clock and the time zone.
    void setClock(std::function<Date()> now);
    void setCalendar(const RecurrenceCalendar& calendar);
    Date now() const { return m_now(); }
    const RecurrenceCalendar& calendar() const { return m_calendar; }

    RecurringInvoice* existingItem() const { return m_inputs.existingItem; }
    bool isNew() const { return m_inputs.existingItem == nullptr; }
    // Client, taxation, lines, discount, payment, Skonto, direct debit, references, delivery place,
    // nature of operation and texts, with their seeded defaults.
    InvoiceEditorViewModel& document() const { return *m_document; }

    // ---- The schedule and the template's own values ---------------------------------------------
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    RecurrenceInterval interval() const { return m_interval; }
    // Lowers the lead days to the new interval's cap.
    void setInterval(RecurrenceInterval interval);
    const Date& startDate() const { return m_startDate; }
    void setStartDate(const Date& date);
    bool hasEndDate() const { return m_hasEndDate; }
    void setHasEndDate(bool hasEndDate);
    const Date& endDate() const { return m_endDate; }
    void setEndDate(const Date& date);
    bool autoSend() const { return m_autoSend; }
    void setAutoSend(bool autoSend);
    RecurringServicePeriodMode servicePeriodMode() const { return m_servicePeriodMode; }
    void setServicePeriodMode(RecurringServicePeriodMode mode);
    // As entered; kept while another mode is chosen.
    int leadDays() const { return m_leadDays; }
    void setLeadDays(int days);
    // The lead chip: 6 days for a weekly template, 14 for the others.
    void addLead();

    // The optional fields the form shows; not part of the template.
    bool showsPurchaseOrderField() const { return m_showPurchaseOrderField; }
    void setShowsPurchaseOrderField(bool shown);
    bool showsContractField() const { return m_showContractField; }
    void setShowsContractField(bool shown);
    bool showsDiscountField() const { return m_showDiscountField; }
    void setShowsDiscountField(bool shown);
    // Removing a field empties what it held.
    void removePurchaseOrderField();
    void removeContractField();
    void removeDiscount();
    // Shows the delivery place; an empty address starts with the client's country as ISO code (its
    // text when the code is unknown), or the company's home country without a client.
    void addDeliveryPlace();
    void removeDeliveryPlace();

    // ---- Client ------------------------------------------------------------------------------------
    Client* selectedClient() const;
    // Texts, payment term and tax setting the user has not changed follow the new client; another
    // client switches direct debit on again. Loading an edited template changes nothing but the seeds.
    void setSelectedClient(Client* client);

    // ---- Derived values ----------------------------------------------------------------------------
    // 6 (weekly), 27 (monthly), 60 (quarterly, yearly).
    static int leadDayCap(RecurrenceInterval interval);
    // 0 outside the current-period mode, else the lead days within the interval's cap.
    int effectiveLeadDays() const;
    // Not for a Swiss company; only for a client with a direct-debit mandate.
    bool offersDirectDebit() const;
    bool directDebitInUse() const { return offersDirectDebit() && m_document->useDirectDebit(); }
    // Generated invoices offer early-payment discounts: the tiers are on and no direct debit is used.
    bool skontoInUse() const { return m_document->skontoEnabled() && !directDebitInUse(); }
    // "DE", "AT", "CH", "FR", "LU" or "NL"; "DE" without a profile or for another country.
    QString homeCountryCode() const;
    bool isFrenchCompany() const;
    // The day the agricultural flat rates are looked up for: the edited template's next date, else
    // the start date.
    Date referenceDate() const;
    // What keeps the template from being saved, in a fixed order: the empty required fields, then
    // those whose value is there but wrong with why; the save stays disabled while any is listed.
    FieldRefusals refusals() const;
    // The names of both, the empty ones first.
    QStringList missingFields() const { return refusals().fields(); }
    // The tax mode's findings for the template and its client, in their order.
    QStringList taxModeWarnings() const;
    // The tax mode's note, else the exemption's legal text while lines are exempt; none otherwise.
    std::optional<QString> legalNote() const;
    // The note of the flat-rate lines while the scheme applies.
    std::optional<QString> flatRateNote() const;
    // The trimmed label cut to 30 characters, or "Rabatt".
    QString shownDiscountLabel() const;
    // A German company (or none) and a labour line among the positions.
    bool showsLaborCost() const;

    // ---- Preparation and unsaved changes ----------------------------------------------------------
    // Fills the form once: the company's and the client's defaults, then the edited template; later
    // calls change nothing.
    void prepare();
    bool isPrepared() const { return m_loadedSnapshot.has_value(); }
    // The 33 values the user edits.
    Snapshot changeSnapshot() const;
    bool hasUnsavedChanges() const { return m_loadedSnapshot && *m_loadedSnapshot != changeSnapshot(); }
    // The lines of a stored template as form rows, each with a new id.
    static QList<LineItemFormData> formLines(const QList<RecurringLineItemTemplate>& lines);

    // ---- The stored template ----------------------------------------------------------------------
    // Whether the edited template was changed or deleted in another window or process meanwhile.
    StoredRecordWatch& storedRecord() const { return *m_storedRecord; }
    // The input becomes a new template on the next save; the stored one is left as it is.
    void detachFromStoredTemplate();
    // The input counts as unchanged from now on: the user chose to discard it.
    void acceptInputAsLoaded();

    // ---- Writing and saving -----------------------------------------------------------------------
    // One form row as stored: a new id; the rate kept only for taxable lines under regular taxation.
    static RecurringLineItemTemplate lineTemplate(const LineItemFormData& line, TaxMode taxMode);
    // Inserts a new template or takes the edited one, writes every field into it and returns it;
    // does not save. Lines that cannot be encoded refuse before anything is written.
    Result<RecurringInvoice*> writeTemplate();

    struct ImmediateCounts
    {
        int past = 0;
        int ahead = 0;
        bool operator==(const ImmediateCounts&) const = default;
    };
    // The invoices a new template makes at once: those due up to today (past) and those the lead
    // days bring forward (ahead); at most 101 in all. (0, 0) when a template is edited.
    ImmediateCounts immediateInvoiceCounts() const;
    // The confirmation asked before such a save.
    QString pastInvoicesMessage() const;

    struct Saved
    {
        RecurringInvoice* recurring = nullptr;
        // A new template or changed lead days, with the template's company known: run the schedule.
        bool runsSchedule = false;
        CompanyProfile* company = nullptr;
    };
    // Writes and saves. A failure rolls the context back to where it was, is logged and returned;
    // the form keeps its input. A template deleted elsewhere is not written: the save is refused.
    Result<Saved> save();
    // The alert text of a failed save: the cause, a blank and that the input is kept.
    static QString saveFailureMessage(const Error& error);
    // A refusal of the save itself.
    static constexpr char saveErrorDomain[] = "Tallwick.RecurringEditor";

Q_SIGNALS:
    // Any value of the form or of its document changed.
    void changed();

private:
    // Changes made together announce themselves once, at the end.
    class Batch
    {
    public:
        explicit Batch(RecurringEditorForm& form);
        ~Batch();

    private:
        RecurringEditorForm& m_form;
    };

    void loadTemplate(RecurringInvoice& recurring);
    void notify();
    template <typename T> void assign(T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        notify();
    }

    ObjectContext& m_context;
    CompanyScope m_scope;
    CompanyProfile* m_profile;
    Inputs m_inputs;
    StoredRecordWatch* m_storedRecord;
    std::function<Date()> m_now;
    RecurrenceCalendar m_calendar;
    InvoiceEditorViewModel* m_document;

    QString m_name;
    bool m_isActive = true;
    RecurrenceInterval m_interval = RecurrenceInterval::monthly;
    Date m_startDate;
    bool m_hasEndDate = false;
    Date m_endDate;
    bool m_autoSend = false;
    RecurringServicePeriodMode m_servicePeriodMode = RecurringServicePeriodMode::generationDay;
    int m_leadDays = 0;
    bool m_showPurchaseOrderField = false;
    bool m_showContractField = false;
    bool m_showDiscountField = false;
    std::optional<Snapshot> m_loadedSnapshot;
    int m_batchDepth = 0;
    bool m_pending = false;
};
