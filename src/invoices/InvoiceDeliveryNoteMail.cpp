// Mails of delivery notes.
#include "invoices/InvoiceDeliveryNoteMail.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "numbering/DocumentPlaceholders.h"

namespace InvoiceDeliveryNoteMail {

// Fills the mail from two sources: subject and body come from the placeholder texts, built with
// the archive entry's number and date, while attachment bytes and file name come from that entry
// alone. Without a client the recipient list stays empty.
MailDraft draft(const Invoice& invoice, const CompanyProfile* company, const DocumentArchiveList::Entry& entry)
{
    const DocumentPlaceholders::EmailDraft texts = DocumentPlaceholders::deliveryNoteEmail(
        invoice.client(), invoice.languageCodeSnapshot(), company, entry.number, entry.date);
    MailDraft mail;
    mail.subject = texts.subject;
    mail.body = texts.body;
    if (const Client* client = invoice.client())
        mail.recipients = client->emailRecipients();
    mail.attachments = { ExportFile::pdf(entry.pdf, entry.number + QStringLiteral(".pdf")) };
    return mail;
}

} // namespace InvoiceDeliveryNoteMail
