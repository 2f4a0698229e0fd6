// The rows of the editor's totals summary in their order: discount subtotal, net, VAT per rate,
// gross, deposit deductions, payments, labour cost, margin figures and the legal notes. Every
// amount comes from the editor model; this only decides which rows appear and how they read.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;
class InvoiceEditorViewModel;

struct InvoiceSummaryRow
{
    enum class Kind : quint8 { amount, divider, note };
    enum class Style : quint8 { plain, secondary, total };

    Kind kind = Kind::amount;
    // A localisation key (the German text) or, for the discount row, the user's own label.
    QString label;
    double value = 0;
    Style style = Style::plain;

    bool operator==(const InvoiceSummaryRow&) const = default;

    static InvoiceSummaryRow amount(const QString& label, double value, Style style = Style::plain)
    {
        return { Kind::amount, label, value, style };
    }
    static InvoiceSummaryRow divider() { return { Kind::divider, {}, 0, Style::plain }; }
    static InvoiceSummaryRow note(const QString& text) { return { Kind::note, text, 0, Style::plain }; }
};

class InvoiceSummaryRows
{
public:
    // The discount label of the user cut to its first 30 characters; "Rabatt" when blank.
    static QString discountLabel(const QString& label);
    // The rows below the discount entry (the entry itself belongs to the view). `company` may be null.
    static QList<InvoiceSummaryRow> rows(const InvoiceEditorViewModel& model, const CompanyProfile* company);
    // Only the amount rows with the label, in order; for the tests and the totals checks.
    static std::optional<double> firstAmount(const QList<InvoiceSummaryRow>& rows, const QString& label);
};
