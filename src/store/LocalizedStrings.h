// The application's string tables: user texts behind dotted keys (or the German text as key),
// in the interface language.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace LocalizedStrings {

// The interface language: the first of the preferred languages among German, English, French
// and Polish; German otherwise.
QString interfaceLanguage();
// Overrides the interface language (tests, settings); an empty text returns to the system's.
void setInterfaceLanguage(const QString &language);

// The text of a key in the interface language, falling back to German, then to the key itself.
QString text(const QString &key);
QString text(const QString &key, const QString &language);
// The text with its placeholders ("%@", "%lld", "%d", "%1" …) filled in order.
QString format(const QString &key, const QVariantList &arguments);
// Fills the placeholders of a pattern: "%@", "%lld", "%ld" and "%d" take the arguments in order,
// "%1" … "%9" the argument of that number; a placeholder without its argument stays as it is.
QString fill(const QString &pattern, const QVariantList &arguments);

} // namespace LocalizedStrings
