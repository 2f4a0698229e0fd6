// What became of the original of a sent correction, shown where an ordinary invoice shows its
// payments: paid (with the day when known), cancelled (with the cancellation's number when known),
// or still open with the note that a correction carries no payment of its own.
#pragma once

#include "payments/CorrectionOutcome.h"

#include "ui/views/RoundedBox.h"

class StyledLabel;
class SymbolView;

class CorrectionOutcomeCard : public RoundedBox
{
    Q_OBJECT

public:
    explicit CorrectionOutcomeCard(const CorrectionOutcome& outcome, QWidget* parent = nullptr);

    // The texts and look of an outcome.
    struct Look
    {
        QString symbol;
        QColor color;
        QString title;
        QString message;
    };
    static Look look(const CorrectionOutcome& outcome);

    SymbolView* symbolView() const { return m_symbol; }
    StyledLabel* title() const { return m_title; }
    StyledLabel* message() const { return m_message; }

private:
    SymbolView* m_symbol;
    StyledLabel* m_title;
    StyledLabel* m_message;
};
