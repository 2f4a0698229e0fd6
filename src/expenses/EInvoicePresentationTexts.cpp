// The texts of received e-invoices.
#include "expenses/EInvoicePresentationTexts.h"

#include "expenses/ExpenseAmountFormatter.h"

#include "format/IcuText.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include <unicode/numfmt.h>

#include <QHash>
#include <QStringList>

#include <memory>

namespace EInvoicePresentation {

namespace {

// Stands for a missing value in dateText, percentText, decimalText and amountText, which keeps
// "not given" distinct from zero.
const QString dash = QStringLiteral("\u2013");

QString text(const QString& key)
{
    return LocalizedStrings::text(key);
}

QString format(const QString& key, const QVariantList& arguments)
{
    return LocalizedStrings::format(key, arguments);
}

// Builds the code tables below. The codes are plain ASCII, so Latin-1 reads them unchanged.
QSet<QString> setOf(std::initializer_list<const char*> codes)
{
    QSet<QString> set;
    for (const char* code : codes)
        set.insert(QString::fromLatin1(code));
    return set;
}

// Decimal style in the German interface, at most the given fraction digits; the plain text when
// formatting fails.
QString decimalStyle(const Decimal& value, int maximumFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    // The locale is fixed, so 1234.5 gives "1.234,5" whatever the system language or the app's
    // currency is. The caller owns the created formatter, hence the smart pointer.
    std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createInstance(icu::Locale("de_DE"), status));
    if (U_FAILURE(status) || !formatter)
        return value.toString();
    // No minimum, so trailing zeros disappear: 19.00 shows as "19" and 19.50 as "19,5".
    formatter->setMinimumFractionDigits(0);
    formatter->setMaximumFractionDigits(maximumFractionDigits);
    // ICU rounds ties to the even digit by default; half up turns 2.125 into "2,13" at two digits,
    // where the default would give "2,12".
    formatter->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
    icu::UnicodeString out;
    // The number is handed over as decimal text, not as a double, so no binary rounding error can
    // tip a tie the wrong way.
    icu::Formattable number(value.toString().toUtf8().constData(), status);
    if (U_FAILURE(status))
        return value.toString();
    formatter->format(number, out, status);
    return U_FAILURE(status) ? value.toString() : IcuText::fromUnicode(out);
}

double toDouble(const Decimal& value)
{
    return value.toString().toDouble();
}

// The currency amountText assumes when the invoice names none: CHF when the app is set to it, EUR
// otherwise.
QString defaultCurrency()
{
    return CurrencyStore::current() == Currency::chf ? QStringLiteral("CHF") : QStringLiteral("EUR");
}

// The usual way to show an amount. A missing currency reaches the formatter as an empty string;
// defaultCurrency is not applied here. The value passes through a double, which is why amountText
// formats finer amounts on its own path.
QString amount(const Decimal& value, const std::optional<QString>& currency)
{
    return ExpenseAmountFormatter::format(currency.value_or(QString()), toDouble(value));
}

// Blanks and tabs only.
QString blanksTrimmed(const QString& value)
{
    // Moves both ends inwards until they meet a character that is neither blank nor tab. For "
    // 380" followed by a tab, start stops at 1 and end at 4, which leaves "380". A text of blanks
    // alone ends with start equal to end and gives an empty string. Line breaks are kept, so a
    // code followed by one stays unknown.
    qsizetype start = 0;
    qsizetype end = value.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(value.at(start)))
        ++start;
    while (end > start && blank(value.at(end - 1)))
        --end;
    return value.mid(start, end - start);
}

// Every other severity counts as not passed, so the checks below distinguish two outcomes and no
// more.
bool passed(const CheckResult& check)
{
    return check.severity == CheckResult::Severity::passed;
}

} // namespace

// The invoice type codes that have a text of their own. knownTypeCodeLabel appends the code to
// "einvoice.type.", so a code added here needs a text under that key too. The set is built on the
// first call and lives until the program ends, so the returned reference stays valid.
const QSet<QString>& knownTypeCodes()
{
    static const QSet<QString> codes
        = setOf({ "380", "381", "384", "389", "261", "386", "326", "383", "875", "876", "877" });
    return codes;
}

// Entries must be in upper case, because vatCategoryName converts the code before looking it up.
// Each needs a text under "einvoice.vatCategory.".
const QSet<QString>& knownVATCategories()
{
    static const QSet<QString> codes = setOf({ "S", "Z", "E", "AE", "K", "G", "O", "L", "M" });
    return codes;
}

// Compared exactly as written, without trimming; each code needs a text under
// "einvoice.paymentMeans.".
const QSet<QString>& knownPaymentMeans()
{
    static const QSet<QString> codes
        = setOf({ "1", "3", "10", "20", "30", "31", "42", "48", "49", "54", "55", "57", "58", "59", "68", "97" });
    return codes;
}

// Compared exactly, case included; each code needs a text under "einvoice.noteSubject.".
const QSet<QString>& knownNoteSubjects()
{
    static const QSet<QString> codes = setOf({ "AAI", "SUR", "REG", "ABL", "TXD", "CUS", "PMD", "PMT", "AAB", "AAJ" });
    return codes;
}

// Returns nothing for an unknown code, which leaves the choice of a substitute to the caller.
// Blanks around the code are ignored, so " 380 " is found.
std::optional<QString> knownTypeCodeLabel(const QString& typeCode)
{
    const QString code = blanksTrimmed(typeCode);
    if (!knownTypeCodes().contains(code))
        return std::nullopt;
    return text(QStringLiteral("einvoice.type.") + code);
}

// Falls back in a fixed order: the text of a known code, the credit note when the syntax is one,
// the raw code in a general text, and last the ordinary invoice. An unknown "999" is thus labelled
// as type 381 in credit note syntax and as "other" with its code elsewhere; a missing or empty
// code outside that syntax gets the text of 380.
QString typeCodeLabel(const std::optional<QString>& typeCode, bool isCreditNoteSyntax)
{
    if (typeCode) {
        if (const std::optional<QString> known = knownTypeCodeLabel(*typeCode))
            return *known;
    }
    if (isCreditNoteSyntax)
        return text(QStringLiteral("einvoice.type.381"));
    if (typeCode && !typeCode->isEmpty())
        return format(QStringLiteral("einvoice.type.other"), { *typeCode });
    return text(QStringLiteral("einvoice.type.380"));
}

QString typeCodeLabel(const EInvoiceDocument& document)
{
    return typeCodeLabel(document.typeCode, document.isCreditNoteSyntax);
}

// An unknown code is not dropped but shown inside a general text, so the reader still sees what
// the invoice says.
QString paymentMeansLabel(const QString& code)
{
    if (knownPaymentMeans().contains(code))
        return text(QStringLiteral("einvoice.paymentMeans.") + code);
    return format(QStringLiteral("einvoice.paymentMeans.other"), { code });
}

QString vatCategoryName(const QString& code)
{
    // Accepts lower case, so "ae" finds AE. The general text below shows the code in its original
    // spelling.
    const QString upper = code.toUpper();
    if (knownVATCategories().contains(upper))
        return text(QStringLiteral("einvoice.vatCategory.") + upper);
    return format(QStringLiteral("einvoice.vatCategory.other"), { code });
}

// Explains a VAT exemption code in words, or returns nothing when neither table has it. The lookup
// is exact, case included.
std::optional<QString> exemptionLabel(const QString& code)
{
    // Codes that share one text and differ in the article number put into it: VATEX-EU-132 inserts
    // "132".
    static const QHash<QString, QString> articles {
        { QStringLiteral("VATEX-EU-79-C"), QStringLiteral("79c") },
        { QStringLiteral("VATEX-EU-132"), QStringLiteral("132") },
        { QStringLiteral("VATEX-EU-143"), QStringLiteral("143") },
        { QStringLiteral("VATEX-EU-148"), QStringLiteral("148") },
        { QStringLiteral("VATEX-EU-151"), QStringLiteral("151") },
        { QStringLiteral("VATEX-EU-309"), QStringLiteral("309") },
    };
    // Codes with a complete text of their own. Four of them reuse the text of the VAT category
    // with the same meaning, so a change to such a category text shows here as well.
    static const QHash<QString, QString> keys {
        { QStringLiteral("VATEX-EU-AE"), QStringLiteral("einvoice.vatCategory.AE") },
        { QStringLiteral("VATEX-EU-IC"), QStringLiteral("einvoice.vatCategory.K") },
        { QStringLiteral("VATEX-EU-G"), QStringLiteral("einvoice.vatCategory.G") },
        { QStringLiteral("VATEX-EU-O"), QStringLiteral("einvoice.vatCategory.O") },
        { QStringLiteral("VATEX-FR-FRANCHISE"), QStringLiteral("einvoice.exemption.frFranchise") },
        { QStringLiteral("VATEX-FR-CNWVAT"), QStringLiteral("einvoice.exemption.frCreditNote") },
    };
    // No code stands in both tables, so the order of the two lookups does not affect the result.
    if (const auto key = keys.constFind(code); key != keys.cend())
        return text(*key);
    if (const auto article = articles.constFind(code); article != articles.cend())
        return format(QStringLiteral("einvoice.exemption.article"), { *article });
    return std::nullopt;
}

std::optional<QString> noteSubjectLabel(const QString& code)
{
    if (!knownNoteSubjects().contains(code))
        return std::nullopt;
    return text(QStringLiteral("einvoice.noteSubject.") + code);
}

// Names the scheme of an identifier. A missing scheme and an unknown one both give nothing, so a
// caller cannot tell them apart from the result.
std::optional<QString> schemeName(const std::optional<QString>& scheme)
{
    if (!scheme)
        return std::nullopt;
    // Looked up on each call, since two branches below use it. The static tables hold fixed names
    // and country codes only; a translated text placed in them would stay as it was on the first
    // call.
    const QString vatID = text(QStringLiteral("einvoice.scheme.vatID"));
    static const QHash<QString, QString> fixed {
        { QStringLiteral("0204"), QStringLiteral("Leitweg-ID") },
        { QStringLiteral("0088"), QStringLiteral("GLN") },
        { QStringLiteral("0002"), QStringLiteral("SIREN (FR)") },
        { QStringLiteral("0009"), QStringLiteral("SIRET (FR)") },
        { QStringLiteral("0060"), QStringLiteral("DUNS") },
    };
    // Schemes that are the VAT number of one country: "9930" gives the translated VAT number text
    // followed by " (DE)".
    static const QHash<QString, QString> vatCountries {
        { QStringLiteral("9930"), QStringLiteral("DE") },
        { QStringLiteral("9914"), QStringLiteral("AT") },
        { QStringLiteral("9957"), QStringLiteral("FR") },
        { QStringLiteral("9925"), QStringLiteral("BE") },
        { QStringLiteral("9944"), QStringLiteral("NL") },
    };
    const QString& code = *scheme;
    if (code == QLatin1String("EM"))
        return text(QStringLiteral("einvoice.scheme.email"));
    if (const auto name = fixed.constFind(code); name != fixed.cend())
        return *name;
    if (code == QLatin1String("0192"))
        return text(QStringLiteral("einvoice.scheme.organisationNumber")) + QStringLiteral(" (NO)");
    if (code == QLatin1String("0208"))
        return text(QStringLiteral("einvoice.scheme.companyNumber")) + QStringLiteral(" (BE)");
    if (const auto country = vatCountries.constFind(code); country != vatCountries.cend())
        return vatID + QStringLiteral(" (") + *country + QLatin1Char(')');
    if (code == QLatin1String("VA"))
        return vatID;
    if (code == QLatin1String("FC"))
        return text(QStringLiteral("einvoice.scheme.taxNumber"));
    return std::nullopt;
}

// Turns a unit code into a word or symbol. A missing or empty code gives an empty string, not the
// dash, so nothing is shown beside the quantity.
QString unitName(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return QString();
    // Units whose names are translated. Several codes may lead to one name: C62, H87 and EA all
    // end in "einvoice.unit.piece".
    static const QHash<QString, QString> keys {
        { QStringLiteral("C62"), QStringLiteral("piece") },
        { QStringLiteral("H87"), QStringLiteral("piece") },
        { QStringLiteral("EA"), QStringLiteral("piece") },
        { QStringLiteral("HUR"), QStringLiteral("hour") },
        { QStringLiteral("MIN"), QStringLiteral("minute") },
        { QStringLiteral("DAY"), QStringLiteral("day") },
        { QStringLiteral("WEE"), QStringLiteral("week") },
        { QStringLiteral("MON"), QStringLiteral("month") },
        { QStringLiteral("ANN"), QStringLiteral("year") },
        { QStringLiteral("PR"), QStringLiteral("pair") },
        { QStringLiteral("SET"), QStringLiteral("set") },
        { QStringLiteral("XPK"), QStringLiteral("package") },
        { QStringLiteral("XBX"), QStringLiteral("box") },
        { QStringLiteral("XPP"), QStringLiteral("looseItem") },
        { QStringLiteral("LS"), QStringLiteral("lumpSum") },
    };
    // Symbols that are the same in every language, so they need no text key.
    static const QHash<QString, QString> symbols {
        { QStringLiteral("KGM"), QStringLiteral("kg") },
        { QStringLiteral("GRM"), QStringLiteral("g") },
        { QStringLiteral("TNE"), QStringLiteral("t") },
        { QStringLiteral("MTR"), QStringLiteral("m") },
        { QStringLiteral("MMT"), QStringLiteral("mm") },
        { QStringLiteral("CMT"), QStringLiteral("cm") },
        { QStringLiteral("KMT"), QStringLiteral("km") },
        { QStringLiteral("MTK"), QStringLiteral("m\u00B2") },
        { QStringLiteral("MTQ"), QStringLiteral("m\u00B3") },
        { QStringLiteral("LTR"), QStringLiteral("l") },
        { QStringLiteral("MLT"), QStringLiteral("ml") },
        { QStringLiteral("KWH"), QStringLiteral("kWh") },
        { QStringLiteral("P1"), QStringLiteral("%") },
    };
    if (const auto key = keys.constFind(*code); key != keys.cend())
        return text(QStringLiteral("einvoice.unit.") + *key);
    // The second argument is the default: KGM gives "kg", while a code in neither table is shown
    // as it is.
    return symbols.value(*code, *code);
}

QString dateText(const std::optional<QDate>& day)
{
    // The e-invoice's day as written: dd.MM.yyyy in the German numeric style.
    if (!day || !day->isValid())
        return dash;
    return day->toString(QStringLiteral("dd.MM.yyyy"));
}

// The rate is already a percentage and is not multiplied: 19.00 goes in as "19" and 5.5 as "5,5".
// A rate of zero is formatted as a number, while a missing one shows the dash.
QString percentText(const std::optional<Decimal>& rate)
{
    if (!rate)
        return dash;
    return format(QStringLiteral("einvoice.percent"), { decimalStyle(*rate, 2) });
}

QString decimalText(const std::optional<Decimal>& value)
{
    return value ? decimalStyle(*value, 4) : dash;
}

// Shows an amount without hiding decimals beyond the second. Amounts that fit two decimals take
// the usual formatter, finer ones get a currency format with up to six decimals, and if that
// cannot be made the usual formatter is the last resort.
QString amountText(const std::optional<Decimal>& value, const std::optional<QString>& currency)
{
    if (!value)
        return dash;
    // Rounding to two places changes nothing exactly when there are no further decimals: 12.50 is
    // returned here, 0.0125 goes on.
    if (value->rounded(2, Decimal::Rounding::halfAwayFromZero) == *value)
        return amount(*value, currency);
    // Brings the code into the form ICU expects, " eur " to "EUR". A missing or blank currency is
    // replaced by the app's own.
    const QString code = currency && !currency->trimmed().isEmpty() ? currency->trimmed().toUpper() : defaultCurrency();
    UErrorCode status = U_ZERO_ERROR;
    const bool swiss = CurrencyStore::current() == Currency::chf;
    // The locale follows the app's currency, not the invoice's: it decides separators and the
    // place of the symbol, while setCurrency below decides which currency is shown.
    std::unique_ptr<icu::NumberFormat> formatter(
        icu::NumberFormat::createCurrencyInstance(icu::Locale(swiss ? "de_CH" : "de_DE"), status));
    // ICU takes currency codes of three letters, so a code of another length goes straight to the
    // fallback.
    if (U_SUCCESS(status) && formatter && code.size() == 3) {
        const std::u16string iso = code.toStdU16String();
        formatter->setCurrency(iso.c_str(), status);
        // Without this maximum the currency's usual decimals would apply, and 0.0125 in EUR would
        // show as 0,01.
        formatter->setMaximumFractionDigits(6);
        icu::Formattable number(value->toString().toUtf8().constData(), status);
        icu::UnicodeString out;
        // The status gathers failures from setCurrency and from reading the number, so one test
        // covers both before formatting.
        if (U_SUCCESS(status))
            formatter->format(number, out, status);
        if (U_SUCCESS(status) && !out.isEmpty())
            return IcuText::fromUnicode(out);
    }
    // Passes the currency as the invoice gave it, not the prepared code, so the usual formatter
    // handles a missing one in its own way.
    return amount(*value, currency);
}

// Groups an IBAN for reading and does not check it: length and check digits are left as they are.
// "de12345678" becomes "DE12 3456 78".
QString formattedIBAN(const QString& iban)
{
    QString compact;
    // Existing spaces go first, as groups already in the input would otherwise shift the new ones.
    for (const QChar c : iban) {
        if (!c.isSpace())
            compact.append(c.toUpper());
    }
    QStringList groups;
    // mid stops at the end of the text, so the last group may be shorter than four; an empty input
    // gives no groups and an empty result.
    for (qsizetype start = 0; start < compact.size(); start += 4)
        groups.append(compact.mid(start, 4));
    return groups.join(QLatin1Char(' '));
}

// Picks the title by the type of the check's topic. The last branch takes whatever the others
// leave, so a new topic type without its own branch would compile and be titled as payment terms.
QString checkTitle(const CheckResult& check)
{
    return std::visit(
        [&check](const auto& topic) -> QString {
            using T = std::decay_t<decltype(topic)>;
            if constexpr (std::is_same_v<T, CheckResult::VATAmount>) {
                QString title = text(QStringLiteral("einvoice.check.vatAmount"));
                // The position tells several VAT checks of one invoice apart; without one the
                // plain title stands.
                if (topic.position)
                    title += QLatin1Char(' ')
                        + format(QStringLiteral("einvoice.check.categoryNumber"), { qint64(*topic.position) });
                return title;
            } else if constexpr (std::is_same_v<T, CheckResult::CategoryBasis>) {
                QStringList parts;
                if (topic.categoryCode)
                    parts << vatCategoryName(*topic.categoryCode);
                // percentText gives a dash for a missing rate, so the list has at least one entry.
                // Category S at 19 gives its name, a comma and the percentage.
                parts << percentText(topic.rate);
                return format(QStringLiteral("einvoice.check.categoryBasis"), { parts.join(QStringLiteral(", ")) });
            } else if constexpr (std::is_same_v<T, CheckResult::LineAmounts>) {
                // This check and the core data check word their title by outcome; the other titles
                // read the same whether the check passed or not.
                return text(passed(check) ? QStringLiteral("einvoice.check.lineAmounts.passed")
                                          : QStringLiteral("einvoice.check.lineAmounts.warning"));
            } else if constexpr (std::is_same_v<T, CheckResult::CoreData>) {
                return text(passed(check) ? QStringLiteral("einvoice.check.coreData.passed")
                                          : QStringLiteral("einvoice.check.coreData.warning"));
            } else if constexpr (std::is_same_v<T, CheckResult::UnknownSpecification>) {
                return text(QStringLiteral("einvoice.check.unknownSpecification"));
            } else if constexpr (std::is_same_v<T, CheckResult::TotalsMissing>) {
                return text(QStringLiteral("einvoice.check.totalsMissing"));
            } else if constexpr (std::is_same_v<T, CheckResult::LineTotal>) {
                return text(QStringLiteral("einvoice.check.lineTotal"));
            } else if constexpr (std::is_same_v<T, CheckResult::AllowanceTotal>) {
                return text(QStringLiteral("einvoice.check.allowanceTotal"));
            } else if constexpr (std::is_same_v<T, CheckResult::ChargeTotal>) {
                return text(QStringLiteral("einvoice.check.chargeTotal"));
            } else if constexpr (std::is_same_v<T, CheckResult::NetTotal>) {
                return text(QStringLiteral("einvoice.check.netTotal"));
            } else if constexpr (std::is_same_v<T, CheckResult::VATTotal>) {
                return text(QStringLiteral("einvoice.check.vatTotal"));
            } else if constexpr (std::is_same_v<T, CheckResult::GrossTotal>) {
                return text(QStringLiteral("einvoice.check.grossTotal"));
            } else if constexpr (std::is_same_v<T, CheckResult::AmountDue>) {
                return text(QStringLiteral("einvoice.check.amountDue"));
            } else if constexpr (std::is_same_v<T, CheckResult::SellerTaxIdentifier>) {
                return text(QStringLiteral("einvoice.check.sellerTaxIdentifier"));
            } else {
                return text(QStringLiteral("einvoice.check.paymentTerms"));
            }
        },
        check.topic);
}

// Needs both amounts, since the text compares them; with either one missing there is nothing to
// show.
std::optional<QString> expectedActualText(const CheckResult& check, const std::optional<QString>& currency)
{
    if (!check.expected || !check.actual)
        return std::nullopt;
    return format(QStringLiteral("einvoice.check.expectedActual"),
        { amount(*check.expected, currency), amount(*check.actual, currency) });
}

// The explanation under a check's title, or nothing when the title says enough. Some topics decide
// by the outcome, some by whether their list has entries, and some give their text regardless of
// severity.
std::optional<QString> checkDetail(const CheckResult& check, const std::optional<QString>& currency)
{
    return std::visit(
        [&](const auto& topic) -> std::optional<QString> {
            using T = std::decay_t<decltype(topic)>;
            if constexpr (std::is_same_v<T, CheckResult::VATAmount>) {
                if (passed(check))
                    return std::nullopt;
                // Shows the calculation before the comparison: a basis of 100 at 19 percent reads
                // as the amount, a multiplication sign, the rate, a colon and then expected
                // against actual.
                return amount(topic.basis, currency) + QStringLiteral(" \u00D7 ") + percentText(topic.rate)
                    + QStringLiteral(": ") + expectedActualText(check, currency).value_or(QString());
            } else if constexpr (std::is_same_v<T, CheckResult::LineAmounts>) {
                // The list decides here, not the severity, so recorded mismatches are shown
                // whatever the outcome is.
                if (topic.mismatches.isEmpty())
                    return std::nullopt;
                QStringList lines;
                for (const CheckResult::LineMismatch& mismatch : topic.mismatches)
                    lines << format(QStringLiteral("einvoice.check.lineMismatch"),
                        { mismatch.line, amount(mismatch.expected, currency), amount(mismatch.actual, currency) });
                // One mismatch per text line, each with its invoice line and both amounts.
                return lines.join(QLatin1Char('\n'));
            } else if constexpr (std::is_same_v<T, CheckResult::CoreData>) {
                if (topic.missing.isEmpty())
                    return std::nullopt;
                QStringList labels;
                // The key is built from the field's name in CheckResult, so a new core field needs
                // a text under "einvoice.field." with that same name.
                for (const CheckResult::CoreField field : topic.missing)
                    labels << text(QStringLiteral("einvoice.field.") + CheckResult::name(field));
                return labels.join(QStringLiteral(", "));
            } else if constexpr (std::is_same_v<T, CheckResult::UnknownSpecification>) {
                // The element name stays untranslated, as it stands in the XML.
                return QStringLiteral("CustomizationID: ") + topic.customizationID;
            } else if constexpr (std::is_same_v<T, CheckResult::TotalsMissing>) {
                QStringList labels;
                // The names of the totals come from "einvoice.total." keys and are joined into one
                // list for the sentence below.
                for (const CheckResult::TotalField field : topic.fields)
                    labels << text(QStringLiteral("einvoice.total.") + CheckResult::name(field));
                return format(QStringLiteral("einvoice.check.totalsMissing.detail"), { labels.join(QStringLiteral(", ")) });
            } else if constexpr (std::is_same_v<T, CheckResult::SellerTaxIdentifier>) {
                return text(QStringLiteral("einvoice.check.sellerTaxIdentifier.detail"));
            } else if constexpr (std::is_same_v<T, CheckResult::PaymentTerms>) {
                return text(QStringLiteral("einvoice.check.paymentTerms.detail"));
            } else {
                // The category basis and the totals.
                if (passed(check))
                    return std::nullopt;
                // May still be nothing for a check that did not pass, when one of the two amounts
                // is missing.
                return expectedActualText(check, currency);
            }
        },
        check.topic);
}

} // namespace EInvoicePresentation
