// Reading and writing the receipt case format.
#include "ReceiptCaseFile.h"

#include <QDate>
#include <QFile>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace ReceiptCaseFile {

namespace {

// Takes four neighbouring fields as x, y, width and height, the order write puts them out in.
// There is no bounds check: readLine compares the field count first, so a page line of 9 fields
// can be read from 5 up to 8. Text that is no number becomes 0.
Murello::Rect rectOf(const QStringList &fields, qsizetype from)
{
    return Murello::Rect { fields[from].toDouble(), fields[from + 1].toDouble(), fields[from + 2].toDouble(),
        fields[from + 3].toDouble() };
}

QString number(double value)
{
    // Fixed notation with a point in every locale, so 0.5 is written as 0.500000. Digits after the
    // sixth are rounded away, and a case read back can differ from the one written by that much.
    return QString::number(value, 'f', 6);
}

QString sourceName(Murello::ReceiptTextSource source)
{
    return source == Murello::ReceiptTextSource::pdfText ? QStringLiteral("pdfText") : QStringLiteral("ocr");
}

// One line of the format into the case; false when it is none of the format's lines.
bool readLine(const QStringList &fields, ReceiptCase &result)
{
    const QString &kind = fields[0];
    // The count has to match exactly. It also tells the two VAT forms apart: three fields for
    // "none", five for a rate with its net and tax.
    const auto expects = [&](const char *field, qsizetype size) {
        return kind == QLatin1String("expect") && fields.size() == size && fields[1] == QLatin1String(field);
    };
    if (expects("total", 3)) {
        result.total = Murello::Decimal::parse(fields[2]);
        return result.total.has_value();
    }
    if (expects("date", 3)) {
        const QDate day = QDate::fromString(fields[2], Qt::ISODate);
        // An impossible day such as 2026-02-30 is stored before the check below refuses it, which
        // does no harm because read drops the whole case on false.
        result.date = Murello::ReceiptDay { day.year(), day.month(), day.day() };
        return day.isValid();
    }
    if (expects("seller", 3)) {
        result.seller = fields[2];
        return true;
    }
    if (expects("currency", 3)) {
        result.currency = fields[2];
        return true;
    }
    if (expects("vat", 3) && fields[2] == QLatin1String("none")) {
        result.printedVAT = PrintedVAT::none;
        // "none" and tax lines exclude each other in either order: here "none" after a line is
        // refused, below a line after "none".
        return result.taxLines.isEmpty();
    }
    if (expects("vat", 5)) {
        const auto rate = Murello::Decimal::parse(fields[2]), net = Murello::Decimal::parse(fields[3]),
                   tax = Murello::Decimal::parse(fields[4]);
        if (!rate || !net || !tax || result.printedVAT == PrintedVAT::none)
            return false;
        result.printedVAT = PrintedVAT::lines;
        result.taxLines.append({ *rate, *net, *tax });
        return true;
    }
    if (kind == QLatin1String("misread") && fields.size() == 2) {
        result.misread.append(fields[1]);
        return true;
    }
    if (kind == QLatin1String("pages") && fields.size() == 2) {
        bool ok = false;
        // The count is kept as the line states it and is not compared with the number of page
        // lines.
        result.pageCount = fields[1].toLongLong(&ok);
        return ok;
    }
    if (kind == QLatin1String("page") && fields.size() == 9) {
        Murello::TextPage page;
        page.index = fields[1].toLongLong();
        // Any source other than "pdfText" reads as ocr. The page's numbers are not checked either
        // and become 0 where they don't parse.
        page.source = fields[2] == QLatin1String("pdfText") ? Murello::ReceiptTextSource::pdfText
                                                             : Murello::ReceiptTextSource::ocr;
        page.aspectRatio = fields[3].toDouble();
        page.quarterTurns = fields[4].toInt();
        page.paper = rectOf(fields, 5);
        result.pages.append(page);
        return true;
    }
    // A word names no page and belongs to the last page line above it, so a word before the first
    // page falls through to the refusal at the end. A "-" in the last field means the word has no
    // group.
    if (kind == QLatin1String("word") && fields.size() == 8 && !result.pages.isEmpty()) {
        result.pages.last().words.append(Murello::TextWord { fields[1], rectOf(fields, 2), fields[6].toFloat(),
            fields[7] == QLatin1String("-") ? std::nullopt : std::optional<int64_t>(fields[7].toLongLong()) });
        return true;
    }
    if (kind == QLatin1String("code") && fields.size() == 7) {
        // The payload is percent-encoded in the file, so it may hold tabs and line breaks, which a
        // word may not.
        result.codes.append(Murello::DetectedCode { QUrl::fromPercentEncoding(fields[6].toLatin1()),
            fields[1].toLongLong(), rectOf(fields, 2) });
        return true;
    }
    return false;
}

// The reader splits at line feeds and tabs without any escaping. A word "a<tab>b" would turn its
// line of 8 fields into 9, and the file could not be read back.
bool writable(const QString &text)
{
    return !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

} // namespace

// Stops at the first line readLine refuses and returns nothing of what was gathered until then.
// The error is written through the pointer unchecked, so callers have to pass a string.
std::optional<ReceiptCase> read(const QByteArray &bytes, QString *error)
{
    ReceiptCase result;
    int lineNumber = 0;
    bool inHead = true;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        // Blank and comment lines count too, so that the number in the error is the one an editor
        // shows, starting at 1.
        ++lineNumber;
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            // Comments are kept only up to the first data line; blank lines don't end the head.
            // Later comments are skipped, so reading a case and writing it again loses them.
            if (inHead)
                result.comments.append(line.mid(line.startsWith(QLatin1String("# ")) ? 2 : 1));
            continue;
        }
        inHead = false;
        if (!readLine(line.split(QLatin1Char('\t')), result)) {
            *error = QStringLiteral("line %1 is not a case's line: %2").arg(lineNumber).arg(line);
            return std::nullopt;
        }
    }
    return result;
}

std::optional<ReceiptCase> readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: unreadable").arg(path);
        return std::nullopt;
    }
    return read(file.readAll(), error);
}

std::optional<QByteArray> write(const ReceiptCase &receiptCase, QString *error)
{
    QString text;
    QTextStream out(&text);
    // Comments go first because the reader keeps them only ahead of the data.
    for (const QString &comment : receiptCase.comments)
        out << "# " << comment << "\n";
    if (receiptCase.total)
        out << "expect\ttotal\t" << receiptCase.total->toString() << "\n";
    if (receiptCase.date)
        out << "expect\tdate\t" << receiptCase.date->description() << "\n";
    if (receiptCase.seller)
        out << "expect\tseller\t" << *receiptCase.seller << "\n";
    if (receiptCase.currency)
        out << "expect\tcurrency\t" << *receiptCase.currency << "\n";
    if (receiptCase.printedVAT == PrintedVAT::none)
        out << "expect\tvat\tnone\n";
    // Rates and amounts lose their trailing zeros here, while the total above is written just as
    // its toString gives it.
    for (const ExpectedTaxLine &line : receiptCase.taxLines)
        out << "expect\tvat\t" << decimalText(line.rate) << "\t" << decimalText(line.net) << "\t"
            << decimalText(line.tax) << "\n";
    for (const QString &field : receiptCase.misread)
        out << "misread\t" << field << "\n";
    out << "pages\t" << receiptCase.pageCount << "\n";
    for (const Murello::TextPage &page : receiptCase.pages) {
        out << "page\t" << page.index << "\t" << sourceName(page.source) << "\t" << number(page.aspectRatio) << "\t"
            << page.quarterTurns << "\t" << number(page.paper.x) << "\t" << number(page.paper.y) << "\t"
            << number(page.paper.width) << "\t" << number(page.paper.height) << "\n";
        // Words directly follow their own page line, since that position is all that ties them to
        // the page.
        for (const Murello::TextWord &word : page.words) {
            if (!writable(word.text)) {
                *error = QStringLiteral("a word holds a tab or a line break");
                return std::nullopt;
            }
            out << "word\t" << word.text << "\t" << number(word.box.x) << "\t" << number(word.box.y) << "\t"
                << number(word.box.width) << "\t" << number(word.box.height) << "\t" << number(word.confidence)
                << "\t" << (word.group ? QString::number(*word.group) : QStringLiteral("-")) << "\n";
        }
    }
    for (const Murello::DetectedCode &code : receiptCase.codes) {
        out << "code\t" << code.page << "\t" << number(code.box.x) << "\t" << number(code.box.y) << "\t"
            << number(code.box.width) << "\t" << number(code.box.height) << "\t"
            << QString::fromLatin1(QUrl::toPercentEncoding(code.payload)) << "\n";
    }
    out.flush();
    return text.toUtf8();
}

std::optional<PrintedVATTable> printedVATTable(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: unreadable").arg(path);
        return std::nullopt;
    }
    PrintedVATTable table;
    int lineNumber = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        QList<ExpectedTaxLine> lines;
        // A line needs a name and at least one more field, and a "none" right after the name must
        // be the last field. Otherwise each field is one "rate net tax" group parted by spaces,
        // such as "0.19 20.00 3.80".
        bool valid = fields.size() >= 2 && !(fields.size() > 2 && fields[1] == QLatin1String("none"));
        for (qsizetype i = 1; valid && i < fields.size(); ++i) {
            if (fields[i] == QLatin1String("none"))
                continue;
            const QStringList parts = fields[i].split(QLatin1Char(' '));
            // The part count is tested before each access, so a group with too few or too many
            // parts yields no value and makes the line invalid instead of reading out of range.
            const auto rate = parts.size() == 3 ? Murello::Decimal::parse(parts[0]) : std::nullopt;
            const auto net = parts.size() == 3 ? Murello::Decimal::parse(parts[1]) : std::nullopt;
            const auto tax = parts.size() == 3 ? Murello::Decimal::parse(parts[2]) : std::nullopt;
            valid = rate && net && tax;
            if (valid)
                lines.append({ *rate, *net, *tax });
        }
        if (!valid) {
            *error = QStringLiteral("%1: line %2 names no VAT a receipt prints: %3").arg(path).arg(lineNumber).arg(line);
            return std::nullopt;
        }
        // A "none" line is stored with an empty list, which differs from a name the table lacks. A
        // name that occurs twice keeps its last line.
        table.insert(fields[0], lines);
    }
    return table;
}

Murello::MurelloContext analysisContext()
{
    // The fixed time keeps results independent of the day the tests run. It is local time, so the
    // date is 1 June 2026 in whatever zone the machine uses.
    return Murello::MurelloContext({}, {}, {}, {}, QDateTime(QDate(2026, 6, 1), QTime(12, 0)),
        QCalendar(QCalendar::System::Gregorian), QStringLiteral("DE"),
        { QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("fr-FR"), QStringLiteral("it-IT") }, true, 4,
        false);
}

QString foldedName(const QString &text)
{
    QString result;
    // Decomposing first splits "ü" into "u" and a combining mark, which the filter then drops:
    // "Müller & Söhne" becomes "mullersohne". The bound of 0x300 also drops letters of scripts
    // above it, such as Greek and Cyrillic.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 0x300)
            result += c.toLower();
    }
    return result;
}

bool sameTaxLines(const QList<Murello::ReceiptTaxLine> &read, const QList<ExpectedTaxLine> &expected)
{
    if (read.size() != expected.size())
        return false;
    // Order doesn't matter. Only the values read are rounded, so a net of 8.4034 matches an
    // expected 8.40, while an expected amount with more than two decimals that count can never
    // match.
    return std::all_of(expected.cbegin(), expected.cend(), [&read](const ExpectedTaxLine &line) {
        return std::any_of(read.cbegin(), read.cend(), [&line](const Murello::ReceiptTaxLine &candidate) {
            return candidate.rate.rounded(4) == line.rate && candidate.net.rounded(2) == line.net
                && candidate.tax.rounded(2) == line.tax;
        });
    });
}

QString decimalText(const Murello::Decimal &value)
{
    QString text = value.toString();
    // Zeros are cut only behind a decimal point, so "100" stays whole. "100.00" first becomes
    // "100." and then loses the point as well.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace ReceiptCaseFile
