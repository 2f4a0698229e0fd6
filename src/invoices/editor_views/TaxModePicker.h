// The tax treatment of a document: the choices that suit the company's country, the agricultural
// flat-rate scheme through the same dropdown, and the kind of goods under a margin scheme.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"
#include "tax/TaxModeChoice.h"

#include <QWidget>

#include <optional>

class ModernDropdown;

class TaxModePicker : public QWidget
{
    Q_OBJECT

public:
    // `includeMarginScheme`: the invoice and quote editors offer it, the recurring editor does not.
    // `offersFlatRate`: whether the company profile uses the scheme.
    TaxModePicker(TaxMode taxMode, const std::optional<FlatRateScheme>& flatRate, CompanyCountry country,
        bool includeMarginScheme, bool offersFlatRate, QWidget* parent = nullptr);

    TaxMode taxMode() const { return m_taxMode; }
    const std::optional<FlatRateScheme>& flatRate() const { return m_flatRate; }
    // The document's values changed elsewhere.
    void setValues(TaxMode taxMode, const std::optional<FlatRateScheme>& flatRate);

    // A document that already carries the scheme keeps its choice even when the company dropped it.
    QList<TaxModeChoice> options() const;
    // What the user does with the two dropdowns.
    void choose(TaxModeChoice choice);
    void chooseMarginMode(TaxMode mode);

    ModernDropdown* modeDropdown() const { return m_modes; }
    ModernDropdown* marginDropdown() const { return m_marginModes; }

Q_SIGNALS:
    // The mode is written before the scheme: the editor re-rates its positions in that order.
    void taxModeChosen(TaxMode taxMode);
    void flatRateChosen(const std::optional<FlatRateScheme>& flatRate);

private:
    void refresh();

    TaxMode m_taxMode;
    std::optional<FlatRateScheme> m_flatRate;
    CompanyCountry m_country;
    bool m_includeMarginScheme;
    bool m_offersFlatRate;
    bool m_refreshing = false;
    ModernDropdown* m_modes;
    ModernDropdown* m_marginModes;
};
