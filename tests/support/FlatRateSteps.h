// The steps of a layout table in which the first position of a document editor takes a flat rate
// its company does not offer, then a regular rate again; each has taken effect once the editor's
// flat-rate suggestion shows or hides.
#pragma once

#include "LayoutCheck.h"
#include "model/CompanyProfile.h"

#include <QWidget>

namespace FlatRateSteps {

// The company works under the agricultural scheme and taxes regularly at 19 %.
inline void useScheme(CompanyProfile& company)
{
    company.setFlatRateSchemeRaw(QStringLiteral("de.24"));
    company.setTaxModeRaw(QStringLiteral("regular"));
    company.setDefaultVATRate(0.19);
}

// The first position of the editor's `model` (an invoice's or a quote's) at `rate`.
template <typename Model> void rateFirst(Model& model, double rate)
{
    auto line = model.lineItems().first();
    line.vatRate = rate;
    model.updateLineItem(line);
}

// "flat rate typed": the first position at `flatRate`; "rate corrected": at 19 % again.
template <typename Model> QList<LayoutCheck::Step> typedAndCorrected(Model& model, double flatRate, QWidget* hint)
{
    return {
        { QStringLiteral("flat rate typed"), [&model, flatRate] { rateFirst(model, flatRate); },
            [hint] { return hint->isVisible(); } },
        { QStringLiteral("rate corrected"), [&model] { rateFirst(model, 0.19); }, [hint] { return hint->isHidden(); } },
    };
}

} // namespace FlatRateSteps
