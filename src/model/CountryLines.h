// The country line of a postal address: when an address block gets one and how it reads, and how a
// line of an address text is recognised as one.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QSet>
#include <QString>

#include <optional>

namespace CountryLines {

// The last line of an address in a country other than the home country: the region's name in the
// document language (the current locale without one), upper-cased; a country the normalisation does
// not know upper-cased as typed. None for an empty country, the home country or one of its names.
std::optional<QString> addressCountryLine(
    const QString& country, const QString& homeCountry, std::optional<DocumentLanguage> language);

// The region's names in the five document locales and the current locale, upper-cased.
QSet<QString> countryNames(const QString& regionCode);

// The upper-cased names of every ISO region in those locales; built once per process.
const QSet<QString>& allCountryNames();

// Whether a line of an address text names a country: two capital ASCII letters, the hint (ignoring
// case), or a known country name in any letter case.
bool isCountryLine(const QString& line, const std::optional<QString>& countryHint);

} // namespace CountryLines
