// The totals summary of the invoice editor.
#include "invoices/views/InvoiceTotalsSummary.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Puts a discount entry above a list of totals rows worked out from the editor model. Edits in the
// entry go to the model, and refresh() reads the model back into the entry and rebuilds the rows
// if the list differs from the one in m_rows. Whether the entry is open is kept here in
// m_showDiscount, apart from the discount value in the model. Both ways through refresh() end in
// withholdFigures(), so a refused text takes effect even when the rows stay the same.
InvoiceTotalsSummary::InvoiceTotalsSummary(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_company(company)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_discountArea = new QWidget(this);
    auto* discount = new QVBoxLayout(m_discountArea);
    discount->setContentsMargins(0, 0, 0, 0);
    // Added as the form's other rarely used fields are, with a chip.
    m_discountButton = new AddFieldChip(QStringLiteral("Rabatt"), m_discountArea);
    m_discountButton->setObjectName(QStringLiteral("discountButton"));
    connect(m_discountButton, &QAbstractButton::clicked, this, [this] { setDiscountFieldShown(true); });
    // m_discountField is created only below, so the chip gets a function that reads the member
    // later instead of the pointer itself.
    m_discountButton->setReveals(this, [this] { return m_discountField; });
    discount->addWidget(m_discountButton, 0, Qt::AlignLeft);
    m_discountField = new DiscountFieldRow(m_model.discountValue(), m_model.discountIsPercentage(),
        m_model.discountLabel(), true, m_discountArea);
    discount->addWidget(m_discountField);
    connect(m_discountField, &DiscountFieldRow::valueChanged, &m_model, &InvoiceEditorViewModel::setDiscountValue);
    connect(m_discountField, &DiscountFieldRow::percentageChanged, &m_model, &InvoiceEditorViewModel::setDiscountIsPercentage);
    connect(m_discountField, &DiscountFieldRow::labelChanged, &m_model, &InvoiceEditorViewModel::setDiscountLabel);
    connect(m_discountField, &DiscountFieldRow::refusedTextChanged, &m_model,
        [this] { m_model.setDiscountRefusedText(m_discountField->refusedText()); });
    connect(m_discountField, &DiscountFieldRow::removeRequested, this, [this] {
        // The field stays for the next "Rabatt": empty, not with the text it refused.
        m_discountField->replaceText(0);
        // The model is emptied before the entry closes, because setDiscountFieldShown() runs
        // refresh(), which would copy a remaining value back into the field. The choice between
        // percentage and amount is left as it was.
        m_model.setDiscountValue(0);
        m_model.setDiscountLabel(QString());
        setDiscountFieldShown(false);
    });
    layout->addWidget(m_discountArea);
    m_discountDivider = DocumentEditorFrame::divider(this);
    layout->addWidget(m_discountDivider);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(6);
    layout->addLayout(m_rowsLayout);
    refresh();
}

void InvoiceTotalsSummary::setCompany(CompanyProfile* company)
{
    m_company = company;
    refresh();
}

void InvoiceTotalsSummary::setDiscountFieldShown(bool shown)
{
    // Only the flag changes here; the discount in the model is untouched, so opening or closing
    // the entry does not alter the totals by itself.
    m_showDiscount = shown;
    refresh();
}

void InvoiceTotalsSummary::refresh()
{
    // A correction hides the whole discount area whatever m_showDiscount says. The flag is kept,
    // so the entry has its earlier state again if the document type changes back.
    const bool correction = m_model.documentType() == DocumentType::correction;
    m_discountArea->setVisible(!correction);
    m_discountDivider->setVisible(!correction);
    m_discountButton->setVisible(!m_showDiscount);
    m_discountField->setVisible(m_showDiscount);
    // The field is written only where it differs from the model. After an edit the model normally
    // holds the same value already, and the text being typed is left alone.
    if (m_discountField->value() != m_model.discountValue())
        m_discountField->setValue(m_model.discountValue());
    if (m_discountField->isPercentage() != m_model.discountIsPercentage())
        m_discountField->setPercentage(m_model.discountIsPercentage());
    DocumentEditorFrame::showCappedDiscount(m_discountField, m_model.amounts(), m_model.discountIsPercentage(),
        m_model.discountValue(), m_model.holdsRefusedText());

    const QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(m_model, m_company);
    // Unchanged rows keep their widgets, which avoids rebuilding the list on each refresh. The
    // count check sends a layout that is still empty through the build below.
    if (rows == m_rows && m_rowsLayout->count() > 0) {
        withholdFigures();
        return;
    }
    m_rows = rows;
    // takeAt() passes ownership of the item, but deleting an item does not delete its widget, so
    // the two are released separately. The widget is hidden first because deleteLater() leaves it
    // a visible child until the event loop runs.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const InvoiceSummaryRow& row : m_rows) {
        switch (row.kind) {
        case InvoiceSummaryRow::Kind::divider:
            m_rowsLayout->addWidget(DocumentEditorFrame::divider(this));
            break;
        case InvoiceSummaryRow::Kind::amount:
            m_rowsLayout->addWidget(new SummaryRow(row.label, CurrencyStore::format(row.value),
                { .secondary = row.style == InvoiceSummaryRow::Style::secondary,
                    .total = row.style == InvoiceSummaryRow::Style::total },
                this));
            break;
        case InvoiceSummaryRow::Kind::note: {
            auto* note = new StyledLabel(row.label, FontSpec(TextStyle::Caption), DesignTokens::orange(), this);
            note->setWordWrap(true);
            note->setContentsMargins(0, 4, 0, 0);
            m_rowsLayout->addWidget(note);
            break;
        }
        }
    }
    withholdFigures();
}

// Finds the rows by type among the children, so newly built ones need no registration. Rows just
// replaced may still be among them until the event loop deletes them; they are hidden, so marking
// them shows nothing.
void InvoiceTotalsSummary::withholdFigures()
{
    // A closed row keeps its refused text out of sight: the document's own state decides.
    const bool withheld = m_model.holdsRefusedText();
    for (SummaryRow* row : findChildren<SummaryRow*>())
        row->setWithheld(withheld);
}

// Reads m_rows and not the widgets, so the real amounts are returned even while the figures on
// screen are withheld. Dividers and notes are left out.
QList<QPair<QString, QString>> InvoiceTotalsSummary::shownAmounts() const
{
    QList<QPair<QString, QString>> shown;
    for (const InvoiceSummaryRow& row : m_rows) {
        if (row.kind == InvoiceSummaryRow::Kind::amount)
            shown.append({ LocalizedStrings::text(row.label), CurrencyStore::format(row.value) });
    }
    return shown;
}
