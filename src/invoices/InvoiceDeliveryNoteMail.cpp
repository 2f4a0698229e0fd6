// Mails of delivery notes.
#include "invoices/InvoiceDeliveryNoteMail.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "numbering/DocumentPlaceholders.h"

namespace InvoiceDeliveryNoteMail {

MailDraft draft(const Invoice& invoice, const CompanyProfile* company, const DocumentArchiveList::Entry& entry)
{
    const std::optional<DocumentLanguage> language = DocumentPlaceholders::language(invoice.languageCodeSnapshot());
    const DocumentPlaceholderContext context = DocumentPlaceholders::deliveryNoteContext(entry.number, entry.date, language);
    DocumentPlaceholders::EmailDraft defaults;
    defaults.subject = DocumentLanguage::localizedFormat(QStringLiteral("Lieferschein %@"), language, { entry.number });
    defaults.body = DocumentLanguage::localizedFormat(QStringLiteral("email_deliverynote_body"), language,
        { DocumentPlaceholderContext::greeting(DocumentPlaceholders::recipient(invoice.client()), language), entry.number });
    const DocumentPlaceholders::EmailDraft texts
        = DocumentPlaceholders::emailDraft(invoice.client(), company, language, context, defaults);
    MailDraft mail;
    mail.subject = texts.subject;
    mail.body = texts.body;
    if (const Client* client = invoice.client())
        mail.recipients = client->emailRecipients();
    mail.attachments = { ExportFile::pdf(entry.pdf, entry.number + QStringLiteral(".pdf")) };
    return mail;
}

} // namespace InvoiceDeliveryNoteMail
