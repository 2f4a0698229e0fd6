// The invoice editor's state, its company and client defaults and its document data.
#include "invoices/InvoiceEditorViewModel.h"

#include "invoices/LineItemRules.h"
#include "invoices/SeededDefaults.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/CustomNumberValidator.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "store/StoredRecordWatch.h"

#include <algorithm>

InvoiceEditorViewModel::InvoiceEditorViewModel(QObject* parent)
    : QObject(parent)
    , m_storedRecord(new StoredRecordWatch(this))
{
    // A draft moved to the trash elsewhere is gone for the editor.
    m_storedRecord->setGoneTest([](const ManagedObject& record) {
        const Invoice* invoice = ManagedObject::as<Invoice>(&record);
        return invoice && invoice->isTrashed();
    });
    // The watch follows the invoice through the change signal, so code that replaces
    // m_existingInvoice must emit changed for that field, or the old record stays watched.
    connect(this, &InvoiceEditorViewModel::changed, this, [this](Field field) {
        if (field == Field::existingInvoice)
            m_storedRecord->watch(m_existingInvoice);
    });
    // The defaults are written straight to the members, without announcing a change. configure
    // later replaces several of them with the company's own.
    m_invoiceDate = Date::now();
    m_deliveryDate = Date::now();
    m_hasDeliveryDate = true;
    m_servicePeriodStart = Date::now();
    m_servicePeriodEnd = Date::now();
    m_operationNature = OperationNature::services;
    m_paymentTermDays = 14;
    m_taxMode = TaxMode::regular;
    m_attachmentsAreEditable = true;
    m_useDirectDebit = true;
    m_skontoPercent = 2.0;
    m_skontoDays = 7;
    m_skonto2Percent = 1.0;
    m_skonto2Days = 14;
    m_correctionDueDate = Date::now();
    m_amountsVersion = 1;
    m_documentType = DocumentType::standard;
    // Must equal m_paymentTermDays above. refreshClientPaymentTerm reads equal values as "not
    // edited by the user"; a different seed would stop the term from following the client.
    m_seededPaymentTermDays = 14;
}

InvoiceEditorViewModel::~InvoiceEditorViewModel() = default;

void InvoiceEditorViewModel::detachFromStoredInvoice()
{
    if (m_existingInvoice == nullptr)
        return;
    // The rows of a deleted draft are gone with it; fresh identities keep the new ones apart from
    // the records of the draft that are still known here.
    editLineItems([](QList<LineItemFormData>& rows) {
        for (LineItemFormData& row : rows)
            row.id = QUuid::createUuid();
    });
    // Runs after the rows have their new identities, so that none of them is taken for a record of
    // the deleted draft. A second call finds no stored invoice and does nothing.
    setKnownLineItemIDs({});
    setExistingInvoice(nullptr);
}

void InvoiceEditorViewModel::setSelectedClient(Client* client)
{
    // The client is stored before the follow-up, because the refresh methods read m_selectedClient
    // and take no argument. Null is allowed and means no client.
    assign(m_selectedClient, client, Field::selectedClient);
    clientDidChange();
}

void InvoiceEditorViewModel::setTaxMode(TaxMode mode)
{
    if (mode == m_taxMode)
        return;
    Q_EMIT aboutToChange(Field::taxMode);
    m_taxMode = mode;
    Q_EMIT changed(Field::taxMode);
    // Returning to regular taxation does not bring earlier rates back; they were overwritten with
    // 0 and stay so until something sets them again.
    if (mode == TaxMode::regular)
        return;
    // Rows already at 0 are left alone, so no needless edit is made. The loop goes by index
    // because each edit may replace the contents of the list, which an iterator would not survive.
    for (qsizetype index = 0; index < m_lineItems.size(); ++index) {
        if (m_lineItems.at(index).vatRate != 0)
            editLineItems([index](QList<LineItemFormData>& rows) { rows[index].vatRate = 0; });
    }
}

void InvoiceEditorViewModel::storeFlatRateScheme(const std::optional<FlatRateScheme>& scheme)
{
    assign(m_flatRateScheme, scheme, Field::flatRateScheme);
}

// ---- Company and client defaults -----------------------------------------------------------------

void InvoiceEditorViewModel::configure(ObjectContext* context, CompanyProfile* company)
{
    // Context and profile come first, since refreshPreviewNumber at the end returns early without
    // them. With no company, the null profile is stored and the other defaults stay as they were.
    setViewContext(context);
    setProfile(company);
    if (!company)
        return;

    const CompanyCountry country = company->companyCountry();
    setCompanySupportsSEPADirectDebit(country != CompanyCountry::switzerland);
    setIsFrenchCompany(country == CompanyCountry::france);

    setPaymentTermDays(LineItemRules::defaultPaymentTermDays(m_selectedClient, company));
    // The seed records what the program filled in. As long as the field still equals it, a change
    // of client may replace the value.
    setSeededPaymentTermDays(m_paymentTermDays);

    const TaxSetting setting = Client::taxSettingForNewDocument(m_selectedClient, company);
    // The mode is set before the scheme, and the scheme goes through storeFlatRateScheme rather
    // than setFlatRateScheme. Rows that already exist are therefore not re-rated by applying these
    // defaults.
    setTaxMode(setting.taxMode);
    storeFlatRateScheme(setting.flatRateScheme);
    setSeededTaxSetting(setting);

    setVatExemption(VATExemption::fromStoredValue(company->vatExemptionRaw()));
    setOperationNature(company->defaultOperationNature());
    setPricesIncludeVat(company->defaultPricesIncludeVat());

    if (isOrdinaryInvoiceType()) {
        setHeaderNote(company->invoiceHeaderNote(m_documentType, m_selectedClient).value_or(QString()));
        setFooterNote(company->invoiceFooterNote(m_documentType, m_selectedClient).value_or(QString()));
        // Taken from the notes just set, so both start out equal and count as unedited when the
        // client changes.
        setSeededHeaderNote(m_headerNote);
        setSeededFooterNote(m_footerNote);
    }
    refreshPreviewNumber();
}

void InvoiceEditorViewModel::clientDidChange()
{
    // Set anew on each call, so a choice made by hand does not survive a change of client. Without
    // a client it is off.
    setUseDirectDebit(m_selectedClient && m_selectedClient->usesDirectDebit());
    refreshAvailableDeposits();
    refreshClientTexts();
    refreshClientPaymentTerm();
    refreshClientTaxSetting();
    refreshPreviewNumber();
}

void InvoiceEditorViewModel::refreshAvailableDeposits()
{
    // Only a final invoice with a known client can deduct deposits. In all other cases the
    // selection is cleared with the offer, so that no hidden deposit remains chosen.
    if (m_documentType != DocumentType::finalInvoice || !m_viewContext || !m_selectedClient) {
        setAvailableDeposits({});
        setSelectedDepositIDs({});
        return;
    }
    const Predicate ofClient
        = Predicate::equal(QStringLiteral("client"), QVariant::fromValue<ManagedObject*>(m_selectedClient))
        && Predicate::equal(QStringLiteral("documentTypeRaw"), DocumentType(DocumentType::deposit).rawValue())
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    Result<QList<Invoice*>> fetched = m_viewContext->fetch<Invoice>(Invoice::fetchRequest().where(ofClient));
    QList<Invoice*> offered;
    // A failed fetch leaves the offer empty, and the selection is then emptied by the loop further
    // down.
    if (fetched) {
        const std::optional<QUuid> editedID = m_existingInvoice ? std::optional(m_existingInvoice->id()) : std::nullopt;
        for (Invoice* deposit : fetched.value()) {
            const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(deposit->statusRaw());
            // Drafts and other unlisted states are not offered, nor is a deposit whose stored
            // status cannot be read.
            if (!status
                || (*status != DocumentStatus::sent && *status != DocumentStatus::paid
                    && *status != DocumentStatus::overdue))
                continue;
            const std::optional<QUuid> settledBy = deposit->settledByFinalInvoiceID();
            // A deposit settled by the invoice being edited stays on offer, otherwise reopening it
            // would lose its own deductions. For a new invoice editedID is empty, which no settled
            // deposit matches, so all settled ones are skipped.
            if (settledBy && settledBy != editedID)
                continue;
            offered.append(deposit);
        }
    }
    // Oldest invoice date first; the creation time decides between deposits of the same day and
    // time.
    std::stable_sort(offered.begin(), offered.end(), [](const Invoice* a, const Invoice* b) {
        if (a->invoiceDate() != b->invoiceDate())
            return a->invoiceDate() < b->invoiceDate();
        return a->createdAt() < b->createdAt();
    });
    setAvailableDeposits(offered);
    // Keeps only chosen deposits that are still on offer. After a change of client, those of the
    // former client drop out.
    QSet<QUuid> chosen;
    for (const Invoice* deposit : offered) {
        if (m_selectedDepositIDs.contains(deposit->id()))
            chosen.insert(deposit->id());
    }
    setSelectedDepositIDs(chosen);
}

void InvoiceEditorViewModel::refreshClientTexts()
{
    if (!m_profile || !isOrdinaryInvoiceType())
        return;
    SeededDefaults::followTexts(*this,
        m_profile->invoiceHeaderNote(m_documentType, m_selectedClient).value_or(QString()),
        m_profile->invoiceFooterNote(m_documentType, m_selectedClient).value_or(QString()));
}

void InvoiceEditorViewModel::refreshClientPaymentTerm()
{
    if (!isOrdinaryInvoiceType())
        return;
    const int term = LineItemRules::defaultPaymentTermDays(m_selectedClient, m_profile);
    // Follows the client only while the field still holds the seeded value. With a seed of 14 and
    // a client term of 30, a field at 14 becomes 30, while a typed 21 stays.
    if (m_paymentTermDays == m_seededPaymentTermDays)
        setPaymentTermDays(term);
    // Moves on even if the field was kept, so the next change of client compares with the latest
    // default. This must come after the comparison above, which needs the old seed.
    setSeededPaymentTermDays(term);
}

void InvoiceEditorViewModel::refreshClientTaxSetting()
{
    if (!isOrdinaryInvoiceType())
        return;
    SeededDefaults::followTaxSetting(*this, Client::taxSettingForNewDocument(m_selectedClient, m_profile));
}

void InvoiceEditorViewModel::refreshPreviewNumber()
{
    // A stored invoice does not get a new preview; the text shown is left as it is.
    if (m_existingInvoice || !m_profile || !m_viewContext)
        return;
    const DocumentNumbering numbering(*m_viewContext);
    const CompanyProfile& company = *m_profile;
    // Two kinds of "nothing" leave this lambda: no value if a number cannot be shown yet, and a
    // failed result if the numbering could not work one out. Both end as an empty preview.
    auto preview = [&]() -> std::optional<Result<QString>> {
        switch (m_documentType) {
        case DocumentType::cancellation:
            return numbering.previewCancellationNumber(company);
        case DocumentType::creditNote:
            return numbering.previewCreditNoteNumber(company);
        case DocumentType::deposit:
            return numbering.previewDepositNumber(company);
        case DocumentType::correction:
            return numbering.previewCorrectionNumber(company);
        case DocumentType::standard:
        case DocumentType::finalInvoice:
            break;
        }
        // Without the {KD} placeholder the number does not depend on the client, so it can be
        // shown before one is chosen.
        if (!company.invoiceNumberPattern().contains(QLatin1String("{KD}")))
            return numbering.previewInvoiceNumber(company, std::nullopt);
        // Numbered per customer: nothing to show until the customer is known.
        if (!m_selectedClient)
            return std::nullopt;
        std::optional<QString> customerNumber = m_selectedClient->customerNumber().value_or(QString()).trimmed();
        // A client without a number is previewed with the next free one. A stored number of blanks
        // counts as none, because it is trimmed first.
        if (customerNumber->isEmpty()) {
            const Result<QString> next = numbering.nextCustomerNumber(company);
            customerNumber = next ? std::optional(next.value()) : std::nullopt;
        }
        return numbering.previewInvoiceNumber(company, customerNumber);
    }();
    setPreviewInvoiceNumber(preview && *preview ? preview->value() : QString());
}

// ---- Document data ---------------------------------------------------------------------------------

bool InvoiceEditorViewModel::showsCustomNumberField(const CompanyProfile* company) const
{
    if (!isOrdinaryInvoiceType())
        return false;
    if (CustomNumberValidator::isAllowed(company))
        return true;
    // A number given earlier stays visible and editable after the setting was switched off.
    return m_existingInvoice && !m_existingInvoice->customInvoiceNumber().value_or(QString()).trimmed().isEmpty();
}

std::optional<CustomNumberCheck> InvoiceEditorViewModel::customNumberIssue(const CompanyProfile* company) const
{
    if (!company || !m_viewContext || !isOrdinaryInvoiceType())
        return std::nullopt;
    const QString number = m_customInvoiceNumber.trimmed();
    // An empty field means that no custom number is wanted, so there is nothing to report.
    if (number.isEmpty())
        return std::nullopt;
    // A failed duplicate search is no finding here; issuing checks the number again.
    const Result<CustomNumberCheck> check
        = CustomNumberValidator::validate(number, company, *m_viewContext, m_existingInvoice, true);
    // A valid number also yields no value, so callers may treat any returned check as a problem
    // with a message.
    if (!check || check.value() == CustomNumberCheck::valid)
        return std::nullopt;
    return check.value();
}

void InvoiceEditorViewModel::editAttachments(const std::function<bool(InvoiceAttachmentList&)>& edit)
{
    if (!m_attachmentsAreEditable)
        return;
    // The edit works on a copy, which is stored only if the edit reports success. A rename or
    // removal that fails halfway leaves the list in use unchanged, and no new list is assigned.
    InvoiceAttachmentList list = m_attachmentList;
    if (edit(list))
        assign(m_attachmentList, list, Field::attachmentList);
}

void InvoiceEditorViewModel::renameAttachment(const QUuid& id, const QString& newName)
{
    editAttachments([&](InvoiceAttachmentList& list) { return list.rename(id, newName).ok(); });
}

void InvoiceEditorViewModel::removeAttachment(const QUuid& id)
{
    editAttachments([&](InvoiceAttachmentList& list) { return list.remove(id).ok(); });
}
