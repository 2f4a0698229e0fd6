// Reading the payloads of payment QR codes: the SEPA credit-transfer code and the Swiss QR bill with its
// structured billing information.
#include "Murello/ReceiptPaymentCode.h"

#include <QMap>

namespace Murello {

namespace {

// The trimmed line at a 1-based number; nothing when it is missing or blank.
std::optional<QString> lineAt(const QStringList &lines, qsizetype number)
{
    if (number < 1 || number > lines.size())
        return std::nullopt;
    const QString line = lines.at(number - 1).trimmed();
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

std::optional<QString> upper(const std::optional<QString> &text)
{
    return text ? std::optional<QString>(text->toUpper()) : std::nullopt;
}

// Only spacing and case are normalised ("ch12 3456" becomes "CH123456"). Length and check digits
// are not examined, and an absent line stays absent.
std::optional<QString> compactIBAN(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString kept;
    for (const QChar c : *text) {
        if (!c.isSpace())
            kept.append(c);
    }
    return kept.toUpper();
}

// A plain decimal with a point, as the codes write their amounts and rates.
std::optional<Decimal> decimalOf(const std::optional<QString> &text)
{
    return text ? Decimal::parse(text->trimmed()) : std::nullopt;
}

std::optional<int> integerOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool isTwoDigitsAndSlash(const QString &text, qsizetype at)
{
    // The length test must come first, as it guards the three reads after it. QChar::isDigit also
    // accepts the digits of other scripts, so the code points are held to ASCII.
    return at + 2 < text.size() && text.at(at).isDigit() && text.at(at + 1).isDigit() && text.at(at + 2) == u'/'
        && text.at(at).unicode() < 128 && text.at(at + 1).unicode() < 128;
}

// The tags of a billing-information line after its "//S1/" prefix; a later tag replaces an earlier one.
QMap<QString, QString> swicoTags(const QString &text)
{
    // Each round reads one tag up to its slash, then its value up to the slash that opens the next
    // tag. "10/A/B/11/260115" gives 10 = "A/B" and 11 = "260115".
    QMap<QString, QString> tags;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype slash = text.indexOf(u'/', position);
        if (slash < 0)
            break;
        const QString tag = text.mid(position, slash - position);
        QString value;
        qsizetype at = slash + 1;
        bool endedBySlash = false;
        while (at < text.size()) {
            const QChar c = text.at(at);
            // A backslash makes the next character literal, so an escaped slash stays in the value
            // even when two digits and a slash follow it. A backslash at the very end stands for
            // itself.
            if (c == u'\\') {
                if (at + 1 < text.size()) {
                    value.append(text.at(at + 1));
                    at += 2;
                } else {
                    value.append(c);
                    ++at;
                }
                continue;
            }
            // A slash ends the value only when two digits and another slash follow; any other
            // slash belongs to the value.
            if (c == u'/' && isTwoDigitsAndSlash(text, at + 1)) {
                endedBySlash = true;
                // Steps onto the first digit of the next tag, where the outer loop resumes; left
                // on the slash, the next tag would be read as empty.
                ++at;
                break;
            }
            value.append(c);
            ++at;
        }
        tags.insert(tag, value);
        if (!endedBySlash)
            break;
        position = at;
    }
    return tags;
}

QStringList pieces(const QString &text, QChar separator)
{
    return text.split(separator, Qt::SkipEmptyParts);
}

} // namespace

std::optional<ReceiptPaymentCode> ReceiptPaymentCode::parseEPC(const QStringList &lines)
{
    // Seven lines reach as far as the IBAN. A blank fourth line gives no value, which also
    // compares unequal to "SCT" and rejects the payload.
    if (lines.size() < 7 || lineAt(lines, 4) != u"SCT"_qs)
        return std::nullopt;
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::epc);
    code.bic = upper(lineAt(lines, 5));
    code.creditorName = lineAt(lines, 6);
    code.iban = compactIBAN(lineAt(lines, 7));
    // Four characters are the least that hold a three-letter currency and one digit: "EUR12.30"
    // gives EUR and 12.30. Without the letters both fields stay empty; with an unreadable number
    // the currency is still kept.
    if (const std::optional<QString> amountLine = lineAt(lines, 8); amountLine && amountLine->size() >= 4) {
        const QString letters = amountLine->left(3).toUpper();
        const bool allLetters = std::all_of(letters.cbegin(), letters.cend(),
            [](QChar c) { return c.isLetter() && c.unicode() < 128; });
        if (allLetters) {
            code.currencyCode = letters;
            code.amount = Decimal::parse(amountLine->mid(3).trimmed());
        }
    }
    code.reference = lineAt(lines, 10);
    code.message = lineAt(lines, 11);
    return code;
}

std::optional<ReceiptPaymentCode> ReceiptPaymentCode::parseSwissQRBill(const QStringList &lines)
{
    if (lines.size() < 31)
        return std::nullopt;
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::swissQRBill);
    code.iban = compactIBAN(lineAt(lines, 4));
    code.creditorName = lineAt(lines, 6);
    code.amount = decimalOf(lineAt(lines, 19));
    code.currencyCode = upper(lineAt(lines, 20));
    if (lineAt(lines, 28) != u"NON"_qs)
        code.reference = lineAt(lines, 29);
    code.message = lineAt(lines, 30);
    if (const std::optional<QString> billing = lineAt(lines, 32); billing && billing->startsWith(u"//S1/"))
        applySwicoBilling(*billing, code);
    return code;
}

void ReceiptPaymentCode::applySwicoBilling(const QString &line, ReceiptPaymentCode &code)
{
    // Drops the five characters of "//S1/", so that the text starts with the first tag. Fields
    // whose tag is absent keep the value they had.
    const QMap<QString, QString> tags = swicoTags(line.mid(5));
    if (const auto number = tags.constFind(u"10"_qs); number != tags.cend())
        code.invoiceNumber = *number;
    if (const auto date = tags.constFind(u"11"_qs); date != tags.cend() && date->size() >= 6)
        code.invoiceDate = swicoDay(date->left(6));
    if (const auto vat = tags.constFind(u"30"_qs); vat != tags.cend()) {
        const bool nineDigits = vat->size() == 9
            && std::all_of(vat->cbegin(), vat->cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        // Nine ASCII digits get the country prefix, "123456789" becoming "CHE123456789"; any other
        // value clears the field.
        code.vatID = nineDigits ? std::optional<QString>(u"CHE"_qs + *vat) : std::nullopt;
    }
    if (const auto rates = tags.constFind(u"32"_qs); rates != tags.cend()) {
        code.vatRates.clear();
        // Each entry is a rate, optionally followed by a colon and more, which is ignored:
        // "8.1:1000;2.6:200" gives 8.1 and 2.6. Entries that do not parse are skipped.
        for (const QString &piece : pieces(*rates, u';')) {
            const QStringList parts = pieces(piece, u':');
            if (parts.isEmpty())
                continue;
            if (const std::optional<Decimal> rate = Decimal::parse(parts.first()))
                code.vatRates.append(*rate);
        }
    }
    if (const auto terms = tags.constFind(u"40"_qs); terms != tags.cend()) {
        for (const QString &piece : pieces(*terms, u';')) {
            const QStringList parts = pieces(piece, u':');
            // Only an entry whose first part is exactly "0" sets the term: "2:10;0:30" skips the
            // first entry and stores 30 days. With several such entries the last one wins.
            if (parts.size() != 2 || parts.first() != u"0")
                continue;
            if (const std::optional<int> days = integerOf(parts.at(1)))
                code.paymentTermDays = *days;
        }
    }
}

std::optional<ReceiptDay> ReceiptPaymentCode::swicoDay(const QString &text)
{
    if (text.size() < 6)
        return std::nullopt;
    const std::optional<int> year = integerOf(text.mid(0, 2));
    const std::optional<int> month = integerOf(text.mid(2, 2));
    const std::optional<int> day = integerOf(text.mid(4, 2));
    if (!year || !month || !day)
        return std::nullopt;
    // The two-digit year counts from 2000, so "260115" is 15 January 2026. Characters after the
    // sixth are ignored.
    const ReceiptDay result { 2000 + *year, *month, *day };
    return result.isValid() ? std::optional<ReceiptDay>(result) : std::nullopt;
}

} // namespace Murello
