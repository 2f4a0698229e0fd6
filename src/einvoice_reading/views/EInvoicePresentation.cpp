// The interface texts of a received e-invoice.
#include "einvoice_reading/views/EInvoicePresentation.h"

#include "einvoice_reading/CodeLists.h"
#include "einvoice_reading/Formatters.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "format/DateFormatting.h"
#include "receipts/EInvoiceReading.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <QSet>
#include <QStringList>

#include <memory>

namespace EInvoicePresentation {

namespace {

using LocalizedStrings::text;

// Turns the codes, amounts, dates and check results of an e-invoice into interface text. Most code
// lookups work the same way: a fixed set or map says which codes are known, a known one becomes a
// dotted key of the string tables, and an unknown one either falls back to a text containing the
// code or returns nothing, so that the caller picks a general label. Absent values become a shared
// placeholder. Wording, locale and default currency follow the company's settings, read at each
// call.
QString dotted(const char* prefix, const QString& code)
{
    return text(QString::fromLatin1(prefix) + code);
}

bool isSwiss()
{
    return CurrencyStore::current() == Currency::chf;
}

// The date, percent, decimal and amount functions return this for an empty optional, so callers
// can pass document fields without testing them first.
QString missingText()
{
    return QString::fromUtf16(missing);
}

// The platform's currency style for a code with up to six fraction digits; empty when ICU declines.
QString preciseCurrencyText(const Decimal& amount, const QString& code)
{
    // ICU calls do nothing once the status holds an error, so a single check after several calls
    // catches a failure in any of them.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> formatter(
        icu::NumberFormat::createCurrencyInstance(icu::Locale(isSwiss() ? "de_CH" : "de_DE"), status));
    // The currency is set from a three-letter code. Any other length is turned away here, and the
    // caller then falls back to cents.
    if (U_FAILURE(status) || !formatter || code.size() != 3)
        return {};
    const std::u16string iso = code.toUpper().toStdU16String();
    formatter->setCurrency(iso.c_str(), status);
    // Only the maximum is raised; the minimum stays that of the currency. A euro price of 0.12345
    // keeps all five digits, and one of 2.5 still shows two.
    formatter->setMaximumFractionDigits(6);
    // The number goes to ICU as decimal text and not as a double, so no digit changes through
    // binary rounding. The byte array must outlive the StringPiece, which only points into it.
    const QByteArray digits = amount.toString().toLatin1();
    const icu::Formattable number(icu::StringPiece(digits.constData(), int(digits.size())), status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString result;
    formatter->format(number, result, status);
    if (U_FAILURE(status))
        return {};
    // The ICU buffer need not end in a zero, so the length is passed along. QString copies the
    // characters before the ICU string is destroyed.
    return QString(reinterpret_cast<const QChar*>(result.getBuffer()), result.length());
}

// The key ends in the field's name as CheckResult gives it, so renaming a field there also
// requires a new key in the string tables.
QString totalFieldText(CheckResult::TotalField field)
{
    return dotted("einvoice.total.", CheckResult::name(field));
}

QString coreFieldText(CheckResult::CoreField field)
{
    return dotted("einvoice.field.", CheckResult::name(field));
}

} // namespace

QString defaultCurrencyCode()
{
    return isSwiss() ? QStringLiteral("CHF") : QStringLiteral("EUR");
}

// For words that differ by the company's country, such as the name of the VAT. The lookup goes
// through that country and not through text().
QString companyText(const QString& key)
{
    return CurrencyStore::companyCountry().localizedText(key);
}

QString currencyCode(const EInvoiceDocument& document)
{
    return document.currencyCode.value_or(defaultCurrencyCode());
}

// The order of the tests matters. An unlisted code such as 999 reads as a credit note if the
// document uses the credit note syntax, and otherwise as the general text with 999 in it. A
// document without a code counts as a plain invoice, type 380.
QString typeCodeLabel(const EInvoiceDocument& document)
{
    static const QSet<QString> known { QStringLiteral("380"), QStringLiteral("381"), QStringLiteral("384"),
        QStringLiteral("389"), QStringLiteral("261"), QStringLiteral("386"), QStringLiteral("326"),
        QStringLiteral("383"), QStringLiteral("875"), QStringLiteral("876"), QStringLiteral("877") };
    // Trimmed for the lookup only, so " 381 " is still recognised.
    const QString code = document.typeCode.value_or(QString()).trimmed();
    if (known.contains(code))
        return dotted("einvoice.type.", code);
    if (document.isCreditNoteSyntax)
        return text(QStringLiteral("einvoice.type.381"));
    if (document.typeCode && !document.typeCode->isEmpty())
        return LocalizedStrings::format(QStringLiteral("einvoice.type.other"), { *document.typeCode });
    return text(QStringLiteral("einvoice.type.380"));
}

QString dateText(const std::optional<QDate>& date)
{
    // Gives no day for an absent date, so one check covers every case that ends in the
    // placeholder.
    const std::optional<Date> day = EInvoiceReading::localDay(date);
    if (!day)
        return missingText();
    return DateFormatting::localDate(*day);
}

QString percentText(const std::optional<Decimal>& value)
{
    if (!value)
        return missingText();
    return LocalizedStrings::format(QStringLiteral("einvoice.percent"), { Formatters::number(*value, 0, 2) });
}

QString decimalText(const std::optional<Decimal>& value)
{
    return value ? Formatters::number(*value, 0, 4) : missingText();
}

QString centsText(const std::optional<Decimal>& amount, const QString& currency)
{
    if (!amount)
        return missingText();
    // The amount passes through a double because the formatter takes one. That is good enough for
    // display; the text must not be read back for calculations.
    return ExpenseAmountFormatter::format(currency, amount->toString().toDouble());
}

QString amountText(const std::optional<Decimal>& amount, const std::optional<QString>& currency)
{
    if (!amount)
        return missingText();
    const QString code = currency.value_or(defaultCurrencyCode());
    // An amount that rounding to cents leaves unchanged takes the usual format: 12.50 does, 0.0345
    // goes on to the precise one.
    if (roundedToCents(*amount) == *amount)
        return centsText(amount, code);
    const QString precise = preciseCurrencyText(*amount, code);
    // If ICU cannot format the amount it is still shown, though only to the cent.
    return precise.isEmpty() ? centsText(amount, code) : precise;
}

QString paymentMeansLabel(const QString& code)
{
    static const QSet<QString> known { QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("10"),
        QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("42"), QStringLiteral("48"),
        QStringLiteral("49"), QStringLiteral("54"), QStringLiteral("55"), QStringLiteral("57"), QStringLiteral("58"),
        QStringLiteral("59"), QStringLiteral("68"), QStringLiteral("97") };
    // The code must match exactly, without trimming. An unlisted one is shown as it stands within
    // a general text.
    if (known.contains(code))
        return dotted("einvoice.paymentMeans.", code);
    return LocalizedStrings::format(QStringLiteral("einvoice.paymentMeans.other"), { code });
}

QString formattedIBAN(const QString& iban)
{
    // Existing spaces are removed first, so the grouping does not depend on how the document wrote
    // the number. "de12 345678" becomes "DE12 3456 78". Nothing is validated here.
    QString compact;
    for (const QChar character : iban)
        if (!character.isSpace())
            compact.append(character.toUpper());
    QString grouped;
    for (qsizetype index = 0; index < compact.size(); ++index) {
        // A space goes in before index 4, 8 and so on; the test for index 0 prevents a leading
        // one.
        if (index > 0 && index % 4 == 0)
            grouped.append(u' ');
        grouped.append(compact.at(index));
    }
    return grouped;
}

QString vatCategoryName(const QString& code)
{
    static const QSet<QString> known { QStringLiteral("S"), QStringLiteral("Z"), QStringLiteral("E"),
        QStringLiteral("AE"), QStringLiteral("K"), QStringLiteral("G"), QStringLiteral("O"), QStringLiteral("L"),
        QStringLiteral("M") };
    // The lookup ignores case, so "ae" finds AE, while an unknown code is printed as the document
    // wrote it.
    const QString upper = code.toUpper();
    if (known.contains(upper))
        return dotted("einvoice.vatCategory.", upper);
    return LocalizedStrings::format(QStringLiteral("einvoice.vatCategory.other"), { code });
}

std::optional<QString> exemptionReasonLabel(const QString& code)
{
    // These reasons say the same as a VAT category and reuse its text, so the two read alike in
    // the breakdown.
    static const QHash<QString, QString> categories { { QStringLiteral("VATEX-EU-AE"), QStringLiteral("AE") },
        { QStringLiteral("VATEX-EU-IC"), QStringLiteral("K") }, { QStringLiteral("VATEX-EU-G"), QStringLiteral("G") },
        { QStringLiteral("VATEX-EU-O"), QStringLiteral("O") } };
    // The value is the article number as it is inserted in the sentence, so VATEX-EU-79-C reads as
    // 79c.
    static const QHash<QString, QString> articles { { QStringLiteral("VATEX-EU-79-C"), QStringLiteral("79c") },
        { QStringLiteral("VATEX-EU-132"), QStringLiteral("132") },
        { QStringLiteral("VATEX-EU-143"), QStringLiteral("143") },
        { QStringLiteral("VATEX-EU-148"), QStringLiteral("148") },
        { QStringLiteral("VATEX-EU-151"), QStringLiteral("151") },
        { QStringLiteral("VATEX-EU-309"), QStringLiteral("309") } };
    if (const auto category = categories.find(code); category != categories.end())
        return dotted("einvoice.vatCategory.", *category);
    if (code == u"VATEX-FR-FRANCHISE")
        return text(QStringLiteral("einvoice.exemption.frFranchise"));
    if (code == u"VATEX-FR-CNWVAT")
        return text(QStringLiteral("einvoice.exemption.frCreditNote"));
    if (const auto article = articles.find(code); article != articles.end())
        return LocalizedStrings::format(QStringLiteral("einvoice.exemption.article"), { *article });
    // An unknown code gives nothing rather than the bare code, and the breakdown then shows no
    // reason line.
    return std::nullopt;
}

std::optional<QString> noteSubjectLabel(const QString& code)
{
    static const QSet<QString> known { QStringLiteral("AAI"), QStringLiteral("SUR"), QStringLiteral("REG"),
        QStringLiteral("ABL"), QStringLiteral("TXD"), QStringLiteral("CUS"), QStringLiteral("PMD"),
        QStringLiteral("PMT"), QStringLiteral("AAB"), QStringLiteral("AAJ") };
    if (known.contains(code))
        return dotted("einvoice.noteSubject.", code);
    // No label means no heading; addNotes still shows the text of the note.
    return std::nullopt;
}

std::optional<QString> schemeName(const std::optional<QString>& schemeID)
{
    if (!schemeID)
        return std::nullopt;
    const QString& code = *schemeID;
    // Names in this map are shown as they are in every language, so they skip the string tables.
    static const QHash<QString, QString> fixed { { QStringLiteral("0204"), QStringLiteral("Leitweg-ID") },
        { QStringLiteral("0088"), QStringLiteral("GLN") }, { QStringLiteral("0002"), QStringLiteral("SIREN (FR)") },
        { QStringLiteral("0009"), QStringLiteral("SIRET (FR)") }, { QStringLiteral("0060"), QStringLiteral("DUNS") } };
    // Only the country suffix is stored, with its leading space. Code 9930 gives the translated
    // name of a VAT ID followed by " (DE)".
    static const QHash<QString, QString> vatCountries { { QStringLiteral("9930"), QStringLiteral(" (DE)") },
        { QStringLiteral("9914"), QStringLiteral(" (AT)") }, { QStringLiteral("9957"), QStringLiteral(" (FR)") },
        { QStringLiteral("9925"), QStringLiteral(" (BE)") }, { QStringLiteral("9944"), QStringLiteral(" (NL)") } };
    if (const auto name = fixed.find(code); name != fixed.end())
        return *name;
    if (const auto country = vatCountries.find(code); country != vatCountries.end())
        return text(QStringLiteral("einvoice.scheme.vatID")) + *country;
    if (code == u"EM")
        return text(QStringLiteral("einvoice.scheme.email"));
    if (code == u"0192")
        return text(QStringLiteral("einvoice.scheme.organisationNumber")) + QStringLiteral(" (NO)");
    if (code == u"0208")
        return text(QStringLiteral("einvoice.scheme.companyNumber")) + QStringLiteral(" (BE)");
    if (code == u"VA")
        return text(QStringLiteral("einvoice.scheme.vatID"));
    if (code == u"FC")
        return text(QStringLiteral("einvoice.scheme.taxNumber"));
    // Callers supply the general label themselves, since it differs between a registration number,
    // another identifier and an electronic address.
    return std::nullopt;
}

QString unitName(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return {};
    // Several codes can share one word: C62, H87 and EA all lead to the key for a piece.
    static const QHash<QString, QString> named { { QStringLiteral("C62"), QStringLiteral("piece") },
        { QStringLiteral("H87"), QStringLiteral("piece") }, { QStringLiteral("EA"), QStringLiteral("piece") },
        { QStringLiteral("HUR"), QStringLiteral("hour") }, { QStringLiteral("MIN"), QStringLiteral("minute") },
        { QStringLiteral("DAY"), QStringLiteral("day") }, { QStringLiteral("WEE"), QStringLiteral("week") },
        { QStringLiteral("MON"), QStringLiteral("month") }, { QStringLiteral("ANN"), QStringLiteral("year") },
        { QStringLiteral("PR"), QStringLiteral("pair") }, { QStringLiteral("SET"), QStringLiteral("set") },
        { QStringLiteral("XPK"), QStringLiteral("package") }, { QStringLiteral("XBX"), QStringLiteral("box") },
        { QStringLiteral("XPP"), QStringLiteral("looseItem") }, { QStringLiteral("LS"), QStringLiteral("lumpSum") } };
    // Unit symbols are the same in every language and are returned without a lookup.
    static const QHash<QString, QString> symbols { { QStringLiteral("KGM"), QStringLiteral("kg") },
        { QStringLiteral("GRM"), QStringLiteral("g") }, { QStringLiteral("TNE"), QStringLiteral("t") },
        { QStringLiteral("MTR"), QStringLiteral("m") }, { QStringLiteral("MMT"), QStringLiteral("mm") },
        { QStringLiteral("CMT"), QStringLiteral("cm") }, { QStringLiteral("KMT"), QStringLiteral("km") },
        { QStringLiteral("MTK"), QStringLiteral("m²") }, { QStringLiteral("MTQ"), QStringLiteral("m³") },
        { QStringLiteral("LTR"), QStringLiteral("l") }, { QStringLiteral("MLT"), QStringLiteral("ml") },
        { QStringLiteral("KWH"), QStringLiteral("kWh") }, { QStringLiteral("P1"), QStringLiteral("%") } };
    if (const auto name = named.find(*code); name != named.end())
        return dotted("einvoice.unit.", *name);
    // A code found in neither map is returned unchanged, so the quantity never loses its unit.
    return symbols.value(*code, *code);
}

// The number arrives already formatted and is what the reader sees; count serves only to choose
// between singular and plural.
QString quantityText(const QString& number, const std::optional<Decimal>& count, const std::optional<QString>& code)
{
    static const QHash<QString, QString> counted { { QStringLiteral("DAY"), QStringLiteral("einvoice.quantity.day %lld") },
        { QStringLiteral("WEE"), QStringLiteral("einvoice.quantity.week %lld") },
        { QStringLiteral("MON"), QStringLiteral("einvoice.quantity.month %lld") },
        { QStringLiteral("ANN"), QStringLiteral("einvoice.quantity.year %lld") } };
    if (count && code) {
        // Only these four units have texts with plural forms. "3" with MON uses the month text for
        // 3, while "3" with KGM falls through and gives "3 kg". Without a count even MON takes the
        // second way.
        if (const auto key = counted.find(*code); key != counted.end())
            return LocalizedStrings::plural(*key, count->toString().toDouble(), { number });
    }
    const QString unit = unitName(code);
    // No unit leaves the bare number, without a trailing space.
    return unit.isEmpty() ? number : number + u' ' + unit;
}

std::optional<QString> countryName(const std::optional<QString>& code)
{
    if (!code)
        return std::nullopt;
    const QString trimmed = code->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString upper = trimmed.toUpper();
    const std::optional<QString> name = CodeLists::countryName(upper);
    // No name, or a name that merely repeats the code, means that the code is unknown; it is then
    // shown as the document wrote it, without surrounding spaces. " de " is looked up as DE.
    if (!name || *name == upper)
        return trimmed;
    return name;
}

// The compiler picks one branch per topic type. Most titles depend on the topic alone; only the
// line amounts and the core data word a passed check differently.
QString checkTitle(const CheckResult& result)
{
    const bool passed = result.severity == CheckResult::Severity::passed;
    return std::visit(
        [&](const auto& topic) -> QString {
            using Topic = std::decay_t<decltype(topic)>;
            if constexpr (std::is_same_v<Topic, CheckResult::VATAmount>) {
                QString title = companyText(QStringLiteral("einvoice.check.vatAmount"));
                // The position is present when the title has to say which VAT entry is meant; it
                // is appended after a space.
                if (topic.position)
                    title += u' '
                        + LocalizedStrings::format(
                            QStringLiteral("einvoice.check.categoryNumber"), { *topic.position });
                return title;
            } else if constexpr (std::is_same_v<Topic, CheckResult::CategoryBasis>) {
                QStringList parts;
                if (topic.categoryCode)
                    parts << vatCategoryName(*topic.categoryCode);
                // The rate is always part of the title, as the placeholder if absent, while the
                // category is added only when there is one.
                parts << percentText(topic.rate);
                return LocalizedStrings::format(QStringLiteral("einvoice.check.categoryBasis"), { parts.join(u", ") });
            } else if constexpr (std::is_same_v<Topic, CheckResult::LineAmounts>) {
                return text(passed ? QStringLiteral("einvoice.check.lineAmounts.passed")
                                   : QStringLiteral("einvoice.check.lineAmounts.warning"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::CoreData>) {
                return text(passed ? QStringLiteral("einvoice.check.coreData.passed")
                                   : QStringLiteral("einvoice.check.coreData.warning"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::UnknownSpecification>) {
                return text(QStringLiteral("einvoice.check.unknownSpecification"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::TotalsMissing>) {
                return text(QStringLiteral("einvoice.check.totalsMissing"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::LineTotal>) {
                return text(QStringLiteral("einvoice.check.lineTotal"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::AllowanceTotal>) {
                return text(QStringLiteral("einvoice.check.allowanceTotal"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::ChargeTotal>) {
                return text(QStringLiteral("einvoice.check.chargeTotal"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::NetTotal>) {
                return text(QStringLiteral("einvoice.check.netTotal"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::VATTotal>) {
                return companyText(QStringLiteral("einvoice.check.vatTotal"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::GrossTotal>) {
                return text(QStringLiteral("einvoice.check.grossTotal"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::AmountDue>) {
                return text(QStringLiteral("einvoice.check.amountDue"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::SellerTaxIdentifier>) {
                return text(QStringLiteral("einvoice.check.sellerTaxIdentifier"));
            } else {
                // Makes the list of topics complete: a topic type without a branch of its own
                // fails to compile here instead of borrowing the payment terms title.
                static_assert(std::is_same_v<Topic, CheckResult::PaymentTerms>);
                return text(QStringLiteral("einvoice.check.paymentTerms"));
            }
        },
        result.topic);
}

std::optional<QString> expectedActualText(const CheckResult& result, const std::optional<QString>& currency)
{
    // A comparison needs both sides, so with only one of them there is no text at all rather than
    // one with a placeholder.
    if (!result.expected || !result.actual)
        return std::nullopt;
    const QString code = currency.value_or(defaultCurrencyCode());
    return LocalizedStrings::format(QStringLiteral("einvoice.check.expectedActual"),
        { centsText(result.expected, code), centsText(result.actual, code) });
}

// An empty result means that the title says enough. The amounts use the given currency, or the
// company's default without one.
std::optional<QString> checkDetail(const CheckResult& result, const std::optional<QString>& currency)
{
    const bool passed = result.severity == CheckResult::Severity::passed;
    const QString code = currency.value_or(defaultCurrencyCode());
    return std::visit(
        [&](const auto& topic) -> std::optional<QString> {
            using Topic = std::decay_t<decltype(topic)>;
            if constexpr (std::is_same_v<Topic, CheckResult::LineAmounts>) {
                // The list of mismatches decides here, not the severity. Each mismatch becomes one
                // line of the detail.
                if (topic.mismatches.isEmpty())
                    return std::nullopt;
                QStringList lines;
                for (const CheckResult::LineMismatch& mismatch : topic.mismatches)
                    lines << LocalizedStrings::format(QStringLiteral("einvoice.check.lineMismatch"),
                        { mismatch.line, centsText(mismatch.expected, code), centsText(mismatch.actual, code) });
                return lines.join(u'\n');
            } else if constexpr (std::is_same_v<Topic, CheckResult::CoreData>) {
                if (topic.missing.isEmpty())
                    return std::nullopt;
                QStringList fields;
                for (const CheckResult::CoreField field : topic.missing)
                    fields << coreFieldText(field);
                return fields.join(QStringLiteral(", "));
            } else if constexpr (std::is_same_v<Topic, CheckResult::UnknownSpecification>) {
                // The identifier is shown raw after its technical name, so neither part is
                // translated.
                return QStringLiteral("CustomizationID: ") + topic.customizationID;
            } else if constexpr (std::is_same_v<Topic, CheckResult::TotalsMissing>) {
                QStringList fields;
                for (const CheckResult::TotalField field : topic.fields)
                    fields << totalFieldText(field);
                return LocalizedStrings::format(
                    QStringLiteral("einvoice.check.totalsMissing.detail"), { fields.join(QStringLiteral(", ")) });
            } else if constexpr (std::is_same_v<Topic, CheckResult::SellerTaxIdentifier>) {
                return text(QStringLiteral("einvoice.check.sellerTaxIdentifier.detail"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::PaymentTerms>) {
                return text(QStringLiteral("einvoice.check.paymentTerms.detail"));
            } else if constexpr (std::is_same_v<Topic, CheckResult::VATAmount>) {
                if (passed)
                    return std::nullopt;
                // Without both values the calculation is left out as well, since the basis and
                // rate alone would not show what differs.
                const std::optional<QString> values = expectedActualText(result, currency);
                if (!values)
                    return std::nullopt;
                // Spells out the calculation that was checked: a basis of 100 and a rate of 19
                // give both values joined by a times sign, then a colon and the expected and
                // actual tax.
                return centsText(topic.basis, code) + QStringLiteral(" × ") + percentText(topic.rate)
                    + QStringLiteral(": ") + *values;
            } else {
                // The category bases and the document totals.
                if (passed)
                    return std::nullopt;
                // Unlike in checkTitle, this last branch accepts any topic: a new one without its
                // own branch compiles and shows expected and actual amounts.
                return expectedActualText(result, currency);
            }
        },
        result.topic);
}

} // namespace EInvoicePresentation
