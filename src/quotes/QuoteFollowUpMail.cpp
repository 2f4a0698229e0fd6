// Mails of a quote's follow-up documents.
#include "quotes/QuoteFollowUpMail.h"

#include "model/Client.h"
#include "model/Quote.h"
#include "numbering/DocumentPlaceholders.h"
#include "quotes/DeliveryNoteService.h"

namespace {

// Builds mail drafts for a quote's archived follow-up documents. The public functions choose the
// texts and this helper makes the draft, attaching the PDF bytes held by the archive entry instead
// of rendering the document again. A quote without a client still yields a draft, with recipients
// left unset.
MailDraft quoteFollowUpDraft(const Quote& quote, const DocumentPlaceholders::EmailDraft& texts, const DocumentArchiveList::Entry& entry)
{
    MailDraft mail;
    mail.subject = texts.subject;
    mail.body = texts.body;
    if (const Client* client = quote.client())
        mail.recipients = client->emailRecipients();
    mail.attachments = { ExportFile::pdf(entry.pdf, DeliveryNoteService::fileName(entry.number)) };
    return mail;
}

} // namespace

namespace QuoteFollowUpMail {

MailDraft orderConfirmation(const Quote& quote, const CompanyProfile* company, const DocumentArchiveList::Entry& entry)
{
    return quoteFollowUpDraft(quote, DocumentPlaceholders::orderConfirmationEmail(quote, company), entry);
}

MailDraft deliveryNote(const Quote& quote, const CompanyProfile* company, const DocumentArchiveList::Entry& entry)
{
    // Number and date come from the entry, so the text agrees with the attached PDF.
    return quoteFollowUpDraft(quote,
        DocumentPlaceholders::deliveryNoteEmail(quote.client(), quote.languageCodeSnapshot(), company, entry.number, entry.date),
        entry);
}

} // namespace QuoteFollowUpMail
