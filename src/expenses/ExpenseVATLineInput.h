// One VAT line of the expense form: a rate with its net, VAT and gross, and the arithmetic that keeps
// them consistent as the user types one of them or picks another rate.
#pragma once

#include "model/ExpenseVATLine.h"

#include <QString>
#include <QUuid>

#include <optional>

struct ExpenseVATLineInput
{
    // Which amount was entered last and drives the others.
    enum class Source { gross, net };

    QUuid id;
    // A fraction: 0.19 for 19 %.
    double rate = 0;
    double net = 0;
    double vat = 0;
    double gross = 0;
    Source source = Source::gross;
    // The VAT was typed instead of computed; it lasts until the entered side or the rate changes.
    bool vatOverridden = false;
    // An amount was given, even when it is 0.
    bool hasAmount = false;
    // The receipt's amount came without a rate read: the line holds its gross whole, claims no input tax and waits for
    // the user's choice of the rate printed on the paper, which a guess would book wrongly. Choosing a rate ends it.
    bool rateUnread = false;
    // As read from a received e-invoice; kept and stored, never edited here.
    std::optional<QString> category;
    std::optional<QString> taxType;

    bool operator==(const ExpenseVATLineInput&) const = default;

    // A new line without amount at the rate, with a fresh id.
    static ExpenseVATLineInput empty(double rate);
    // A stored or recognised line with a fresh id: its VAT counts as typed when it is not the net's VAT
    // at the rate to the cent, unless the line was derived from a gross amount.
    static ExpenseVATLineInput fromStored(const ExpenseVATLine& line);

    void setGross(double amount);
    void setNet(double amount);
    void setVAT(double amount);
    // Recomputes the line from its driving side at the new rate; a typed VAT is given up.
    void setRate(double newRate);
    // Rate 0 with the entered side kept as the whole amount.
    void zeroRate();
    // A gross whose rate was not read, waiting for a rate to be chosen.
    static ExpenseVATLineInput unreadRate(double gross);

    // No tax type, or "VAT" in any letter case.
    bool isVATLine() const;
    // The VAT strays from the net's VAT at the rate by more than 0.05 % of the net, at least 0.02.
    bool hasImplausibleVAT() const;
    bool isAllZero() const { return gross == 0 && net == 0 && vat == 0; }
    // The stored form; derived from the gross while the gross drives and no VAT was typed.
    ExpenseVATLine stored() const;
};
