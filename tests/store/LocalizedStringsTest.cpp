// The string tables: counted texts in every language's plural forms, one interface language.
#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Matches %@, the number forms and the numbered %1 to %9. A percent sign followed by a space, as
// in 19 %, is left alone. It serves both to build arguments and to find placeholders that were
// never filled.
const QRegularExpression placeholder(QStringLiteral("%(@|lld|ld|d|[1-9])"));

// Arguments for a counted text: the count for every number placeholder, a marked word for every
// text placeholder, in the order of the German text's placeholders.
QVariantList argumentsFor(const QString &key, double count)
{
    // The German form called other sets the order. A key without German forms serves as its own
    // pattern, since such keys carry their placeholders in their name.
    const QString german = LocalizedStrings::pluralForms(key, QStringLiteral("de")).value(QStringLiteral("other"));
    const QString pattern = german.isEmpty() ? key : german;
    QVariantList arguments;
    auto it = placeholder.globalMatch(pattern);
    while (it.hasNext()) {
        const QString kind = it.next().captured(1);
        // A numbered placeholder is skipped and adds no argument of its own.
        if (kind.front().isDigit())
            continue;
        // For issueConfirm.attachments %lld %@ and a count of 1 this gives 1 and «Wort». The
        // guillemets make the inserted word easy to spot in the result.
        arguments.append(kind == QLatin1String("@") ? QVariant(QStringLiteral("«Wort»")) : QVariant(count));
    }
    return arguments;
}

// How the language writes a count: whole numbers grouped (German with a dot, English with a comma,
// French and Polish with a space of their kind), fractions with the language's decimal sign.
QRegularExpression writtenCount(const QString& language, double count)
{
    // Right for small whole numbers only; the two counts that need a separator replace it below.
    QString pattern = QString::number(count, 'f', 0);
    // Languages other than German and English may use either the no-break space or its narrow
    // form, so both are accepted.
    if (count == 100000.0) {
        pattern = language == QLatin1String("de") ? QStringLiteral("100\\.000")
            : language == QLatin1String("en")     ? QStringLiteral("100,000")
                                                  : QStringLiteral("100[\\x{00A0}\\x{202F}]000");
    } else if (count == 1.5) {
        pattern = language == QLatin1String("en") ? QStringLiteral("1\\.5") : QStringLiteral("1,5");
    }
    // The count must stand free of other digits: a 2 is not found inside 22, nor a 5 inside 15.
    return QRegularExpression(QStringLiteral("(^|\\D)") + pattern + QStringLiteral("(\\D|$)"));
}

// The forms are compared as sets, so a missing form fails just as a surplus one does, for instance
// a few in German.
TEST(LocalizedStringsTest, everyCountedTextHasExactlyThePluralFormsOfItsLanguage)
{
    int counted = 0;
    for (const QString &language : LocalizedStrings::tableLanguages()) {
        const QStringList categories = LocalizedStrings::pluralCategories(language);
        const QSet<QString> wanted(categories.cbegin(), categories.cend());
        for (const QString &key : LocalizedStrings::keys(language)) {
            const QHash<QString, QString> forms = LocalizedStrings::pluralForms(key, language);
            // A key without plural forms is a plain text and has nothing to compare.
            if (forms.isEmpty())
                continue;
            ++counted;
            const QStringList present = forms.keys();
            EXPECT_EQ(QSet<QString>(present.cbegin(), present.cend()), wanted)
                << language.toStdString() << ": " << key.toStdString();
        }
    }
    // Keeps the test from passing on empty tables, where the loops would check nothing.
    EXPECT_GT(counted, 30);
}

TEST(LocalizedStringsTest, everyCountedTextReadsWholeForEveryCount)
{
    for (const QString &language : LocalizedStrings::tableLanguages()) {
        for (const QString &key : LocalizedStrings::keys(language)) {
            if (LocalizedStrings::pluralForms(key, language).isEmpty())
                continue;
            // The counts reach different rules: in Polish 1, 2, 5 and 1.5 each take another form
            // and 22 goes with 2, while French treats 0 and 1.5 like 1. 100000 tests the grouping.
            for (const double count : { 0.0, 1.0, 2.0, 5.0, 22.0, 1.5, 100000.0 }) {
                const QString shown = LocalizedStrings::plural(key, count, argumentsFor(key, count), language);
                // Language, key, count and result go into every message, since one failing text
                // could not be found otherwise among all the combinations.
                const QString where = language + QStringLiteral(" ") + key + QStringLiteral(" @ ")
                    + QString::number(count) + QStringLiteral(": ") + shown;
                // A placeholder left in the text means that a translation asks for more arguments,
                // or other ones, than the German text supplies.
                EXPECT_FALSE(shown.contains(placeholder)) << where.toStdString();
                EXPECT_FALSE(shown.trimmed().isEmpty()) << where.toStdString();
                // Only the form of exactly one may leave the number out ("Einen Kunden löschen?").
                if (count != 1.0) {
                    EXPECT_TRUE(shown.contains(writtenCount(language, count))) << where.toStdString();
                }
                // Guards against a large count in exponent form, such as 1e+05 for 100000.
                EXPECT_FALSE(shown.contains(QStringLiteral("e+"))) << where.toStdString();
            }
        }
    }
}

// One expectation for the table below. The texts are UTF-8, and the count is a double so that
// fractions such as 1.5 can be tested.
struct PluralCase
{
    const char *language;
    const char *key;
    double count;
    const char *expected;
};

// Carries no state; it only ties the cases to the test body.
class PluralFormTest : public ::testing::TestWithParam<PluralCase>
{
};

TEST_P(PluralFormTest, choosesTheFormOfTheLanguagesRules)
{
    const PluralCase &c = GetParam();
    const QString key = QString::fromUtf8(c.key);
    // Only the language code is plain Latin-1. Keys and expected texts contain umlauts and Polish
    // letters and must be read as UTF-8.
    EXPECT_EQ(LocalizedStrings::plural(key, c.count, argumentsFor(key, c.count), QString::fromLatin1(c.language)),
        QString::fromUtf8(c.expected));
}

// Whole sentences are compared, including the «Wort» from argumentsFor. Polish shows why two nouns
// are needed: 22 and 5 both read dni, and only znaki for 3 against znaków for 12 tells the two
// forms apart. French keeps the singular for 0 and 1.5, where German already uses the plural.
INSTANTIATE_TEST_SUITE_P(Languages, PluralFormTest,
    ::testing::Values(PluralCase { "de", "%lld Tage", 1, "1 Tag" }, PluralCase { "de", "%lld Tage", 0, "0 Tage" },
        PluralCase { "de", "%lld Tage", 1.5, "1,5 Tage" }, PluralCase { "de", "%lld Tage", 22, "22 Tage" },
        PluralCase { "de", "%lld Tage", 100000, "100.000 Tage" }, PluralCase { "de", "%lld Tage", 1234, "1.234 Tage" },
        PluralCase { "de", "expense.summary.unconverted %lld %@", 100000,
            "100.000 Ausgaben ohne Betrag in «Wort» sind in den Summen nicht enthalten." },
        PluralCase { "en", "%lld Tage", 100000, "100,000 days" },
        PluralCase { "de", "bulkDelete.clients.title %lld", 1, "Einen Kunden löschen?" },
        PluralCase { "de", "bulkDelete.clients.title %lld", 2, "2 Kunden löschen?" },
        PluralCase {
            "de", "issueConfirm.attachments %lld %@", 1, "1 Anhang wird Teil des ausgestellten Belegs: «Wort»." },
        PluralCase { "de", "bulkDelete.clients.kept %lld %@", 1,
            "Nicht gelöscht wird ein Kunde mit Belegen oder wiederkehrenden Rechnungen: «Wort»" },
        PluralCase { "de", "recurring.start.pastPeriods %lld", 3,
            "Das Startdatum liegt in der Vergangenheit. Es werden sofort 3 Rechnungen für vergangene Zeiträume "
            "erstellt." },
        PluralCase { "en", "%lld Tage", 1, "1 day" }, PluralCase { "en", "%lld Tage", 1.5, "1.5 days" },
        PluralCase { "fr", "%lld Tage", 0, "0 jour" }, PluralCase { "fr", "%lld Tage", 1.5, "1,5 jour" },
        PluralCase { "fr", "%lld Tage", 2, "2 jours" }, PluralCase { "pl", "%lld Tage", 1, "1 dzień" },
        PluralCase { "pl", "%lld Tage", 22, "22 dni" }, PluralCase { "pl", "%lld Tage", 5, "5 dni" },
        PluralCase { "pl", "%lld Tage", 1.5, "1,5 dnia" },
        PluralCase { "pl", "Höchstens %lld Zeichen.", 3, "Najwyżej 3 znaki." },
        PluralCase { "pl", "Höchstens %lld Zeichen.", 12, "Najwyżej 12 znaków." }));

TEST(LocalizedStringsTest, aKeyHasOneTextAcrossTheTableFilesOfItsLanguage)
{
    // Each subsystem keeps its own file; a key two files give different texts would show whichever
    // file is read last, in every place that uses it.
    int files = 0;
    for (const QString &language : LocalizedStrings::tableLanguages()) {
        // Started anew for each language, because the same key naturally has different texts in
        // different languages. It keeps the first file that had the key together with its value.
        QHash<QString, QPair<QString, QJsonValue>> seen;
        const QDir folder(QStringLiteral(":/strings/%1").arg(language));
        // Sorting by name fixes which file counts as the earlier one, so a failure names the two
        // files in the same order on every run.
        for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            ++files;
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            for (auto value = object.begin(); value != object.end(); ++value) {
                const auto earlier = seen.constFind(value.key());
                // The first occurrence is only remembered. A later one passes if its value is
                // equal, so a key may be repeated as long as the text, or the whole set of plural
                // forms, is the same.
                if (earlier == seen.constEnd()) {
                    seen.insert(value.key(), {name, value.value()});
                    continue;
                }
                EXPECT_EQ(earlier->second, value.value())
                    << language.toStdString() << ": \"" << value.key().toStdString() << "\" in "
                    << earlier->first.toStdString() << " and " << name.toStdString();
            }
        }
    }
    // Without this, a resource folder that is missing or empty would let the test pass unread.
    EXPECT_GT(files, 40);
}

TEST(LocalizedStringsTest, aKeyOnlyGermanHasIsCountedByGermanRules)
{
    // English has no text of its own for it: the German one-form is the right one for 1.
    EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("%lld Rechnungen"), 1, {}, QStringLiteral("en")),
        QStringLiteral("1 Rechnung"));
}

TEST(LocalizedStringsTest, pluralRulesAreTheCldrCategoriesOfEachLanguage)
{
    // The order in which the categories are returned does not matter here, so both sides are
    // compared in alphabetical order.
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    EXPECT_EQ(sorted(LocalizedStrings::pluralCategories(QStringLiteral("de"))), QStringList({"one", "other"}));
    EXPECT_EQ(sorted(LocalizedStrings::pluralCategories(QStringLiteral("nl"))), QStringList({"one", "other"}));
    // French has a many form of its own, used for round millions such as 1000000.
    EXPECT_EQ(sorted(LocalizedStrings::pluralCategories(QStringLiteral("fr"))), QStringList({"many", "one", "other"}));
    EXPECT_EQ(sorted(LocalizedStrings::pluralCategories(QStringLiteral("pl"))),
        QStringList({"few", "many", "one", "other"}));
}

// Every count the screens show goes through one writer: grouped by thousands as German writes them,
// alone and inside the counted texts that carry one.
TEST(LocalizedStringsTest, countsAreWrittenWithTheirThousandsSeparatorAloneAndInTheirTexts)
{
    struct Written
    {
        double count;
        const char* alone;
    };
    // 999 and 1000 lie on either side of the first separator, and 1234567 needs two. 1 is included
    // for the texts whose wording changes.
    const Written counts[] = { { 1, "1" }, { 2, "2" }, { 999, "999" }, { 1000, "1.000" }, { 100000, "100.000" },
        { 1234567, "1.234.567" } };
    const QString gesamt = QStringLiteral("gesamt");
    for (const Written& c : counts) {
        const QString n = QString::fromLatin1(c.alone);
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(LocalizedStrings::count(c.count), n);
        // Without an argument list the count itself fills the placeholder.
        EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("dashboard.showAll %lld"), c.count),
            QStringLiteral("Alle %1 anzeigen").arg(n));
        EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("Alle %lld anzeigen"), c.count),
            QStringLiteral("Alle %1 anzeigen").arg(n));
        // With an argument list the count is passed twice: once to choose the form, and once as
        // the first argument to be shown.
        EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("%lld %@"), c.count, { c.count, gesamt }),
            n + QStringLiteral(" gesamt"));
        EXPECT_EQ(
            LocalizedStrings::plural(QStringLiteral("%d importieren"), c.count), n + QStringLiteral(" importieren"));
        EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("invoiceList.cancelled.showAll %lld"), c.count),
            QStringLiteral("Stornierte einblenden (%1)").arg(n));
        EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("Rechnungen (%lld)"), c.count),
            QStringLiteral("Rechnungen (%1)").arg(n));
        // Here the noun changes too: 1 Rechnung, but 2 Rechnungen.
        EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("%lld Rechnungen"), c.count),
            c.count == 1 ? QStringLiteral("1 Rechnung") : n + QStringLiteral(" Rechnungen"));
        // Of a larger whole, the first count chooses the form.
        EXPECT_EQ(LocalizedStrings::plural(
                      QStringLiteral("receipt.batch.someStored %lld %lld"), c.count, { c.count, 2000000 }),
            QStringLiteral("%1 von 2.000.000 Belegen %2 schon gespeichert")
                .arg(n, c.count == 1 ? QStringLiteral("ist") : QStringLiteral("sind")));
    }
}

TEST(LocalizedStringsTest, theInterfaceIsGermanWhateverTheSessionLanguage)
{
    // The suite runs again under English and French sessions; the texts stay German there too.
    EXPECT_EQ(LocalizedStrings::interfaceLanguage(), QStringLiteral("de"));
    EXPECT_EQ(LocalizedStrings::text(QStringLiteral("saveFailure.diskFull")),
        QStringLiteral("Auf dem Datenträger ist nicht mehr genug Platz frei."));
    // Called without a language, so the form and the words must come from the interface language.
    EXPECT_EQ(LocalizedStrings::plural(QStringLiteral("%lld Tage"), 1), QStringLiteral("1 Tag"));
}

} // namespace
