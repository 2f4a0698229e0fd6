// The value readers of the import: numbers in German and English notation, VAT rates with
// exemption words, item types, yes/no words and the words that mark a company.
#pragma once

#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace ImportParsing {

// Lower-case words, compared after trimming and lower-casing.
const QSet<QString>& exemptWords();
const QSet<QString>& yesWords();
const QSet<QString>& noWords();
const QSet<QString>& companyWords();
// Whether a name carries a company's legal form as a word of its own ("Bäckerei Sonnenschein GmbH",
// "Atelier & Co. KG", "Dupont SARL"): a name column of such a row names a company.
bool namesLegalForm(const QString& name);

// The text in lower case as QString::toLower gives it, without its cost for plain ASCII.
QString lowered(QString text);

// "1.234,56" and "1,234.56" give 1234.56; "1.234" gives 1.234; none for "1.234.567", "1e3", text
// and magnitudes of 1e9 and above.
std::optional<double> decimal(const std::optional<QString>& text);

struct Exempt
{
    bool operator==(const Exempt&) const = default;
};
// Exempt, or a fraction: numbers above 1 are percentages.
using VATReading = std::variant<Exempt, double>;
std::optional<VATReading> vatRate(const std::optional<QString>& text);

// "standard" or "text".
std::optional<QString> itemType(const std::optional<QString>& text);
std::optional<bool> boolean(const std::optional<QString>& text);

} // namespace ImportParsing
