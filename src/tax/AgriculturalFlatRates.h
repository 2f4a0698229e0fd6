// The average rates of the German agricultural flat-rate scheme by date, with its checks and notes.
#pragma once

#include "tax/VATChoice.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentType.h"
#include "store/Date.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

class AgriculturalFlatRates
{
public:
    // A general average rate and the first day it applies.
    struct Period
    {
        int year;
        int month;
        int day;
        double general;
    };

    // The three rates valid on a day.
    struct Rates
    {
        double forestry = 0.055;
        double beverages = 0.19;
        double general = 0.095;
    };

    struct RateText
    {
        double rate;
        QString text;
    };

    // Ascending by the first day of validity. A new average rate is a new row.
    static const QList<Period>& periods();

    // The rates valid on the local calendar day of the date; before the first period 9.5 %.
    static Rates rates(Date day);
    // General, forestry and beverages rate as choices, then the exempt choice.
    static QList<VATChoice> vatChoices(Date day);
    // Whether the rate equals one of the three (within 0.0001).
    static bool isFlatRate(double rate, double general, double beverages, double forestry);
    // Every general rate of the table and the forestry rate, without repetitions, highest first.
    static const QList<double>& knownRates();

    // The general, forestry and beverages rate, each as its percent text in the language inside the
    // interface text of its kind.
    static QList<RateText> rateTexts(Date day, DocumentLanguage language);
    // The explanation of the scheme shown with the tax-mode choice.
    static QString descriptionText(Date day);
    // The three rates as one text, in the interface language.
    static QString allowedRatesText(Date day);
    // The beverages rate minus the general rate as a percent label (11,2 % from 2025 on).
    static QString beverageSurchargeLabel(Date day);
    // The note printed on a flat-rate document for the rates of its lines; nothing without a rate
    // above 0. Without a language, the interface language.
    static std::optional<QString> lineNotes(const QList<double>& lineRates, std::optional<DocumentLanguage> language);

    // The rates a document's lines carry into the scheme, in the order of their `position`: the
    // `vatRate` of every line whose `itemType` is "standard" and whose `vatCategoryRaw` is not "E"
    // (no category and "Z" take part). A line has these four accessors.
    template <typename Line> static QList<double> lineRates(QList<Line*> lines)
    {
        std::stable_sort(
            lines.begin(), lines.end(), [](const Line* a, const Line* b) { return a->position() < b->position(); });
        QList<double> result;
        for (const Line* line : lines) {
            if (takesPart(line->itemType(), line->vatCategoryRaw()))
                result.append(line->vatRate());
        }
        return result;
    }

    // The given rates that are no flat rate on the day, each once, ascending.
    static QList<double> invalidRates(const QList<double>& lineRates, Date day);
    // Why an invoice under the scheme may not be issued: a line rate that the scheme does not allow on
    // its service date. Nothing for cancellations and credit notes.
    static std::optional<QString> issueCheck(
        DocumentType documentType, Date serviceDate, const QList<double>& lineRates);

    // The VAT an invoice under the scheme keeps: per standard-rated ("S") category of its amounts,
    // the category's net after allowance times its rate, capped at the forestry rate for 5.5 % and
    // at the general rate otherwise, with the rates of the service date. Unrounded. A category has
    // `rate`, `categoryCode`, `lineNet` and `allowance`.
    template <typename Categories> static double flatRateRetainedVAT(Date serviceDate, const Categories& categories)
    {
        QList<StandardCategory> standard;
        for (const auto& category : categories) {
            if (category.categoryCode == QLatin1String("S"))
                standard.append({ category.rate, category.lineNet - category.allowance });
        }
        return retainedVAT(serviceDate, standard);
    }

private:
    struct StandardCategory
    {
        double rate;
        double net;
    };
    static bool takesPart(const QString& itemType, const std::optional<QString>& vatCategoryRaw);
    static double retainedVAT(Date serviceDate, const QList<StandardCategory>& categories);
};
