// The invoice archive as issuing calls it.
#include "einvoice/archive/IssuingArchive.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "einvoice/archive/InvoiceDocuments.h"
#include "store/Error.h"

namespace IssuingArchive {

// Wraps the invoice archive in the three callbacks that issuing uses, translating its types into
// general ones: a build failure becomes an Error whose code is the numeric failure kind, so
// reordering that enum changes the codes. No renderer is passed to the build, which therefore
// draws with the company's PDF generator. For archived numbers, bytes that do not decode give
// none, whereas a readable list without entries gives an empty list.
InvoiceArchiving functions()
{
    InvoiceArchiving archiving;
    archiving.build = [](Invoice& invoice, const CompanyProfile& company, const Date& now) -> Status {
        const Result<void, InvoiceDocumentsFailure> built = InvoiceArchive::build(InvoiceDocuments { invoice, company, now });
        if (built.ok())
            return {};
        return Error(QStringLiteral("Tallwick.InvoiceArchive"), qint64(built.error().kind), built.error().description());
    };
    archiving.refreshPaymentState = [](Invoice& invoice) { InvoiceArchive::refreshPaymentState(invoice); };
    archiving.archivedNumbers = [](const QByteArray& bytes) -> std::optional<QStringList> {
        const std::optional<DocumentArchiveList> list = DocumentArchiveList::decode(bytes);
        if (!list)
            return std::nullopt;
        QStringList numbers;
        for (const DocumentArchiveList::Entry& entry : list->entries)
            numbers.append(entry.number);
        return numbers;
    };
    return archiving;
}

} // namespace IssuingArchive
