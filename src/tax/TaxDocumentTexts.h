// The tax texts printed on documents, in the five document languages, keyed by their German text
// (or a dotted key where the text has placeholders).
#pragma once

#include "tax/DocumentLanguage.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace TaxDocumentTexts {

// The key's text in the document language. German answers the key itself unless the table gives a
// German text; a key that the Dutch column lacks is answered in English; any other missing text is
// the key itself. Without a language, the interface language answers.
QString localizedString(const QString& key, std::optional<DocumentLanguage> language);

// The key's text used as a format: "%@" and "%lld" are filled with the arguments in order, "%1" …
// "%9" with the argument of that number (`LocalizedStrings::fill`).
QString localizedFormat(const QString& key, std::optional<DocumentLanguage> language, const QVariantList& arguments);

} // namespace TaxDocumentTexts
