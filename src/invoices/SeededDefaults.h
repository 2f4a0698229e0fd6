// The rule by which the defaults an invoice or quote editor fills in follow a newly chosen client:
// a value takes the client's new default only while the user has left it as it was last filled in,
// and the new default is what the next choice is compared with either way. The editors keep each
// such value beside its seeded copy under the same names.
#pragma once

#include "tax/TaxSetting.h"

#include <QString>

namespace SeededDefaults {

// The header and footer texts, each on its own.
template <typename Editor> void followTexts(Editor& editor, const QString& header, const QString& footer)
{
    if (editor.headerNote() == editor.seededHeaderNote())
        editor.setHeaderNote(header);
    if (editor.footerNote() == editor.seededFooterNote())
        editor.setFooterNote(footer);
    editor.setSeededHeaderNote(header);
    editor.setSeededFooterNote(footer);
}

// The tax mode and flat-rate scheme, as one setting: both follow, or neither.
template <typename Editor> void followTaxSetting(Editor& editor, const TaxSetting& setting)
{
    if (TaxSetting { editor.taxMode(), editor.flatRateScheme() } == editor.seededTaxSetting()) {
        editor.setTaxMode(setting.taxMode);
        editor.setFlatRateScheme(setting.flatRateScheme);
    }
    editor.setSeededTaxSetting(setting);
}

} // namespace SeededDefaults
