// The VAT exemption note that invoices and quotes share: whether a document has exempt lines, and
// the text its stored exemption gives for them.
#pragma once

#include "model/DocumentLine.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/TaxMode.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// A standard line with category "E" on a document in the regular (or an unreadable) tax mode;
// zero-rated lines ("Z") do not count.
template <typename Line> bool hasTaxExemptStandardLines(const QString& taxModeRaw, const QList<Line*>& lines)
{
    const std::optional<TaxMode> mode = TaxMode::fromRawValue(taxModeRaw);
    if (mode && *mode != TaxMode::regular)
        return false;
    return std::any_of(lines.cbegin(), lines.cend(), [](const Line* line) {
        return DocumentLine::isStandard(line->itemType()) && line->vatCategoryRaw() == QStringLiteral("E");
    });
}

// The stored exemption as printed: a free text as stored, a preset reason's legal text in the
// language; none when nothing is chosen.
std::optional<QString> storedExemptionNote(
    const std::optional<QString>& vatExemptionRaw, std::optional<DocumentLanguage> language);
