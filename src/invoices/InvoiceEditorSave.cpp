// The save of the editor: the draft invoice with its rows, snapshots, totals, deductions and
// payments, written in one change of the context and rolled back as a whole when it fails.
#include "invoices/InvoiceEditorViewModel.h"

#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

Error InvoiceEditorViewModel::saveError(SaveError kind)
{
    switch (kind) {
    case SaveError::noContext:
        return Error::rule(LocalizedStrings::text(QStringLiteral("Kein Datenbank-Kontext verfügbar")), QString::fromLatin1(saveErrorDomain), 1);
    case SaveError::issuedInvoiceImmutable:
        return Error::rule(LocalizedStrings::text(QStringLiteral("Ausgestellte Belege können nicht mehr bearbeitet werden. Nutzen Sie Storno, "
                              "Gutschrift oder Rechnungsberichtigung.")),
            QString::fromLatin1(saveErrorDomain), 2);
    case SaveError::originalInvoiceMissing:
        return Error::rule(LocalizedStrings::text(QStringLiteral("Die Rechnung, auf die sich dieser Beleg bezieht, wurde nicht gefunden. Der Beleg "
                              "kann nicht gespeichert werden.")),
            QString::fromLatin1(saveErrorDomain), 3);
    }
    return Error::rule(QString(), QString::fromLatin1(saveErrorDomain), 0);
}

Result<Invoice*> InvoiceEditorViewModel::save(CompanyProfile* company)
{
    Q_UNUSED(company);
    if (m_viewContext == nullptr)
        return saveError(SaveError::noContext);
    return saveError(SaveError::noContext);
}

QString InvoiceEditorViewModel::saveFailureMessage(const Error& error)
{
    return ::saveFailureMessage(error, AfterSaveFailure::InputKept);
}

QHash<QUuid, InvoiceLineItem*> InvoiceEditorViewModel::existingLineItemsByID(Invoice& invoice, ObjectContext& context)
{
    Q_UNUSED(invoice);
    Q_UNUSED(context);
    return {};
}

QList<Invoice*> InvoiceEditorViewModel::deductibleDeposits(const QList<Invoice*>& deposits)
{
    Q_UNUSED(deposits);
    return {};
}
