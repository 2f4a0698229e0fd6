// The running account of an invoice against its credit notes: what may be credited in all, what is
// credited already, what is left, and the open net and gross per VAT rate and category.
#pragma once

#include <QList>
#include <QString>

class Invoice;
class ObjectContext;

struct CreditNoteBalance
{
    struct Part
    {
        // A fraction, as the amounts carry it (0.19).
        double rate = 0;
        QString categoryCode;
        double net = 0;
        double gross = 0;
        bool operator==(const Part&) const = default;
    };

    // Gross amounts are compared when the invoice's prices include VAT under regular taxation.
    bool comparesGross = false;
    double limitNet = 0;
    double limitGross = 0;
    double creditedNet = 0;
    double creditedGross = 0;
    QList<Part> parts;

    bool operator==(const CreditNoteBalance&) const = default;

    // The balance against the given credit notes (which carry negative amounts).
    static CreditNoteBalance compute(const Invoice& invoice, const QList<const Invoice*>& credits);
    // Against the invoice's issued credit notes, leaving out the given document (one being edited
    // or issued does not count against itself).
    static CreditNoteBalance of(const Invoice& invoice, const Invoice* leavingOut, ObjectContext& context);

    // What may still be credited, gross or net as compared, rounded to cents.
    double remaining() const;
};
