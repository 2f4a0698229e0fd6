// The rows and notes of the quote editor's summary card: subtotal and discount, net, VAT per rate,
// the total, the labour cost, the internal margin figures and the legal notes, from the editor's
// model and the company. Amounts come from the model's amount engine; nothing is computed twice.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;
class QuoteEditorViewModel;

struct QuoteEditorSummary
{
    struct Row
    {
        QString label;
        double amount = 0;
        bool isSecondary = false;
        bool isTotal = false;
        // A divider is drawn above this row.
        bool dividerAbove = false;
        bool operator==(const Row&) const = default;
    };

    QList<Row> rows;
    // Caption notes under the totals: the tax mode's or the exemption's legal note, the flat-rate note.
    std::optional<QString> taxNote;
    std::optional<QString> flatRateNote;

    // `profile` may be null: German rules then.
    static QuoteEditorSummary of(const QuoteEditorViewModel& model, const CompanyProfile* profile);
    // The label the summary shows for the discount: trimmed, cut to 30 characters, else "Rabatt".
    static QString discountLabel(const QString& label);
    // Germany, a country not known, or no profile.
    static bool showsLaborCost(const CompanyProfile* profile);
};
