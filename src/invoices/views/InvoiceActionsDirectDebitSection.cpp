// The direct-debit return card.
#include "invoices/views/InvoiceActionsDirectDebitSection.h"

#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceActionsPanels.h"

#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "payments/DirectDebitReturn.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shows one of two states, picked once in the constructor from whether the invoice's debit counts
// as returned: a row to report the return, or a status text with a row to withdraw it. A click
// runs the matching DirectDebitReturn call inside the host's saveChange and then asks the host to
// refresh. The widget never switches its own state, so the other view appears only when the
// section is built anew.
const QString returnSymbol = QStringLiteral("exclamationmark.arrow.circlepath");

} // namespace

InvoiceActionsDirectDebitSection::InvoiceActionsDirectDebitSection(InvoiceActionsHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
    QVBoxLayout* column = InvoiceActionsPanels::sectionColumn(this);
    const Invoice& invoice = host.invoice();
    if (!invoice.directDebitReturned()) {
        // One recorded payment is enough to switch the subtitle; its amount and day play no part.
        const bool hasPayment = InvoicePaymentLedger::of(invoice).lastPayment().has_value();
        m_report = new InvoiceActionEntryRow(returnSymbol, DesignTokens::red(), QStringLiteral("Rücklastschrift melden"),
            hasPayment ? QStringLiteral("payments.directDebitReturn.subtitle")
                       : QStringLiteral("Lastschrift wurde zurückgegeben – Rechnung wieder mahnbar"));
        connect(m_report, &QAbstractButton::clicked, this, &InvoiceActionsDirectDebitSection::reportReturn);
        column->addWidget(m_report);
        // Leaving here keeps m_withdraw and m_caption null, just as m_report stays null in the
        // other state.
        return;
    }
    auto* status = new QWidget;
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    auto* symbol = new SymbolView(returnSymbol, { TextStyle::Subheadline }, DesignTokens::red());
    // The 28 of the symbol column and the spacing of 12 add up to 40, the inset of the divider
    // below, so the line starts where the texts start. Change these numbers together.
    symbol->setColumnWidth(28);
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Rücklastschrift gemeldet")),
        { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary()));
    // The day may be missing on a returned debit; the caption then uses the sentence without a
    // date.
    const std::optional<Date> day = invoice.directDebitReturnDate();
    m_caption = new StyledLabel(day ? LocalizedStrings::format(QStringLiteral("Einzug fehlgeschlagen am %@ – Rechnung ist "
                                                                              "wieder mahnbar."),
                                          { DateFormatting::germanDate(*day) })
                                    : LocalizedStrings::text(
                                          QStringLiteral("Einzug fehlgeschlagen – Rechnung ist wieder mahnbar.")),
        { TextStyle::Caption }, DesignTokens::secondary());
    m_caption->setWordWrap(true);
    // The tiny minimum lets the layout narrow the label below its preferred width, so that a long
    // sentence wraps instead of widening the column.
    m_caption->setMinimumSize(1, 1);
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    column->addWidget(status);
    column->addWidget(InvoiceActionsPanels::divider(40));
    m_withdraw = new InvoiceActionEntryRow(QStringLiteral("arrow.uturn.backward"), DesignTokens::secondary(),
        QStringLiteral("Rücklastschrift zurücknehmen"),
        QStringLiteral("Einzug doch erfolgreich – wieder als Lastschrift behandeln"));
    connect(m_withdraw, &QAbstractButton::clicked, this, &InvoiceActionsDirectDebitSection::withdrawReturn);
    column->addWidget(m_withdraw);
}

void InvoiceActionsDirectDebitSection::reportReturn()
{
    // Taken up front so that nothing after saveChange reads a member of this section.
    InvoiceActionsHost& host = m_host;
    std::optional<QString> refusal;
    const bool saved = host.saveChange([&] { refusal = DirectDebitReturn::report(host.invoice(), Date::now()); });
    // A refusal is tested before the save result, so it ends in an alert without a refresh even if
    // the save went through. A failed save needs no message here because saveChange shows its own.
    if (refusal) {
        host.showError(*refusal);
        return;
    }
    if (saved)
        host.refresh();
}

void InvoiceActionsDirectDebitSection::withdrawReturn()
{
    InvoiceActionsHost& host = m_host;
    if (host.saveChange([&] { DirectDebitReturn::withdraw(host.invoice(), Date::now()); }))
        host.refresh();
}
