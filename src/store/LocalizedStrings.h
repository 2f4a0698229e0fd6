// The application's string tables: user texts behind dotted keys (or the German text as key),
// in the interface language, with the plural forms of counted texts.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace LocalizedStrings {

// The interface language: German, whatever language the session runs in. Documents keep their
// own language and ask for it by name.
QString interfaceLanguage();
// Overrides the interface language (tests of the other tables); an empty text returns to German.
void setInterfaceLanguage(const QString &language);
// Makes German the locale of everything the process formats without naming a locale (Qt's and
// ICU's defaults): month and weekday names, country names, number and date forms of the controls.
// Called once at start, before any window exists; the session's own locale is never used.
void useInterfaceLocale();

// The text of a key in the interface language, falling back to German, then to the key itself.
// A counted key answers its "other" form.
QString text(const QString &key);
QString text(const QString &key, const QString &language);
// Whether the interface language's table or the German one holds the key (a country's own
// wording of a text, looked for before the common one).
bool has(const QString &key);
// The text with its placeholders ("%@", "%lld", "%d", "%1" …) filled in order.
QString format(const QString &key, const QVariantList &arguments);
// Fills the placeholders of a pattern: "%@", "%lld", "%ld" and "%d" take the arguments in order,
// "%1" … "%9" the argument of that number; a placeholder without its argument stays as it is.
QString fill(const QString &pattern, const QVariantList &arguments);

// ---- Counted texts ----
// A counted key holds one form per plural category of its language ("one", "few", "many",
// "other" …). The form is chosen by the language's plural rules for the count, then filled with
// the arguments, or with the count alone when none are given.
QString plural(const QString &key, double count, const QVariantList &arguments = {});
// A count standing alone (a figure on a tile, a capsule) as the interface language writes the
// counts of its counted texts: "100.000".
QString count(double count);
QString plural(const QString &key, double count, const QVariantList &arguments, const QString &language);
// The plural category of a count in a language by its rules ("one" for 1 in German).
QString pluralCategory(const QString &language, double count);
// Every plural category a language distinguishes.
QStringList pluralCategories(const QString &language);

// ---- Inspection (tests) ----
// The languages that have string tables.
QStringList tableLanguages();
// The keys of a language's own table, counted or not.
QStringList keys(const QString &language);
// The forms of a counted key in a language's own table by category; empty for a plain key.
QHash<QString, QString> pluralForms(const QString &key, const QString &language);
// The keys looked up so far that not even the German table holds, sorted; forgotten again by
// a test that looks up a missing key on purpose.
QStringList missedKeys();
void forgetMissedKeys();

} // namespace LocalizedStrings
