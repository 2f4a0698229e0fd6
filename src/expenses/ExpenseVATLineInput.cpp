// One VAT line of the expense form.
#include "expenses/ExpenseVATLineInput.h"

#include "tax/Money.h"

#include <algorithm>
#include <cmath>

using Money::roundedToCents;

// Keeps rate, net, VAT and gross of a form line consistent. The side entered last, net or gross,
// is remembered as the source: a new rate recomputes the line from it, while a typed VAT moves
// only the other side. Lines come in from storage through fromStored and go back through stored.
ExpenseVATLineInput ExpenseVATLineInput::empty(double rate)
{
    ExpenseVATLineInput line;
    line.id = QUuid::createUuid();
    line.rate = rate;
    return line;
}

ExpenseVATLineInput ExpenseVATLineInput::unreadRate(double gross)
{
    // The rate is 0 so that the gross stays whole; the flag tells this line from one whose rate
    // really is 0.
    ExpenseVATLineInput line = empty(0);
    line.setGross(gross);
    line.rateUnread = true;
    return line;
}

ExpenseVATLineInput ExpenseVATLineInput::fromStored(const ExpenseVATLine& stored)
{
    ExpenseVATLineInput line;
    line.id = QUuid::createUuid();
    line.rate = stored.rate;
    line.net = stored.net;
    line.vat = stored.vat;
    line.category = stored.category;
    line.taxType = stored.taxType;
    line.gross = roundedToCents(stored.net + stored.vat);
    line.hasAmount = true;
    if (stored.isDerivedFromGross) {
        line.source = Source::gross;
        line.vatOverridden = false;
    } else {
        line.source = Source::net;
        // Exact on purpose: a cent's difference is the user's or the document's own figure.
        line.vatOverridden = stored.vat != roundedToCents(stored.net * stored.rate);
    }
    return line;
}

void ExpenseVATLineInput::setGross(double amount)
{
    const ExpenseVATLine split = ExpenseVATLine::fromGross(amount, rate);
    gross = roundedToCents(amount);
    net = split.net;
    vat = split.vat;
    source = Source::gross;
    vatOverridden = false;
    hasAmount = true;
}

void ExpenseVATLineInput::setNet(double amount)
{
    net = roundedToCents(amount);
    vat = roundedToCents(rate * net);
    gross = roundedToCents(net + vat);
    source = Source::net;
    vatOverridden = false;
    hasAmount = true;
}

void ExpenseVATLineInput::setVAT(double amount)
{
    vat = roundedToCents(amount);
    // The source stays as it was. With a gross of 119.00 as source, a typed VAT of 18.99 makes the
    // net 100.01; with a net of 100.00 as source it makes the gross 118.99.
    if (source == Source::net)
        gross = roundedToCents(net + vat);
    else
        net = roundedToCents(gross - vat);
    vatOverridden = true;
}

void ExpenseVATLineInput::setRate(double newRate)
{
    // setNet marks the line as having an amount; a mere change of rate must not, so the earlier
    // state is put back at the end.
    const bool hadAmount = hasAmount;
    rate = newRate;
    rateUnread = false;
    if (source == Source::net) {
        setNet(net);
    } else {
        const ExpenseVATLine split = ExpenseVATLine::fromGross(gross, rate);
        gross = roundedToCents(gross);
        net = split.net;
        vat = split.vat;
        vatOverridden = false;
    }
    hasAmount = hadAmount;
}

void ExpenseVATLineInput::zeroRate()
{
    rate = 0;
    rateUnread = false;
    if (source == Source::net) {
        net = roundedToCents(net);
        vat = 0;
        gross = net;
    } else {
        gross = roundedToCents(gross);
        net = gross;
        vat = 0;
    }
    vatOverridden = false;
}

bool ExpenseVATLineInput::isVATLine() const
{
    return !taxType || taxType->toUpper() == QLatin1String("VAT");
}

bool ExpenseVATLineInput::hasImplausibleVAT() const
{
    if (!isVATLine() || isAllZero())
        return false;
    const double expected = roundedToCents(rate * net);
    // The percentage decides above a net of 40.00: 100.00 allows 0.05, while 20.00 would allow
    // only 0.01 and gets 0.02.
    const double tolerance = std::max(0.0005 * std::fabs(net), 0.02);
    return std::fabs(vat - expected) > tolerance;
}

ExpenseVATLine ExpenseVATLineInput::stored() const
{
    // A gross line with a typed VAT is stored as not derived, so fromStored opens it again with
    // the net as its source.
    return ExpenseVATLine(rate, net, vat, category, taxType, source == Source::gross && !vatOverridden);
}
