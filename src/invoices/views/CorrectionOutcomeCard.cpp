// The outcome card of a correction.
#include "invoices/views/CorrectionOutcomeCard.h"

#include "invoices/editor_views/InvoiceActionColors.h"

#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Turns the outcome of a correction into a tinted card with a symbol, a title and a message. look
// makes the choice without creating a widget, and the constructor only lays out what it returns.
// Paid and cancelled each have a second wording for a missing date or number, so the optional
// value is read only after it was tested.
CorrectionOutcomeCard::Look CorrectionOutcomeCard::look(const CorrectionOutcome& outcome)
{
    using LocalizedStrings::format;
    using LocalizedStrings::text;
    switch (outcome.kind()) {
    case CorrectionOutcome::Case::paid:
        // Each %@ in a key pairs with one list entry in the same order: with a date the key has
        // two, without one it has only the original's number.
        return { QStringLiteral("checkmark.seal.fill"), InvoiceActionColors::green(),
            text(QStringLiteral("correction.outcome.paid.title")),
            outcome.date() ? format(QStringLiteral("correction.outcome.paid %@ %@"),
                                 { outcome.originalNumber(), DateFormatting::germanDate(*outcome.date()) })
                           : format(QStringLiteral("correction.outcome.paidUndated %@"), { outcome.originalNumber() }) };
    case CorrectionOutcome::Case::cancelled:
        return { QStringLiteral("xmark.circle.fill"), DesignTokens::secondary(),
            text(QStringLiteral("correction.outcome.cancelled.title")),
            outcome.cancellationNumber()
                ? format(QStringLiteral("correction.outcome.cancelled %@ %@"),
                      { outcome.originalNumber(), *outcome.cancellationNumber() })
                : format(QStringLiteral("correction.outcome.cancelledUnknown %@"), { outcome.originalNumber() }) };
    case CorrectionOutcome::Case::open:
        break;
    }
    // Reached by the open case and by a value that matches no case. The German text itself serves
    // as the key here.
    return { QStringLiteral("pencil.circle.fill"), InvoiceActionColors::brown(), text(QStringLiteral("Keine eigene Zahlung")),
        text(QStringLiteral("Dieser Beleg berichtigt nur Angaben – Zahlungsstatus und Betrag bleiben an der "
                            "Ursprungsrechnung.")) };
}

CorrectionOutcomeCard::CorrectionOutcomeCard(const CorrectionOutcome& outcome, QWidget* parent)
    : RoundedBox(12, parent)
{
    const Look shown = look(outcome);
    setObjectName(QStringLiteral("correctionOutcome"));
    // The same colour at 8 percent fills the box and at full strength draws the symbol, so both
    // follow the outcome.
    setFill(DesignTokens::withOpacity(shown.color, 0.08));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    // Created without a parent, like the labels below; the layouts hand them to the card when they
    // are added.
    m_symbol = new SymbolView(shown.symbol, { TextStyle::Title2 }, shown.color);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = new StyledLabel(shown.title, { TextStyle::Body, QFont::DemiBold }, DesignTokens::primary());
    m_message = new StyledLabel(shown.message, { TextStyle::Subheadline }, DesignTokens::secondary());
    for (StyledLabel* label : { m_title, m_message }) {
        label->setWordWrap(true);
        // An explicit minimum replaces the one from the label's text, so a long message wraps in a
        // narrow card and does not force it wider.
        label->setMinimumSize(1, 1);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
}
