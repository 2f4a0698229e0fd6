// The seller values of the e-invoice writers, taken from a company profile.
#include "einvoice/parties/EInvoiceSellerValues.h"

#include "company/LegalForm.h"
#include "model/CompanyProfile.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/KvKNumber.h"
#include "tax/Siren.h"
#include "tax/TextTrimming.h"

namespace {

// The ids of legal forms whose name a company does not carry after its own.
bool isUnnamedLegalForm(const QString& id)
{
    static const QStringList ids = { QStringLiteral("einzelunternehmen"), QStringLiteral("freiberufler"),
        QStringLiteral("maatschap"), QStringLiteral("cooperatie"), QStringLiteral("stichting"),
        QStringLiteral("vereniging") };
    return ids.contains(id);
}

// Whether the name already ends with the legal form, compared without case, blanks and dots.
bool nameEndsWith(const QString& name, const QString& form)
{
    // Both sides are reduced to lower-case letters without blanks and dots, so a form "GmbH" and a
    // name ending in "G.m.b.H." both give "gmbh".
    QString compact;
    for (QChar c : form)
        if (!c.isSpace() && c != u'.')
            compact.append(c.toLower());
    // A form made only of blanks and dots would otherwise match every name.
    if (compact.isEmpty())
        return false;
    const QString trimmedName = TextTrimming::trimmed(name);
    QString collected;
    qsizetype index = trimmedName.size() - 1;
    // Walks back from the end of the name until as many characters are collected as the form has.
    // The index then rests on the character before the match, which the last test needs.
    for (; index >= 0 && collected.size() < compact.size(); --index) {
        const QChar c = trimmedName.at(index);
        if (c.isSpace() || c == u'.')
            continue;
        collected.prepend(c.toLower());
    }
    if (collected != compact)
        return false;
    // The match must be a word of its own. With the form "AG", "Beispiel AG" passes because a
    // blank precedes it, while "Beispielag" fails because an "l" does; an index below zero means
    // the name is nothing but the form.
    return index < 0 || trimmedName.at(index).isSpace() || trimmedName.at(index) == u',';
}

std::optional<QString> legalFormText(const CompanyProfile& company)
{
    const std::optional<LegalForm> form = LegalForm::of(company);
    if (!form || isUnnamedLegalForm(form->id))
        return std::nullopt;
    // The id "sonstige" takes the free text of the profile instead of a fixed name; if that text
    // is blank, no legal form is stated.
    const QString text = form->id == QLatin1String("sonstige")
        ? TextTrimming::trimmed(company.legalFormCustom().value_or(QString()))
        : form->displayName;
    // Keeps the form from being stated twice when the display name already carries it.
    if (text.isEmpty() || nameEndsWith(company.displayName(), text))
        return std::nullopt;
    return text;
}

// Legal form, seat and register of German and Dutch companies; the other countries' national
// registers are printed by the documents themselves.
std::optional<QString> legalInformationOf(const CompanyProfile& company, std::optional<QString>* kvkNumber)
{
    // Returning here leaves `kvkNumber` untouched; only the Dutch branch below writes it.
    const CompanyCountry country = company.companyCountry();
    if (country != CompanyCountry::germany && country != CompanyCountry::netherlands)
        return std::nullopt;
    QStringList parts;
    if (const std::optional<QString> form = legalFormText(company))
        parts.append(DocumentLanguage::localizedFormat(
            QStringLiteral("einvoice.legalForm"), DocumentLanguage::german, { *form }));
    const QString seat = TextTrimming::trimmed(company.registeredSeat().value_or(QString()));
    const QString city = TextTrimming::trimmed(company.city());
    const QString registerNumber = TextTrimming::trimmed(company.registerNumber().value_or(QString()));
    if (country == CompanyCountry::netherlands) {
        const std::optional<LegalForm> form = LegalForm::of(company);
        // Only these two Dutch forms state a seat. It falls back to the city of the address, so a
        // "bv" with no registered seat and the city Utrecht states Utrecht.
        const bool namesSeat = form && (form->id == QLatin1String("bv") || form->id == QLatin1String("nv"));
        const QString dutchSeat = seat.isEmpty() ? city : seat;
        if (namesSeat && !dutchSeat.isEmpty())
            parts.append(DocumentLanguage::localizedFormat(
                QStringLiteral("pdf.footer.seatLine"), DocumentLanguage::german, { dutchSeat }));
        if (!registerNumber.isEmpty())
            parts.append(KvKNumber::displayText(registerNumber));
        *kvkNumber = KvKNumber::normalized(registerNumber);
    } else {
        // A German seat is stated only when it differs from the city of the address: "Berlin"
        // against "BERLIN" adds nothing.
        if (!seat.isEmpty() && seat.compare(city, Qt::CaseInsensitive) != 0)
            parts.append(DocumentLanguage::localizedFormat(
                QStringLiteral("pdf.footer.seatLine"), DocumentLanguage::german, { seat }));
        const QString court = TextTrimming::trimmed(company.registerCourt().value_or(QString()));
        // Court and number are stated only as a pair: "Amtsgericht Köln" and "HRB 123" become
        // "Amtsgericht Köln, HRB 123", and either one alone is left out.
        if (!court.isEmpty() && !registerNumber.isEmpty())
            parts.append(court + QStringLiteral(", ") + registerNumber);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("; "));
}

} // namespace

// Copies the profile into a value object, so later changes to the profile do not reach it. Most
// texts are taken over unchanged; trimming is left to the methods that read them, such as
// `normalizedTaxNumber`.
EInvoiceSellerValues EInvoiceSellerValues::fromCompany(const CompanyProfile& company)
{
    EInvoiceSellerValues values;
    values.country = company.country();
    values.companyCountry = CompanyCountry::fromStored(company.country());
    // The currency follows from the country alone: Swiss francs for Switzerland, euros for every
    // other country. `isSwiss` later tests this currency and not the country, so the two have to
    // stay in step.
    values.currency = values.companyCountry == CompanyCountry::switzerland ? Currency::chf : Currency::eur;
    values.displayName = company.displayName();
    values.ownerFullName = company.ownerName(true);
    values.street = company.street();
    values.postalCode = company.postalCode();
    values.city = company.city();
    values.vatID = company.vatID();
    values.taxNumber = company.taxNumber();
    values.email = company.email();
    values.phone = company.phone();
    values.siret = company.siret();
    values.iban = company.iban();
    values.bic = company.bic();
    values.accountHolder = company.accountHolder();
    // Stored units that do not read give an empty list rather than an error, and unit texts then
    // resolve through the built-in table or the default code.
    values.customUnits = CustomUnit::decodeList(company.customUnitsData());
    values.cashAccounting = company.cashAccounting();
    values.defaultOperationNature = company.defaultOperationNature();
    // Fills two fields in one call: the text is the return value, and `kvkNumber` is written
    // through the pointer. The Peppol address of a Dutch seller depends on the latter.
    values.legalInformation = legalInformationOf(company, &values.kvkNumber);
    return values;
}

std::optional<QString> EInvoiceSellerValues::normalizedTaxNumber() const
{
    if (companyCountry == CompanyCountry::netherlands)
        return std::nullopt;
    return TextTrimming::nonEmptyTrimmed(taxNumber);
}

std::optional<QString> EInvoiceSellerValues::frenchSiren() const
{
    // Tests the stored country text and not `companyCountry`, ignoring case, so "fr" counts as
    // French.
    if (country.toUpper() != QLatin1String("FR") || !siret)
        return std::nullopt;
    return sirenFromIdentifier(*siret);
}
