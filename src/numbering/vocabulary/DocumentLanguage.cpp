// The language of a document's texts.
#include "numbering/vocabulary/DocumentLanguage.h"

#include "numbering/vocabulary/DocumentTextTable.h"

#include "store/LocalizedStrings.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <array>

// Ties each document language to its code, its locale and its number style, and finds document
// texts in it. The format methods first fetch a text through localizedString() and then fill its
// slots, and the counted ones choose between a singular and a general key before that. With a
// language given, the shared DocumentTextTable answers; without one, the interface language
// decides and LocalizedStrings serves keys the table lacks. The list of languages and the
// separators are built on first use and then stay unchanged.
const QList<DocumentLanguage>& DocumentLanguage::allCases()
{
    // A new language has to be added here as well as to the enum: fromRawValue() and the separator
    // table both walk this list and would otherwise pass it over.
    static const QList<DocumentLanguage> cases = { german, english, french, polish, dutch };
    return cases;
}

// The comparison is exact and case-sensitive, so "de" is found while "DE" and "de_DE" give no
// language.
std::optional<DocumentLanguage> DocumentLanguage::fromRawValue(QStringView code)
{
    for (DocumentLanguage language : allCases()) {
        if (code == language.rawValue())
            return language;
    }
    return std::nullopt;
}

QString DocumentLanguage::rawValue() const
{
    switch (m_value) {
    case german:
        return QStringLiteral("de");
    case english:
        return QStringLiteral("en");
    case french:
        return QStringLiteral("fr");
    case polish:
        return QStringLiteral("pl");
    case dutch:
        return QStringLiteral("nl");
    }
    return QStringLiteral("de");
}

// The Swiss flag changes German and French alone; an English, Polish or Dutch text keeps its usual
// locale in a Swiss document too.
QString DocumentLanguage::localeIdentifier(bool swiss) const
{
    switch (m_value) {
    case german:
        return swiss ? QStringLiteral("de_CH") : QStringLiteral("de_DE");
    case english:
        return QStringLiteral("en_GB");
    case french:
        return swiss ? QStringLiteral("fr_CH") : QStringLiteral("fr_FR");
    case polish:
        return QStringLiteral("pl_PL");
    case dutch:
        return QStringLiteral("nl_NL");
    }
    return QStringLiteral("de_DE");
}

DocumentLanguage DocumentLanguage::interfaceLanguage()
{
    // The code may name no known language, or name Dutch, which documents have but the interface
    // does not. Both cases end in German.
    const std::optional<DocumentLanguage> language = fromRawValue(LocalizedStrings::interfaceLanguage());
    return language && *language != dutch ? *language : DocumentLanguage(german);
}

QString DocumentLanguage::localizedString(const QString& key, std::optional<DocumentLanguage> language)
{
    const DocumentTextTable& table = DocumentTextTable::shared();
    // A stated language settles the lookup: the table's answer is returned even for a key it
    // lacks, and the interface's own strings are not consulted.
    if (language)
        return table.text(key, *language);
    // The interface's own tables hold the document texts of its four languages too.
    return table.contains(key) ? table.text(key, interfaceLanguage()) : LocalizedStrings::text(key);
}

QString DocumentLanguage::localizedFormat(
    const QString& key, std::optional<DocumentLanguage> language, const QVariantList& arguments)
{
    return LocalizedStrings::fill(localizedString(key, language), arguments);
}

// The singular must exist and the count must fall in "one". For "pdf.interestPeriodLine" in
// German, 1 gives the "#one" text with "Tag" and 5 the general one with "Tage". The category comes
// from plural rules and not from a test for 1, because languages differ: the standard French rules
// put 0 in "one" as well.
QString DocumentLanguage::countedString(const QString& key, double count, std::optional<DocumentLanguage> language)
{
    const QString singular = key + QStringLiteral("#one");
    // Plural rules need a concrete language, so the interface's stands in for a missing one. The
    // lookups below still receive the original optional, which keeps the route through the
    // interface's string tables open.
    const DocumentLanguage rules = language ? *language : interfaceLanguage();
    if (DocumentTextTable::shared().contains(singular)
        && LocalizedStrings::pluralCategory(rules.rawValue(), count) == QLatin1String("one"))
        return localizedString(singular, language);
    return localizedString(key, language);
}

// The count merely selects the text. If the number is to appear in it, the caller must also put it
// into the arguments at the place of its slot.
QString DocumentLanguage::countedFormat(
    const QString& key, double count, std::optional<DocumentLanguage> language, const QVariantList& arguments)
{
    return LocalizedStrings::fill(countedString(key, count, language), arguments);
}

QString DocumentLanguage::decimalSeparator() const
{
    // The symbols of the five fixed locales never change while the program runs.
    static const std::array<QString, 5> separators = [] {
        std::array<QString, 5> result;
        // All languages are filled in during the first call, so later calls just index the array.
        // Initialization of a function-local static runs once even when threads arrive together.
        for (DocumentLanguage language : allCases()) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::DecimalFormatSymbols symbols(
                icu::Locale(language.localeIdentifier().toLatin1().constData()), status);
            QString separator;
            if (U_SUCCESS(status)) {
                const icu::UnicodeString& symbol
                    = symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
                // The ICU buffer is UTF-16 but need not end in a zero, hence the explicit length.
                // QString copies the characters, so the result outlives the symbols object of this
                // round.
                separator = QString(reinterpret_cast<const QChar*>(symbol.getBuffer()), symbol.length());
            }
            // The enum value is the index, so the values must run from 0 without gaps and the
            // array size must match their number. A failed ICU lookup leaves the separator empty
            // and ends in the comma.
            result[size_t(language.m_value)] = separator.isEmpty() ? QStringLiteral(",") : separator;
        }
        return result;
    }();
    return separators[size_t(m_value)];
}

// Includes the blank, so callers append it straight to the number: 19 becomes "19 %" in German and
// "19%" in English. The texts with a rate in the document table follow the same spacing.
QString DocumentLanguage::percentSuffix() const
{
    return m_value == german || m_value == french ? QStringLiteral(" %") : QStringLiteral("%");
}
