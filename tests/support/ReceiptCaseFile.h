// The receipt case format (tests/Murello/fixtures/cases/README.md): the words a recognition read from one real
// receipt and the fields the receipt prints, one item a tab-separated line. Read by the receipt analysis's
// data-driven test and the analysis figures, written by the case writer; this is their one reader and writer.
#pragma once

#include "Murello/Decimal.h"
#include "Murello/ExtractedText.h"
#include "Murello/MurelloContext.h"
#include "Murello/ReceiptAmounts.h"
#include "Murello/ReceiptDay.h"
#include "Murello/TextPage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ReceiptCaseFile {

struct ExpectedTaxLine
{
    Murello::Decimal rate;
    Murello::Decimal net;
    Murello::Decimal tax;

    friend bool operator==(const ExpectedTaxLine &, const ExpectedTaxLine &) = default;
};

// What the paper prints of its VAT: a table or lines of rates (the lines), nothing the recipient could take a
// rate from (none), or not known to the case (unknown: nothing is expected).
enum class PrintedVAT { unknown, lines, none };

struct ReceiptCase
{
    // The comment lines of the head, without their "# ".
    QStringList comments;
    std::optional<Murello::Decimal> total;
    std::optional<Murello::ReceiptDay> date;
    // Letters and digits the seller's name holds, lower case ("mediamarkt" for "MEDIA MARKT").
    std::optional<QString> seller;
    std::optional<QString> currency;
    PrintedVAT printedVAT = PrintedVAT::unknown;
    QList<ExpectedTaxLine> taxLines;
    // The fields this reading is known to get wrong.
    QStringList misread;
    int64_t pageCount = 0;
    QList<Murello::TextPage> pages;
    QList<Murello::DetectedCode> codes;
};

// The case in the bytes; nothing when a line does not follow the format, and the error names the line.
std::optional<ReceiptCase> read(const QByteArray &bytes, QString *error);
std::optional<ReceiptCase> readFile(const QString &path, QString *error);

// The case as its file holds it; nothing when a word or a code cannot be written in the format (a tab or a
// line break in its text), and the error says which.
std::optional<QByteArray> write(const ReceiptCase &receiptCase, QString *error);

// What each receipt of a set prints of its VAT, by its photo's name without the ending: its lines, or none
// where the paper prints no rate (tests/Murello/fixtures/receipts-de-vat.txt).
using PrintedVATTable = QHash<QString, QList<ExpectedTaxLine>>;
// Nothing when the file cannot be read or a line does not follow its format; the error says which.
std::optional<PrintedVATTable> printedVATTable(const QString &path, QString *error);

// The context the cases are analysed in: the intake's for a German company, at a fixed day.
Murello::MurelloContext analysisContext();

// Letters and digits, folded to lower case without accents: how a seller's name is compared with the case's.
QString foldedName(const QString &text);

// Whether the lines read are the expected ones, one for one: each rate to four places, net and tax to the cent.
bool sameTaxLines(const QList<Murello::ReceiptTaxLine> &read, const QList<ExpectedTaxLine> &expected);

// An amount or rate without the zeros its scale leaves after the last digit ("0.07", not "0.0700").
QString decimalText(const Murello::Decimal &value);

} // namespace ReceiptCaseFile
