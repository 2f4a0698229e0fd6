// The data of a Swiss QR bill and its payload text.
#include "pdf/blocks/SwissQRPayload.h"

#include "company/BankAccountHints.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Client.h"
#include "model/CountryLines.h"
#include "model/CompanyProfile.h"
#include "model/IBANChecks.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/DocumentPaymentState.h"
#include "pdf/blocks/SwissQRAccount.h"
#include "tax/AddressParsing.h"
#include "tax/CompanyCountry.h"
#include "tax/CountryNameNormalizer.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <array>
#include <functional>
#include <cmath>
#include <memory>

namespace {

// Turns an invoice and company profile into Swiss QR bill data and writes the line-based text for
// the QR code. SwissQRPayload::fromInvoice picks the account, cleans and splits the creditor's
// address, adds a payer if one can be derived, then sets message, amount, currency and, for a
// QR-IBAN, a reference. Free text goes through sanitized, which keeps the ranges tested here and
// replaces or drops the rest. Length limits and amount rounding wait until payloadText, so stored
// fields can be longer than the encoded ones. Payer data starts from the document's stored
// address, with the live client helping to split it and name the country.
bool isPermitted(char32_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x17F) || (c >= 0x218 && c <= 0x21B) || c == 0x20AC;
}

// Replacements looked up before any decomposition or transliteration, for characters whose plain
// form is fixed here. The table is built once, on first use, and only read afterwards.
const QHash<char32_t, QString>& replacements()
{
    static const QHash<char32_t, QString> table = [] {
        QHash<char32_t, QString> result;
        for (char32_t c : { 0x2018, 0x2019, 0x201A, 0x201B, 0x2032, 0x2035, 0x02BC, 0x02B9 })
            result.insert(c, QStringLiteral("'"));
        for (char32_t c : { 0x201C, 0x201D, 0x201E, 0x201F, 0x2033, 0x2036 })
            result.insert(c, QStringLiteral("\""));
        for (char32_t c : { 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212, 0x2043, 0x2022, 0x2023, 0x2219 })
            result.insert(c, QStringLiteral("-"));
        result.insert(0x2026, QStringLiteral("..."));
        result.insert(0x1E9E, QStringLiteral("SS"));
        // Zero-width characters map to an empty string, so they vanish without leaving a blank in
        // the middle of a word.
        for (char32_t c : { 0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF })
            result.insert(c, QString());
        return result;
    }();
    return table;
}

// Drops what is not permitted instead of replacing it. After a decomposition this removes the
// combining marks and keeps the base letter: "ǎ" becomes "a" plus a caron mark, and "a" remains.
void appendPermitted(QString& output, const QString& text)
{
    for (char32_t c : text.toUcs4()) {
        if (isPermitted(c))
            output.append(QString::fromUcs4(&c, 1));
    }
}

// A transliterator is not safe to share between threads while it works; each thread keeps its own.
QString latinTransliteration(const QString& text)
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(
            icu::Transliterator::createInstance("Any-Latin", UTRANS_FORWARD, status));
        // A failed creation is remembered as null for the rest of the thread's life; it is not
        // tried again, and each call then returns an empty string.
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    if (!transliterator)
        return QString();
    icu::UnicodeString unicode(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    transliterator->transliterate(unicode);
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}

// Tries compatibility decomposition first, which resolves accented Latin letters and ligatures
// ("ﬁ" gives "fi"). ICU is asked only when nothing permitted is left: Cyrillic "Ж" becomes "Ž",
// which decomposes to "Z" plus a mark and ends as "Z". The result is empty when both ways fail,
// and the character disappears.
QString transliterated(char32_t c)
{
    const QString single = QString::fromUcs4(&c, 1);
    QString result;
    appendPermitted(result, single.normalized(QString::NormalizationForm_KD));
    if (result.isEmpty())
        appendPermitted(result, latinTransliteration(single).normalized(QString::NormalizationForm_KD));
    return result;
}

// Counts Unicode code points, not UTF-16 units: a surrogate pair counts once because its low half
// is skipped. The field limits are measured this way, matching the cut on UCS-4 data in field.
qsizetype scalarCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isLowSurrogate())
            ++count;
    }
    return count;
}

// Strips only blanks and tabs, unlike QString::trimmed, so line breaks and no-break spaces at the
// ends remain.
QString trimmedBlanksAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto isBlankOrTab = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && isBlankOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// The two digits that open a QR reference. They keep, for example, a deposit invoice and a credit
// note with the same number apart; standard and final invoices share "00".
QString documentTypePrefix(DocumentType type)
{
    switch (type) {
    case DocumentType::standard:
    case DocumentType::finalInvoice:
        return QStringLiteral("00");
    case DocumentType::deposit:
        return QStringLiteral("01");
    case DocumentType::cancellation:
        return QStringLiteral("02");
    case DocumentType::creditNote:
        return QStringLiteral("03");
    case DocumentType::correction:
        return QStringLiteral("04");
    }
    return QStringLiteral("00");
}

QStringList trimmedNonEmptyLines(const QStringList& lines)
{
    QStringList result;
    for (const QString& line : lines) {
        const QString trimmed = trimmedBlanksAndTabs(line);
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

} // namespace

QString SwissQRPayload::rawValue(ReferenceType type)
{
    switch (type) {
    case ReferenceType::qrr:
        return QStringLiteral("QRR");
    case ReferenceType::scor:
        return QStringLiteral("SCOR");
    case ReferenceType::non:
        break;
    }
    return QStringLiteral("NON");
}

// Compares with the output of rawValue, so both directions stay in step when a type's text
// changes. The match is exact and case-sensitive.
std::optional<SwissQRPayload::ReferenceType> SwissQRPayload::referenceTypeFromRawValue(QStringView text)
{
    for (ReferenceType type : { ReferenceType::qrr, ReferenceType::scor, ReferenceType::non }) {
        if (text == rawValue(type))
            return type;
    }
    return std::nullopt;
}

// ---- Text ---------------------------------------------------------------------------------------

QString SwissQRPayload::sanitized(QStringView text)
{
    // Composing first lets "a" followed by a combining diaeresis become "ä", which is permitted.
    // Taken one by one, the mark would be dropped and "a" would remain.
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    const QHash<char32_t, QString>& table = replacements();
    QString output;
    output.reserve(composed.size());
    for (char32_t c : composed.toUcs4()) {
        if (isPermitted(c)) {
            output.append(QString::fromUcs4(&c, 1));
        } else if (auto found = table.constFind(c); found != table.constEnd()) {
            output.append(*found);
        } else if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control) {
            output.append(QLatin1Char(' '));
        } else {
            output.append(transliterated(c));
        }
    }
    // Collapses runs of blanks and removes those at both ends, including blanks created above:
    // "A\n\tB" ends as "A B".
    return output.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// The limit applies after cleaning because cleaning can lengthen a text: "…" turns into three
// dots. The cut may end on a blank, hence the final trim, so the result can be shorter than the
// maximum.
QString SwissQRPayload::field(QStringView text, qsizetype maximum)
{
    const QString cleaned = sanitized(text);
    if (scalarCount(cleaned) <= maximum)
        return cleaned;
    const QList<uint> scalars = cleaned.toUcs4();
    const QString cut = QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()), maximum);
    return trimmedBlanksAndTabs(cut);
}

std::optional<double> SwissQRPayload::printableAmount(std::optional<double> amount)
{
    if (!amount)
        return std::nullopt;
    // Rounding to millionths of a cent first removes binary noise that would tip a half cent
    // downwards. 1.005 * 100 gives 100.49999999999999; this step makes it 100.5, which then rounds
    // to 101 cents, so 1.01.
    const double millionths = std::round(*amount * 100 * 1'000'000) / 1'000'000;
    const double rounded = std::round(millionths) / 100;
    // Tested after rounding, so 0.004 counts as zero and yields no amount. NaN fails both
    // comparisons and yields none as well.
    if (rounded > 0 && rounded <= 999999999.99)
        return rounded;
    return std::nullopt;
}

QString SwissQRPayload::payloadText() const
{
    auto optionalField = [](const std::optional<QString>& text, qsizetype maximum) {
        return field(text.value_or(QString()), maximum);
    };
    QStringList lines { QStringLiteral("SPC"), QStringLiteral("0200"), QStringLiteral("1"), compactUppercased(iban),
        QStringLiteral("S"), field(creditorName, 70), field(creditorStreet, 70), field(creditorBuildingNumber, 16),
        field(creditorPostalCode, 16), field(creditorCity, 35), creditorCountry };
    for (int i = 0; i < 7; ++i)
        lines.append(QString());
    const std::optional<double> printed = printableAmount(amount);
    // QString::number ignores the locale, so the decimal separator is a point and no grouping
    // appears: 1234.5 gives "1234.50".
    lines.append(printed ? QString::number(*printed, 'f', 2) : QString());
    lines.append(currency);
    if (hasDebtor()) {
        lines << QStringLiteral("S") << optionalField(debtorName, 70) << optionalField(debtorStreet, 70)
              << optionalField(debtorBuildingNumber, 16) << optionalField(debtorPostalCode, 16)
              << optionalField(debtorCity, 35) << debtorCountry.value_or(QStringLiteral("CH"));
    } else {
        for (int i = 0; i < 7; ++i)
            lines.append(QString());
    }
    lines.append(rawValue(referenceType));
    lines.append(reference.value_or(QString()));
    // Billing information and message share 140 characters, and billing takes its part first: 100
    // characters of billing leave 40 for the message. Its own cap at 140 keeps the remainder from
    // going below zero.
    const QString billing = optionalField(billingInfo, 140);
    lines.append(optionalField(message, 140 - scalarCount(billing)));
    lines.append(QStringLiteral("EPD"));
    if (!billing.isEmpty())
        lines.append(billing);
    return lines.join(QLatin1Char('\n'));
}

QStringList SwissQRPayload::accountHints(const QString& iban, const QString& qrIban)
{
    return BankAccountHints::swissAccountHints(iban, qrIban);
}

// ---- From documents -----------------------------------------------------------------------------

std::optional<SwissQRPayload> SwissQRPayload::fromInvoice(const Invoice& invoice, const CompanyProfile& company,
    std::optional<double> amount, const std::optional<QString>& message)
{
    const std::optional<SwissQRAccount> account = SwissQRAccount::preferred(company);
    if (!account)
        return std::nullopt;

    SwissQRPayload payload;
    payload.creditorName = sanitized(company.accountHolder().value_or(QString()));
    // Checked after cleaning, so an account holder whose characters were all dropped also falls
    // back to the company's display name.
    if (payload.creditorName.isEmpty())
        payload.creditorName = sanitized(company.displayNameWithoutTitle());
    std::tie(payload.creditorStreet, payload.creditorBuildingNumber) = splitStreet(sanitized(company.street()));
    payload.creditorPostalCode = strippingCountryPrefix(sanitized(company.postalCode()));
    payload.creditorCity = sanitized(company.city());
    // The street is not required; name, postal code and town are. With the account already found,
    // this is the case billOf reports as incompleteAddress.
    if (payload.creditorName.isEmpty() || payload.creditorPostalCode.isEmpty() || payload.creditorCity.isEmpty())
        return std::nullopt;
    const CompanyCountry country = CompanyCountry::fromStored(company.country());
    payload.creditorCountry = country.rawValue();

    // The creditor's country must be set by now, as it is the default for a payer whose address
    // names none. A payer that cannot be derived does not stop the bill; the payload simply has
    // none.
    if (const std::optional<Debtor> debtor = Debtor::fromInvoice(invoice, payload.creditorCountry))
        payload.setDebtor(*debtor);

    const QString text = message ? *message
                                 : DocumentLanguage::localizedFormat(QStringLiteral("pdf.qr.remittance"),
                                     invoice.documentLanguage(), { invoice.invoiceNumber() });
    payload.message = sanitized(text);
    payload.amount = amount ? *amount : amountDue(invoice);
    payload.currency = country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
    // Only a QR-IBAN gets a QR reference here; with another account the type and reference stay as
    // the payload was constructed.
    if (account->isQRIBAN) {
        payload.referenceType = ReferenceType::qrr;
        payload.reference = qrReference(invoice);
    }
    payload.iban = account->iban;
    return payload;
}

// Can be zero or negative when payments reach the total. SwissQRBillData::forInvoice stops there,
// and printableAmount leaves such a value out of the text.
double SwissQRPayload::amountDue(const Invoice& invoice)
{
    const EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(invoice);
    return amounts.grandTotal() - amounts.prepaidAmount();
}

namespace {

// The payer from a name, the address lines without a trailing country line, every stored address
// line (to find that country line without a live client) and the live client. `ownSplit` splits
// the document's own town line when it is the last address line.
std::optional<SwissQRPayload::Debtor> debtorFrom(const QString& name, const QStringList& addressLines,
    const QStringList& storedLines, const Client* client,
    const std::function<AddressParsing::PostalCodeAndTown()>& ownSplit, const QString& defaultCountry)
{
    SwissQRPayload::Debtor debtor;
    debtor.name = SwissQRPayload::sanitized(name);
    if (debtor.name.isEmpty())
        return std::nullopt;
    const QStringList lines = trimmedNonEmptyLines(addressLines);
    // At least two lines are needed: the last is read as the town line and the one before it as
    // the street. This also makes the calls to last() below valid.
    if (lines.size() < 2)
        return std::nullopt;
    const QString& townLine = lines.last();
    const QStringList linesBeforeTown = lines.mid(0, lines.size() - 1);

    QString postalCode;
    QString town;
    QString streetLine;
    const QString clientStreet = client ? trimmedBlanksAndTabs(client->street()) : QString();
    // The live client's separate fields spare parsing the town line, but they count only while
    // they still match the document. If the client has since moved, the town line or street
    // differs and the stored address is split instead.
    if (client && trimmedBlanksAndTabs(client->postalCode() + QLatin1Char(' ') + client->city()) == townLine
        && (clientStreet.isEmpty() || linesBeforeTown.contains(clientStreet))) {
        postalCode = client->postalCode();
        town = client->city();
        streetLine = client->street();
    } else {
        // The document splits its own last address line by the client's archived or live country;
        // a last line of blanks only is no town line, and then the live client's country serves.
        const AddressParsing::PostalCodeAndTown split = trimmedBlanksAndTabs(addressLines.last()) == townLine
            ? ownSplit()
            : AddressParsing::postalCodeAndTown(
                townLine, client ? std::optional<QString>(client->outputCountry()) : std::nullopt);
        postalCode = split.postalCode;
        town = split.town;
        streetLine = linesBeforeTown.last();
        // An address of just the name and the town has the name where the street is expected; it
        // must not be printed as a street.
        if (streetLine == trimmedBlanksAndTabs(name))
            streetLine.clear();
    }

    debtor.postalCode = SwissQRPayload::strippingCountryPrefix(SwissQRPayload::sanitized(postalCode));
    debtor.city = SwissQRPayload::sanitized(town);
    const bool postalCodeHasDigit
        = std::any_of(debtor.postalCode.cbegin(), debtor.postalCode.cend(), [](QChar c) { return c.isDigit(); });
    // A postal code without a digit means the line was not split into code and town. Then no payer
    // is given rather than a half-filled one.
    if (!postalCodeHasDigit || debtor.city.isEmpty())
        return std::nullopt;

    if (client) {
        if (const std::optional<QString> code = CountryNameNormalizer::isoCode(client->country()))
            debtor.country = *code;
        else if (!trimmedBlanksAndTabs(client->country()).isEmpty())
            return std::nullopt;
        else
            debtor.country = defaultCountry;
    } else {
        const QStringList snapshotLines = trimmedNonEmptyLines(storedLines);
        // More stored lines than address lines means a trailing country line was taken off. For
        // "Seestrasse 5", "6900 Bregenz", "Österreich" against the first two lines, the third is
        // looked up as the country.
        if (snapshotLines.size() > lines.size()) {
            const std::optional<QString> code = CountryNameNormalizer::isoCode(snapshotLines.last());
            if (!code)
                return std::nullopt;
            debtor.country = *code;
        } else {
            debtor.country = defaultCountry;
        }
    }

    std::tie(debtor.street, debtor.buildingNumber) = SwissQRPayload::splitStreet(SwissQRPayload::sanitized(streetLine));
    return debtor;
}

} // namespace

std::optional<SwissQRPayload::Debtor> SwissQRPayload::Debtor::fromInvoice(
    const Invoice& invoice, const QString& defaultCountry)
{
    const QStringList addressLines = invoice.clientAddressLines();
    if (addressLines.isEmpty())
        return std::nullopt;
    // The unshortened snapshot goes along as well, because debtorFrom compares it with the address
    // lines to find a removed country line. The lambda's reference to the invoice is used only
    // during this call.
    return debtorFrom(invoice.clientNameSnapshot(), addressLines,
        invoice.clientAddressSnapshot().split(QLatin1Char('\n')), invoice.client(),
        [&invoice]() { return invoice.clientPostalCodeAndTown(); }, defaultCountry);
}

std::optional<SwissQRPayload::Debtor> SwissQRPayload::Debtor::fromAddress(const QString& name,
    const QString& addressSnapshot, const Client* client, const QString& defaultCountry)
{
    const QStringList storedLines = addressSnapshot.split(QLatin1Char('\n'));
    QStringList addressLines = addressSnapshot.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const std::optional<QString> hint = client ? std::optional<QString>(client->country()) : std::nullopt;
    // With two lines or fewer nothing is removed, so street and town survive even if the last line
    // looks like a country.
    if (addressLines.size() > 2 && CountryLines::isCountryLine(addressLines.last(), hint))
        addressLines.removeLast();
    if (addressLines.isEmpty())
        return std::nullopt;
    const std::optional<QString> output = client ? std::optional<QString>(client->outputCountry()) : std::nullopt;
    // Taken after the country line has been removed. The lambda below refers to this local and to
    // output, so it must not outlive the call.
    const QString townLine = addressLines.last();
    return debtorFrom(name, addressLines, storedLines, client,
        [&townLine, &output]() { return AddressParsing::postalCodeAndTown(townLine, output); }, defaultCountry);
}

void SwissQRPayload::setDebtor(const Debtor& debtor)
{
    debtorName = debtor.name;
    debtorStreet = debtor.street;
    debtorBuildingNumber = debtor.buildingNumber;
    debtorPostalCode = debtor.postalCode;
    debtorCity = debtor.city;
    debtorCountry = debtor.country;
}

// Builds 27 digits: two for the document type, 24 for the number padded with leading zeros, and
// one check digit. A standard invoice "2024-0015" gives "00", sixteen zeros, "20240015" and the
// check digit 3. The result depends only on the type and the number (or the id without one), so
// printing again yields the same reference.
QString SwissQRPayload::qrReference(const Invoice& invoice)
{
    const QString prefix = documentTypePrefix(invoice.documentType());
    const QString number = trimmedBlanksAndTabs(invoice.invoiceNumber());
    QString digits;
    for (QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    // Numbers with no digits, only zeros or more than 24 digits are replaced by hash digits. The
    // length limit also keeps the zero padding below from going negative; hashDigits returns
    // exactly 24.
    const bool usable = digits.size() <= 24
        && std::any_of(digits.cbegin(), digits.cend(), [](QChar c) { return c != QLatin1Char('0'); });
    const QString body = usable
        ? digits
        : hashDigits(number.isEmpty() ? invoice.id().toString(QUuid::WithoutBraces).toUpper() : number);
    const QString r26 = prefix + QString(24 - body.size(), QLatin1Char('0')) + body;
    return r26 + QString::number(mod10RecursiveCheckDigit(r26));
}

// Uses the first 16 of the digest's 32 bytes, eight for each group of twelve digits. Any change to
// the text passed in or its encoding changes the references of the documents concerned.
QString SwissQRPayload::hashDigits(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return twelveDigits(QByteArrayView(digest).first(8)) + twelveDigits(QByteArrayView(digest).sliced(8, 8));
}

QString SwissQRPayload::twelveDigits(QByteArrayView bytes)
{
    quint64 value = 0;
    // Reads the bytes with the highest first, at most the eight that fit into 64 bits. The cast to
    // quint8 keeps bytes from 0x80 upwards from being sign-extended. Bytes 01 02 give 258, printed
    // as "000000000258".
    for (qsizetype i = 0; i < std::min<qsizetype>(bytes.size(), 8); ++i)
        value = (value << 8) | quint8(bytes.at(i));
    return QStringLiteral("%1").arg(value % 1'000'000'000'000ULL, 12, 10, QLatin1Char('0'));
}

int SwissQRPayload::mod10RecursiveCheckDigit(QStringView text)
{
    static constexpr std::array<int, 10> table { 0, 9, 4, 6, 8, 2, 7, 1, 3, 5 };
    int carry = 0;
    for (QChar c : text) {
        const int value = c.digitValue();
        // Each digit is added to the carry and the sum's last digit selects the next carry, so the
        // order of digits matters. For "15": 0 + 1 selects 9, then 9 + 5 = 14 selects entry 4,
        // which is 8, and the check digit is 2. Leading zeros leave the carry at 0, and characters
        // that are not digits are skipped.
        if (value >= 0)
            carry = table[size_t((carry + value) % 10)];
    }
    // The second modulo turns the 10 that a carry of 0 would give into 0, keeping the result a
    // single digit.
    return (10 - carry) % 10;
}

// Splits off a last word that starts with a digit: "Bahnhofstrasse 12a" gives "Bahnhofstrasse" and
// "12a". A number in front ("12 Rue du Lac"), a separate letter at the end ("Seestrasse 12 a") or
// a lone "5" does not match, and the whole text stays in the street.
std::pair<QString, QString> SwissQRPayload::splitStreet(const QString& text)
{
    static const QRegularExpression trailingNumber(
        QStringLiteral("\\s+\\d+\\S*$"), QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = trimmedBlanksAndTabs(text);
    const QRegularExpressionMatch match = trailingNumber.match(trimmed);
    if (!match.hasMatch())
        return { trimmed, QString() };
    return { trimmed.left(match.capturedStart()), match.captured().trimmed() };
}

// Removes one to three letters and a hyphen when a word character follows: "CH-8000" becomes
// "8000". "CH-" alone and codes without such a prefix come back merely trimmed.
QString SwissQRPayload::strippingCountryPrefix(const QString& text)
{
    static const QRegularExpression prefix(
        QStringLiteral("^[A-Za-z]{1,3}-(?=\\w)"), QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = trimmedBlanksAndTabs(text);
    const QRegularExpressionMatch match = prefix.match(trimmed);
    return match.hasMatch() ? trimmed.mid(match.capturedEnd()) : trimmed;
}
