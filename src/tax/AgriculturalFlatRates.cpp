// The average rates of the German agricultural flat-rate scheme by date.
#include "tax/AgriculturalFlatRates.h"

#include "tax/VATRate.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"

#include <QDateTime>
#include <QLocale>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <memory>

// Entries must stay in ascending order of their start, because rates() stops at the first one that
// lies after the day.
const QList<AgriculturalFlatRates::Period>& AgriculturalFlatRates::periods()
{
    // § 24 Abs. 1 Satz 1 Nr. 3 UStG, in the versions in force from each day.
    static const QList<Period> table = {
        { 2022, 1, 1, 0.095 },
        { 2023, 1, 1, 0.09 },
        { 2024, 12, 6, 0.084 },
        { 2025, 1, 1, 0.078 },
    };
    return table;
}

// Takes the last period that has begun by the local calendar day: 5 December 2024 gives 0.09, 6
// December gives 0.084. Only the general rate depends on the date; forestry and beverages keep the
// defaults of Rates, and so does the general rate on a day before the first period.
AgriculturalFlatRates::Rates AgriculturalFlatRates::rates(Date day)
{
    const QDate localDay = day.toLocalDateTime().date();
    Rates result;
    for (const Period& period : periods()) {
        const QDate start(period.year, period.month, period.day);
        if (!start.isValid() || localDay < start)
            break;
        result.general = period.general;
    }
    return result;
}

QList<VATChoice> AgriculturalFlatRates::vatChoices(Date day)
{
    const Rates valid = rates(day);
    return { { valid.general, false }, { valid.forestry, false }, { valid.beverages, false }, VATChoice::exempt() };
}

// The three rates are plain doubles and their order here differs from the lists elsewhere, but the
// answer does not depend on it.
bool AgriculturalFlatRates::isFlatRate(double rate, double general, double beverages, double forestry)
{
    return VATRate::sameRate(rate, general) || VATRate::sameRate(rate, beverages) || VATRate::sameRate(rate, forestry);
}

// Collects each general rate of the table plus the forestry rate, highest first, once per process.
// The exact comparison in contains() is enough because these are stored constants, not calculated
// values.
const QList<double>& AgriculturalFlatRates::knownRates()
{
    static const QList<double> known = [] {
        QList<double> result;
        for (const Period& period : periods()) {
            if (!result.contains(period.general))
                result.append(period.general);
        }
        if (!result.contains(Rates().forestry))
            result.append(Rates().forestry);
        std::sort(result.begin(), result.end(), std::greater<double>());
        return result;
    }();
    return known;
}

// The language shapes only the percentage; the sentence around it comes from LocalizedStrings,
// which is not given that language.
QList<AgriculturalFlatRates::RateText> AgriculturalFlatRates::rateTexts(Date day, DocumentLanguage language)
{
    const Rates valid = rates(day);
    auto text = [&](const char* key, double rate) {
        return RateText { rate,
            LocalizedStrings::format(QString::fromLatin1(key), { VATRate::percentLabel(rate, language) }) };
    };
    return { text("flatRate.de24.rate.general %@", valid.general),
        text("flatRate.de24.rate.forestry %@", valid.forestry),
        text("flatRate.de24.rate.beverages %@", valid.beverages) };
}

QString AgriculturalFlatRates::descriptionText(Date day)
{
    const Rates valid = rates(day);
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    return LocalizedStrings::format(QStringLiteral("flatRate.de24.description %@ %@ %@"),
        { VATRate::percentLabel(valid.general, language), VATRate::percentLabel(valid.forestry, language),
            VATRate::percentLabel(valid.beverages, language) });
}

QString AgriculturalFlatRates::allowedRatesText(Date day)
{
    const Rates valid = rates(day);
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    return QStringList { VATRate::percentLabel(valid.general, language),
        VATRate::percentLabel(valid.forestry, language), VATRate::percentLabel(valid.beverages, language) }
        .join(QStringLiteral(", "));
}

// The gap between the beverage and the general rate moves with the date, since the general rate is
// the part that changes.
QString AgriculturalFlatRates::beverageSurchargeLabel(Date day)
{
    const Rates valid = rates(day);
    return VATRate::percentLabel(valid.beverages - valid.general, DocumentLanguage::interfaceLanguage());
}

namespace {

// The number of the rate's kind in § 24 Abs. 1 Satz 1 UStG: 1 forestry, 2 beverages, 3 all other.
int rateKind(double rate)
{
    // A default Rates is enough, without a date, because rates() never changes forestry or
    // beverages. Any other rate, known or not, ends up as 3.
    const AgriculturalFlatRates::Rates fixed;
    if (VATRate::sameRate(rate, fixed.forestry))
        return 1;
    if (VATRate::sameRate(rate, fixed.beverages))
        return 2;
    return 3;
}

// Two-digit day, two-digit month and the full year in the current locale.
QString numericDate(Date date)
{
    const QDate day = date.toLocalDateTime().date();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(QLocale().name().toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status) && generator) {
        // The skeleton names only the fields; their order and separators come from the locale. A
        // failure here stays in status, which the format's constructor passes on, so the single
        // check below covers both steps.
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"ddMMyyyy"), status);
        icu::SimpleDateFormat format(pattern, locale, status);
        if (U_SUCCESS(status)) {
            // The calendar day is set to midnight UTC and formatted in UTC, so no zone offset can
            // move it. Formatting local midnight of 1 January in Berlin as UTC would print 31
            // December. The format takes ownership of the zone.
            format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
            const QDateTime utcMidnight(day, QTime(0, 0), Qt::UTC);
            icu::UnicodeString text;
            format.format(UDate(utcMidnight.toMSecsSinceEpoch()), text);
            // The length is passed because the buffer need not end with a null; the characters are
            // copied before text goes out of scope.
            return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
        }
    }
    // Reached only when ICU cannot supply a generator or a format for the locale.
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Gives one note for all rates used, or none when no line has a rate above zero. Lines at 0.078,
// 0, 0.09 and 0.078 leave 0.09 and 0.078, highest first, and take the "many" wording.
std::optional<QString> AgriculturalFlatRates::lineNotes(
    const QList<double>& lineRates, std::optional<DocumentLanguage> language)
{
    QList<double> distinct;
    for (double rate : lineRates) {
        if (rate <= 0)
            continue;
        if (std::none_of(
                distinct.cbegin(), distinct.cend(), [&](double kept) { return VATRate::sameRate(kept, rate); }))
            distinct.append(rate);
    }
    if (distinct.isEmpty())
        return std::nullopt;
    std::stable_sort(distinct.begin(), distinct.end(), std::greater<double>());

    // Numbers need a definite language, so the interface's steps in when none is given; the texts
    // receive the optional itself.
    const DocumentLanguage numberLanguage = language.value_or(DocumentLanguage::interfaceLanguage());
    QStringList lines;
    for (double rate : distinct) {
        lines.append(DocumentLanguage::localizedFormat(QStringLiteral("flatRate.de24.note.rate %@ %lld"), language,
            { VATRate::percentLabel(rate, numberLanguage), rateKind(rate) }));
    }
    const QString key = distinct.size() == 1 ? QStringLiteral("flatRate.de24.note.one %@")
                                             : QStringLiteral("flatRate.de24.note.many %@");
    return DocumentLanguage::localizedFormat(key, language, { lines.join(QStringLiteral(", ")) });
}

// A line without a category takes part; only an explicit "E" takes a standard item out.
bool AgriculturalFlatRates::takesPart(const QString& itemType, const std::optional<QString>& vatCategoryRaw)
{
    return itemType == QLatin1String("standard") && vatCategoryRaw.value_or(QString()) != QLatin1String("E");
}

// Returns the rates that fit none of the day's three, each once and in ascending order. Unlike
// lineNotes(), it does not pass over zero, so a zero rate is tested like any other.
QList<double> AgriculturalFlatRates::invalidRates(const QList<double>& lineRates, Date day)
{
    const Rates valid = rates(day);
    QList<double> result;
    for (double rate : lineRates) {
        if (isFlatRate(rate, valid.general, valid.beverages, valid.forestry))
            continue;
        if (std::any_of(result.cbegin(), result.cend(), [&](double kept) { return VATRate::sameRate(kept, rate); }))
            continue;
        result.append(rate);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// An empty result means there is no objection. The rates are judged by the service date, and the
// message names that same date together with the rates allowed on it. Cancellations and credit
// notes are let through before any rate is looked at.
std::optional<QString> AgriculturalFlatRates::issueCheck(
    DocumentType documentType, Date serviceDate, const QList<double>& lineRates)
{
    if (documentType == DocumentType::cancellation || documentType == DocumentType::creditNote)
        return std::nullopt;
    if (invalidRates(lineRates, serviceDate).isEmpty())
        return std::nullopt;
    return LocalizedStrings::format(QStringLiteral("flatRate.de24.issueRejected %@ %@"),
        { numericDate(serviceDate), allowedRatesText(serviceDate) });
}

double AgriculturalFlatRates::retainedVAT(Date serviceDate, const QList<StandardCategory>& categories)
{
    const Rates valid = rates(serviceDate);
    double kept = 0;
    for (const StandardCategory& category : categories) {
        // The cap is the forestry rate for forestry lines and the general rate for everything
        // else. In 2025 a non-forestry category at 0.19 with 1000 net adds 0.078 × 1000 = 78, and
        // the remaining 112 is not counted; a rate below the cap counts in full.
        const double cap = VATRate::sameRate(category.rate, valid.forestry) ? valid.forestry : valid.general;
        kept += std::min(cap, category.rate) * category.net;
    }
    // The sum is returned unrounded, and a category with a negative net lowers it.
    return kept;
}
