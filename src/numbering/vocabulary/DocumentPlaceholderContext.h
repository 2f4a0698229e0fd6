// The values that replace the placeholders of document and e-mail texts ({briefanrede}, {nummer},
// {betrag}, …), the letter greeting, the replacement itself and the default e-mail texts.
#pragma once

#include "numbering/vocabulary/ClientSalutation.h"
#include "numbering/vocabulary/DocumentKind.h"
#include "numbering/vocabulary/DocumentLanguage.h"

#include <QString>

#include <optional>

struct DocumentPlaceholderContext
{
    // Each value is formatted for printing; a value that does not apply to a document kind is empty.
    QString typeName;
    QString number;
    QString amount;
    QString date;
    QString dueDate;
    QString paymentDays;
    QString month;
    QString year;
    QString servicePeriod;

    bool operator==(const DocumentPlaceholderContext&) const = default;

    // Whom a text addresses: the client fields of a document's recipient.
    struct Recipient
    {
        std::optional<ClientSalutation> clientSalutation;
        std::optional<QString> academicTitle;
        std::optional<QString> firstName;
        std::optional<QString> lastName;
        std::optional<QString> companyName;
        QString displayName;
        bool operator==(const Recipient&) const = default;
    };

    // The e-mail templates stored on a client or a company.
    struct EmailTemplates
    {
        std::optional<QString> subject;
        std::optional<QString> body;
    };

    struct EmailDraft
    {
        QString subject;
        QString body;
        bool operator==(const EmailDraft&) const = default;
    };

    // The word for the document kind in the language: its kind key formatted with an empty number
    // and trimmed of blanks ("Rechnung", "Angebot", …).
    static QString typeNameFor(DocumentKind kind, std::optional<DocumentLanguage> language);

    // The letter greeting for the recipient ("Sehr geehrter Herr Dr. Weber,"); the fallback
    // greeting without a recipient, a salutation or a name.
    static QString greeting(const std::optional<Recipient>& recipient, std::optional<DocumentLanguage> language);

    // The text with its placeholders replaced. Tokens are case-insensitive; unknown tokens, and the
    // document tokens without a context, stay as written. An empty value takes one neighbouring
    // blank with it, preferably the one before.
    static QString apply(const QString& text, const std::optional<Recipient>& recipient,
        std::optional<DocumentLanguage> language, const std::optional<DocumentPlaceholderContext>& context);
    // The value of one token (the text between the braces); none when it has no value.
    static std::optional<QString> value(const QString& token, const std::optional<Recipient>& recipient,
        std::optional<DocumentLanguage> language, const std::optional<DocumentPlaceholderContext>& context);

    // The default subject (the kind's subject key with the number) and body (the kind's body key
    // with the greeting and the number) of the mail that sends a document.
    static EmailDraft defaultEmail(DocumentKind kind, const QString& number, const std::optional<Recipient>& recipient,
        std::optional<DocumentLanguage> language);
    // Subject and body of the mail: the client's template where it has one that is not blank, else
    // the company's, else the default; each template with its placeholders replaced for the client.
    static EmailDraft emailDraft(const std::optional<EmailTemplates>& client,
        const std::optional<EmailTemplates>& company, const std::optional<Recipient>& recipient,
        std::optional<DocumentLanguage> language, const DocumentPlaceholderContext& context,
        const EmailDraft& defaults);
};
