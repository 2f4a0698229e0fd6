// Fuzzes the analysis of a laid-out page: words built mostly from the characters of receipts (digits,
// separators, signs, currency signs and label words) set on a grid of rows and columns, with payment
// codes, run through the whole analysis; a reading that breaks the amounts' invariants aborts.
#include "Murello/AmountAnalyzer.h"
#include "Murello/ReceiptAnalysis.h"
#include "Murello/ReceiptPage.h"
#include "Murello/TaxLineCandidates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }
    bool atEnd() const { return m_offset >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_offset++]; }

    // Words of receipts come from few characters; the last choices bring whole label words and, rarely,
    // any UTF-16 unit.
    QString word()
    {
        static const QString alphabet = u"0123456789,.-'/:%€$£ abcdeilmnorstuwzäöüßACEFGHLMNPRSTUVWZ()*"_qs;
        static const QStringList labels { u"Summe"_qs, u"Gesamtbetrag"_qs, u"MwSt"_qs, u"Netto"_qs, u"inkl."_qs,
            u"EUR"_qs, u"CHF"_qs, u"USD"_qs, u"PLN"_qs, u"TVA"_qs, u"Total"_qs, u"auf"_qs, u"(EUR)"_qs,
            u"Currency:"_qs, u"zzgl."_qs, u"USt-IdNr"_qs, u"Rabatt"_qs, u"Zu zahlen"_qs, u"19 %"_qs, u"7%"_qs };
        const size_t length = 1 + byte() % 12;
        QString result;
        for (size_t i = 0; i < length && !atEnd(); ++i) {
            const uint8_t choice = byte();
            if (choice < 200)
                result.append(alphabet[choice % alphabet.size()]);
            else if (choice < 250)
                result.append(labels[choice % labels.size()]);
            else
                result.append(QChar(char16_t(byte() << 8 | byte())));
        }
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_offset = 0;
};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Murello;
    Input input(data, size);
    const int pageCount = 1 + input.byte() % 2;
    QList<TextPage> pages;
    for (int p = 0; p < pageCount; ++p) {
        TextPage page;
        page.index = p;
        const int counts = input.byte();
        const int words = counts % 96;
        page.quarterTurns = counts / 64;
        // The paper a recognised page was found on: anywhere, of any size, turned inside out or past the page.
        if (counts & 1) {
            page.source = ReceiptTextSource::ocr;
            const double x = input.byte() / 128.0 - 0.5, y = input.byte() / 128.0 - 0.5;
            page.paper = Rect { x, y, input.byte() / 128.0 - 0.5, input.byte() / 128.0 - 0.5 };
        }
        for (int i = 0; i < words && !input.atEnd(); ++i) {
            const QString text = input.word();
            const double row = input.byte() % 40, column = input.byte() % 80;
            page.words.append({ text, Rect { 0.02 + 0.012 * column, 0.02 + 0.024 * row, 0.008 * text.size(), 0.012 },
                1.0f, std::nullopt });
        }
        pages.append(page);
    }
    QList<ReceiptPaymentCode> codes;
    if (input.byte() & 1) {
        ReceiptPaymentCode code;
        code.amount = Decimal::fromUnits((long long)(int16_t(input.byte() << 8 | input.byte())), 2);
        code.currencyCode = input.byte() & 1 ? u"EUR"_qs : u"CHF"_qs;
        if (input.byte() & 1)
            code.vatRates = { Decimal(input.byte() % 30) };
        codes.append(code);
    }
    const QString country = input.byte() & 1 ? u"DE"_qs : u"FR"_qs;
    const MurelloContext context({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), country,
        {}, false, 0, false);

    const ReceiptPage page(TextLayout::build(pages), codes, context);
    const ReceiptReading reading = analyzeReceipt(page, ReceiptTextSource::pdfText, pageCount);
    TaxLineCandidates::read(page);
    for (const AmountCandidate &candidate : AmountAnalyzer(page).candidates())
        require(candidate.value == candidate.token.value && candidate.evidence.size() <= 1);

    // A total is positive, its lines are never negative, and a currency needs a total.
    if (reading.amounts) {
        require(reading.amounts->gross > Decimal(0));
        for (const ReceiptTaxLine &line : reading.amounts->taxLines)
            require(!line.net.isNegative() && !line.tax.isNegative());
        require(reading.amounts->confidence >= 0.6 && reading.amounts->confidence <= 0.95);
    } else {
        // The wording alone may name the document's kind ("Gutschrift"), with or without a total.
        require(!reading.currencyCode && !reading.grossInOtherCurrency);
    }
    return 0;
}
