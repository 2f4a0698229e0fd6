// The deposit deductions card of the invoice editor.
#include "invoices/views/InvoiceDepositsCard.h"

#include "format/DateFormatting.h"
#include "format/NumericDateStyle.h"
#include "invoices/DepositOffer.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lists the selected client's deposit invoices as clickable rows, rebuilt in full by each refresh.
// Without a client, or without deposits, a single hint takes the place of the list. The ticks come
// from the model's selected IDs and a click only calls toggleDeposit there, so a row shows its new
// state after the next refresh, not by itself. Each row button carries its deposit's ID as object
// name, which is how row finds it again.
StyledLabel* hintText(const QString& key, QWidget* parent)
{
    auto* label = new StyledLabel(LocalizedStrings::text(key), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

InvoiceDepositsCard::InvoiceDepositsCard(InvoiceEditorViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    refresh();
}

void InvoiceDepositsCard::refresh()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The old button stays a child of the card until the event loop deletes it, and its
            // successor gets the same name. Without clearing the name, row could return the
            // outgoing button.
            widget->setObjectName(QString());
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (!m_model.selectedClient()) {
        m_layout->addWidget(hintText(
            QStringLiteral("Wählen Sie zuerst einen Kunden. Danach erscheinen hier seine Abschlagsrechnungen."), this));
        return;
    }
    const QList<Invoice*>& deposits = m_model.availableDeposits();
    if (deposits.isEmpty()) {
        m_layout->addWidget(hintText(QStringLiteral("Keine offenen Abschlagsrechnungen für diesen Kunden."), this));
        return;
    }
    const NumericDateStyle& dates = DateFormatting::germanDateStyle();
    for (qsizetype i = 0; i < deposits.size(); ++i) {
        const Invoice* deposit = deposits[i];
        const DepositOffer offer = DepositOffer::of(*deposit);
        const bool ticked = m_model.selectedDepositIDs().contains(deposit->id());
        auto* button = new QPushButton(this);
        // row builds the same string from the ID, so both must keep the form without braces.
        button->setObjectName(deposit->id().toString(QUuid::WithoutBraces));
        button->setFlat(true);
        // A deposit that cannot be deducted stays listed, but a disabled button emits no click and
        // so cannot reach toggleDeposit.
        button->setEnabled(offer.deductible);
        button->setCursor(offer.deductible ? Qt::PointingHandCursor : Qt::ArrowCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(0, 10, 0, 10);
        row->setSpacing(12);
        row->addWidget(new SymbolView(ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
            FontSpec(TextStyle::Title3), ticked ? DesignTokens::accent() : DesignTokens::secondary(), button));
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(new StyledLabel(deposit->invoiceNumber(), FontSpec(TextStyle::Subheadline, QFont::Medium),
            DesignTokens::primary(), button));
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new StyledLabel(dates.format(deposit->invoiceDate()), FontSpec(TextStyle::Caption),
            DesignTokens::secondary(), button));
        // The unpaid note wins over the partial one, and a deductible deposit that is not
        // partially paid has none. If 500 was expected and 200 is the shown amount, the note names
        // the 500 while the right column shows the 200.
        QString note;
        if (!offer.deductible)
            note = LocalizedStrings::text(QStringLiteral("noch nicht bezahlt"));
        else if (offer.partiallyPaid)
            note = LocalizedStrings::format(QStringLiteral("Teilweise bezahlt, von %@"), { CurrencyStore::format(offer.expected) });
        if (!note.isEmpty())
            line->addWidget(new StyledLabel(note, FontSpec(TextStyle::Caption, QFont::Medium), DesignTokens::orange(), button));
        line->addStretch(1);
        column->addLayout(line);
        row->addLayout(column, 1);
        row->addWidget(new StyledLabel(CurrencyStore::format(offer.shownAmount),
            FontSpec(TextStyle::Subheadline, QFont::DemiBold, true), DesignTokens::primary(), button));
        // QPushButton computes its size hint from its own text and icon and ignores a layout
        // placed on it, so the row would be squeezed without this. With content 40 pixels high,
        // the two margins of 10 make the minimum 60.
        button->setMinimumHeight(row->sizeHint().height());
        if (!offer.deductible) {
            // The effect covers the button together with its child labels and symbol, so the whole
            // row fades at once. The button takes ownership of it.
            auto* dimmed = new QGraphicsOpacityEffect(button);
            dimmed->setOpacity(0.45);
            button->setGraphicsEffect(dimmed);
        }
        // The click handler keeps a copy of the ID rather than the deposit pointer, so it does not
        // depend on the invoice object still existing when the click comes.
        const QUuid id = deposit->id();
        connect(button, &QPushButton::clicked, this, [this, id] { m_model.toggleDeposit(id); });
        m_layout->addWidget(button);
        // Dividers stand only between rows: three deposits get two, a single one gets none.
        if (i + 1 < deposits.size()) {
            m_layout->addWidget(DocumentEditorFrame::divider(this));
        }
    }
    m_layout->addSpacing(10);
    auto* caption = new StyledLabel(LocalizedStrings::text(QStringLiteral(
                                        "Absetzbar sind Abschläge mit Zahlungseingang, bei Teilzahlung der gezahlte "
                                        "Betrag (§ 14 Abs. 5 UStG: vereinnahmte Anzahlungen).")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    caption->setWordWrap(true);
    m_layout->addWidget(caption);
}

// Only direct children are searched, since the row buttons are created with the card as parent.
// While a hint is shown there are no rows and the result is null.
QWidget* InvoiceDepositsCard::row(const QUuid& depositID) const
{
    return findChild<QPushButton*>(depositID.toString(QUuid::WithoutBraces), Qt::FindDirectChildrenOnly);
}

// Hints and the closing caption are labels in the layout itself, while a row's labels sit inside
// its button. findChildren returns those in the order they were created, so refresh must go on
// creating number, date, note and amount in that order. A row without a note simply yields one
// text fewer.
QStringList InvoiceDepositsCard::shownTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget* widget = m_layout->itemAt(i)->widget();
        if (!widget)
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts.append(label->text());
            continue;
        }
        for (QLabel* label : widget->findChildren<QLabel*>())
            texts.append(label->text());
    }
    return texts;
}
