// What the deposit deductions card shows of one offered deposit invoice: whether it may be
// deducted, the money received on it and what was expected, and whether it was paid only in part.
#pragma once

class Invoice;

struct DepositOffer
{
    // An issued deposit, neither cancelled nor in the trash, on which money was received.
    bool deductible = false;
    // The money received, rounded to cents.
    double received = 0;
    // Its gross total less its own deductions.
    double expected = 0;
    // Deductible, and less received than expected in whole cents.
    bool partiallyPaid = false;

    // The amount the row shows: the money received when deductible, else the gross total.
    double shownAmount = 0;

    static DepositOffer of(const Invoice& deposit);
};
