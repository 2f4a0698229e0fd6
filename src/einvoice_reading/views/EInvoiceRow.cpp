// One labelled value of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceRow.h"

#include "einvoice_reading/views/EInvoiceCopyButton.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>

EInvoiceRow::EInvoiceRow(const QString& label, const QString& value, Options options, QWidget* parent)
    : QWidget(parent)
{
    QHBoxLayout* layout = EInvoiceViewParts::row(this, 10);
    m_label = EInvoiceViewParts::text(label, { TextStyle::Subheadline }, DesignTokens::secondary());
    const FontSpec valueFont(TextStyle::Subheadline, std::nullopt, !options.isMono && options.isAmount, options.isMono);
    m_value = EInvoiceViewParts::text(value, valueFont, DesignTokens::primary(),
        { .selectable = true, .wraps = true, .alignment = Qt::AlignTrailing | Qt::AlignTop });
    // The value takes the room the label leaves, at least 8 points apart, and wraps only when that
    // room is used up.
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_label, 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addWidget(m_value, 1, Qt::AlignTop);
    if (options.copyValue) {
        m_copy = new EInvoiceCopyButton(*options.copyValue);
        layout->addWidget(m_copy, 0, Qt::AlignTop);
    }
}
