// The seller's legal information printed on documents and written into e-invoices.
#include "pdf/blocks/SellerLegalDetails.h"

#include "company/LegalForm.h"
#include "model/CompanyProfile.h"
#include "tax/KvKNumber.h"
#include "tax/TextTrimming.h"

#include <QRegularExpression>

namespace {

// Derives a seller's legal details from a company profile, turns them into footer entries and one
// e-invoice line, and converts them to and from JSON. The country decides which fields get filled;
// the printing methods then read only those fields, so details restored from JSON print without
// the profile. The disclosure word chosen during derivation steers the management lines later.
// Management texts are stored as entered and cleaned only when printed, so each reader has to trim
// them itself. One table of keys and members serves both JSON directions.
std::optional<QString> trimmedNonEmpty(const std::optional<QString>& text)
{
    return TextTrimming::nonEmptyTrimmed(text);
}

QString format(const char* key, std::optional<DocumentLanguage> language, const QString& argument)
{
    return DocumentLanguage::localizedFormat(QString::fromLatin1(key), language, { argument });
}

// The returned words are stored in `disclosure`, written to JSON and compared literally in
// legalEntries. Changing one here alone makes the management lines disappear.
const char* disclosureText(ManagementKind kind)
{
    switch (kind) {
    case ManagementKind::managingDirectors:
        return "managingDirectors";
    case ManagementKind::executiveBoard:
        return "executiveBoard";
    case ManagementKind::generalPartner:
        return "generalPartnerManagingDirectors";
    }
    return "managingDirectors";
}

} // namespace

// Fills the fields in independent steps: a German company without a management kind still gets its
// seat, legal form and register text.
SellerLegalDetails SellerLegalDetails::of(const CompanyProfile& company)
{
    SellerLegalDetails details;
    switch (company.companyCountry()) {
    case CompanyCountry::netherlands:
        return dutchDetails(company);
    case CompanyCountry::austria:
    case CompanyCountry::switzerland:
    case CompanyCountry::france:
    case CompanyCountry::luxembourg:
        // Still empty at this point, so legalFormLine gives none and toJson an empty object.
        return details;
    case CompanyCountry::germany:
        break;
    }
    if (const std::optional<ManagementKind> kind = LegalForm::managementKindOf(company)) {
        details.disclosure = QString::fromLatin1(disclosureText(*kind));
        details.owner = company.ownerName(true);
        details.furtherManagers = company.furtherManagers();
        details.supervisoryBoardChair = company.supervisoryBoardChair();
        details.ownerChairsBoard = company.ownerChairsBoard();
        // Left unset for the other kinds, so partner data still held in the profile reaches
        // neither the JSON nor a comparison of two details.
        if (*kind == ManagementKind::generalPartner) {
            details.generalPartnerName = company.generalPartnerName();
            details.generalPartnerSeat = company.generalPartnerSeat();
            details.generalPartnerRegisterCourt = company.generalPartnerRegisterCourt();
            details.generalPartnerRegisterNumber = company.generalPartnerRegisterNumber();
        }
    }
    const std::optional<QString> seat = trimmedNonEmpty(company.registeredSeat());
    // The seat is kept only where it differs from the address city, ignoring case: seat "berlin"
    // with city "Berlin" gives none, seat "Hamburg" with city "Berlin" gives "Hamburg".
    if (seat && seat->compare(TextTrimming::trimmed(company.city()), Qt::CaseInsensitive) != 0)
        details.registeredSeat = seat;
    if (const std::optional<LegalFormSuffix> suffix = legalFormSuffix(company))
        details.legalForm = suffix->text;
    const std::optional<QString> court = trimmedNonEmpty(company.registerCourt());
    const std::optional<QString> number = trimmedNonEmpty(company.registerNumber());
    // Court and number count only as a pair; one without the other leaves the register text unset.
    if (court && number)
        details.registerText = *court + QStringLiteral(", ") + *number;
    return details;
}

// Leaves `disclosure` unset, so legalEntries is empty for a Dutch company and its legal line holds
// at most form, seat and register.
SellerLegalDetails SellerLegalDetails::dutchDetails(const CompanyProfile& company)
{
    SellerLegalDetails details;
    const std::optional<QString> formID = company.legalFormID();
    // Comparing the optional directly is enough: an absent ID equals neither text. For these two
    // forms the city stands in for a missing seat, whereas the German branch drops a seat equal to
    // the city.
    if (formID == QStringLiteral("bv") || formID == QStringLiteral("nv")) {
        details.registeredSeat = trimmedNonEmpty(company.registeredSeat());
        if (!details.registeredSeat)
            details.registeredSeat = trimmedNonEmpty(company.city());
    }
    if (const std::optional<LegalFormSuffix> suffix = legalFormSuffix(company))
        details.legalForm = suffix->text;
    if (const std::optional<QString> number = trimmedNonEmpty(company.registerNumber())) {
        // The same number in two forms: the footer and e-invoice line print `registerText`, while
        // `kvkNumber` is only stored and compared here.
        details.registerText = KvKNumber::displayText(*number);
        details.kvkNumber = KvKNumber::normalized(*number);
    }
    return details;
}

// None when the company has no known form, when the form is on the list below, or when the name
// already ends with it. The callers in this struct take only the text and ignore the flag.
std::optional<SellerLegalDetails::LegalFormSuffix> SellerLegalDetails::legalFormSuffix(const CompanyProfile& company)
{
    const std::optional<LegalForm> form = LegalForm::of(company);
    if (!form)
        return std::nullopt;
    static const QStringList withoutSuffix { QStringLiteral("einzelunternehmen"), QStringLiteral("freiberufler"),
        QStringLiteral("maatschap"), QStringLiteral("cooperatie"), QStringLiteral("stichting"),
        QStringLiteral("vereniging") };
    if (withoutSuffix.contains(form->id))
        return std::nullopt;
    const QString name = company.displayName();
    // The only form whose text comes from the profile instead of the form's own display name; it
    // is also the only one returned with `parenthesized` set.
    if (form->id == QStringLiteral("sonstige")) {
        const std::optional<QString> custom = trimmedNonEmpty(company.legalFormCustom());
        if (!custom || nameEndsWith(name, *custom))
            return std::nullopt;
        return LegalFormSuffix { *custom, true };
    }
    if (nameEndsWith(name, form->displayName))
        return std::nullopt;
    return LegalFormSuffix { form->displayName, false };
}

// Reduces the form to lower-case characters without blanks and dots, then reads the name backwards
// until it has as many. "Muster G.m.b.H." against "GmbH" collects "gmbh" and stops on a blank, so
// it matches; "MusterGmbH" stops on "r" and does not.
bool SellerLegalDetails::nameEndsWith(const QString& name, const QString& legalForm)
{
    QString compact;
    for (QChar c : legalForm.toLower()) {
        if (!c.isSpace() && c != QLatin1Char('.'))
            compact += c;
    }
    // Without this check an empty form would equal the empty collected text, and an empty name
    // would count as ending with it.
    if (compact.isEmpty())
        return false;
    const QString trimmed = TextTrimming::trimmed(name);
    QString collected;
    qsizetype index = trimmed.size() - 1;
    for (; index >= 0 && collected.size() < compact.size(); --index) {
        const QChar c = trimmed.at(index);
        if (c.isSpace() || c == QLatin1Char('.'))
            continue;
        collected.prepend(c.toLower());
    }
    // Also taken when the name is shorter than the form, because the loop then runs out of
    // characters first.
    if (collected != compact)
        return false;
    // `index` now stands just before the first collected character: the form must start a word.
    if (index < 0)
        return true;
    const QChar previous = trimmed.at(index);
    // Other signs do not start a word: "Muster-GmbH" gives false although the letters match.
    return previous.isSpace() || previous == QLatin1Char(',');
}

QString SellerLegalDetails::nonBreakingCompanyName(const QString& name)
{
    const QChar nbsp(u'\u00A0');
    QString result = name;
    result.replace(QStringLiteral(" & "), QString(nbsp) + QLatin1Char('&') + nbsp);
    // This pattern and the next contain the no-break space that the first replacement put after
    // the ampersand, so they have to run after it. "Muster GmbH & Co. KG" keeps an ordinary blank
    // only between "Muster" and "GmbH".
    result.replace(QStringLiteral("&\u00A0Co. "), QStringLiteral("&\u00A0Co.\u00A0"));
    result.replace(QStringLiteral("&\u00A0Co "), QStringLiteral("&\u00A0Co\u00A0"));
    result.replace(QStringLiteral(" (haftungsbeschränkt)"), QStringLiteral("\u00A0(haftungsbeschränkt)"));
    result.replace(QStringLiteral("e. K."), QStringLiteral("e.\u00A0K."));
    return result;
}

std::optional<PDFFooterEntry> SellerLegalDetails::seatEntry(std::optional<DocumentLanguage> language) const
{
    const std::optional<QString> seat = trimmedNonEmpty(registeredSeat);
    if (!seat)
        return std::nullopt;
    const QString text = format("pdf.footer.seatLine", language, *seat);
    return PDFFooterEntry::make(text, PDFFooterEntry::noBreakForm(text));
}

// Collects the lines in print order and leaves out those without names, so a label never stands
// alone.
QList<PDFFooterEntry> SellerLegalDetails::legalEntries(std::optional<DocumentLanguage> language) const
{
    QList<PDFFooterEntry> entries;
    const bool executive = disclosure == QStringLiteral("executiveBoard");
    const bool partner = disclosure == QStringLiteral("generalPartnerManagingDirectors");
    // An unset disclosure ends here as well, and then not even the supervisory board chair is
    // printed.
    if (!executive && !partner && disclosure != QStringLiteral("managingDirectors"))
        return entries;
    if (partner) {
        if (const std::optional<PDFFooterEntry> entry = generalPartnerEntry(language))
            entries.append(*entry);
    }
    const QString ownerName = owner ? TextTrimming::trimmed(*owner) : QString();
    const QString further = cleanedNameList(furtherManagers);
    QStringList names;
    if (!ownerName.isEmpty()) {
        // The chair suffix needs further board members beside the owner; a lone owner is printed
        // plainly even when the flag is true. An unset flag counts as false.
        if (executive && ownerChairsBoard.value_or(false) && !further.isEmpty())
            names.append(ownerName + QLatin1Char(' ') + DocumentLanguage::localizedString("pdf.footer.executiveBoardChairSuffix", language));
        else
            names.append(ownerName);
    }
    if (!further.isEmpty())
        names.append(further);
    if (!names.isEmpty()) {
        // The general partner's managers share the managing directors' label.
        const char* key = executive ? "pdf.footer.executiveBoard" : "pdf.footer.managingDirectors";
        entries.append(namesEntry(DocumentLanguage::localizedString(key, language), names.join(QStringLiteral(", "))));
    }
    const QString chair = cleanedNameList(supervisoryBoardChair);
    if (!chair.isEmpty())
        entries.append(namesEntry(DocumentLanguage::localizedString("pdf.footer.supervisoryBoardChair", language), chair));
    return entries;
}

// Builds the plain text and the layout text side by side; each part must be appended to both in
// the same order. Without a name the partner's seat and register are dropped too.
std::optional<PDFFooterEntry> SellerLegalDetails::generalPartnerEntry(std::optional<DocumentLanguage> language) const
{
    const std::optional<QString> name = trimmedNonEmpty(generalPartnerName);
    if (!name)
        return std::nullopt;
    const QString caption = DocumentLanguage::localizedString("pdf.footer.generalPartner", language);
    QString text = caption + QLatin1Char(' ') + *name;
    // The company name gets only its own no-break spots, not the full no-break form, so a long
    // name can still wrap between its other words.
    QString layout = PDFFooterEntry::noBreakForm(caption) + QLatin1Char(' ') + nonBreakingCompanyName(*name);
    if (const std::optional<QString> seat = trimmedNonEmpty(generalPartnerSeat)) {
        const QString seatText = format("pdf.footer.seat", language, *seat);
        text += QStringLiteral(", ") + seatText;
        layout += QStringLiteral(", ") + PDFFooterEntry::noBreakForm(seatText);
    }
    // Court and number are independent here: either one is printed alone, unlike the company's own
    // register text.
    for (const std::optional<QString>& value : { generalPartnerRegisterCourt, generalPartnerRegisterNumber }) {
        if (const std::optional<QString> part = trimmedNonEmpty(value)) {
            text += QStringLiteral(", ") + *part;
            layout += QStringLiteral(", ") + PDFFooterEntry::noBreakForm(*part);
        }
    }
    return PDFFooterEntry::make(text, layout);
}

// Splits at each separator, shrinks runs of white space to one blank and drops empty parts: "A
// B;; C" followed by a line break becomes "A B, C".
QString SellerLegalDetails::cleanedNameList(const std::optional<QString>& names)
{
    if (!names)
        return {};
    static const QRegularExpression separators(QStringLiteral("[;,\\n\\r]"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList parts;
    for (QString part : names->split(separators)) {
        part = part.replace(spaces, QStringLiteral(" ")).trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

PDFFooterEntry SellerLegalDetails::namesEntry(const QString& label, const QString& names)
{
    QString layoutNames = PDFFooterEntry::noBreakForm(names);
    // The no-break form also ties the blank after each comma. Turning those back into ordinary
    // blanks lets the list wrap between names; it relies on names being joined with ", ".
    layoutNames.replace(QStringLiteral(",\u00A0"), QStringLiteral(", "));
    return PDFFooterEntry::make(
        label + QLatin1Char(' ') + names, PDFFooterEntry::noBreakForm(label) + QLatin1Char(' ') + layoutNames);
}

// Uses the plain text of each entry, never the layout text, and passes no language throughout. The
// parts contain commas themselves, so a semicolon keeps them apart.
std::optional<QString> SellerLegalDetails::legalFormLine() const
{
    QStringList parts;
    if (const std::optional<QString> form = trimmedNonEmpty(legalForm))
        parts.append(format("einvoice.legalForm", std::nullopt, *form));
    if (const std::optional<PDFFooterEntry> seat = seatEntry(std::nullopt))
        parts.append(seat->text);
    if (const std::optional<QString> registered = trimmedNonEmpty(registerText))
        parts.append(*registered);
    for (const PDFFooterEntry& entry : legalEntries(std::nullopt))
        parts.append(entry.text);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("; "));
}

namespace {

// Pairs a JSON key with a pointer to the member it stores.
struct TextField
{
    const char* key;
    std::optional<QString> SellerLegalDetails::*member;
};

// A new text field needs a row here, or toJson drops it and fromJson leaves it unset without
// failing. Renaming a key makes values stored under the old one read as absent.
const TextField textFields[] = {
    { "disclosure", &SellerLegalDetails::disclosure },
    { "owner", &SellerLegalDetails::owner },
    { "furtherManagers", &SellerLegalDetails::furtherManagers },
    { "supervisoryBoardChair", &SellerLegalDetails::supervisoryBoardChair },
    { "generalPartnerName", &SellerLegalDetails::generalPartnerName },
    { "generalPartnerSeat", &SellerLegalDetails::generalPartnerSeat },
    { "generalPartnerRegisterCourt", &SellerLegalDetails::generalPartnerRegisterCourt },
    { "generalPartnerRegisterNumber", &SellerLegalDetails::generalPartnerRegisterNumber },
    { "registeredSeat", &SellerLegalDetails::registeredSeat },
    { "legalForm", &SellerLegalDetails::legalForm },
    { "register", &SellerLegalDetails::registerText },
    { "kvkNumber", &SellerLegalDetails::kvkNumber },
};

} // namespace

QJsonObject SellerLegalDetails::toJson() const
{
    QJsonObject object;
    for (const TextField& field : textFields) {
        // Tests presence, not content: an empty text is written too, so unset and empty stay
        // distinct after a round trip.
        if (const std::optional<QString>& value = this->*field.member)
            object.insert(QString::fromLatin1(field.key), *value);
    }
    // Tests whether the flag is set, not its value, so a stored false survives as well.
    if (ownerChairsBoard)
        object.insert(QStringLiteral("ownerChairsBoard"), *ownerChairsBoard);
    return object;
}

// Keys outside the table are ignored, and a missing key leaves its field unset.
std::optional<SellerLegalDetails> SellerLegalDetails::fromJson(const QJsonObject& object)
{
    SellerLegalDetails details;
    for (const TextField& field : textFields) {
        const QJsonValue value = object.value(QString::fromLatin1(field.key));
        if (value.isUndefined())
            continue;
        // A JSON null is not "undefined", so it ends up here and rejects the whole object.
        if (!value.isString())
            return std::nullopt;
        details.*field.member = value.toString();
    }
    const QJsonValue chairs = object.value(QStringLiteral("ownerChairsBoard"));
    if (!chairs.isUndefined()) {
        if (!chairs.isBool())
            return std::nullopt;
        details.ownerChairsBoard = chairs.toBool();
    }
    return details;
}
