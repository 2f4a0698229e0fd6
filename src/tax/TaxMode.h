// The tax treatment of a document or company, with its names and legal notes per company country.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class TaxMode
{
public:
    enum Value : quint8 {
        regular,
        kleinunternehmer,
        reverseCharge,
        intraCommunitySupply,
        exportSupply,
        notTaxable,
        marginSecondHand,
        marginArt,
        marginCollectors,
    };

    constexpr TaxMode(Value value = regular)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<TaxMode>& allCases();
    // The raw text compared exactly: "Regular" and "" are no mode.
    static std::optional<TaxMode> fromRawValue(QStringView text);
    // A stored `taxModeRaw`: absent or unreadable counts as regular.
    static TaxMode fromStored(const std::optional<QString>& text);
    QString rawValue() const;

    bool isMarginScheme() const;
    // Whether the mode may be offered to a company of the country.
    bool isAvailable(CompanyCountry country) const;
    // The margin modes offered to a company of the country, never empty.
    static QList<TaxMode> marginModes(CompanyCountry country);

    // The EN 16931 VAT category of the mode; none for regular, where each rate decides.
    std::optional<QString> vatCategoryCode() const;

    // The name of the mode for a company country, in the interface language.
    QString displayName(CompanyCountry country) const;
    // The kind of goods of a margin mode (the second half of its name); empty for other modes.
    QString marginGoodsName() const;
    // The short exemption text of the e-invoice and of the note previews; never empty.
    QString exemptionText(CompanyCountry country, std::optional<DocumentLanguage> language = std::nullopt) const;
    // The legal note printed on a document of this mode; none for regular.
    std::optional<QString> invoiceNote(
        CompanyCountry country, std::optional<DocumentLanguage> language = std::nullopt) const;
    // The legal note of the margin modes; none for the other modes.
    std::optional<QString> marginNote(
        CompanyCountry country, std::optional<DocumentLanguage> language = std::nullopt) const;

private:
    Value m_value;
};
