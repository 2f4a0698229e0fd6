// The client editor's fields: filling, checks, snapshot, writing back.
#include "partners/ClientForm.h"

#include "model/Client.h"
#include "model/IBANChecks.h"
#include "model/IdentifierChecks.h"
#include "model/ParseIntField.h"
#include "partners/PartnerTextForms.h"
#include "store/Date.h"
#include "store/LocalizedStrings.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/CurrencyStore.h"
#include "tax/TaxModeRules.h"
#include "tax/TextTrimming.h"

#include <algorithm>

namespace {

using PartnerTextForms::unlessEmpty;

// The text as typed once it holds more than white space and line breaks.
std::optional<QString> typedUnlessBlank(const QString& text)
{
    // Trimming serves only the test: the text is returned with its leading and trailing blanks and
    // line breaks.
    if (TextTrimming::trimmed(text).isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> trimmedBlanksUnlessEmpty(const QString& text)
{
    // Here the trimmed text itself is returned, so identifiers such as the IBAN are stored without
    // blanks around them.
    return unlessEmpty(TextTrimming::trimmedBlanks(text));
}

QString flag(bool value)
{
    // Flags become text because the snapshot maps strings to strings.
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// An absent value and a stored empty one both become an empty field. writeTo() turns empty
// optional fields back into absent ones, so opening and saving does not fill a client with empty
// strings.
ClientForm ClientForm::fromClient(const Client& client, const ClientCompanyFacts& company)
{
    ClientForm form;
    form.isCompany = client.isCompany();
    form.companyName = client.companyName().value_or(QString());
    form.salutation = client.salutation().value_or(QString());
    form.academicTitle = client.academicTitle().value_or(QString());
    form.firstName = client.firstName().value_or(QString());
    form.lastName = client.lastName().value_or(QString());
    form.additionalLine = client.additionalLine().value_or(QString());
    form.street = client.street();
    form.postalCode = client.postalCode();
    form.city = client.city();
    form.country = client.country();
    form.vatID = client.vatID().value_or(QString());
    form.leitwegID = client.leitwegID().value_or(QString());
    form.customerNumber = client.customerNumber().value_or(QString());
    form.email = client.email().value_or(QString());
    form.phone = client.phone().value_or(QString());
    form.additionalContacts = ClientContact::decodeList(client.additionalContactsData());
    // A stored 400 is shown as "365" and a stored -5 as "0", and the next save writes the limited
    // value. Without a stored term the field keeps its default.
    if (const std::optional<int> days = client.defaultPaymentTermDaysValue())
        form.defaultPaymentTermDays = QString::number(std::clamp(*days, 0, 365));
    const std::optional<TaxModeChoice> stored = TaxModeChoice::fromRawValue(client.defaultTaxModeRaw().value_or(QString()));
    // A choice the company does not offer is not taken over, because the editor could not show it
    // as selected.
    if (stored && company.offeredTaxModeChoices().contains(*stored))
        form.defaultTaxModeRaw = stored->rawValue();
    form.usesDirectDebit = client.usesDirectDebit();
    form.mandateReference = client.mandateReference().value_or(QString());
    form.debtorIBAN = client.debtorIBAN().value_or(QString());
    form.directDebitText = client.directDebitText().value_or(QString());
    form.siret = client.siret().value_or(QString());
    form.datevDebitorNumber = client.datevDebitorNumber().value_or(QString());
    form.languageCode = client.languageCode().value_or(QString());
    // Decided by whether a template is stored, not by its content: a stored empty subject opens
    // the section too. The document texts below follow the same rule.
    form.showEmailTemplate = client.emailSubjectTemplate().has_value() || client.emailBodyTemplate().has_value();
    form.emailSubjectTemplate = client.emailSubjectTemplate().value_or(QString());
    form.emailBodyTemplate = client.emailBodyTemplate().value_or(QString());
    form.showDocumentTexts = client.headerNoteTemplate().has_value() || client.footerNoteTemplate().has_value();
    form.headerNoteTemplate = client.headerNoteTemplate().value_or(QString());
    form.footerNoteTemplate = client.footerNoteTemplate().value_or(QString());
    return form;
}

QMap<QString, QString> ClientForm::snapshot() const
{
    // Contacts enter the snapshot in their encoded form, so a changed, added or removed contact
    // shows up as one differing string.
    const std::optional<QByteArray> contacts = ClientContact::encodeList(additionalContacts);
    // hasChanges() sees only what is listed here, so a new form field needs an entry. The two
    // section flags have none of their own: a hidden section counts as empty texts, so opening an
    // empty section is no change, while hiding a filled one is.
    return {
        {QStringLiteral("isCompany"), flag(isCompany)},
        {QStringLiteral("companyName"), companyName},
        {QStringLiteral("salutation"), salutation},
        {QStringLiteral("academicTitle"), academicTitle},
        {QStringLiteral("firstName"), firstName},
        {QStringLiteral("lastName"), lastName},
        {QStringLiteral("additionalLine"), additionalLine},
        {QStringLiteral("street"), street},
        {QStringLiteral("postalCode"), postalCode},
        {QStringLiteral("city"), city},
        {QStringLiteral("country"), country},
        {QStringLiteral("vatID"), vatID},
        {QStringLiteral("leitwegID"), leitwegID},
        {QStringLiteral("customerNumber"), customerNumber},
        {QStringLiteral("email"), email},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("additionalContacts"), contacts ? QString::fromUtf8(*contacts) : QString()},
        {QStringLiteral("defaultPaymentTermDays"), defaultPaymentTermDays},
        {QStringLiteral("defaultTaxModeRaw"), defaultTaxModeRaw},
        {QStringLiteral("usesDirectDebit"), flag(usesDirectDebit)},
        {QStringLiteral("mandateReference"), mandateReference},
        {QStringLiteral("debtorIBAN"), debtorIBAN},
        {QStringLiteral("directDebitText"), directDebitText},
        {QStringLiteral("siret"), siret},
        {QStringLiteral("datevDebitorNumber"), datevDebitorNumber},
        {QStringLiteral("languageCode"), languageCode},
        {QStringLiteral("emailSubjectTemplate"), showEmailTemplate ? emailSubjectTemplate : QString()},
        {QStringLiteral("emailBodyTemplate"), showEmailTemplate ? emailBodyTemplate : QString()},
        {QStringLiteral("headerNoteTemplate"), showDocumentTexts ? headerNoteTemplate : QString()},
        {QStringLiteral("footerNoteTemplate"), showDocumentTexts ? footerNoteTemplate : QString()},
    };
}

std::optional<int> ClientForm::paymentTermValue() const
{
    // No value can mean an empty field as well as refused text, which is why refusals() looks for
    // emptiness first.
    return parseIntField(defaultPaymentTermDays);
}

bool ClientForm::hasValidDebtorIBAN() const
{
    return IdentifierChecks::isValidIBAN(TextTrimming::trimmedBlanks(debtorIBAN));
}

FieldRefusals ClientForm::refusals(const ClientCompanyFacts& company) const
{
    FieldRefusals refusals;
    // A reference into the result: what is appended to it is returned with the refusals.
    QStringList& missing = refusals.missing;
    // Only the name that fits the kind of client is required; a company may leave the last name
    // empty and a person the company name.
    if (isCompany ? companyName.isEmpty() : lastName.isEmpty())
        missing.append(isCompany ? QStringLiteral("Firmenname") : QStringLiteral("Nachname"));
    if (street.isEmpty())
        missing.append(QStringLiteral("Straße und Hausnummer"));
    if (postalCode.isEmpty())
        missing.append(QStringLiteral("PLZ"));
    if (city.isEmpty())
        missing.append(QStringLiteral("Ort"));
    // An empty field is allowed and means no term of its own. Only text that does not parse is
    // refused, and it is listed as wrong, not as missing.
    if (!TextTrimming::trimmed(defaultPaymentTermDays).isEmpty() && !paymentTermValue())
        refusals.wrong.append({ QStringLiteral("Zahlungsziel in Tagen"),
            LocalizedStrings::format(QStringLiteral("refusal.paymentTerm.days %lld"), { qint64(365) }) });
    // Both conditions are needed: a flag still set under a company that does not allow direct
    // debit must not demand fields. writeTo() decides by the same pair.
    if (company.allowsDirectDebit() && usesDirectDebit) {
        // This entry concerns the company profile, so no input in this form can clear it.
        if (!company.hasCreditorID)
            missing.append(QStringLiteral("Gläubiger-ID im Unternehmensprofil"));
        if (TextTrimming::trimmedBlanks(mandateReference).isEmpty())
            missing.append(QStringLiteral("Mandatsreferenz"));
        // An empty IBAN is missing and a filled one that fails the check is wrong, so the field is
        // reported once at most.
        if (TextTrimming::trimmedBlanks(debtorIBAN).isEmpty())
            missing.append(QStringLiteral("Schuldner-IBAN"));
        else if (!hasValidDebtorIBAN())
            refusals.wrong.append({ QStringLiteral("Schuldner-IBAN"),
                LocalizedStrings::text(QStringLiteral("identifier.iban.invalid")) });
    }
    return refusals;
}

std::optional<TaxModeChoice> ClientForm::selectedTaxModeChoice(const ClientCompanyFacts& company) const
{
    const std::optional<TaxModeChoice> choice = TaxModeChoice::fromRawValue(defaultTaxModeRaw);
    // Checked against the offer again because the raw text alone does not tell whether this
    // company may use the mode. Display, warnings and writeTo() all rely on this answer.
    if (!choice || !company.offeredTaxModeChoices().contains(*choice))
        return std::nullopt;
    return choice;
}

QStringList ClientForm::taxModeWarnings(const ClientCompanyFacts& company) const
{
    const std::optional<TaxModeChoice> choice = selectedTaxModeChoice(company);
    if (!choice)
        return {};
    TaxModeRules::Input input;
    input.companyCountry = company.companyCountry();
    input.taxMode = choice->taxMode(TaxMode::regular, input.companyCountry);
    // A country without a known code goes to the rules as typed, so they can still tell it from an
    // empty one.
    input.clientCountry = countryCode().value_or(country);
    // Trimmed and upper-cased as in writeTo(), so the rules judge the identifier in the form it
    // will be stored in.
    input.clientVATID = unlessEmpty(TextTrimming::trimmed(vatID).toUpper());
    // The form has no delivery data to check, so the rules are told that it is present.
    input.hasDeliveryInfo = true;
    input.clientIsBusiness = isCompany;
    input.companyUsesAgriculturalFlatRate = company.hasProfile && company.offersFlatRate;
    QStringList warnings;
    for (const ValidationIssue& issue : TaxModeRules::warnings(input)) {
        // The rules can report on other fields as well; only issues about the VAT identifier and
        // the tax mode are passed on.
        if (issue.field == QLatin1String("client.vatID") || issue.field == QLatin1String("taxMode"))
            warnings.append(issue.message);
    }
    return warnings;
}

QList<QStringList> ClientForm::possibleTaxModeWarnings(const ClientCompanyFacts& company)
{
    // The rules themselves tell: each choice for a client at home, in another member state, outside
    // the EU and of no known country, without a VAT identifier and with one of each kind.
    const QString home = company.companyCountry().rawValue();
    // Picked so that it never equals the home country. For home "AT" the countries are AT, DE, US
    // and none, and the identifiers are none, GB123456789, AT123456789 and DE123456789.
    const QString otherMember = home == QLatin1String("DE") ? QStringLiteral("FR") : QStringLiteral("DE");
    const QStringList countries { home, otherMember, QStringLiteral("US"), QString() };
    const QStringList vatIDs { QString(), QStringLiteral("GB123456789"), home + QStringLiteral("123456789"),
        otherMember + QStringLiteral("123456789") };
    // Each choice is tried with 4 countries, 4 identifiers and 2 kinds of client, which makes 32
    // forms; three offered choices make 96.
    QList<QStringList> found;
    for (const TaxModeChoice choice : company.offeredTaxModeChoices()) {
        for (const QString& country : countries) {
            for (const QString& vatID : vatIDs) {
                for (const bool isCompany : { false, true }) {
                    // These four fields are the ones taxModeWarnings() reads from a form. If it
                    // comes to depend on another, that field has to be varied here too, or some
                    // warnings will not be found.
                    ClientForm form;
                    form.defaultTaxModeRaw = choice.rawValue();
                    form.country = country;
                    form.vatID = vatID;
                    form.isCompany = isCompany;
                    const QStringList warnings = form.taxModeWarnings(company);
                    // Whole lists are compared, so the same message alone and together with a
                    // second one gives two entries.
                    if (!warnings.isEmpty() && !found.contains(warnings))
                        found.append(warnings);
                }
            }
        }
    }
    return found;
}

std::optional<QString> ClientForm::vatIDHint() const
{
    // A prefix that does not fit the country is reported first; the general hint on the identifier
    // follows only when there is no such warning, so the field shows one hint at a time.
    if (std::optional<QString> prefix = Client::vatIDPrefixWarning(vatID, country))
        return prefix;
    return IdentifierChecks::vatIDHint(vatID);
}

std::optional<QString> ClientForm::emailHint() const
{
    // The field may hold several addresses. Each is checked by itself, and the first hint found is
    // the one shown.
    for (const QString& address : ClientContact::splitEmailAddresses(email)) {
        if (std::optional<QString> hint = IdentifierChecks::emailHint(address))
            return hint;
    }
    return std::nullopt;
}

std::optional<QString> ClientForm::phoneHint() const
{
    return IdentifierChecks::phoneHint(phone);
}

std::optional<QString> ClientForm::postalCodeHint() const
{
    // With an unknown country the check gets an empty code, not the typed name.
    return IdentifierChecks::postalCodeHint(postalCode, countryCode().value_or(QString()));
}

std::optional<QString> ClientForm::leitwegIDHint() const
{
    return IdentifierChecks::leitwegIDHint(leitwegID);
}

QList<IdentifierChecks::Field> ClientForm::identifierFields() const
{
    using IdentifierChecks::Kind;
    // The German text is the lookup key for the translated label.
    const auto label = [](const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); };
    QList<IdentifierChecks::Field> fields {
        { Kind::postalCode, QStringLiteral("postalCode"), label("PLZ"), postalCode, countryCode().value_or(QString()) },
    };
    // Each address gets an entry of its own under the same field name, so "email" may occur
    // several times or not at all.
    for (const QString& address : ClientContact::splitEmailAddresses(email))
        fields.append({ Kind::email, QStringLiteral("email"), label("E-Mail"), address });
    fields.append({ Kind::phone, QStringLiteral("phone"), label("Telefon"), phone });
    // The label follows the company's country from the currency store, not the client's country.
    fields.append({ Kind::vatID, QStringLiteral("vatID"), CurrencyStore::companyCountry().vatIDLabel(), vatID });
    fields.append({ Kind::leitwegID, QStringLiteral("leitwegID"), label("Leitweg-ID"), leitwegID });
    // Only the form's own flag counts here, since no company facts are at hand. An IBAN left over
    // from a switched-off direct debit is not listed.
    if (usesDirectDebit)
        fields.append({ Kind::iban, QStringLiteral("debtorIBAN"), label("Schuldner-IBAN"), debtorIBAN });
    // The field names repeat from contact to contact, so a name alone does not tell which contact
    // an entry belongs to.
    for (const ClientContact& contact : additionalContacts) {
        fields.append({ Kind::email, QStringLiteral("contactEmail"), label("E-Mail"), contact.email });
        fields.append({ Kind::phone, QStringLiteral("contactPhone"), label("Telefon"), contact.phone });
    }
    return fields;
}

bool ClientForm::hasSeveralEmailAddresses() const
{
    return ClientContact::splitEmailAddresses(email).size() >= 2;
}

std::optional<QString> ClientForm::countryCode() const
{
    // Callers choose their own fallback for an unknown country: writeTo() stores the trimmed text,
    // the tax rules get the text as typed and the postal code check gets an empty code.
    return CountryNameNormalizer::isoCode(country);
}

// Replaces the client's values with the form's, except those the options protect. It only sets
// values; saving and rolling back are left to the caller, as in ClientEditorModel::save().
void ClientForm::writeTo(Client& client, const ClientCompanyFacts& company, const WriteOptions& options) const
{
    client.setIsCompany(isCompany);
    // The company name is dropped for a person, whereas first and last name are written for both
    // kinds.
    client.setCompanyName(isCompany ? std::optional<QString>(companyName) : std::nullopt);
    client.setSalutation(unlessEmpty(salutation));
    client.setAcademicTitle(trimmedBlanksUnlessEmpty(academicTitle));
    client.setFirstName(unlessEmpty(firstName));
    client.setLastName(unlessEmpty(lastName));
    client.setAdditionalLine(unlessEmpty(additionalLine));
    client.setStreet(street);
    client.setPostalCode(postalCode);
    client.setCity(city);
    // A recognised country is stored as its code, whatever spelling was typed; any other stays as
    // trimmed text.
    client.setCountry(countryCode().value_or(TextTrimming::trimmed(country)));
    const std::optional<QString> trimmedVatID = PartnerTextForms::trimmedNonEmptyText(vatID);
    client.setVatID(trimmedVatID ? std::optional<QString>(trimmedVatID->toUpper()) : std::nullopt);
    client.setLeitwegID(unlessEmpty(leitwegID));
    // Asks whether the option is set, not whether it holds text: an empty string from save() still
    // takes precedence over the number in the form.
    client.setCustomerNumber(options.customerNumber ? options.customerNumber : unlessEmpty(customerNumber));
    // The merge below may change both the address field and the contact list, so it cannot run
    // while the list must stay as stored. Only the address is written then.
    if (options.keepStoredContacts) {
        client.setEmail(unlessEmpty(email));
    } else {
        // Contacts are normalized before the merge, and both results have to be stored together,
        // as they come from one distribution of the addresses.
        const ClientContact::EmailMerge merged
            = ClientContact::contacts(email, ClientContact::normalized(additionalContacts));
        client.setEmail(merged.email ? unlessEmpty(*merged.email) : std::nullopt);
        client.setAdditionalContactsData(ClientContact::encodeList(merged.contacts));
    }
    client.setPhone(unlessEmpty(phone));
    client.setDefaultPaymentTermDaysValue(paymentTermValue());
    // Without a valid selection this clears the stored tax mode, so the option is what protects it
    // when no profile is known.
    if (!options.keepStoredTaxMode)
        client.setDefaultTaxModeChoice(selectedTaxModeChoice(company));
    if (!options.keepStoredDirectDebit) {
        // Switching direct debit off also removes the mandate reference, the IBAN and the text
        // from the client, so no details stay behind without the flag.
        const bool directDebit = company.allowsDirectDebit() && usesDirectDebit;
        client.setUsesDirectDebit(directDebit);
        client.setMandateReference(directDebit ? trimmedBlanksUnlessEmpty(mandateReference) : std::nullopt);
        client.setDebtorIBAN(directDebit ? trimmedBlanksUnlessEmpty(debtorIBAN) : std::nullopt);
        client.setDirectDebitText(directDebit ? typedUnlessBlank(directDebitText) : std::nullopt);
    }
    client.setSiret(trimmedBlanksUnlessEmpty(siret));
    client.setDatevDebitorNumber(trimmedBlanksUnlessEmpty(datevDebitorNumber));
    client.setLanguageCode(unlessEmpty(languageCode));
    // Blank text is stored as no template, so fromClient() leaves the section closed next time if
    // the other template is absent too.
    client.setEmailSubjectTemplate(showEmailTemplate ? typedUnlessBlank(emailSubjectTemplate) : std::nullopt);
    client.setEmailBodyTemplate(showEmailTemplate ? typedUnlessBlank(emailBodyTemplate) : std::nullopt);
    client.setHeaderNoteTemplate(showDocumentTexts ? typedUnlessBlank(headerNoteTemplate) : std::nullopt);
    client.setFooterNoteTemplate(showDocumentTexts ? typedUnlessBlank(footerNoteTemplate) : std::nullopt);
    // Set on each write, even when all the other values are the same as before.
    client.setUpdatedAt(Date::now());
}
