// The mail of an archived delivery note of an invoice: subject "Lieferschein <number>" and the body
// in the invoice's document language (the client's or company's own templates first), the note's
// PDF attached, the client's mail recipients.
#pragma once

#include "einvoice/archive/DocumentArchiveList.h"
#include "export/MailDraft.h"

class CompanyProfile;
class Invoice;

namespace InvoiceDeliveryNoteMail {

// `company` is the invoice's company profile; none leaves out the company's templates.
MailDraft draft(const Invoice& invoice, const CompanyProfile* company, const DocumentArchiveList::Entry& entry);

} // namespace InvoiceDeliveryNoteMail
