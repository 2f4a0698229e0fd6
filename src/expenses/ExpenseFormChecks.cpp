// The snapshot of the expense form's changeable fields and the labels of what is missing or invalid.
#include "expenses/ExpenseFormModel.h"

#include "model/IBANChecks.h"
#include "store/LocalizedStrings.h"

#include "tax/TextTrimming.h"

// Copies the form's changeable fields into one value and turns the current state into lists of
// missing and wrong entries. These methods are const and only read the model, so they can be
// called at any time. refusals() runs its own tests first and then passes identifierFields()
// through the shared identifier checks, taking over only the findings that refuse. The copy is
// made field by field, so a field added to the form has to be added here as well, or the snapshot
// will not carry it.
ExpenseFormSnapshot ExpenseFormModel::snapshot() const
{
    ExpenseFormSnapshot s;
    s.documentKind = m_documentKind;
    s.supplier = m_supplier;
    s.sellerName = m_sellerName;
    s.supplierInvoiceNumber = m_supplierInvoiceNumber;
    s.precedingInvoiceNumber = m_precedingInvoiceNumber;
    s.sellerVATID = m_sellerVATID;
    s.eInvoiceTypeCode = m_eInvoiceTypeCode;
    s.eInvoiceSeller = m_eInvoiceSeller;
    s.createsSupplierOnSave = m_createsSupplierOnSave;
    s.invoiceDate = m_invoiceDate;
    s.receivedDate = m_receivedDate;
    s.serviceMode = m_serviceMode;
    s.serviceDate = m_serviceDate;
    s.servicePeriodStart = m_servicePeriodStart;
    s.servicePeriodEnd = m_servicePeriodEnd;
    s.categoryKey = m_categoryKey;
    s.taxTreatment = m_taxTreatment;
    s.inputTaxFlatRate = m_inputTaxFlatRate;
    s.currencyCode = m_currencyCode;
    s.grossInBaseCurrency = m_grossInBaseCurrency;
    s.vatLines = m_vatLines;
    s.paymentMethod = m_paymentMethod;
    s.isPaid = m_isPaid;
    s.paidDate = m_paidDate;
    s.hasDueDate = m_hasDueDate;
    s.dueDate = m_dueDate;
    s.supplierIBAN = m_supplierIBAN;
    s.supplierBIC = m_supplierBIC;
    s.paymentReference = m_paymentReference;
    s.notes = m_notes;
    // Only the id of the pending file is kept, not the file itself; a different file shows up as a
    // different id.
    if (m_pendingOriginal)
        s.pendingOriginal = m_pendingOriginal->id;
    s.removesStoredOriginal = m_removesStoredOriginal;
    return s;
}

FieldRefusals ExpenseFormModel::refusals() const
{
    FieldRefusals refusals;
    QStringList& missing = refusals.missing;
    // A linked supplier is enough by itself; without one, a name made of spaces counts as missing.
    if (!m_supplier && TextTrimming::trimmed(m_sellerName).isEmpty())
        missing.append(QStringLiteral("Lieferant oder Verkäufer"));
    // A total of 0 is not refused as such: hasAnyAmount() also accepts a line whose hasAmount is
    // set.
    if (!hasAnyAmount())
        missing.append(QStringLiteral("Betrag"));
    if (m_documentKind == ExpenseDocumentKind::ownReceipt && TextTrimming::trimmed(m_notes).isEmpty())
        missing.append(QStringLiteral("Begründung des Eigenbelegs"));
    // Only the length is tested. An empty code or "EU" is reported as missing, while three
    // characters pass without a lookup.
    if (TextTrimming::trimmedBlanks(m_currencyCode).size() != 3)
        missing.append(QStringLiteral("Währung"));
    // storedVATLines() leaves out lines with an unread rate, so their amounts would be absent from
    // the stored lines if the form were accepted.
    if (asksForRate())
        refusals.wrong.append(
            { QStringLiteral("Steuersatz"), LocalizedStrings::text(QStringLiteral("expense.refusal.rateUnread")) });
    // Compared by day, so a period that starts and ends on the same day passes. Dates left over
    // from another service mode are ignored.
    if (m_serviceMode == ExpenseServiceMode::period && m_servicePeriodEnd.localDay() < m_servicePeriodStart.localDay())
        refusals.wrong.append({ QStringLiteral("Leistungszeitraum"),
            LocalizedStrings::text(QStringLiteral("refusal.period.endBeforeStart")) });
    for (const IdentifierChecks::Finding& finding :
        IdentifierChecks::refusing(IdentifierChecks::findings(identifierFields())))
        refusals.wrong.append({ finding.label, finding.message });
    return refusals;
}

QList<IdentifierChecks::Field> ExpenseFormModel::identifierFields() const
{
    using IdentifierChecks::Kind;
    // The labels given here are the ones refusals() reports. A VAT ID that is not set is passed as
    // an empty text.
    return {
        { Kind::iban, QStringLiteral("supplierIBAN"), QStringLiteral("IBAN"), m_supplierIBAN },
        { Kind::bic, QStringLiteral("supplierBIC"), QStringLiteral("BIC"), m_supplierBIC },
        { Kind::vatID, QStringLiteral("sellerVATID"), LocalizedStrings::text(QStringLiteral("expense.field.sellerVATID")),
            m_sellerVATID.value_or(QString()) },
    };
}
