// The mails of a quote's archived order confirmations and delivery notes: the client's or company's
// own templates first, else the standard texts in the quote's document language; the entry's PDF
// attached under its cleaned number; the client's mail recipients.
#pragma once

#include "einvoice/archive/DocumentArchiveList.h"
#include "export/MailDraft.h"

class CompanyProfile;
class Quote;

namespace QuoteFollowUpMail {

// `company` is the quote's company profile; none leaves out the company's templates.
MailDraft orderConfirmation(const Quote& quote, const CompanyProfile* company, const DocumentArchiveList::Entry& entry);
MailDraft deliveryNote(const Quote& quote, const CompanyProfile* company, const DocumentArchiveList::Entry& entry);

} // namespace QuoteFollowUpMail
