// The values of the placeholders, the greeting, the replacement and the default e-mail texts.
#include "numbering/vocabulary/DocumentPlaceholderContext.h"

namespace {

// Stands for an empty value until the blanks next to it are removed.
constexpr QChar emptyMarker(0x1A);

// Unlike QString::trimmed(), this keeps line breaks at the ends. For a text of nothing but blanks
// the first loop runs to the end, the second has nothing left to do, and the result is empty.
QString trimmedBlanksAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Turns a missing field and one of pure whitespace into the same empty string, so callers need a
// single isEmpty() test.
QString trimmedField(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

// Whitespace counts as no content, so a template field holding just a blank or a line break does
// not hide the next choice in emailDraft().
bool hasContent(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

} // namespace

// Gets the bare word by filling the number slot with nothing and trimming the blank left beside
// it: "Rechnung %@" becomes "Rechnung " and then "Rechnung". Trimming both ends also covers a
// translation that puts the slot first.
QString DocumentPlaceholderContext::typeNameFor(DocumentKind kind, std::optional<DocumentLanguage> language)
{
    return trimmedBlanksAndTabs(DocumentLanguage::localizedFormat(kind.kindKey(), language, { QString() }));
}

// Picks a greeting text by salutation and by whether a title is present. It ends in the general
// greeting when the recipient, the salutation or the needed name is missing, so a letter does not
// open with a gap where the name belongs.
QString DocumentPlaceholderContext::greeting(
    const std::optional<Recipient>& recipient, std::optional<DocumentLanguage> language)
{
    const QString fallback = DocumentLanguage::localizedString(QStringLiteral("greeting.fallback"), language);
    if (!recipient || !recipient->clientSalutation)
        return fallback;
    const QString title = trimmedField(recipient->academicTitle);
    switch (*recipient->clientSalutation) {
    case ClientSalutation::herr:
    case ClientSalutation::frau: {
        const QString lastName = trimmedField(recipient->lastName);
        // This form needs the surname; a first name alone does not help and leads to the general
        // greeting.
        if (lastName.isEmpty())
            return fallback;
        QString key = *recipient->clientSalutation == ClientSalutation::herr ? QStringLiteral("greeting.herr")
                                                                             : QStringLiteral("greeting.frau");
        if (title.isEmpty())
            return DocumentLanguage::localizedFormat(key, language, { lastName });
        // The titled texts are separate keys, such as "greeting.herr.titled". The name stays the
        // first argument and the title the second, so a text that shows the title before the name
        // has to use "%2" and "%1".
        key += QStringLiteral(".titled");
        return DocumentLanguage::localizedFormat(key, language, { lastName, title });
    }
    case ClientSalutation::neutral: {
        QStringList parts;
        // Empty parts are dropped before joining, so a recipient with just one of the two names
        // gets no stray blank. "Anna" and "Meier" give "Anna Meier", and "Meier" alone stays
        // "Meier".
        for (const QString& part : { trimmedField(recipient->firstName), trimmedField(recipient->lastName) }) {
            if (!part.isEmpty())
                parts.append(part);
        }
        const QString name = parts.join(QLatin1Char(' '));
        if (name.isEmpty())
            return fallback;
        if (title.isEmpty())
            return DocumentLanguage::localizedFormat(QStringLiteral("greeting.neutral"), language, { name });
        return DocumentLanguage::localizedFormat(QStringLiteral("greeting.neutral.titled"), language, { name, title });
    }
    }
    return fallback;
}

// The result has three meanings that apply() depends on: a text replaces the token, an empty text
// removes it, and no value leaves the token standing in the text as typed. A known field without
// content must therefore return an empty string and not nullopt.
std::optional<QString> DocumentPlaceholderContext::value(const QString& token,
    const std::optional<Recipient>& recipient, std::optional<DocumentLanguage> language,
    const std::optional<DocumentPlaceholderContext>& context)
{
    // Token names match in any letter case, but blanks inside the braces count: "{Nummer}" is
    // found and "{ nummer }" is not.
    const QString name = token.toLower();
    auto is = [&name](const char* german, const char* english) {
        return name == QLatin1String(german) || name == QLatin1String(english);
    };
    // Takes a pointer to member so that the optional recipient fields share one null check and one
    // trim. Without a recipient the answer is an empty string, which removes the token.
    auto field = [&recipient](std::optional<QString> Recipient::*member) {
        return recipient ? trimmedField((*recipient).*member) : QString();
    };

    if (is("anrede", "salutation")) {
        if (!recipient || !recipient->clientSalutation)
            return QString();
        switch (*recipient->clientSalutation) {
        case ClientSalutation::herr:
            return DocumentLanguage::localizedString(QStringLiteral("salutation.herr"), language);
        case ClientSalutation::frau:
            return DocumentLanguage::localizedString(QStringLiteral("salutation.frau"), language);
        // The neutral form has no word of its own here, so the token vanishes from the text, as it
        // does without a salutation.
        case ClientSalutation::neutral:
            return QString();
        }
        return QString();
    }
    if (is("briefanrede", "greeting"))
        return greeting(recipient, language);
    if (is("titel", "title"))
        return field(&Recipient::academicTitle);
    if (is("vorname", "firstname"))
        return field(&Recipient::firstName);
    if (is("nachname", "lastname"))
        return field(&Recipient::lastName);
    if (is("firma", "company"))
        return field(&Recipient::companyName);
    if (name == QLatin1String("name"))
        return recipient ? recipient->displayName.trimmed() : QString();

    // Each pair is the German and the English spelling of one token. Its position is its link to
    // the member list in the loop below, so both lists must be changed together and in the same
    // order.
    const std::pair<const char*, const char*> contextTokens[] = {
        { "belegart", "documenttype" },
        { "nummer", "number" },
        { "betrag", "amount" },
        { "datum", "date" },
        { "zahlungsziel", "duedate" },
        { "zahlungsfrist", "paymentdays" },
        { "monat", "month" },
        { "jahr", "year" },
        { "leistungszeitraum", "serviceperiod" },
    };
    for (qsizetype i = 0; i < qsizetype(std::size(contextTokens)); ++i) {
        if (!is(contextTokens[i].first, contextTokens[i].second))
            continue;
        // Without document data these tokens are reported as unresolved, so apply() leaves
        // "{nummer}" visible, while recipient tokens in the same text are still replaced.
        if (!context)
            return std::nullopt;
        // Runs parallel to the token pairs: "betrag" and "amount" stand at index 2, and so does
        // the amount member here. A swapped entry would compile and fill in the wrong value.
        const QString DocumentPlaceholderContext::*const values[] = {
            &DocumentPlaceholderContext::typeName,
            &DocumentPlaceholderContext::number,
            &DocumentPlaceholderContext::amount,
            &DocumentPlaceholderContext::date,
            &DocumentPlaceholderContext::dueDate,
            &DocumentPlaceholderContext::paymentDays,
            &DocumentPlaceholderContext::month,
            &DocumentPlaceholderContext::year,
            &DocumentPlaceholderContext::servicePeriod,
        };
        return (*context).*values[i];
    }
    return std::nullopt;
}

// Walks the text once, copying plain characters and resolving each "{token}" through value().
// Inserted values are not scanned again, so a company name that happens to contain "{nummer}"
// appears exactly as entered.
QString DocumentPlaceholderContext::apply(const QString& text, const std::optional<Recipient>& recipient,
    std::optional<DocumentLanguage> language, const std::optional<DocumentPlaceholderContext>& context)
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString result;
    result.reserve(text.size());
    bool markerUsed = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('{')) {
            result += c;
            ++i;
            continue;
        }
        // The token ends at the nearest closing brace. With none left, indexOf() gives -1 and the
        // opening brace is treated as ordinary text.
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        const std::optional<QString> resolved
            = close < 0 ? std::nullopt : value(text.mid(i + 1, close - i - 1), recipient, language, context);
        // Just the opening brace is copied and the scan resumes right behind it, so a token
        // starting inside the failed one still gets its turn. In "{{name}" the first try looks up
        // "{name" and fails; the second brace then resolves "name".
        if (!resolved) {
            result += c;
            ++i;
            continue;
        }
        if (resolved->isEmpty()) {
            // Removing the blank at once is not possible, since the one to drop may still lie
            // ahead. The marker keeps the place until the whole text is assembled.
            result += emptyMarker;
            markerUsed = true;
        } else {
            result += *resolved;
        }
        i = close + 1;
    }
    if (markerUsed) {
        // The order matters, as one blank goes with each empty value and not both. "Hallo {titel}
        // Meier" without a title loses the blank before the marker and reads "Hallo Meier";
        // removing both would join the words. The next step handles a marker with no blank before
        // it, as at the start of a text, and the last clears markers that touch no blank.
        result.replace(QLatin1Char(' ') + QString(emptyMarker), QString());
        result.replace(QString(emptyMarker) + QLatin1Char(' '), QString());
        result.remove(emptyMarker);
    }
    return result;
}

// Fills the standard texts directly with format arguments, without going through the brace tokens
// of apply().
DocumentPlaceholderContext::EmailDraft DocumentPlaceholderContext::defaultEmail(DocumentKind kind,
    const QString& number, const std::optional<Recipient>& recipient, std::optional<DocumentLanguage> language)
{
    EmailDraft draft;
    draft.subject = DocumentLanguage::localizedFormat(kind.defaultSubjectKey(), language, { number });
    // The body text takes the greeting first and the number second. A kind without a body key,
    // which is the delivery note, leaves the body as the new draft came.
    if (const std::optional<QString> bodyKey = kind.defaultBodyKey())
        draft.body = DocumentLanguage::localizedFormat(*bodyKey, language, { greeting(recipient, language), number });
    return draft;
}

// Subject and body are chosen separately, so a client's own subject can be combined with the
// company's body or with the default one.
DocumentPlaceholderContext::EmailDraft DocumentPlaceholderContext::emailDraft(
    const std::optional<EmailTemplates>& client, const std::optional<EmailTemplates>& company,
    const std::optional<Recipient>& recipient, std::optional<DocumentLanguage> language,
    const DocumentPlaceholderContext& context, const EmailDraft& defaults)
{
    // The client's template is tried before the company's. The test looks at the raw template, so
    // one whose tokens all turn out empty is still used and does not fall through. The default is
    // returned as given, without token replacement.
    auto pick = [&](std::optional<QString> EmailTemplates::*member, const QString& fallback) {
        for (const std::optional<EmailTemplates>& templates : { client, company }) {
            if (templates && hasContent((*templates).*member))
                return apply(*((*templates).*member), recipient, language, context);
        }
        return fallback;
    };
    return { pick(&EmailTemplates::subject, defaults.subject), pick(&EmailTemplates::body, defaults.body) };
}
