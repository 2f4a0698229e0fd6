// The application's string tables.
#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>
#include <unicode/unistr.h>

#include <memory>

namespace LocalizedStrings {

namespace {

// Answers user texts by key from tables that are read once per language from JSON resources, and
// fills their placeholders. text() and plural() go through entry(), which tries the asked
// language, then German, and notes a key found in neither; has(), keys() and pluralForms() ask
// table() directly and note nothing. For counted texts ICU picks the plural form and writes the
// numbers. The tables, the plural rules, the missed keys and the language override are shared by
// all callers, each behind a mutex of its own, and no function holds two of them at once.
const QStringList supportedLanguages = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"),
                                        QStringLiteral("pl")};

// The category to fall back on when a language's rules cannot be made or an entry lacks the form
// asked for.
const QString otherCategory = QStringLiteral("other");

// A plain text, or the forms of a counted text by plural category.
struct Entry
{
    // For a counted key this repeats the "other" form, so that text() can answer without a count.
    QString text;
    QHash<QString, QString> forms;
};

const QHash<QString, Entry> &table(const QString &language)
{
    static QHash<QString, QHash<QString, Entry>> tables;
    static QMutex tablesMutex;
    QMutexLocker locker(&tablesMutex);
    auto it = tables.find(language);
    // A language without a folder gets an empty table, which is kept like the others, so the
    // resources are not searched for it again.
    if (it == tables.end()) {
        // Each subsystem keeps its own table file per language: strings/<language>/<folder>.json.
        QHash<QString, Entry> entries;
        const QDir folder(QStringLiteral(":/strings/%1").arg(language));
        // Files are read in name order and a later insert replaces an earlier one: a key in both
        // a.json and b.json takes its value from b.json.
        for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Content that is not a JSON object gives an empty object here, so such a file adds no
            // keys.
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            for (auto value = object.begin(); value != object.end(); ++value) {
                Entry entry;
                if (value->isObject()) {
                    const QJsonObject forms = value->toObject();
                    for (auto form = forms.begin(); form != forms.end(); ++form)
                        entry.forms.insert(form.key(), form.value().toString());
                    entry.text = entry.forms.value(otherCategory);
                } else {
                    entry.text = value->toString();
                }
                entries.insert(value.key(), entry);
            }
        }
        it = tables.insert(language, entries);
    }
    return *it;
}

// The entry of a key in the language, else in German; null when neither has it.
// The keys looked up that no table holds, not even the German one: each shows as its key.
QMutex missedMutex;
QSet<QString> missed;

void noteMissed(const QString &key)
{
    // Bounded: a program asking for arbitrary keys again and again never grows this past a page.
    constexpr qsizetype mostKept = 200;
    QMutexLocker locker(&missedMutex);
    // Checked before inserting, so the set holds at most 200 keys; further ones are dropped until
    // forgetMissedKeys() empties it.
    if (missed.size() < mostKept)
        missed.insert(key);
}

// Finding the key is what counts, not its text: an entry with an empty text is returned as it is
// and does not fall back to German.
const Entry *entry(const QString &key, const QString &language)
{
    const auto &entries = table(language);
    auto it = entries.constFind(key);
    if (it != entries.cend())
        return &*it;
    const auto &german = table(QStringLiteral("de"));
    it = german.constFind(key);
    if (it != german.cend())
        return &*it;
    noteMissed(key);
    return nullptr;
}

const icu::PluralRules *rules(const QString &language)
{
    // A language whose rules could not be made is kept as null and not tried again, so callers
    // must expect null. Entries are never removed, which keeps the returned pointers valid.
    static QHash<QString, std::shared_ptr<icu::PluralRules>> cache;
    static QMutex cacheMutex;
    QMutexLocker locker(&cacheMutex);
    auto it = cache.find(language);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::shared_ptr<icu::PluralRules> made(
            icu::PluralRules::forLocale(icu::Locale(language.toLatin1().constData()), status));
        it = cache.insert(language, U_SUCCESS(status) ? made : nullptr);
    }
    return it->get();
}

QString fromUnicode(const icu::UnicodeString &text)
{
    // Both sides hold UTF-16, so the units are copied without conversion. The length is passed
    // because the ICU buffer need not end in a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

const QRegularExpression& placeholderPattern()
{
    // Only one digit belongs to a numbered placeholder: "%12" is "%1" followed by the character 2.
    // A doubled percent sign is no escape, so "%%d" gives a percent sign and then the argument.
    static const QRegularExpression placeholder(QStringLiteral("%(@|lld|ld|d|[1-9])"));
    return placeholder;
}

bool isNumber(const QVariant& value)
{
    // The stored type decides, not the content: the text "5" is no number here, which fill()
    // relies on.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A count as the language writes it: "100.000" in German, "100,000" in English, a fraction with the
// language's decimal sign. The formatter is immutable and may serve every thread at once.
QString countText(double count, const QString& language)
{
    UErrorCode status = U_ZERO_ERROR;
    // At most six decimals are written, and none that are not needed: in German 2.5 becomes "2,5"
    // and 3.0 becomes "3".
    const icu::number::LocalizedNumberFormatter formatter
        = icu::number::NumberFormatter::withLocale(icu::Locale(language.toLatin1().constData()))
              .precision(icu::number::Precision::maxFraction(6));
    const icu::UnicodeString written = formatter.formatDouble(count, status).toString(status);
    // If ICU fails, the count is still shown, but without grouping or decimals.
    return U_SUCCESS(status) ? fromUnicode(written) : QString::number(count, 'f', 0);
}

// Fills a counted text: a number placed into a number placeholder ("%lld", "%ld", "%d") is written as
// the language writes counts; everything else as fill() does.
QString fillCounted(const QString& pattern, const QVariantList& arguments, const QString& language)
{
    QString result;
    qsizetype last = 0;
    int next = 0;
    auto it = placeholderPattern().globalMatch(pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(pattern).mid(last, match.capturedStart() - last);
        const QString kind = match.captured(1);
        // Numbered placeholders do not advance `next`: in "%1 %@" both take the first argument.
        const int index = kind.front().isDigit() ? kind.toInt() - 1 : next++;
        // A placeholder without an argument is copied unchanged. Numbers are put in the language's
        // form only for the "d" kinds, so with 1200 in German "%lld" gives "1.200", while "%@" and
        // "%1" give "1200".
        if (index >= arguments.size())
            result += match.captured(0);
        else if (kind != QLatin1String("@") && !kind.front().isDigit() && isNumber(arguments.at(index)))
            result += countText(arguments.at(index).toDouble(), language);
        else
            result += arguments.at(index).toString();
        // Matching runs over the pattern alone, so a "%d" inside an inserted argument is never
        // filled in turn.
        last = match.capturedEnd();
    }
    result += QStringView(pattern).mid(last);
    return result;
}

} // namespace

static QMutex overrideMutex;
// Empty means that nothing is overridden and German applies.
static QString overriddenLanguage;

QString interfaceLanguage()
{
    QMutexLocker locker(&overrideMutex);
    return overriddenLanguage.isEmpty() ? QStringLiteral("de") : overriddenLanguage;
}

void setInterfaceLanguage(const QString &language)
{
    QMutexLocker locker(&overrideMutex);
    // An unsupported language does not keep the previous override but returns to German.
    overriddenLanguage = supportedLanguages.contains(language) ? language : QString();
}

void useInterfaceLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // ICU keeps a default locale of its own, which setting Qt's does not change.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
}

QString text(const QString &key, const QString &language)
{
    const Entry *found = entry(key, language);
    return found ? found->text : key;
}

bool has(const QString &key)
{
    const QString language = interfaceLanguage();
    // Asks the tables rather than entry(), so that merely testing for a key does not list it among
    // the missed ones.
    return table(language).contains(key) || table(QStringLiteral("de")).contains(key);
}

QString text(const QString &key)
{
    return text(key, interfaceLanguage());
}

QString format(const QString &key, const QVariantList &arguments)
{
    return fill(text(key), arguments);
}

QString fill(const QString &pattern, const QVariantList &arguments)
{
    // Turning every argument into text first keeps fillCounted() from seeing a number, so 2026
    // stays "2026" and does not become "2.026".
    QVariantList written;
    written.reserve(arguments.size());
    // Outside counted texts a number goes in as it is ("Geschäftsjahr 2026").
    for (const QVariant& argument : arguments)
        written.append(argument.toString());
    return fillCounted(pattern, written, interfaceLanguage());
}

QString plural(const QString &key, double count, const QVariantList &arguments)
{
    return plural(key, count, arguments, interfaceLanguage());
}

QString plural(const QString &key, double count, const QVariantList &arguments, const QString &language)
{
    // When arguments are given, the count only selects the form; to be shown, it must be among
    // them.
    const QVariantList filling = arguments.isEmpty() ? QVariantList{count} : arguments;
    const Entry *found = entry(key, language);
    // A key may itself be a text with placeholders, so it is filled as well.
    if (!found)
        return fillCounted(key, filling, language);
    // A German fallback is chosen by German rules.
    const bool own = table(language).contains(key);
    // For example, 3 is "few" in Polish but "other" in German, and a German entry has no "few"
    // form to offer.
    const QString category = pluralCategory(own ? language : QStringLiteral("de"), count);
    // Tries the chosen category, then "other", then the plain text, which serves a key that has no
    // forms.
    const QString form = found->forms.value(category, found->forms.value(otherCategory, found->text));
    return fillCounted(form, filling, language);
}

QString count(double count)
{
    return countText(count, interfaceLanguage());
}

QString pluralCategory(const QString &language, double count)
{
    const icu::PluralRules *languageRules = rules(language);
    return languageRules ? fromUnicode(languageRules->select(count)) : otherCategory;
}

QStringList pluralCategories(const QString &language)
{
    QStringList categories;
    const icu::PluralRules *languageRules = rules(language);
    if (!languageRules)
        return {otherCategory};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> keywords(languageRules->getKeywords(status));
    // Ends at the null after the last keyword or at the first error, keeping the categories read
    // until then.
    while (U_SUCCESS(status) && keywords) {
        const icu::UnicodeString *keyword = keywords->snext(status);
        if (!keyword)
            break;
        categories.append(fromUnicode(*keyword));
    }
    return categories;
}

QStringList tableLanguages()
{
    return supportedLanguages;
}

QStringList keys(const QString &language)
{
    // The order is that of the hash, so it is not sorted.
    return table(language).keys();
}

QHash<QString, QString> pluralForms(const QString &key, const QString &language)
{
    // A missing key yields an empty entry, so it cannot be told from a plain key here.
    return table(language).value(key).forms;
}

QStringList missedKeys()
{
    QMutexLocker locker(&missedMutex);
    // Copied under the lock; sorted because a set has no fixed order.
    QStringList keys(missed.cbegin(), missed.cend());
    keys.sort();
    return keys;
}

void forgetMissedKeys()
{
    QMutexLocker locker(&missedMutex);
    missed.clear();
}

} // namespace LocalizedStrings
