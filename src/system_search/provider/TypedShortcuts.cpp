/*
 * Matches typed words against a fixed table of phrases and turns each match into a result whose
 * identifier alone is enough to run it or draw it again. results() expands the phrases of every
 * shortcut into word lists through variantsOf(), compares them with the typed words, and builds
 * shortcut results by writing an identifier and handing it to describe(). describe() reads that
 * identifier back through action(), so both directions share one format and one check of the
 * parameter. The table is the only state kept here; phrases are translated on each search and
 * records come from the index passed in.
 */
#include "system_search/provider/TypedShortcuts.h"

#include "store/LocalizedStrings.h"
#include "system_search/IntentParameters.h"

namespace {

const QString clientParameter = QStringLiteral("${client}");
const QString targetParameter = QStringLiteral("${target}");
const QString invoiceParameter = QStringLiteral("${invoice}");
const QString periodParameter = QStringLiteral("${period}");
const QString filterParameter = QStringLiteral("${filter}");
// How many records one typed shortcut lists at most.
constexpr qsizetype recordLimit = 10;

// The order of phrases matters beyond matching: describe() takes the title for a named client from
// a fixed position in this list, so inserting a phrase ahead of that one changes the title.
struct Shortcut
{
    // Goes into the result identifier and is compared by name in describe() and desktopActions(),
    // so a rename has to reach those comparisons too.
    QString action;
    QString title;
    QString symbol;
    // Keys of the string tables, the German phrase itself; a record's placeholder stands last.
    QStringList phrases;
    // The parameter a phrase without one runs with.
    QString defaultParameter;
};

// The list is built on first use and lives until the process ends, which keeps the pointers handed
// out by shortcutOf() valid. Its order is the order of the results. Only "open-invoices" and
// "revenue" carry a default parameter, because describe() must resolve theirs to a value before it
// can form a title.
const QList<Shortcut>& shortcuts()
{
    static const QList<Shortcut> list {
        { QStringLiteral("new-invoice"), QStringLiteral("Neue Rechnung"), QStringLiteral("doc.text"),
            { QStringLiteral("Neue Rechnung"), QStringLiteral("Erstelle eine Rechnung"), QStringLiteral("Rechnung erstellen"),
                QStringLiteral("Neue Rechnung mit"), QStringLiteral("Neue Rechnung für ${client}"),
                QStringLiteral("Rechnung für ${client}") },
            {} },
        { QStringLiteral("capture-receipt"), QStringLiteral("Beleg erfassen"), QStringLiteral("doc.viewfinder"),
            { QStringLiteral("Beleg erfassen"), QStringLiteral("Neuer Beleg"), QStringLiteral("Beleg scannen"),
                QStringLiteral("Quittung erfassen") },
            {} },
        { QStringLiteral("open-invoices"), QStringLiteral("Offene Rechnungen"), QStringLiteral("clock.badge.exclamationmark"),
            { QStringLiteral("Offene Rechnungen"), QStringLiteral("Zeig meine offenen Rechnungen"),
                QStringLiteral("Welche Rechnungen sind offen"), QStringLiteral("${filter} Rechnungen") },
            OpenInvoiceFilter(OpenInvoiceFilter::open).rawValue() },
        { QStringLiteral("revenue"), QStringLiteral("Umsatz"), QStringLiteral("chart.bar"),
            { QStringLiteral("Umsatz"), QStringLiteral("Wie viel Umsatz habe ich"), QStringLiteral("Umsatz ${period}"),
                QStringLiteral("Wie viel Umsatz habe ich ${period}") },
            RevenuePeriod(RevenuePeriod::thisMonth).rawValue() },
        { QStringLiteral("new-quote"), QStringLiteral("Neues Angebot"), QStringLiteral("doc.text.magnifyingglass"),
            { QStringLiteral("Neues Angebot"), QStringLiteral("Erstelle ein Angebot"), QStringLiteral("Angebot erstellen"),
                QStringLiteral("Neues Angebot für ${client}") },
            {} },
        { QStringLiteral("open-invoice"), QStringLiteral("Rechnung öffnen"), QStringLiteral("doc.text"),
            { QStringLiteral("Rechnung öffnen ${invoice}"), QStringLiteral("Rechnung suchen ${invoice}"),
                QStringLiteral("Such eine Rechnung ${invoice}") },
            {} },
        { QStringLiteral("open-client"), QStringLiteral("Kunde öffnen"), QStringLiteral("person.2"),
            { QStringLiteral("Kunde öffnen ${target}"), QStringLiteral("Kunden suchen ${target}"),
                QStringLiteral("Öffne den Kunden ${target}") },
            {} },
    };
    return list;
}

// Returns null for an unknown name; action() relies on this to reject identifiers that merely
// carry the prefix.
const Shortcut* shortcutOf(const QString& action)
{
    for (const Shortcut& shortcut : shortcuts()) {
        if (shortcut.action == action)
            return &shortcut;
    }
    return nullptr;
}

// Typed text and phrases both pass through here, so they are compared in the same normalized form.
// Text that yields no query gives an empty list, which begins() never matches.
QStringList cleanedWords(const QString& text)
{
    const std::optional<SearchQuery> query = normalizedSearchQuery(text);
    return query ? query->tokens : QStringList();
}

// One way to type a phrase: its words cleaned, the parameter value it sets, and the kind of record
// the typed text after it names (none when it names none).
struct Variant
{
    QStringList words;
    QString parameter;
    QString placeholder;
};

// Adds one variant for each title and synonym of each value, all with the value's raw form as
// parameter. For "${filter} Rechnungen" the words before are empty and the words after hold the
// cleaned "Rechnungen", so the value's own words come first.
template<typename Values>
void addValueVariants(QList<Variant>& variants, const QStringList& before, const QStringList& after, const Values& values)
{
    for (const auto& value : values) {
        QStringList texts { value.displayTitle() };
        texts += value.synonyms();
        for (const QString& text : texts)
            variants.append({ before + cleanedWords(text) + after, value.rawValue(), {} });
    }
}

// Expands one phrase into everything that can be typed for it. A period or filter is a closed set
// and is written out in full; a record placeholder stays open and is resolved later against the
// index. A phrase can hold one placeholder only, since the first one found decides the result.
QList<Variant> variantsOf(const QString& phrase)
{
    // The placeholder is searched in the translated text because a translation may put it in
    // another place than the German key does.
    const QString localized = LocalizedStrings::text(phrase);
    QList<Variant> variants;
    for (const QString& placeholder : { periodParameter, filterParameter }) {
        const qsizetype at = localized.indexOf(placeholder);
        if (at < 0)
            continue;
        const QStringList before = cleanedWords(localized.left(at));
        const QStringList after = cleanedWords(localized.mid(at + placeholder.size()));
        if (placeholder == periodParameter)
            addValueVariants(variants, before, after, RevenuePeriod::allCases());
        else
            addValueVariants(variants, before, after, OpenInvoiceFilter::allCases());
        return variants;
    }
    // Only the words before the placeholder are kept. Words that a translation puts after it would
    // be dropped, hence the rule that a record's placeholder stands last.
    for (const QString& placeholder : { clientParameter, targetParameter, invoiceParameter }) {
        const qsizetype at = localized.indexOf(placeholder);
        if (at >= 0)
            return { { cleanedWords(localized.left(at)), {}, placeholder } };
    }
    return { { cleanedWords(localized), {}, {} } };
}

// Typed words begin the phrase's words: all but the last equal, the last begun.
bool begins(const QStringList& typed, const QStringList& words)
{
    // Without the size check the loop and the last access would read past the phrase's words.
    // Typed "neue re" begins "neue rechnung", while "neu rechnung" does not, because only the last
    // word may be unfinished.
    if (typed.isEmpty() || typed.size() > words.size())
        return false;
    for (qsizetype i = 0; i + 1 < typed.size(); ++i) {
        if (typed.at(i) != words.at(i))
            return false;
    }
    return words.at(typed.size() - 1).startsWith(typed.constLast());
}

// The first letter is raised after the replacement, since a value such as a filter's title can
// open the sentence.
QString filled(const QString& key, const QString& placeholder, const QString& value)
{
    QString text = LocalizedStrings::text(key);
    text.replace(placeholder, value);
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The parameter is appended as it is, without escaping; action() undoes this by splitting at the
// first colon after the prefix.
QString actionIdentifier(const QString& action, const QString& parameter)
{
    QString identifier = QLatin1String(TypedShortcuts::actionPrefix) + action;
    if (!parameter.isEmpty())
        identifier += QLatin1Char(':') + parameter;
    return identifier;
}

QString description()
{
    return LocalizedStrings::text(QStringLiteral("search.shortcut.description"));
}

} // namespace

namespace TypedShortcuts {

QString itemSymbol(const SearchIndexItem& item)
{
    return item.domain == QLatin1String("invoice") ? QStringLiteral("doc.text") : QStringLiteral("person");
}

// Checks only that the name is in the table; whether the parameter makes sense is left to
// describe(). A trailing colon with nothing behind it gives the same empty parameter as no colon.
std::optional<std::pair<QString, QString>> action(const QString& identifier)
{
    if (!identifier.startsWith(QLatin1String(actionPrefix)))
        return std::nullopt;
    // sizeof counts the terminating null, so "action:" measures 8 and 7 characters are cut off.
    const QString rest = identifier.mid(qsizetype(sizeof actionPrefix) - 1);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? rest : rest.left(colon);
    if (!shortcutOf(name))
        return std::nullopt;
    // Only the first colon separates, so a record identifier that contains colons itself survives
    // whole: "action:new-invoice:a:b" gives "new-invoice" and "a:b".
    return std::pair { name, colon < 0 ? QString() : rest.mid(colon + 1) };
}

// Rebuilds a result without the typed text. Each branch either settles the title or rejects the
// identifier, so a stale or malformed one yields nothing rather than a result with a wrong title.
std::optional<TypedShortcutResult> describe(const QString& identifier, const SearchIndexReader& index)
{
    const auto named = action(identifier);
    if (!named)
        return std::nullopt;
    const auto& [name, parameter] = *named;
    // Cannot be null here, because action() has already found the same name in the table.
    const Shortcut* shortcut = shortcutOf(name);
    TypedShortcutResult result { identifier, LocalizedStrings::text(shortcut->title), description(), shortcut->symbol };
    if (name == QLatin1String("revenue")) {
        const std::optional<RevenuePeriod> period = RevenuePeriod::fromRawValue(parameter);
        if (!period)
            return std::nullopt;
        result.title = filled(QStringLiteral("Umsatz ${period}"), periodParameter, period->displayTitle());
    } else if (name == QLatin1String("open-invoices")) {
        const std::optional<OpenInvoiceFilter> filter = OpenInvoiceFilter::fromRawValue(parameter);
        if (!filter)
            return std::nullopt;
        result.title = filled(QStringLiteral("${filter} Rechnungen"), filterParameter, filter->displayTitle());
    } else if (!parameter.isEmpty()) {
        const SearchIndexItem* client = index.item(parameter);
        // Only these two shortcuts accept a record as parameter, and it has to be a client still
        // in the index; an invoice's identifier is refused.
        if ((name != QLatin1String("new-invoice") && name != QLatin1String("new-quote")) || !client
            || client->domain != QLatin1String("client"))
            return std::nullopt;
        // Positions 4 and 3 are the "für ${client}" phrases of the two shortcuts.
        result.title = filled(shortcut->phrases.at(name == QLatin1String("new-invoice") ? 4 : 3), clientParameter, client->title);
    } else if (name == QLatin1String("open-invoice") || name == QLatin1String("open-client")) {
        // These name their record; the record's own result stands for them.
        return std::nullopt;
    }
    return result;
}

// Typing the German "Umsatz" shows the flow: the plain phrase adds the default period first, then
// each variant of "Umsatz ${period}" begins with the same word and adds its own period, with the
// default's repeat dropped. Typing on narrows the list to the periods whose words still fit.
QList<TypedShortcutResult> results(const QString& typed, const SearchIndexReader& index)
{
    const QStringList words = cleanedWords(typed);
    // One or two letters would offer every shortcut.
    if (words.isEmpty() || (words.size() == 1 && words.first().size() < 3))
        return {};
    QList<TypedShortcutResult> found;
    QSet<QString> seen;
    // Several phrases often lead to the same identifier, so the first one wins and keeps its
    // place. An empty result from describe() is skipped silently, which lets the loops below try
    // identifiers that may not stand alone.
    const auto add = [&](std::optional<TypedShortcutResult> result) {
        if (result && !seen.contains(result->identifier)) {
            seen.insert(result->identifier);
            found.append(*std::move(result));
        }
    };
    for (const Shortcut& shortcut : shortcuts()) {
        for (const QString& phrase : shortcut.phrases) {
            for (const Variant& variant : variantsOf(phrase)) {
                if (variant.placeholder.isEmpty()) {
                    if (begins(words, variant.words))
                        add(describe(actionIdentifier(shortcut.action, variant.parameter.isEmpty() ? shortcut.defaultParameter : variant.parameter), index));
                    continue;
                }
                // Splits the typed words: up to this count they belong to the phrase, anything
                // beyond names a record. With "neue rechnung für" the count is 3, so a fourth word
                // starts the search for clients.
                const qsizetype literal = variant.words.size();
                if (words.size() <= literal) {
                    // Still typing the phrase: the shortcut without its record, where it has one.
                    if (begins(words, variant.words))
                        add(describe(actionIdentifier(shortcut.action, shortcut.defaultParameter), index));
                    continue;
                }
                // Once a record is being named, the phrase itself has to be complete and equal; a
                // begun last word no longer counts.
                if (words.mid(0, literal) != variant.words)
                    continue;
                const QStringList rest = words.mid(literal);
                // The query is assembled from words that are already cleaned: the rest "müller",
                // "bau" gives the joined text "müllerbau" and the two tokens.
                const SearchQuery query { rest.join(QString()), rest };
                const QString domain
                    = variant.placeholder == invoiceParameter ? QStringLiteral("invoice") : QStringLiteral("client");
                for (const SearchIndexItem* item : index.matching(query, domain, recordLimit)) {
                    // A client placeholder makes the record a parameter of the shortcut. The other
                    // two placeholders return the record under its own identifier, so it opens
                    // like any record found by a plain search.
                    if (variant.placeholder == clientParameter)
                        add(describe(actionIdentifier(shortcut.action, item->identifier), index));
                    else
                        add(TypedShortcutResult { item->identifier, item->title, item->description, itemSymbol(*item) });
                }
            }
        }
    }
    return found;
}

QList<DesktopAction> desktopActions()
{
    QList<DesktopAction> actions;
    for (const Shortcut& shortcut : shortcuts()) {
        // These two do nothing without a record, so they cannot be offered as fixed entries.
        if (shortcut.action == QLatin1String("open-invoice") || shortcut.action == QLatin1String("open-client"))
            continue;
        actions.append({ shortcut.action, LocalizedStrings::text(shortcut.title), shortcut.symbol });
    }
    return actions;
}

} // namespace TypedShortcuts
