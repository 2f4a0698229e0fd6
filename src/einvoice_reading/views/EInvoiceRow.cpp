// One labelled value of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceRow.h"

#include "einvoice_reading/views/EInvoiceCopyButton.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QFontMetrics>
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
    // A wrapping label answers its height for a guessed width before the row is laid out, which
    // leaves room for a second line under a short value; it wraps only once the value needs it.
    m_value->setWordWrap(false);
    m_value->setMinimumWidth(1);
}

void EInvoiceRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int room = width() - m_label->sizeHint().width() - 8 - layout()->spacing() * (m_copy ? 2 : 1)
        - (m_copy ? m_copy->sizeHint().width() : 0);
    const bool wraps = QFontMetrics(m_value->font()).horizontalAdvance(m_value->text()) > room;
    if (wraps != m_value->wordWrap()) {
        m_value->setWordWrap(wraps);
        updateGeometry();
    }
}
