// Reads the figures of an EN 16931 example invoice in either syntax.
#include "En16931Example.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// Paths are element names joined by "/". A suffix may begin in the middle of a name, and the
// callers rely on it: "Line/InvoicedQuantity" fits InvoiceLine, and "AllowanceCharge/ActualAmount"
// fits SpecifiedTradeAllowanceCharge.
bool endsWith(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix));
}

// XML booleans may be written as "true" or "1"; any other text counts as false.
bool isTrue(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed == QLatin1String("true") || trimmed == QLatin1String("1");
}

double number(const QString& text)
{
    return text.trimmed().toDouble();
}

// Collects the figures while read() walks the file. For each start tag startElement() must run
// before leaf(), because it opens the line, allowance or VAT row that leaf() fills; endElement()
// then stores what is complete. The reader writes straight into the example it was given, which
// must outlive it.
class Reader
{
public:
    explicit Reader(En16931Example& example)
        : m_example(example)
    { }

    void startElement(QXmlStreamReader& xml, const QString& name, const QString& parent)
    {
        // An empty stack means that this is the root element, whose name settles the syntax for
        // the rest of the file. In CII the credit note flag stays false until the type code is
        // read.
        if (m_stack.isEmpty()) {
            m_isUbl = name == QLatin1String("Invoice") || name == QLatin1String("CreditNote");
            m_example.isCreditNote = name == QLatin1String("CreditNote");
        }
        // The stack does not hold the new element yet, so a size of 1 means a child of the root.
        // The CII line name is accepted at any depth.
        if (name == QLatin1String("IncludedSupplyChainTradeLineItem")
            || ((name == QLatin1String("InvoiceLine") || name == QLatin1String("CreditNoteLine"))
                && m_stack.size() == 1)) {
            // Appended at the start tag, so that the leaves that follow can fill lines.last().
            m_example.lines.append(En16931Example::Line());
            m_inLine = true;
        }
        // An AllowanceCharge inside a UBL Price is a discount already contained in the net price;
        // counting it as an allowance of the line would deduct it twice.
        const bool allowanceCharge = name == QLatin1String("SpecifiedTradeAllowanceCharge")
            || (name == QLatin1String("AllowanceCharge") && parent != QLatin1String("Price"));
        if (allowanceCharge) {
            // Starts from a fresh value, so that a category or rate of the previous allowance
            // cannot carry over.
            m_allowanceCharge = En16931Example::AllowanceCharge();
            m_inAllowanceCharge = true;
        }
        // CII uses ApplicableTradeTax for the tax of a single line as well, so the parent tells
        // the rows of the VAT breakdown apart.
        if (name == QLatin1String("TaxSubtotal")
            || (name == QLatin1String("ApplicableTradeTax")
                && parent == QLatin1String("ApplicableHeaderTradeSettlement"))) {
            m_vatRow = En16931Example::VatRow();
            m_inVatRow = true;
        }
        Q_UNUSED(xml);
    }

    void endElement(const QString& name, const QString& parent)
    {
        // Repeats the condition of the start tag, so that the end of an AllowanceCharge inside a
        // Price does not close an allowance that is open.
        if (m_inAllowanceCharge
            && (name == QLatin1String("SpecifiedTradeAllowanceCharge")
                || (name == QLatin1String("AllowanceCharge") && parent != QLatin1String("Price")))) {
            m_inAllowanceCharge = false;
            // A line keeps two sums, so allowances of 5 and 3 end up as 8. Those of the document
            // are kept one by one, with their category and rate.
            if (m_inLine) {
                En16931Example::Line& line = m_example.lines.last();
                (m_allowanceCharge.isCharge ? line.charges : line.allowances) += m_allowanceCharge.amount;
            } else {
                m_example.documentAllowancesCharges.append(m_allowanceCharge);
            }
        }
        // The name is enough in UBL; in CII the parent is compared again, as at the start tag.
        if (m_inVatRow && (name == QLatin1String("TaxSubtotal") || name == QLatin1String("ApplicableTradeTax"))
            && (m_isUbl || parent == QLatin1String("ApplicableHeaderTradeSettlement"))) {
            m_inVatRow = false;
            m_example.vatBreakdown.append(m_vatRow);
        }
        if (name == QLatin1String("IncludedSupplyChainTradeLineItem") || name == QLatin1String("InvoiceLine")
            || name == QLatin1String("CreditNoteLine"))
            m_inLine = false;
    }

    // Takes the text of a leaf that carries a figure; false when the leaf is of no interest.
    bool leaf(const QString& path, QXmlStreamReader& xml)
    {
        // Read before the text, because readElementText() moves on to the end tag, where the
        // attributes are gone.
        const QString currency = xml.attributes().value(QLatin1String("currencyID")).toString();
        // Null while a line, VAT row or allowance is open, so the totals are taken at document
        // level.
        std::optional<double>* total = totalAt(path);
        if (total || endsWith(path, "InvoiceCurrencyCode") || endsWith(path, "DocumentCurrencyCode")) {
            const QString text = xml.readElementText();
            if (!total) {
                // The tax totals that follow are compared with this currency: in a EUR invoice a
                // tax total in SEK is read but not stored. While no currency is known, the first
                // tax total is taken whatever its own.
                m_currency = text.trimmed();
            } else if (isTaxTotal(path)) {
                // A second tax total in the accounting currency (BT-111) is not BT-110.
                if (!*total && (currency.isEmpty() || m_currency.isEmpty() || currency == m_currency))
                    *total = number(text);
            } else {
                *total = number(text);
            }
            // The text has been read up to and including the end tag, so true also tells read()
            // not to put this element on the stack.
            return true;
        }
        // Asked before the VAT row and the line, because an allowance inside a line has both flags
        // set and its amount and category must not reach the line's own fields.
        if (m_inAllowanceCharge) {
            // CII wraps the value in an Indicator element, while UBL writes it directly. The UBL
            // test matters: reading a CII ChargeIndicator as text would meet a child element and
            // raise an error.
            if (endsWith(path, "ChargeIndicator/Indicator")
                || (m_isUbl && endsWith(path, "AllowanceCharge/ChargeIndicator"))) {
                m_allowanceCharge.isCharge = isTrue(xml.readElementText());
                return true;
            }
            if (endsWith(path, "AllowanceCharge/ActualAmount") || endsWith(path, "AllowanceCharge/Amount")) {
                m_allowanceCharge.amount = number(xml.readElementText());
                return true;
            }
            if (endsWith(path, "CategoryTradeTax/CategoryCode") || endsWith(path, "AllowanceCharge/TaxCategory/ID")) {
                m_allowanceCharge.categoryCode = xml.readElementText().trimmed();
                return true;
            }
            if (endsWith(path, "CategoryTradeTax/RateApplicablePercent")
                || endsWith(path, "AllowanceCharge/TaxCategory/Percent")) {
                m_allowanceCharge.percent = number(xml.readElementText());
                return true;
            }
            // Not a figure itself, but perhaps the parent of one: false makes read() put the name
            // on the stack, and the children come here in turn.
            return false;
        }
        if (m_inVatRow) {
            // Each figure is listed with its CII and its UBL path. Since a file uses one syntax,
            // no test of m_isUbl is needed here.
            if (endsWith(path, "ApplicableTradeTax/CalculatedAmount") || endsWith(path, "TaxSubtotal/TaxAmount"))
                m_vatRow.tax = number(xml.readElementText());
            else if (endsWith(path, "ApplicableTradeTax/BasisAmount") || endsWith(path, "TaxSubtotal/TaxableAmount"))
                m_vatRow.basis = number(xml.readElementText());
            else if (endsWith(path, "ApplicableTradeTax/CategoryCode") || endsWith(path, "TaxSubtotal/TaxCategory/ID"))
                m_vatRow.categoryCode = xml.readElementText().trimmed();
            else if (endsWith(path, "ApplicableTradeTax/RateApplicablePercent")
                || endsWith(path, "TaxSubtotal/TaxCategory/Percent"))
                m_vatRow.percent = number(xml.readElementText());
            else
                return false;
            return true;
        }
        if (m_inLine) {
            En16931Example::Line& line = m_example.lines.last();
            // The gross price of a CII line stands under another parent element and does not
            // match, so it is passed over.
            if (endsWith(path, "NetPriceProductTradePrice/ChargeAmount") || endsWith(path, "Price/PriceAmount"))
                line.netPrice = number(xml.readElementText());
            else if (endsWith(path, "NetPriceProductTradePrice/BasisQuantity") || endsWith(path, "Price/BaseQuantity"))
                line.baseQuantity = number(xml.readElementText());
            else if (endsWith(path, "SpecifiedLineTradeDelivery/BilledQuantity")
                || endsWith(path, "Line/InvoicedQuantity") || endsWith(path, "Line/CreditedQuantity"))
                line.quantity = number(xml.readElementText());
            else if (endsWith(path, "SpecifiedLineTradeSettlement/ApplicableTradeTax/CategoryCode")
                || endsWith(path, "Item/ClassifiedTaxCategory/ID"))
                line.categoryCode = xml.readElementText().trimmed();
            else if (endsWith(path, "SpecifiedLineTradeSettlement/ApplicableTradeTax/RateApplicablePercent")
                || endsWith(path, "Item/ClassifiedTaxCategory/Percent"))
                line.percent = number(xml.readElementText());
            else if (endsWith(path, "SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount")
                || endsWith(path, "InvoiceLine/LineExtensionAmount")
                || endsWith(path, "CreditNoteLine/LineExtensionAmount"))
                line.statedNet = number(xml.readElementText());
            else
                return false;
            return true;
        }
        // CII has the same root element for invoices and credit notes, so the type code decides.
        // UBL files have no ExchangedDocument and keep what the root name said.
        if (endsWith(path, "ExchangedDocument/TypeCode")) {
            m_example.isCreditNote = xml.readElementText().trimmed() == QLatin1String("381");
            return true;
        }
        return false;
    }

    // Names of the open elements from the root down, without the element being looked at. Public
    // because read() pushes and pops it, while the methods here only look at it.
    QStringList m_stack;

private:
    // Singles out the one total that may occur twice, in the invoice currency and in the
    // accounting currency.
    static bool isTaxTotal(const QString& path)
    {
        return endsWith(path, "HeaderMonetarySummation/TaxTotalAmount") || endsWith(path, "TaxTotal/TaxAmount");
    }

    // Returns a pointer into the example, so the caller can both see whether the total is set and
    // store it.
    std::optional<double>* totalAt(const QString& path)
    {
        struct Entry
        {
            const char* cii;
            const char* ubl;
            // A pointer to member, so that one table names the field to fill for both syntaxes.
            std::optional<double> En16931Example::*member;
        };
        static const Entry entries[] = {
            { "HeaderMonetarySummation/LineTotalAmount", "LegalMonetaryTotal/LineExtensionAmount",
                &En16931Example::lineTotal },
            { "HeaderMonetarySummation/AllowanceTotalAmount", "LegalMonetaryTotal/AllowanceTotalAmount",
                &En16931Example::allowanceTotal },
            { "HeaderMonetarySummation/ChargeTotalAmount", "LegalMonetaryTotal/ChargeTotalAmount",
                &En16931Example::chargeTotal },
            { "HeaderMonetarySummation/TaxBasisTotalAmount", "LegalMonetaryTotal/TaxExclusiveAmount",
                &En16931Example::taxBasisTotal },
            { "HeaderMonetarySummation/TaxTotalAmount", "TaxTotal/TaxAmount", &En16931Example::taxTotal },
            { "HeaderMonetarySummation/GrandTotalAmount", "LegalMonetaryTotal/TaxInclusiveAmount",
                &En16931Example::grandTotal },
            { "HeaderMonetarySummation/TotalPrepaidAmount", "LegalMonetaryTotal/PrepaidAmount",
                &En16931Example::prepaidAmount },
            { "HeaderMonetarySummation/RoundingAmount", "LegalMonetaryTotal/PayableRoundingAmount",
                &En16931Example::roundingAmount },
            { "HeaderMonetarySummation/DuePayableAmount", "LegalMonetaryTotal/PayableAmount",
                &En16931Example::amountDue },
        };
        // Some UBL paths can also occur deeper: a TaxTotal inside an InvoiceLine ends in
        // TaxTotal/TaxAmount too and would be taken for the tax of the document.
        if (m_inLine || m_inVatRow || m_inAllowanceCharge)
            return nullptr;
        for (const Entry& entry : entries) {
            if (endsWith(path, m_isUbl ? entry.ubl : entry.cii))
                return &(m_example.*entry.member);
        }
        return nullptr;
    }

    En16931Example& m_example;
    bool m_isUbl = false;
    bool m_inLine = false;
    bool m_inAllowanceCharge = false;
    bool m_inVatRow = false;
    // Empty until the currency code of the invoice has been read.
    QString m_currency;
    // This and the VAT row below are filled leaf by leaf and copied into the example at their end
    // tag; outside such an element their contents mean nothing.
    En16931Example::AllowanceCharge m_allowanceCharge;
    En16931Example::VatRow m_vatRow;
};

} // namespace

// The error text is written on failure alone and the pointer is not tested, so callers must pass a
// valid one. The path is relative to the examples folder.
std::optional<En16931Example> En16931Example::read(const QString& relativePath, QString* error)
{
    QFile file(QStringLiteral(EN16931_EXAMPLES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    En16931Example example;
    example.fileName = relativePath;
    Reader reader(example);
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The name comes without its namespace prefix, "ram:ID" as "ID", which is why none of
            // the compared paths has one.
            const QString name = xml.name().toString();
            const QString parent = reader.m_stack.isEmpty() ? QString() : reader.m_stack.last();
            // Runs before leaf(), which needs the flags set here, and before the push, so that the
            // stack still ends with the parent.
            reader.startElement(xml, name, parent);
            const QString path = (reader.m_stack + QStringList { name }).join(QLatin1Char('/'));
            // An element that leaf() has read no longer delivers an end tag. Pushing it all the
            // same would leave its name behind, and each later end tag would take the wrong one.
            if (!reader.leaf(path, xml))
                reader.m_stack.append(name);
        } else if (token == QXmlStreamReader::EndElement) {
            // Taken off first, so that the last name left on the stack is the parent that
            // endElement() expects.
            const QString name = reader.m_stack.takeLast();
            reader.endElement(name, reader.m_stack.isEmpty() ? QString() : reader.m_stack.last());
        }
    }
    // The loop also ends on malformed XML, because atEnd() is true after an error. The figures
    // read up to there are dropped instead of being returned as a complete example.
    if (xml.hasError()) {
        *error = relativePath + QStringLiteral(": ") + xml.errorString();
        return std::nullopt;
    }
    return example;
}
