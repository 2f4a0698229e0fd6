// One labelled value of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceRow.h"

#include "einvoice_reading/views/EInvoiceCopyButton.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

#include <algorithm>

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
    keepAccentsInside();
    m_label->installEventFilter(this);
    m_value->installEventFilter(this);
}

bool EInvoiceRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        keepAccentsInside();
    return QWidget::eventFilter(watched, event);
}

// Both texts stand at the row's top, where a capital umlaut reaches above the font's ascent in some
// fonts and sizes and its dots would be cut off ("Uberweisung"); both get the same room above them,
// so that their first baselines stay level.
void EInvoiceRow::keepAccentsInside()
{
    int headroom = 0;
    for (const QLabel* text : { static_cast<QLabel*>(m_label), static_cast<QLabel*>(m_value) }) {
        const QFontMetrics metrics(text->font());
        headroom = std::max(headroom, -metrics.tightBoundingRect(QStringLiteral("ÄÖÜÅ")).top() - metrics.ascent());
    }
    const QMargins margins(0, headroom, 0, 0);
    if (m_value->contentsMargins() == margins && m_label->contentsMargins() == margins)
        return;
    m_label->setContentsMargins(margins);
    m_value->setContentsMargins(margins);
}

void EInvoiceRow::alignValues(QWidget* container)
{
    const QList<EInvoiceRow*> rows = container->findChildren<EInvoiceRow*>();
    if (std::none_of(rows.begin(), rows.end(), [](const EInvoiceRow* row) { return row->m_copy != nullptr; }))
        return;
    for (EInvoiceRow* row : rows) {
        if (row->m_copy || row->m_copyRoom)
            continue;
        row->m_copyRoom = new EInvoiceCopyButton(QString(), row);
        QSizePolicy policy = row->m_copyRoom->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        row->m_copyRoom->setSizePolicy(policy);
        row->m_copyRoom->hide();
        row->layout()->addWidget(row->m_copyRoom);
    }
}

void EInvoiceRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const EInvoiceCopyButton* trailing = m_copy ? m_copy : m_copyRoom;
    const int room = width() - m_label->sizeHint().width() - 8 - layout()->spacing() * (trailing ? 2 : 1)
        - (trailing ? trailing->sizeHint().width() : 0);
    const bool wraps = QFontMetrics(m_value->font()).horizontalAdvance(m_value->text()) > room;
    if (wraps != m_value->wordWrap()) {
        m_value->setWordWrap(wraps);
        updateGeometry();
    }
}
