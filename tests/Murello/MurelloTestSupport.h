// Comparisons of boxes that allow for the last bits of floating-point sums, and amounts and VAT lines as the tests
// write them.
#pragma once

#include "Murello/Decimal.h"
#include "Murello/ReceiptAmounts.h"
#include "Murello/ReceiptValue.h"
#include "Murello/Rect.h"

#include <QList>

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <ostream>

namespace Murello {
// Gives failed assertions readable output for Murello's value types, and gives the tests boxes,
// amounts and VAT lines that are easy to write and compare. GoogleTest finds the PrintTo overloads
// by argument-dependent lookup, so they have to stay in the namespace of the types they print.
// Both matchers pass their argument to rectsNear with its default tolerance, and taxLinesOf builds
// its lines through dec.
inline void PrintTo(const Rect &rect, std::ostream *os)
{
    *os << "Rect(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}
inline void PrintTo(const ReceiptEvidence &evidence, std::ostream *os)
{
    *os << "page " << evidence.page << " ";
    PrintTo(evidence.box, os);
}
inline void PrintTo(const Decimal &value, std::ostream *os)
{
    *os << value.toString().toStdString();
}
inline void PrintTo(const ReceiptTaxLine &line, std::ostream *os)
{
    *os << "rate " << line.rate.toString().toStdString() << " net " << line.net.toString().toStdString() << " tax "
        << line.tax.toString().toStdString();
}
// The kind is printed as its enumerator's number; the amount follows after a space where there is
// one.
inline void PrintTo(const ReceiptAmountDoubt &doubt, std::ostream *os)
{
    *os << "doubt " << int(doubt.kind) << (doubt.amount ? " " + doubt.amount->toString().toStdString() : std::string());
}
inline void PrintTo(const ReceiptMoney &money, std::ostream *os)
{
    *os << money.amount.toString().toStdString() << " " << money.code.toStdString();
}
} // namespace Murello

// Compares the four edges, not origin and size, so a width that is off shows up at the right edge.
// The tolerance is inclusive and applies to each edge by itself.
inline bool rectsNear(const Murello::Rect &a, const Murello::Rect &b, double tolerance = 1e-9)
{
    return std::abs(a.minX() - b.minX()) <= tolerance && std::abs(a.minY() - b.minY()) <= tolerance
        && std::abs(a.maxX() - b.maxX()) <= tolerance && std::abs(a.maxY() - b.maxY()) <= tolerance;
}

// An amount as the tests write it ("12.34"); the text must be one.
inline Murello::Decimal dec(const char *text)
{
    return *Murello::Decimal::parse(QString::fromLatin1(text));
}

// A VAT line as the tests write it: { "0.19", "100.00", "19.00" }.
struct TypedTaxLine
{
    const char *rate;
    const char *net;
    const char *tax;
};

inline QList<Murello::ReceiptTaxLine> taxLinesOf(const QList<TypedTaxLine> &lines)
{
    QList<Murello::ReceiptTaxLine> result;
    for (const TypedTaxLine &line : lines)
        result.append({ dec(line.rate), dec(line.net), dec(line.tax) });
    return result;
}

MATCHER_P(IsNearRect, expected, "")
{
    return rectsNear(arg, expected);
}

// The size is tested first, so an empty list fails the match before arg[0] is touched; a second
// piece of evidence fails it too.
MATCHER_P2(IsEvidenceNear, page, box, "")
{
    return arg.size() == 1 && arg[0].page == page && rectsNear(arg[0].box, box);
}
