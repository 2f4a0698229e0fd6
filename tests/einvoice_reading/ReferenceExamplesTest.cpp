// Every business term the mappings read, checked on each EN 16931 example file: the expected values
// come from the file itself through libxml2's XPath, never from the reader.
#include "EInvoiceJSON.h"
#include "ReferenceXPath.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>

namespace {

// Keys and paths are built from a part and a literal tail.
QString operator+(const QString& head, const char16_t* tail)
{
    // Lets a QString be joined with a plain u"..." literal, as in key + u".amount". The tail must
    // end in a zero character, because fromUtf16 gets no length and reads up to it. The head is
    // left unchanged, so one key can serve as the start of many.
    return head + QString::fromUtf16(tail);
}

// Reads one example from the directory given at build time; the name is relative to it, such as
// "cii/CII_example1.xml".
QByteArray exampleBytes(const QString& name)
{
    QFile file(QStringLiteral(EN16931_EXAMPLES_DIR "/") + name);
    // ADD_FAILURE is used since a fatal assertion cannot stand in a function that returns a value.
    // The code runs on, and reading the unopened file gives an empty array.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing reference file " << qPrintable(file.fileName());
    return file.readAll();
}

// The expected value of each key next to the reading's JSON.
class Expectations
{
public:
    // Keeps references to the XPath document and the JSON object, not copies, so both must outlive
    // this object. The test declares them before it for that reason. The ubl flag decides how D
    // reads a date, and the file name appears in failure messages.
    Expectations(const ReferenceXPath& xpath, const QJsonObject& json, bool ubl, QString file)
        : x(xpath)
        , m_json(json)
        , m_ubl(ubl)
        , m_file(std::move(file))
    { }

    // Public because the mapping functions below also count nodes and read raw strings through it,
    // beside the helpers T, N, A and D.
    const ReferenceXPath& x;
    // Number of comparisons made, including those that expect a key to be absent.
    int checked = 0;
    // Number of comparisons that expected a value. The test needs it beside checked, because
    // absent compared with absent also succeeds.
    int present = 0;

    // Compares one key of the reading with the value found by XPath, where an empty optional means
    // the key must be absent. The check is not fatal, so one run lists all the differing terms of
    // a file, each with file name and key.
    void expect(const QString& key, const std::optional<QString>& expected)
    {
        EXPECT_EQ(jsonText(m_json, key), expected) << qPrintable(m_file) << " " << qPrintable(key);
        ++checked;
        if (expected)
            ++present;
    }
    // Checks the length of a list through its own key, as text: twenty lines expect "20" under
    // "lines". Zero expects the key to be absent, not "0". Without this check, surplus entries in
    // the reading would go unnoticed, since the loops visit just the indexes that XPath found.
    void count(const QString& key, int expected)
    {
        expect(key, expected > 0 ? std::optional<QString>(QString::number(expected)) : std::nullopt);
    }

    // Trimmed text, as written; absent when empty.
    std::optional<QString> T(const QString& path) const { return nonEmpty(x.string(path).trimmed()); }
    // Runs of whitespace made one blank.
    std::optional<QString> N(const QString& path) const { return nonEmpty(x.string(path).simplified()); }
    // A decimal keeps its written form.
    std::optional<QString> A(const QString& path) const { return T(path); }
    // CII writes CCYYMMDD, UBL CCYY-MM-DD.
    std::optional<QString> D(const QString& path) const
    {
        // Trimmed before it is cut, because the cuts go by position and a leading line break would
        // shift them.
        const QString text = x.string(path).trimmed();
        // The first ten characters hold year, month and day; a time or zone after them is dropped.
        // A shorter text stays as it is, since nothing here checks that it is a date.
        if (m_ubl)
            return nonEmpty(text.left(10));
        // Fewer than eight characters cannot hold year, month and day, so no date is expected.
        if (text.size() < 8)
            return std::nullopt;
        // "20150109" is cut into "2015", "01" and "09" and becomes "2015-01-09". Characters from
        // the ninth on are ignored.
        return text.mid(0, 4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
    }
    std::optional<QString> item(const QString& items, int index, const QString& path = QString()) const
    {
        return T(QStringLiteral("(%1)[%2]").arg(items).arg(index + 1) + path);
    }

private:
    static std::optional<QString> nonEmpty(const QString& text)
    {
        // The optional is spelled out because nullopt and a QString have no common type for the
        // conditional operator.
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }

    // A reference like x, so the JSON object must stay alive and unchanged while expectations are
    // checked.
    const QJsonObject& m_json;
    bool m_ubl;
    QString m_file;
};

// Turns an index counted from zero, as the JSON keys use it, into an XPath position counted from
// one: at("/a/b", 0) gives "(/a/b)[1]". The parentheses matter. They number the whole node set in
// document order, while "/a/b[1]" would pick the first b under each a.
QString at(const QString& items, int index)
{
    return QStringLiteral("(%1)[%2]").arg(items).arg(index + 1);
}

// CII ----------------------------------------------------------------------------------------

void ciiAllowanceCharge(Expectations& e, const QString& key, const QString& node)
{
    // Used for the document and for its lines alike; the key already holds list and index, so
    // "lines[0].charges[1]" becomes "lines[0].charges[1].amount".
    e.expect(key + u".amount", e.A(firstPath(node, u"ram:ActualAmount"_qs)));
    e.expect(key + u".baseAmount", e.A(firstPath(node, u"ram:BasisAmount"_qs)));
    e.expect(key + u".percent", e.A(firstPath(node, u"ram:CalculationPercent"_qs)));
    e.expect(key + u".reason", e.T(firstPath(node, u"ram:Reason"_qs)));
    e.expect(key + u".reasonCode", e.T(firstPath(node, u"ram:ReasonCode"_qs)));
    e.expect(key + u".vatCategory", e.T(firstPath(node, u"ram:CategoryTradeTax/ram:CategoryCode"_qs)));
    e.expect(key + u".vatRate", e.A(firstPath(node, u"ram:CategoryTradeTax/ram:RateApplicablePercent"_qs)));
}

// Splits the allowances and charges below one parent into two lists, each numbered from zero. The
// prefix is either empty or ends in a dot: an empty one gives "charges", and "lines[0]." gives
// "lines[0].charges".
void ciiAllowancesAndCharges(Expectations& e, const QString& prefix, const QString& parent)
{
    for (const bool charge : { false, true }) {
        // The placeholder is filled with "not" for allowances and with nothing for charges, so the
        // two filters are exact opposites and no entry is lost or counted twice. An entry without
        // an indicator compares as false and therefore counts as an allowance.
        const QString items = parent
            + QStringLiteral("/ram:SpecifiedTradeAllowanceCharge[%1(ram:ChargeIndicator/udt:Indicator = 'true')]")
                  .arg(charge ? QString() : u"not"_qs);
        const QString key = prefix + (charge ? u"charges"_qs : u"allowances"_qs);
        const int count = e.x.count(items);
        e.count(key, count);
        for (int i = 0; i < count; ++i) {
            // The expected flag follows from the filter that selected the entry, so it is stated
            // here and not read from the file.
            e.expect(QStringLiteral("%1[%2].isCharge").arg(key).arg(i), charge ? u"true"_qs : u"false"_qs);
            ciiAllowanceCharge(e, QStringLiteral("%1[%2]").arg(key).arg(i), at(items, i));
        }
    }
}

// Checks the seven parts of an address below the given key. Street lines, city and postal code are
// compared with runs of whitespace made one blank, since files may wrap them over several lines;
// subdivision and country code are merely trimmed.
void ciiAddress(Expectations& e, const QString& key, const QString& node)
{
    e.expect(key + u".line1", e.N(firstPath(node, u"ram:LineOne"_qs)));
    e.expect(key + u".line2", e.N(firstPath(node, u"ram:LineTwo"_qs)));
    e.expect(key + u".line3", e.N(firstPath(node, u"ram:LineThree"_qs)));
    e.expect(key + u".city", e.N(firstPath(node, u"ram:CityName"_qs)));
    e.expect(key + u".postalCode", e.N(firstPath(node, u"ram:PostcodeCode"_qs)));
    e.expect(key + u".subdivision", e.T(firstPath(node, u"ram:CountrySubDivisionName"_qs)));
    e.expect(key + u".countryCode", e.T(firstPath(node, u"ram:CountryID"_qs)));
}

// Checks one party, whichever role it has: the caller passes the key and the path of the party
// element. Names go through N and codes through T. Two values are chosen by rule: the contact
// name, which can come from the department, and the VAT number, which depends on the scheme of the
// registrations.
void ciiParty(Expectations& e, const QString& key, const QString& node)
{
    e.expect(key + u".name", e.N(firstPath(node, u"ram:Name"_qs)));
    e.expect(key + u".additionalLegalInfo", e.T(firstPath(node, u"ram:Description"_qs)));
    int index = 0;
    // Both kinds of identifier share one list, the ram:ID elements first. The index runs on from
    // one kind to the next while i starts again: one ram:ID and two ram:GlobalID fill
    // identifiers[0] to identifiers[2]. Swapping the two names would compare the values against
    // the wrong entries.
    for (const QString& name : { u"ram:ID"_qs, u"ram:GlobalID"_qs }) {
        const QString items = node + u"/"_qs + name;
        for (int i = 0; i < e.x.count(items); ++i, ++index) {
            const QString entry = QStringLiteral("%1.identifiers[%2]").arg(key).arg(index);
            e.expect(entry + u".value", e.T(at(items, i)));
            e.expect(entry + u".schemeID", e.T(at(items, i) + u"/@schemeID"_qs));
        }
    }
    // After the loop the index equals the number of identifiers of both kinds, so it serves as the
    // expected length.
    e.count(key + u".identifiers", index);
    e.expect(key + u".legalRegistrationID.value", e.T(firstPath(node, u"ram:SpecifiedLegalOrganization/ram:ID"_qs)));
    e.expect(key + u".legalRegistrationID.schemeID",
        e.T(firstPath(node, u"ram:SpecifiedLegalOrganization/ram:ID/@schemeID"_qs)));
    e.expect(key + u".tradingName", e.N(firstPath(node, u"ram:SpecifiedLegalOrganization/ram:TradingBusinessName"_qs)));
    const QString contact = firstPath(node, u"ram:DefinedTradeContact"_qs);
    auto contactName = e.N(firstPath(contact, u"ram:PersonName"_qs));
    // The department stands in when the person's name is missing or blank.
    if (!contactName)
        contactName = e.N(firstPath(contact, u"ram:DepartmentName"_qs));
    e.expect(key + u".contact.name", contactName);
    e.expect(
        key + u".contact.phone", e.T(firstPath(contact, u"ram:TelephoneUniversalCommunication/ram:CompleteNumber"_qs)));
    e.expect(key + u".contact.email", e.T(firstPath(contact, u"ram:EmailURIUniversalCommunication/ram:URIID"_qs)));
    ciiAddress(e, key + u".address", firstPath(node, u"ram:PostalTradeAddress"_qs));
    e.expect(key + u".electronicAddress.value", e.T(firstPath(node, u"ram:URIUniversalCommunication/ram:URIID"_qs)));
    e.expect(key + u".electronicAddress.schemeID",
        e.T(firstPath(node, u"ram:URIUniversalCommunication/ram:URIID/@schemeID"_qs)));
    const QString va = node + u"/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='VA']"_qs;
    // With registrations of scheme VA, the last one gives the number. Without any, the first
    // registration whose scheme is not FC is taken, which includes one with no scheme at all. The
    // choice goes by the element's presence, so a blank VA entry gives an absent number and not
    // the fallback.
    e.expect(key + u".vatID",
        e.x.count(va)
            ? e.T(QStringLiteral("(%1)[last()]").arg(va))
            : e.T(QStringLiteral("(%1/ram:SpecifiedTaxRegistration/ram:ID[not(@schemeID='FC')])[1]").arg(node)));
    // The last FC registration counts. The parentheses let last() look across all registrations of
    // the party; inside the path it would be judged within each parent.
    e.expect(key + u".taxRegistrationID",
        e.T(QStringLiteral("(%1/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='FC'])[last()]").arg(node)));
}

// Checks one invoice line. The three paths for product, agreement and settlement are built first,
// because most terms hang below one of them; the line number, note and quantity are reached from
// the line element itself.
void ciiLine(Expectations& e, const QString& key, const QString& node)
{
    const QString product = firstPath(node, u"ram:SpecifiedTradeProduct"_qs);
    const QString agreement = firstPath(node, u"ram:SpecifiedLineTradeAgreement"_qs);
    const QString settlement = firstPath(node, u"ram:SpecifiedLineTradeSettlement"_qs);
    e.expect(key + u".lineID", e.T(firstPath(node, u"ram:AssociatedDocumentLineDocument/ram:LineID"_qs)));
    e.expect(
        key + u".note", e.T(firstPath(node, u"ram:AssociatedDocumentLineDocument/ram:IncludedNote/ram:Content"_qs)));
    e.expect(key + u".item.name", e.T(firstPath(product, u"ram:Name"_qs)));
    e.expect(key + u".item.description", e.T(firstPath(product, u"ram:Description"_qs)));
    e.expect(key + u".item.sellerAssignedID", e.T(firstPath(product, u"ram:SellerAssignedID"_qs)));
    e.expect(key + u".item.buyerAssignedID", e.T(firstPath(product, u"ram:BuyerAssignedID"_qs)));
    e.expect(key + u".item.standardID.value", e.T(firstPath(product, u"ram:GlobalID"_qs)));
    e.expect(key + u".item.standardID.schemeID", e.T(firstPath(product, u"ram:GlobalID/@schemeID"_qs)));
    e.expect(key + u".item.originCountryCode", e.T(firstPath(product, u"ram:OriginTradeCountry/ram:ID"_qs)));
    // The order of the two conditions matters: the first ClassCode of each classification is
    // picked and then dropped if blank. A blank first code is not replaced by a second one. Since
    // dropped entries get no index, the JSON list must have no gaps either.
    const QString classes
        = product + u"/ram:DesignatedProductClassification/ram:ClassCode[1][normalize-space(.) != '']"_qs;
    e.count(key + u".item.classifications", e.x.count(classes));
    for (int i = 0; i < e.x.count(classes); ++i) {
        e.expect(QStringLiteral("%1.item.classifications[%2].value").arg(key).arg(i), e.T(at(classes, i)));
        // The key says schemeID, but the value comes from the attribute listID.
        e.expect(QStringLiteral("%1.item.classifications[%2].schemeID").arg(key).arg(i),
            e.T(at(classes, i) + u"/@listID"_qs));
    }
    // An attribute needs both a description and a value; with one of them blank the pair is left
    // out of the count and of the numbering.
    const QString characteristics = product
        + u"/ram:ApplicableProductCharacteristic[normalize-space(ram:Description[1]) != '' and normalize-space(ram:Value[1]) != '']"_qs;
    e.count(key + u".item.attributes", e.x.count(characteristics));
    for (int i = 0; i < e.x.count(characteristics); ++i) {
        e.expect(QStringLiteral("%1.item.attributes[%2].name").arg(key).arg(i),
            e.T(at(characteristics, i) + u"/ram:Description[1]"_qs));
        e.expect(QStringLiteral("%1.item.attributes[%2].value").arg(key).arg(i),
            e.T(at(characteristics, i) + u"/ram:Value[1]"_qs));
    }
    e.expect(
        key + u".orderLineReference", e.T(firstPath(agreement, u"ram:BuyerOrderReferencedDocument/ram:LineID"_qs)));
    e.expect(
        key + u".price.grossPrice", e.A(firstPath(agreement, u"ram:GrossPriceProductTradePrice/ram:ChargeAmount"_qs)));
    // The discount is taken from the allowance inside the gross price, while the base quantity
    // below comes from the net price.
    e.expect(key + u".price.priceDiscount",
        e.A(firstPath(
            agreement, u"ram:GrossPriceProductTradePrice/ram:AppliedTradeAllowanceCharge/ram:ActualAmount"_qs)));
    e.expect(key + u".price.netPrice", e.A(firstPath(agreement, u"ram:NetPriceProductTradePrice/ram:ChargeAmount"_qs)));
    e.expect(
        key + u".price.baseQuantity", e.A(firstPath(agreement, u"ram:NetPriceProductTradePrice/ram:BasisQuantity"_qs)));
    e.expect(key + u".price.baseQuantityUnit",
        e.T(firstPath(agreement, u"ram:NetPriceProductTradePrice/ram:BasisQuantity/@unitCode"_qs)));
    e.expect(key + u".quantity", e.A(firstPath(node, u"ram:SpecifiedLineTradeDelivery/ram:BilledQuantity"_qs)));
    e.expect(
        key + u".unitCode", e.T(firstPath(node, u"ram:SpecifiedLineTradeDelivery/ram:BilledQuantity/@unitCode"_qs)));
    e.expect(key + u".vat.categoryCode", e.T(firstPath(settlement, u"ram:ApplicableTradeTax/ram:CategoryCode"_qs)));
    e.expect(key + u".vat.rate", e.A(firstPath(settlement, u"ram:ApplicableTradeTax/ram:RateApplicablePercent"_qs)));
    e.expect(key + u".period.start",
        e.D(firstPath(settlement, u"ram:BillingSpecifiedPeriod/ram:StartDateTime/udt:DateTimeString"_qs)));
    e.expect(key + u".period.end",
        e.D(firstPath(settlement, u"ram:BillingSpecifiedPeriod/ram:EndDateTime/udt:DateTimeString"_qs)));
    // The dot belongs to the prefix: for the first line it leads to keys such as
    // "lines[0].allowances[0].amount".
    ciiAllowancesAndCharges(e, key + u".", settlement);
    e.expect(key + u".lineTotal",
        e.A(firstPath(settlement, u"ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"_qs)));
    e.expect(key + u".accountingCost",
        e.T(firstPath(settlement, u"ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID"_qs)));
    e.expect(key + u".objectID.value",
        e.T(firstPath(settlement, u"ram:AdditionalReferencedDocument/ram:IssuerAssignedID"_qs)));
    e.expect(key + u".objectID.schemeID", e.T(firstPath(settlement, u"ram:AdditionalReferencedDocument/@schemeID"_qs)));
}

// Holds the expected mapping of a whole CII invoice, in the order of the document: context and
// header, agreement, delivery, settlement, lines. The section paths are built once at the top, and
// the parts that occur repeatedly are handed to the functions above. The calls are independent
// comparisons, so a new term can be added beside its neighbours.
void ciiExpectations(Expectations& e)
{
    const QString root = u"/rsm:CrossIndustryInvoice"_qs;
    const QString context = firstPath(root, u"rsm:ExchangedDocumentContext"_qs);
    const QString header = firstPath(root, u"rsm:ExchangedDocument"_qs);
    const QString transaction = firstPath(root, u"rsm:SupplyChainTradeTransaction"_qs);
    const QString agreement = firstPath(transaction, u"ram:ApplicableHeaderTradeAgreement"_qs);
    const QString delivery = firstPath(transaction, u"ram:ApplicableHeaderTradeDelivery"_qs);
    const QString settlement = firstPath(transaction, u"ram:ApplicableHeaderTradeSettlement"_qs);

    // A fixed text, not read from the file: this function runs for CII files, and the reading has
    // to say so.
    e.expect(u"syntax"_qs, u"UN/CEFACT CII"_qs);
    e.expect(
        u"customizationID"_qs, e.T(firstPath(context, u"ram:GuidelineSpecifiedDocumentContextParameter/ram:ID"_qs)));
    e.expect(u"businessProcessID"_qs,
        e.T(firstPath(context, u"ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID"_qs)));
    e.expect(u"number"_qs, e.T(firstPath(header, u"ram:ID"_qs)));
    e.expect(u"typeCode"_qs, e.T(firstPath(header, u"ram:TypeCode"_qs)));
    const auto typeCode = e.T(firstPath(header, u"ram:TypeCode"_qs));
    // The conditional covers the whole "or", so either code gives "true". A missing type code
    // equals neither and gives "false"; the key is never expected to be absent.
    e.expect(u"isCreditNoteSyntax"_qs, typeCode == u"381" || typeCode == u"261" ? u"true"_qs : u"false"_qs);
    e.expect(u"issueDate"_qs, e.D(firstPath(header, u"ram:IssueDateTime/udt:DateTimeString"_qs)));
    // Notes whose first content is blank are filtered out before they are counted, so text and
    // subject code below use the index among the remaining notes.
    const QString notes = header + u"/ram:IncludedNote[normalize-space(ram:Content[1]) != '']"_qs;
    e.count(u"notes"_qs, e.x.count(notes));
    for (int i = 0; i < e.x.count(notes); ++i) {
        e.expect(QStringLiteral("notes[%1].text").arg(i), e.T(at(notes, i) + u"/ram:Content[1]"_qs));
        e.expect(QStringLiteral("notes[%1].subjectCode").arg(i), e.T(at(notes, i) + u"/ram:SubjectCode[1]"_qs));
    }

    e.expect(u"buyerReference"_qs, e.T(firstPath(agreement, u"ram:BuyerReference"_qs)));
    ciiParty(e, u"seller"_qs, firstPath(agreement, u"ram:SellerTradeParty"_qs));
    ciiParty(e, u"buyer"_qs, firstPath(agreement, u"ram:BuyerTradeParty"_qs));
    // The check for the element separates two cases: a representative that is there is compared
    // term by term, and without one the whole object must be missing from the JSON, not just
    // empty.
    if (e.x.count(firstPath(agreement, u"ram:SellerTaxRepresentativeTradeParty"_qs)))
        ciiParty(e, u"taxRepresentative"_qs, firstPath(agreement, u"ram:SellerTaxRepresentativeTradeParty"_qs));
    else
        e.expect(u"taxRepresentative"_qs, std::nullopt);
    e.expect(u"salesOrderReference"_qs,
        e.T(firstPath(agreement, u"ram:SellerOrderReferencedDocument/ram:IssuerAssignedID"_qs)));
    e.expect(
        u"orderReference"_qs, e.T(firstPath(agreement, u"ram:BuyerOrderReferencedDocument/ram:IssuerAssignedID"_qs)));
    e.expect(
        u"contractReference"_qs, e.T(firstPath(agreement, u"ram:ContractReferencedDocument/ram:IssuerAssignedID"_qs)));
    // The project's ID is preferred; its name is used when the ID is missing or blank.
    auto project = e.T(firstPath(agreement, u"ram:SpecifiedProcuringProject/ram:ID"_qs));
    e.expect(u"projectReference"_qs,
        project ? project : e.T(firstPath(agreement, u"ram:SpecifiedProcuringProject/ram:Name"_qs)));
    const QString references = agreement + u"/ram:AdditionalReferencedDocument"_qs;
    // Type code 50 selects the tender reference and 130, below, the invoiced object. If several
    // references carry the code, the last one counts, and its number is taken even when it is
    // blank.
    e.expect(u"tenderReference"_qs,
        e.T(QStringLiteral("(%1[normalize-space(ram:TypeCode[1])='50'])[last()]/ram:IssuerAssignedID[1]")
                .arg(references)));
    e.expect(u"invoicedObjectID"_qs,
        e.T(QStringLiteral("(%1[normalize-space(ram:TypeCode[1])='130'])[last()]/ram:IssuerAssignedID[1]")
                .arg(references)));
    // The first condition removes the references already used above, so none appears twice. The
    // second keeps a reference that has a number, a binary object or a link. For the binary object
    // its presence is enough, while number and link must have text. A reference with nothing but a
    // description is therefore not expected as an attachment.
    const QString attachments = references
        + u"[not(normalize-space(ram:TypeCode[1])='50' or normalize-space(ram:TypeCode[1])='130')]"
          u"[normalize-space(ram:IssuerAssignedID[1]) != '' or ram:AttachmentBinaryObject or normalize-space(ram:URIID[1]) != '']"_qs;
    e.count(u"attachments"_qs, e.x.count(attachments));
    for (int i = 0; i < e.x.count(attachments); ++i) {
        const QString key = QStringLiteral("attachments[%1]").arg(i);
        e.expect(key + u".documentID", e.T(at(attachments, i) + u"/ram:IssuerAssignedID[1]"_qs));
        e.expect(key + u".description", e.T(at(attachments, i) + u"/ram:Name[1]"_qs));
        e.expect(key + u".externalURL", e.T(at(attachments, i) + u"/ram:URIID[1]"_qs));
        e.expect(key + u".mimeCode", e.T(at(attachments, i) + u"/ram:AttachmentBinaryObject[1]/@mimeCode"_qs));
        e.expect(key + u".fileName", e.T(at(attachments, i) + u"/ram:AttachmentBinaryObject[1]/@filename"_qs));
        // Read raw, without T: fromBase64 by default skips characters outside its alphabet, so
        // line breaks inside the data do not change the decoded size.
        const QString base64 = e.x.string(at(attachments, i) + u"/ram:AttachmentBinaryObject[1]"_qs);
        // The size is that of the decoded bytes: "QUJD" counts as 3, not 4. The element's presence
        // decides, so an empty binary object expects "0" and just a missing one expects no value.
        e.expect(key + u".dataSize",
            e.x.count(at(attachments, i) + u"/ram:AttachmentBinaryObject"_qs)
                ? std::optional<QString>(QString::number(QByteArray::fromBase64(base64.toLatin1()).size()))
                : std::nullopt);
    }

    const QString shipTo = firstPath(delivery, u"ram:ShipToTradeParty"_qs);
    const auto shipToName = e.N(firstPath(shipTo, u"ram:Name"_qs));
    const auto deliveryDate
        = e.D(firstPath(delivery, u"ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime/udt:DateTimeString"_qs));
    // BT-71 as the CII binding has it: the seller's own ID, else a GlobalID with its scheme.
    const QString locationPath
        = e.T(firstPath(shipTo, u"ram:ID"_qs)) ? firstPath(shipTo, u"ram:ID"_qs) : firstPath(shipTo, u"ram:GlobalID"_qs);
    // Value and scheme come from the same path, chosen above. The scheme of a GlobalID is thus
    // never attached to a plain ID.
    const auto location = e.T(locationPath);
    const QString shipToAddress = firstPath(shipTo, u"ram:PostalTradeAddress"_qs);
    // One of these four elements is enough, even an empty one. An address with nothing but a
    // second line or a subdivision does not count by this test.
    const bool hasAddress
        = e.x.count(shipToAddress + u"[ram:LineOne or ram:CityName or ram:PostcodeCode or ram:CountryID]"_qs) > 0;
    // Any one of the four facts calls for a delivery object, and its other terms are then compared
    // as present or absent. With none of them, the reading must have no delivery at all, even if
    // the file has an empty delivery element.
    if (shipToName || deliveryDate || location || hasAddress) {
        e.expect(u"delivery.partyName"_qs, shipToName);
        e.expect(u"delivery.date"_qs, deliveryDate);
        e.expect(u"delivery.locationID.value"_qs, location);
        e.expect(u"delivery.locationID.schemeID"_qs, e.T(locationPath + u"/@schemeID"_qs));
        ciiAddress(e, u"delivery.address"_qs, shipToAddress);
    } else {
        e.expect(u"delivery"_qs, std::nullopt);
    }
    // The despatch advice goes first; the delivery note is used when the advice gives no number.
    auto despatch = e.T(firstPath(delivery, u"ram:DespatchAdviceReferencedDocument/ram:IssuerAssignedID"_qs));
    e.expect(u"despatchAdviceReference"_qs,
        despatch ? despatch : e.T(firstPath(delivery, u"ram:DeliveryNoteReferencedDocument/ram:IssuerAssignedID"_qs)));
    e.expect(u"receivingAdviceReference"_qs,
        e.T(firstPath(delivery, u"ram:ReceivingAdviceReferencedDocument/ram:IssuerAssignedID"_qs)));

    e.expect(u"currencyCode"_qs, e.T(firstPath(settlement, u"ram:InvoiceCurrencyCode"_qs)));
    e.expect(u"taxCurrencyCode"_qs, e.T(firstPath(settlement, u"ram:TaxCurrencyCode"_qs)));
    e.expect(
        u"accountingCost"_qs, e.T(firstPath(settlement, u"ram:ReceivableSpecifiedTradeAccountingAccount/ram:ID"_qs)));
    // A file may have several payment terms, so this path selects all of them. The texts are
    // gathered in document order and joined by line breaks, blank ones left out: "A", "" and "B"
    // give "A\nB".
    const QString terms = settlement + u"/ram:SpecifiedTradePaymentTerms"_qs;
    QStringList descriptions;
    for (int i = 0; i < e.x.count(terms); ++i) {
        if (const auto description = e.T(at(terms, i) + u"/ram:Description[1]"_qs))
            descriptions.append(*description);
    }
    e.expect(u"paymentTermsText"_qs,
        descriptions.isEmpty() ? std::nullopt : std::optional<QString>(descriptions.join(u'\n')));
    // The first due date among all the terms, which need not stand in the first of them.
    e.expect(u"dueDate"_qs, e.D(QStringLiteral("(%1/ram:DueDateDateTime[1]/udt:DateTimeString[1])[1]").arg(terms)));

    const QString means = settlement + u"/ram:SpecifiedTradeSettlementPaymentMeans"_qs;
    // The first payment means with a type code supplies both the code and the text. Means without
    // a code are passed over, and their information text is not paired with the code of another.
    const QString firstCoded = QStringLiteral("(%1[normalize-space(ram:TypeCode[1]) != ''])[1]").arg(means);
    e.expect(u"payment.meansTypeCode"_qs, e.T(firstCoded + u"/ram:TypeCode[1]"_qs));
    e.expect(u"payment.meansText"_qs, e.T(firstCoded + u"/ram:Information[1]"_qs));
    // The first filled reference inside the payment means; if there is none, the one directly
    // below the settlement is used.
    auto remittance = e.T(QStringLiteral("(%1/ram:PaymentReference[1][normalize-space(.) != ''])[1]").arg(means));
    e.expect(
        u"payment.remittanceInfo"_qs, remittance ? remittance : e.T(firstPath(settlement, u"ram:PaymentReference"_qs)));
    // At most one account per payment means. Blank accounts are not filtered here, so each of
    // these elements must have its entry in the list.
    const QString accounts = means + u"/ram:PayeePartyCreditorFinancialAccount[1]"_qs;
    e.count(u"payment.creditTransfers"_qs, e.x.count(accounts));
    for (int i = 0; i < e.x.count(accounts); ++i) {
        const QString key = QStringLiteral("payment.creditTransfers[%1]").arg(i);
        // Blanks inside the IBAN are removed: "AB12 3456" becomes "AB123456". If no IBAN is left,
        // the proprietary ID takes its place and keeps its blanks. value_or covers the missing
        // IBAN; the dereference in the last branch is reached just when the text was found to be
        // filled.
        e.expect(key + u".iban",
            e.T(at(accounts, i) + u"/ram:IBANID[1]"_qs).value_or(QString()).remove(u' ').isEmpty()
                ? e.T(at(accounts, i) + u"/ram:ProprietaryID[1]"_qs)
                : std::optional<QString>(e.T(at(accounts, i) + u"/ram:IBANID[1]"_qs)->remove(u' ')));
        e.expect(key + u".accountName", e.T(at(accounts, i) + u"/ram:AccountName[1]"_qs));
        // The institution is a sibling of the account, so the path steps up to the payment means
        // first. The index i cannot be used on the means themselves: if the first means has no
        // account, account 0 belongs to the second means.
        e.expect(key + u".bic",
            e.T(at(accounts, i) + u"/../ram:PayeeSpecifiedCreditorFinancialInstitution[1]/ram:BICID[1]"_qs));
    }
    const auto creditor = e.T(firstPath(settlement, u"ram:CreditorReferenceID"_qs));
    // The mandate is the first filled one among the payment terms, whereas the debited account
    // below is the last one among the payment means.
    const auto mandate
        = e.T(QStringLiteral("(%1/ram:DirectDebitMandateID[1][normalize-space(.) != ''])[1]").arg(terms));
    const auto debited
        = e.T(QStringLiteral("(%1/ram:PayerPartyDebtorFinancialAccount[1]/ram:IBANID[1])[last()]").arg(means));
    e.expect(u"payment.directDebit.creditorID"_qs, creditor);
    e.expect(u"payment.directDebit.mandateReference"_qs, mandate);
    e.expect(u"payment.directDebit.debitedIBAN"_qs, creditor || mandate || debited ? debited : std::nullopt);
    // With several cards, the last one counts.
    e.expect(u"payment.card.maskedNumber"_qs,
        e.T(QStringLiteral("(%1/ram:ApplicableTradeSettlementFinancialCard[1])[last()]/ram:ID[1]").arg(means)));
    // When the file has no payment means and no reference, creditor or mandate either, the payment
    // object as a whole must be missing. The comparisons above have then already expected its
    // single terms to be absent.
    if (!e.x.count(means) && !remittance && !creditor && !mandate
        && !e.T(firstPath(settlement, u"ram:PaymentReference"_qs)))
        e.expect(u"payment"_qs, std::nullopt);

    if (e.x.count(firstPath(settlement, u"ram:PayeeTradeParty"_qs)))
        ciiParty(e, u"payee"_qs, firstPath(settlement, u"ram:PayeeTradeParty"_qs));
    else
        e.expect(u"payee"_qs, std::nullopt);

    // Each tax element of the settlement is one entry of the breakdown, in document order and
    // without a filter for blank ones.
    const QString taxes = settlement + u"/ram:ApplicableTradeTax"_qs;
    e.count(u"vatBreakdown"_qs, e.x.count(taxes));
    for (int i = 0; i < e.x.count(taxes); ++i) {
        const QString key = QStringLiteral("vatBreakdown[%1]").arg(i);
        e.expect(key + u".taxAmount", e.A(at(taxes, i) + u"/ram:CalculatedAmount[1]"_qs));
        e.expect(key + u".basisAmount", e.A(at(taxes, i) + u"/ram:BasisAmount[1]"_qs));
        e.expect(key + u".categoryCode", e.T(at(taxes, i) + u"/ram:CategoryCode[1]"_qs));
        e.expect(key + u".rate", e.A(at(taxes, i) + u"/ram:RateApplicablePercent[1]"_qs));
        e.expect(key + u".taxTypeCode", e.T(at(taxes, i) + u"/ram:TypeCode[1]"_qs));
        e.expect(key + u".exemptionReason", e.T(at(taxes, i) + u"/ram:ExemptionReason[1]"_qs));
        e.expect(key + u".exemptionReasonCode", e.T(at(taxes, i) + u"/ram:ExemptionReasonCode[1]"_qs));
    }
    // The first tax point date among the tax entries counts, and its text stands in
    // udt:DateString, not in udt:DateTimeString as for the other dates.
    e.expect(u"taxPointDate"_qs, e.D(QStringLiteral("(%1/ram:TaxPointDate[1]/udt:DateString[1])[1]").arg(taxes)));
    // Here the last filled code wins, unlike the date above.
    e.expect(u"taxPointDateCode"_qs,
        e.T(QStringLiteral("(%1/ram:DueDateTypeCode[1][normalize-space(.) != ''])[last()]").arg(taxes)));
    e.expect(u"billingPeriod.start"_qs,
        e.D(firstPath(settlement, u"ram:BillingSpecifiedPeriod/ram:StartDateTime/udt:DateTimeString"_qs)));
    e.expect(u"billingPeriod.end"_qs,
        e.D(firstPath(settlement, u"ram:BillingSpecifiedPeriod/ram:EndDateTime/udt:DateTimeString"_qs)));
    // The empty prefix puts the lists of the document at the top level of the JSON, under
    // "allowances" and "charges".
    ciiAllowancesAndCharges(e, QString(), settlement);

    const QString sums = firstPath(settlement, u"ram:SpecifiedTradeSettlementHeaderMonetarySummation"_qs);
    // Pairs each JSON field with its element. The names differ in places, such as netTotal for the
    // tax basis and due for the payable amount, so a new total needs both sides. The VAT total is
    // missing here because its element may occur twice and is chosen by currency below.
    const std::pair<const char*, const char*> totals[]
        = { { "lineTotal", "ram:LineTotalAmount" }, { "allowanceTotal", "ram:AllowanceTotalAmount" },
              { "chargeTotal", "ram:ChargeTotalAmount" }, { "netTotal", "ram:TaxBasisTotalAmount" },
              { "grossTotal", "ram:GrandTotalAmount" }, { "prepaid", "ram:TotalPrepaidAmount" },
              { "roundingAmount", "ram:RoundingAmount" }, { "due", "ram:DuePayableAmount" } };
    for (const auto& [field, element] : totals)
        e.expect(u"totals."_qs + QLatin1String(field), e.A(firstPath(sums, QLatin1String(element))));
    // Without an invoice currency the text is empty, and the two paths below compare the currency
    // attributes with an empty string.
    const QString currency = e.T(firstPath(settlement, u"ram:InvoiceCurrencyCode"_qs)).value_or(QString());
    // Amounts in the invoice currency, counting those that state no currency as such.
    const QString own
        = QStringLiteral("(%1/ram:TaxTotalAmount[not(@currencyID) or @currencyID='%2'])").arg(sums, currency);
    // Amounts that state a different currency. With the path above, this divides the tax totals
    // into two groups without overlap.
    const QString foreign
        = QStringLiteral("(%1/ram:TaxTotalAmount[@currencyID and @currencyID!='%2'])").arg(sums, currency);
    e.expect(u"totals.vatTotal"_qs, e.A(own + u"[1]"_qs));
    e.expect(u"totals.vatTotalCurrency"_qs, e.T(own + u"[1]/@currencyID"_qs));
    // An amount in another currency is preferred; without one, the second amount of the own group
    // is taken. For an invoice in EUR with tax totals of 10 EUR and 75 DKK, vatTotal is 10 and
    // this term is 75. With 10 and 75 both lacking a currency, the result is the same.
    e.expect(u"totals.vatTotalInTaxCurrency"_qs, e.x.count(foreign) ? e.A(foreign + u"[1]"_qs) : e.A(own + u"[2]"_qs));

    // A reference without a number is left out, even if it has a date, and does not use up an
    // index.
    const QString preceding
        = settlement + u"/ram:InvoiceReferencedDocument[normalize-space(ram:IssuerAssignedID[1]) != '']"_qs;
    e.count(u"precedingInvoices"_qs, e.x.count(preceding));
    for (int i = 0; i < e.x.count(preceding); ++i) {
        e.expect(QStringLiteral("precedingInvoices[%1].number").arg(i),
            e.T(at(preceding, i) + u"/ram:IssuerAssignedID[1]"_qs));
        // This date is in the qdt namespace, unlike the udt dates above; with the wrong prefix the
        // path would select nothing and expect the date to be absent.
        e.expect(QStringLiteral("precedingInvoices[%1].issueDate").arg(i),
            e.D(at(preceding, i) + u"/ram:FormattedIssueDateTime[1]/qdt:DateTimeString[1]"_qs));
    }

    // The lines are children of the transaction, beside agreement, delivery and settlement. Their
    // number is checked first, then each one under its index from zero.
    const QString lines = transaction + u"/ram:IncludedSupplyChainTradeLineItem"_qs;
    e.count(u"lines"_qs, e.x.count(lines));
    for (int i = 0; i < e.x.count(lines); ++i)
        ciiLine(e, QStringLiteral("lines[%1]").arg(i), at(lines, i));
}

// UBL ----------------------------------------------------------------------------------------

void ublAllowanceCharge(Expectations& e, const QString& key, const QString& node)
{
    // The percentage is compared as the file writes MultiplierFactorNumeric, with no conversion:
    // "10" is expected as "10".
    e.expect(key + u".amount", e.A(firstPath(node, u"cbc:Amount"_qs)));
    e.expect(key + u".baseAmount", e.A(firstPath(node, u"cbc:BaseAmount"_qs)));
    e.expect(key + u".percent", e.A(firstPath(node, u"cbc:MultiplierFactorNumeric"_qs)));
    e.expect(key + u".reason", e.T(firstPath(node, u"cbc:AllowanceChargeReason"_qs)));
    e.expect(key + u".reasonCode", e.T(firstPath(node, u"cbc:AllowanceChargeReasonCode"_qs)));
    e.expect(key + u".vatCategory", e.T(firstPath(node, u"cac:TaxCategory/cbc:ID"_qs)));
    e.expect(key + u".vatRate", e.A(firstPath(node, u"cac:TaxCategory/cbc:Percent"_qs)));
}

// The UBL counterpart of ciiAllowancesAndCharges, with the same rule for the prefix and the same
// two lists. The flag isCharge is not compared here; the division into lists rests on the filter
// alone.
void ublAllowancesAndCharges(Expectations& e, const QString& prefix, const QString& parent)
{
    for (const bool charge : { false, true }) {
        // The indicator is trimmed before the comparison. A missing one gives an empty string,
        // which is not 'true', so the entry counts as an allowance.
        const QString items = parent
            + QStringLiteral("/cac:AllowanceCharge[%1(normalize-space(cbc:ChargeIndicator[1]) = 'true')]")
                  .arg(charge ? QString() : u"not"_qs);
        const QString key = prefix + (charge ? u"charges"_qs : u"allowances"_qs);
        e.count(key, e.x.count(items));
        for (int i = 0; i < e.x.count(items); ++i)
            ublAllowanceCharge(e, QStringLiteral("%1[%2]").arg(key).arg(i), at(items, i));
    }
}

// Fills the same address keys as ciiAddress from UBL elements. The third line is nested one level
// deeper, in cac:AddressLine, and the country code stands below cac:Country.
void ublAddress(Expectations& e, const QString& key, const QString& node)
{
    e.expect(key + u".line1", e.N(firstPath(node, u"cbc:StreetName"_qs)));
    e.expect(key + u".line2", e.N(firstPath(node, u"cbc:AdditionalStreetName"_qs)));
    e.expect(key + u".line3", e.N(firstPath(node, u"cac:AddressLine/cbc:Line"_qs)));
    e.expect(key + u".city", e.N(firstPath(node, u"cbc:CityName"_qs)));
    e.expect(key + u".postalCode", e.N(firstPath(node, u"cbc:PostalZone"_qs)));
    e.expect(key + u".subdivision", e.T(firstPath(node, u"cbc:CountrySubentity"_qs)));
    e.expect(key + u".countryCode", e.T(firstPath(node, u"cac:Country/cbc:IdentificationCode"_qs)));
}

// Checks one party from its element, as ciiParty does for CII. The names and the two tax numbers
// follow rules of their own: which name is the trading name depends on the registration name, and
// the tax scheme decides which number is which.
void ublParty(Expectations& e, const QString& key, const QString& node)
{
    e.expect(key + u".electronicAddress.value", e.T(firstPath(node, u"cbc:EndpointID"_qs)));
    e.expect(key + u".electronicAddress.schemeID", e.T(firstPath(node, u"cbc:EndpointID/@schemeID"_qs)));
    // The first ID of each identification, if filled. Blank ones are dropped before numbering, so
    // the index is the position among the filled IDs.
    const QString ids = node + u"/cac:PartyIdentification/cbc:ID[1][normalize-space(.) != '']"_qs;
    e.count(key + u".identifiers", e.x.count(ids));
    for (int i = 0; i < e.x.count(ids); ++i) {
        e.expect(QStringLiteral("%1.identifiers[%2].value").arg(key).arg(i), e.T(at(ids, i)));
        e.expect(QStringLiteral("%1.identifiers[%2].schemeID").arg(key).arg(i), e.T(at(ids, i) + u"/@schemeID"_qs));
    }
    const auto registration = e.N(firstPath(node, u"cac:PartyLegalEntity/cbc:RegistrationName"_qs));
    const auto partyName = e.N(firstPath(node, u"cac:PartyName/cbc:Name"_qs));
    // The registered name comes first, and the party name replaces it when it is missing. The
    // party name counts as a trading name just in the first case: with "X GmbH" registered and "X"
    // as party name, name is "X GmbH" and tradingName "X"; with "X" alone, name is "X" and
    // tradingName is absent.
    e.expect(key + u".name", registration ? registration : partyName);
    e.expect(key + u".tradingName", registration ? partyName : std::nullopt);
    ublAddress(e, key + u".address", firstPath(node, u"cac:PostalAddress"_qs));
    // Registrations without a number are removed first, so that last() below cannot land on a
    // blank one.
    const QString schemes = node + u"/cac:PartyTaxScheme[normalize-space(cbc:CompanyID[1]) != '']"_qs;
    // translate raises the letters v, a and t, so "vat" and "Vat" match as well. The last matching
    // registration gives the number.
    e.expect(key + u".vatID",
        e.T(QStringLiteral("(%1[translate(normalize-space(cac:TaxScheme[1]/cbc:ID[1]), 'vat', 'VAT') = "
                           "'VAT'])[last()]/cbc:CompanyID[1]")
                .arg(schemes)));
    // The negated condition takes the last registration of any other scheme, including one that
    // names no scheme. The two numbers can therefore never come from the same registration.
    e.expect(key + u".taxRegistrationID",
        e.T(QStringLiteral("(%1[not(translate(normalize-space(cac:TaxScheme[1]/cbc:ID[1]), 'vat', 'VAT') = "
                           "'VAT')])[last()]/cbc:CompanyID[1]")
                .arg(schemes)));
    e.expect(key + u".legalRegistrationID.value", e.T(firstPath(node, u"cac:PartyLegalEntity/cbc:CompanyID"_qs)));
    e.expect(key + u".legalRegistrationID.schemeID",
        e.T(firstPath(node, u"cac:PartyLegalEntity/cbc:CompanyID/@schemeID"_qs)));
    e.expect(key + u".additionalLegalInfo", e.T(firstPath(node, u"cac:PartyLegalEntity/cbc:CompanyLegalForm"_qs)));
    e.expect(key + u".contact.name", e.N(firstPath(node, u"cac:Contact/cbc:Name"_qs)));
    e.expect(key + u".contact.phone", e.T(firstPath(node, u"cac:Contact/cbc:Telephone"_qs)));
    e.expect(key + u".contact.email", e.T(firstPath(node, u"cac:Contact/cbc:ElectronicMail"_qs)));
}

// Checks one line of an invoice or a credit note. The flag changes nothing but the name of the
// quantity element. VAT category and rate are found below the item, not below the line as the
// amounts are.
void ublLine(Expectations& e, const QString& key, const QString& node, bool creditNote)
{
    const QString quantity = creditNote ? u"cbc:CreditedQuantity"_qs : u"cbc:InvoicedQuantity"_qs;
    const QString item = firstPath(node, u"cac:Item"_qs);
    const QString price = firstPath(node, u"cac:Price"_qs);
    e.expect(key + u".lineID", e.T(firstPath(node, u"cbc:ID"_qs)));
    e.expect(key + u".note", e.T(firstPath(node, u"cbc:Note"_qs)));
    e.expect(key + u".quantity", e.A(firstPath(node, quantity)));
    e.expect(key + u".unitCode", e.T(firstPath(node, quantity + u"/@unitCode"_qs)));
    e.expect(key + u".lineTotal", e.A(firstPath(node, u"cbc:LineExtensionAmount"_qs)));
    e.expect(key + u".accountingCost", e.T(firstPath(node, u"cbc:AccountingCost"_qs)));
    e.expect(key + u".orderLineReference", e.T(firstPath(node, u"cac:OrderLineReference/cbc:LineID"_qs)));
    e.expect(key + u".period.start", e.D(firstPath(node, u"cac:InvoicePeriod/cbc:StartDate"_qs)));
    e.expect(key + u".period.end", e.D(firstPath(node, u"cac:InvoicePeriod/cbc:EndDate"_qs)));
    e.expect(key + u".objectID.value", e.T(firstPath(node, u"cac:DocumentReference/cbc:ID"_qs)));
    e.expect(key + u".objectID.schemeID", e.T(firstPath(node, u"cac:DocumentReference/cbc:ID/@schemeID"_qs)));
    // The line itself is the parent here. An allowance inside the price is not a direct child of
    // it, so it stays out of these lists and is treated as the price discount below.
    ublAllowancesAndCharges(e, key + u".", node);
    e.expect(key + u".item.description", e.T(firstPath(item, u"cbc:Description"_qs)));
    e.expect(key + u".item.name", e.T(firstPath(item, u"cbc:Name"_qs)));
    e.expect(key + u".item.buyerAssignedID", e.T(firstPath(item, u"cac:BuyersItemIdentification/cbc:ID"_qs)));
    e.expect(key + u".item.sellerAssignedID", e.T(firstPath(item, u"cac:SellersItemIdentification/cbc:ID"_qs)));
    e.expect(key + u".item.standardID.value", e.T(firstPath(item, u"cac:StandardItemIdentification/cbc:ID"_qs)));
    e.expect(key + u".item.standardID.schemeID",
        e.T(firstPath(item, u"cac:StandardItemIdentification/cbc:ID/@schemeID"_qs)));
    e.expect(key + u".item.originCountryCode", e.T(firstPath(item, u"cac:OriginCountry/cbc:IdentificationCode"_qs)));
    // The first code of each classification, dropped if blank, so the numbering covers filled
    // codes alone.
    const QString classes
        = item + u"/cac:CommodityClassification/cbc:ItemClassificationCode[1][normalize-space(.) != '']"_qs;
    e.count(key + u".item.classifications", e.x.count(classes));
    for (int i = 0; i < e.x.count(classes); ++i) {
        e.expect(QStringLiteral("%1.item.classifications[%2].value").arg(key).arg(i), e.T(at(classes, i)));
        e.expect(QStringLiteral("%1.item.classifications[%2].schemeID").arg(key).arg(i),
            e.T(at(classes, i) + u"/@listID"_qs));
    }
    e.expect(key + u".vat.categoryCode", e.T(firstPath(item, u"cac:ClassifiedTaxCategory/cbc:ID"_qs)));
    e.expect(key + u".vat.rate", e.A(firstPath(item, u"cac:ClassifiedTaxCategory/cbc:Percent"_qs)));
    // A property needs both name and value to be counted, the same rule as for the CII
    // characteristics.
    const QString properties = item
        + u"/cac:AdditionalItemProperty[normalize-space(cbc:Name[1]) != '' and normalize-space(cbc:Value[1]) != '']"_qs;
    e.count(key + u".item.attributes", e.x.count(properties));
    for (int i = 0; i < e.x.count(properties); ++i) {
        e.expect(
            QStringLiteral("%1.item.attributes[%2].name").arg(key).arg(i), e.T(at(properties, i) + u"/cbc:Name[1]"_qs));
        e.expect(QStringLiteral("%1.item.attributes[%2].value").arg(key).arg(i),
            e.T(at(properties, i) + u"/cbc:Value[1]"_qs));
    }
    e.expect(key + u".price.netPrice", e.A(firstPath(price, u"cbc:PriceAmount"_qs)));
    e.expect(key + u".price.baseQuantity", e.A(firstPath(price, u"cbc:BaseQuantity"_qs)));
    e.expect(key + u".price.baseQuantityUnit", e.T(firstPath(price, u"cbc:BaseQuantity/@unitCode"_qs)));
    // The last entry of the price that is not a charge supplies two terms: its amount is the
    // discount and its base amount the gross price. Without such an entry the path selects nothing
    // for either.
    const QString discount
        = QStringLiteral("(%1/cac:AllowanceCharge[not(normalize-space(cbc:ChargeIndicator[1]) = 'true')])[last()]")
              .arg(price);
    e.expect(key + u".price.priceDiscount", e.A(discount + u"/cbc:Amount[1]"_qs));
    e.expect(key + u".price.grossPrice", e.A(discount + u"/cbc:BaseAmount[1]"_qs));
}

// Holds the expected mapping of a whole UBL document. Invoice and credit note share nearly all
// paths, because they start from the root element under any name; the names that differ are picked
// by creditNote. As in the CII function, the calls are independent comparisons whose keys must
// match those of the JSON.
void ublExpectations(Expectations& e)
{
    const QString root = u"/*"_qs;
    // The kind is taken from the root element, not from the type code as in CII. The cn prefix
    // ties it to a namespace, so an element of the same name elsewhere does not match.
    const bool creditNote = e.x.count(u"/cn:CreditNote"_qs) > 0;
    e.expect(u"syntax"_qs, u"OASIS UBL"_qs);
    e.expect(u"isCreditNoteSyntax"_qs, creditNote ? u"true"_qs : u"false"_qs);
    e.expect(u"customizationID"_qs, e.T(firstPath(root, u"cbc:CustomizationID"_qs)));
    e.expect(u"businessProcessID"_qs, e.T(firstPath(root, u"cbc:ProfileID"_qs)));
    e.expect(u"number"_qs, e.T(firstPath(root, u"cbc:ID"_qs)));
    e.expect(u"issueDate"_qs, e.D(firstPath(root, u"cbc:IssueDate"_qs)));
    e.expect(
        u"typeCode"_qs, e.T(firstPath(root, creditNote ? u"cbc:CreditNoteTypeCode"_qs : u"cbc:InvoiceTypeCode"_qs)));
    e.expect(u"taxPointDate"_qs, e.D(firstPath(root, u"cbc:TaxPointDate"_qs)));
    e.expect(u"currencyCode"_qs, e.T(firstPath(root, u"cbc:DocumentCurrencyCode"_qs)));
    e.expect(u"taxCurrencyCode"_qs, e.T(firstPath(root, u"cbc:TaxCurrencyCode"_qs)));
    e.expect(u"accountingCost"_qs, e.T(firstPath(root, u"cbc:AccountingCost"_qs)));
    e.expect(u"buyerReference"_qs, e.T(firstPath(root, u"cbc:BuyerReference"_qs)));
    // The due date of the document comes first, then the first one found in any payment means.
    const auto due = e.D(firstPath(root, u"cbc:DueDate"_qs));
    e.expect(u"dueDate"_qs, due ? due : e.D(u"(/*/cac:PaymentMeans/cbc:PaymentDueDate[1])[1]"_qs));

    const QString notes = u"/*/cbc:Note[normalize-space(.) != '']"_qs;
    e.count(u"notes"_qs, e.x.count(notes));
    for (int i = 0; i < e.x.count(notes); ++i) {
        // Notes of the reference files carry their subject code, if any, as "#CODE#text".
        const QString note = e.T(at(notes, i)).value_or(QString());
        // "#AAI#Text" splits into "", "AAI" and "Text", so a coded note has at least three parts
        // and its code is the second. Further # characters in the text add parts but do no harm,
        // since the text is cut from the note itself.
        const QStringList parts = note.split(u'#');
        // Notes that start with #SKONTO# or #VERZUG# have the same shape but are kept whole,
        // without a subject code.
        const bool coded = note.startsWith(u'#') && parts.size() >= 3 && !note.startsWith(u"#SKONTO#")
            && !note.startsWith(u"#VERZUG#");
        // The 2 stands for the two # signs around the code: for "#AAI#Text" the cut is at 3 + 2 =
        // 5, which leaves "Text".
        const QString rest = coded ? note.mid(parts.at(1).size() + 2).trimmed() : note;
        // With nothing after the code, as in "#AAI#", the whole note is expected as text, while
        // the code is still reported.
        e.expect(QStringLiteral("notes[%1].text").arg(i), rest.isEmpty() ? note : rest);
        // "##Text" counts as coded but has an empty code, so the text is "Text" and no subject
        // code is expected.
        e.expect(QStringLiteral("notes[%1].subjectCode").arg(i),
            coded && !parts.at(1).isEmpty() ? std::optional<QString>(parts.at(1)) : std::nullopt);
    }
    e.expect(u"billingPeriod.start"_qs, e.D(firstPath(root, u"cac:InvoicePeriod/cbc:StartDate"_qs)));
    e.expect(u"billingPeriod.end"_qs, e.D(firstPath(root, u"cac:InvoicePeriod/cbc:EndDate"_qs)));
    e.expect(u"taxPointDateCode"_qs, e.T(firstPath(root, u"cac:InvoicePeriod/cbc:DescriptionCode"_qs)));
    e.expect(u"orderReference"_qs, e.T(firstPath(root, u"cac:OrderReference/cbc:ID"_qs)));
    e.expect(u"salesOrderReference"_qs, e.T(firstPath(root, u"cac:OrderReference/cbc:SalesOrderID"_qs)));
    // One document reference per billing reference, and just those with a number; a date alone
    // does not make an entry.
    const QString billing
        = u"/*/cac:BillingReference/cac:InvoiceDocumentReference[1][normalize-space(cbc:ID[1]) != '']"_qs;
    e.count(u"precedingInvoices"_qs, e.x.count(billing));
    for (int i = 0; i < e.x.count(billing); ++i) {
        e.expect(QStringLiteral("precedingInvoices[%1].number").arg(i), e.T(at(billing, i) + u"/cbc:ID[1]"_qs));
        e.expect(
            QStringLiteral("precedingInvoices[%1].issueDate").arg(i), e.D(at(billing, i) + u"/cbc:IssueDate[1]"_qs));
    }
    e.expect(u"despatchAdviceReference"_qs, e.T(firstPath(root, u"cac:DespatchDocumentReference/cbc:ID"_qs)));
    e.expect(u"receivingAdviceReference"_qs, e.T(firstPath(root, u"cac:ReceiptDocumentReference/cbc:ID"_qs)));
    e.expect(u"tenderReference"_qs, e.T(firstPath(root, u"cac:OriginatorDocumentReference/cbc:ID"_qs)));
    e.expect(u"contractReference"_qs, e.T(firstPath(root, u"cac:ContractDocumentReference/cbc:ID"_qs)));
    e.expect(u"projectReference"_qs, e.T(firstPath(root, u"cac:ProjectReference/cbc:ID"_qs)));
    const QString references = u"/*/cac:AdditionalDocumentReference"_qs;
    // The last reference with type code 130 names the invoiced object; it is excluded from the
    // attachments below. The tender reference has an element of its own in UBL, so no second code
    // needs sorting out.
    e.expect(u"invoicedObjectID"_qs,
        e.T(QStringLiteral("(%1[normalize-space(cbc:DocumentTypeCode[1])='130'])[last()]/cbc:ID[1]").arg(references)));
    // Number and link need text to count, while an embedded object counts by its presence, as in
    // the CII filter.
    const QString attachments = references
        + u"[not(normalize-space(cbc:DocumentTypeCode[1])='130')][normalize-space(cbc:ID[1]) != '' or "
          u"cac:Attachment[1]/cbc:EmbeddedDocumentBinaryObject "
          u"or normalize-space(cac:Attachment[1]/cac:ExternalReference[1]/cbc:URI[1]) != '']"_qs;
    e.count(u"attachments"_qs, e.x.count(attachments));
    for (int i = 0; i < e.x.count(attachments); ++i) {
        const QString key = QStringLiteral("attachments[%1]").arg(i);
        // Points to the embedded object of this one attachment. MIME type, file name and size are
        // all read from it, so they cannot mix with another attachment.
        const QString binary = at(attachments, i) + u"/cac:Attachment[1]/cbc:EmbeddedDocumentBinaryObject[1]"_qs;
        e.expect(key + u".documentID", e.T(at(attachments, i) + u"/cbc:ID[1]"_qs));
        e.expect(key + u".description", e.T(at(attachments, i) + u"/cbc:DocumentDescription[1]"_qs));
        e.expect(key + u".externalURL",
            e.T(at(attachments, i) + u"/cac:Attachment[1]/cac:ExternalReference[1]/cbc:URI[1]"_qs));
        e.expect(key + u".mimeCode", e.T(binary + u"/@mimeCode"_qs));
        e.expect(key + u".fileName", e.T(binary + u"/@filename"_qs));
        // The decoded size, as for CII: absent without the object, and "0" for an empty one.
        e.expect(key + u".dataSize",
            e.x.count(binary)
                ? std::optional<QString>(QString::number(QByteArray::fromBase64(e.x.string(binary).toLatin1()).size()))
                : std::nullopt);
    }

    ublParty(e, u"seller"_qs, firstPath(root, u"cac:AccountingSupplierParty/cac:Party"_qs));
    ublParty(e, u"buyer"_qs, firstPath(root, u"cac:AccountingCustomerParty/cac:Party"_qs));
    // Both parties are optional. A party that is missing from the file must be missing as a whole
    // object, which a comparison of its single terms would not show.
    for (const auto& [key, element] : { std::pair { u"payee"_qs, u"cac:PayeeParty"_qs },
             std::pair { u"taxRepresentative"_qs, u"cac:TaxRepresentativeParty"_qs } }) {
        if (e.x.count(firstPath(root, element)))
            ublParty(e, key, firstPath(root, element));
        else
            e.expect(key, std::nullopt);
    }

    const QString delivery = firstPath(root, u"cac:Delivery"_qs);
    const auto deliveryDate = e.D(firstPath(delivery, u"cbc:ActualDeliveryDate"_qs));
    const auto location = e.T(firstPath(delivery, u"cac:DeliveryLocation/cbc:ID"_qs));
    const auto deliveryName = e.T(firstPath(delivery, u"cac:DeliveryParty/cac:PartyName/cbc:Name"_qs));
    const QString address = firstPath(delivery, u"cac:DeliveryLocation/cac:Address"_qs);
    // Presence of one of these elements is enough; an additional street line or a subdivision
    // alone is not.
    const bool hasAddress
        = e.x.count(address + u"[cbc:StreetName or cbc:CityName or cbc:PostalZone or cac:Country]"_qs) > 0;
    // The same rule as for CII: one known fact calls for the object, and with none the key must be
    // absent.
    if (deliveryDate || location || deliveryName || hasAddress) {
        e.expect(u"delivery.date"_qs, deliveryDate);
        e.expect(u"delivery.locationID.value"_qs, location);
        e.expect(
            u"delivery.locationID.schemeID"_qs, e.T(firstPath(delivery, u"cac:DeliveryLocation/cbc:ID/@schemeID"_qs)));
        e.expect(u"delivery.partyName"_qs, deliveryName);
        ublAddress(e, u"delivery.address"_qs, address);
    } else {
        e.expect(u"delivery"_qs, std::nullopt);
    }

    const QString means = u"/*/cac:PaymentMeans"_qs;
    // The path ends at the code element itself and not at its payment means, so the name attribute
    // below belongs to the very code that was chosen.
    const QString coded = QStringLiteral("(%1/cbc:PaymentMeansCode[1][normalize-space(.) != ''])[1]").arg(means);
    e.expect(u"payment.meansTypeCode"_qs, e.T(coded));
    e.expect(u"payment.meansText"_qs, e.T(coded + u"/@name"_qs));
    e.expect(u"payment.remittanceInfo"_qs,
        e.T(QStringLiteral("(%1/cbc:PaymentID[1][normalize-space(.) != ''])[1]").arg(means)));
    // An account needs an ID or a name. One that has neither, perhaps just a branch, gets no entry
    // and no index, unlike in CII, where blank accounts count.
    const QString accounts = means
        + u"/cac:PayeeFinancialAccount[1][normalize-space(cbc:ID[1]) != '' or normalize-space(cbc:Name[1]) != '']"_qs;
    e.count(u"payment.creditTransfers"_qs, e.x.count(accounts));
    for (int i = 0; i < e.x.count(accounts); ++i) {
        const QString key = QStringLiteral("payment.creditTransfers[%1]").arg(i);
        const auto iban = e.T(at(accounts, i) + u"/cbc:ID[1]"_qs);
        // Works on a copy because iban is const and remove changes the string in place. There is
        // no second source for the number here.
        e.expect(key + u".iban", iban ? std::optional<QString>(QString(*iban).remove(u' ')) : std::nullopt);
        e.expect(key + u".accountName", e.T(at(accounts, i) + u"/cbc:Name[1]"_qs));
        e.expect(key + u".bic", e.T(at(accounts, i) + u"/cac:FinancialInstitutionBranch[1]/cbc:ID[1]"_qs));
    }
    // The last mandate among the payment means supplies both the reference and the debited
    // account, so the two stay together.
    const QString mandate = QStringLiteral("(%1/cac:PaymentMandate[1])[last()]").arg(means);
    e.expect(u"payment.directDebit.mandateReference"_qs, e.T(mandate + u"/cbc:ID[1]"_qs));
    e.expect(u"payment.directDebit.debitedIBAN"_qs, e.T(mandate + u"/cac:PayerFinancialAccount[1]/cbc:ID[1]"_qs));
    // The creditor is an ordinary party identification marked by the scheme SEPA, written in upper
    // or lower case. The payee is searched first and the seller just when the payee has none. The
    // same ID also appears among the identifiers of that party.
    auto creditor = e.T(
        u"(/*/cac:PayeeParty[1]/cac:PartyIdentification/cbc:ID[1][translate(@schemeID, 'sepa', 'SEPA')='SEPA'])[1]"_qs);
    if (!creditor)
        creditor = e.T(
            u"(/*/cac:AccountingSupplierParty[1]/cac:Party[1]/cac:PartyIdentification/cbc:ID[1][translate(@schemeID, 'sepa', 'SEPA')='SEPA'])[1]"_qs);
    e.expect(u"payment.directDebit.creditorID"_qs, creditor);
    e.expect(u"payment.card.maskedNumber"_qs,
        e.T(QStringLiteral("(%1/cac:CardAccount[1])[last()]/cbc:PrimaryAccountNumberID[1]").arg(means)));
    // The creditor ID stands outside the payment means, so it alone is enough to keep the payment
    // object; the other payment terms all come from the means.
    if (!e.x.count(means) && !creditor)
        e.expect(u"payment"_qs, std::nullopt);
    // The notes of all payment terms are joined by line breaks in document order, blank ones left
    // out, and with none the key is expected to be absent.
    QStringList terms;
    for (int i = 0; i < e.x.count(u"/*/cac:PaymentTerms"_qs); ++i) {
        if (const auto note = e.T(at(u"/*/cac:PaymentTerms"_qs, i) + u"/cbc:Note[1]"_qs))
            terms.append(*note);
    }
    e.expect(u"paymentTermsText"_qs, terms.isEmpty() ? std::nullopt : std::optional<QString>(terms.join(u'\n')));

    ublAllowancesAndCharges(e, QString(), u"/*"_qs);
    const QString currency = e.T(firstPath(root, u"cbc:DocumentCurrencyCode"_qs)).value_or(QString());
    // Takes the amount directly below each TaxTotal; the amounts of the subtotals lie one level
    // deeper and are not matched. An amount without a currency counts as being in the document
    // currency.
    const QString own
        = QStringLiteral("(/*/cac:TaxTotal/cbc:TaxAmount[1][not(@currencyID) or @currencyID='%1'])").arg(currency);
    const QString foreign
        = QStringLiteral("(/*/cac:TaxTotal/cbc:TaxAmount[1][@currencyID and @currencyID!='%1'])").arg(currency);
    e.expect(u"totals.vatTotal"_qs, e.A(own + u"[1]"_qs));
    e.expect(u"totals.vatTotalCurrency"_qs, e.T(own + u"[1]/@currencyID"_qs));
    // The same choice as in CII: the first amount in another currency, or else the second in the
    // document's own.
    e.expect(u"totals.vatTotalInTaxCurrency"_qs, e.x.count(foreign) ? e.A(foreign + u"[1]"_qs) : e.A(own + u"[2]"_qs));
    // The subtotals of all TaxTotal elements form one list in document order, so the index runs on
    // from one total to the next.
    const QString subtotals = u"/*/cac:TaxTotal/cac:TaxSubtotal"_qs;
    e.count(u"vatBreakdown"_qs, e.x.count(subtotals));
    for (int i = 0; i < e.x.count(subtotals); ++i) {
        const QString key = QStringLiteral("vatBreakdown[%1]").arg(i);
        e.expect(key + u".basisAmount", e.A(at(subtotals, i) + u"/cbc:TaxableAmount[1]"_qs));
        e.expect(key + u".taxAmount", e.A(at(subtotals, i) + u"/cbc:TaxAmount[1]"_qs));
        e.expect(key + u".categoryCode", e.T(at(subtotals, i) + u"/cac:TaxCategory[1]/cbc:ID[1]"_qs));
        e.expect(key + u".rate", e.A(at(subtotals, i) + u"/cac:TaxCategory[1]/cbc:Percent[1]"_qs));
        e.expect(key + u".taxTypeCode", e.T(at(subtotals, i) + u"/cac:TaxCategory[1]/cac:TaxScheme[1]/cbc:ID[1]"_qs));
        e.expect(key + u".exemptionReasonCode",
            e.T(at(subtotals, i) + u"/cac:TaxCategory[1]/cbc:TaxExemptionReasonCode[1]"_qs));
        e.expect(
            key + u".exemptionReason", e.T(at(subtotals, i) + u"/cac:TaxCategory[1]/cbc:TaxExemptionReason[1]"_qs));
    }
    const QString sums = firstPath(root, u"cac:LegalMonetaryTotal"_qs);
    // The JSON names are those of the CII table, so both syntaxes must fill the same fields; just
    // the element names change.
    const std::pair<const char*, const char*> totals[]
        = { { "lineTotal", "cbc:LineExtensionAmount" }, { "allowanceTotal", "cbc:AllowanceTotalAmount" },
              { "chargeTotal", "cbc:ChargeTotalAmount" }, { "netTotal", "cbc:TaxExclusiveAmount" },
              { "grossTotal", "cbc:TaxInclusiveAmount" }, { "prepaid", "cbc:PrepaidAmount" },
              { "roundingAmount", "cbc:PayableRoundingAmount" }, { "due", "cbc:PayableAmount" } };
    for (const auto& [field, element] : totals)
        e.expect(u"totals."_qs + QLatin1String(field), e.A(firstPath(sums, QLatin1String(element))));

    // The line element depends on the kind of document, and the flag is passed on because the
    // quantity element does too.
    const QString lines = creditNote ? u"/*/cac:CreditNoteLine"_qs : u"/*/cac:InvoiceLine"_qs;
    e.count(u"lines"_qs, e.x.count(lines));
    for (int i = 0; i < e.x.count(lines); ++i)
        ublLine(e, QStringLiteral("lines[%1]").arg(i), at(lines, i), creditNote);
}

// The parameter is the path of an example below the examples directory. Its folder decides the
// table of expectations, so a UBL file has to lie under "ubl/".
class ReferenceExamples : public ::testing::TestWithParam<const char*>
{
};

// Reads the same bytes twice, once with the reader and once with XPath, and compares the two term
// by term. The conditions that the comparison rests on are fatal; the comparisons themselves are
// not.
TEST_P(ReferenceExamples, EveryBusinessTermIsReadAsTheFileWritesIt)
{
    const QString name = QString::fromLatin1(GetParam());
    const QByteArray bytes = exampleBytes(name);
    const auto reading = EInvoiceJSON::read(bytes);
    // The message takes the error text out of the variant. That is evaluated on failure alone,
    // when the variant does not hold a document; on success std::get would throw.
    ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(reading)) << qPrintable(std::get<QString>(reading));
    const QJsonObject json = EInvoiceJSON::toJson(std::get<EInvoiceDocument>(reading));
    const ReferenceXPath xpath(bytes);
    // Without a usable XPath document there would be no expected values to compare with.
    ASSERT_TRUE(xpath.isValid());
    const bool ubl = name.startsWith(u"ubl/");
    // Holds references to xpath and json, which are declared earlier in this scope and thus
    // destroyed later.
    Expectations expectations(xpath, json, ubl, name);
    if (ubl)
        ublExpectations(expectations);
    else
        ciiExpectations(expectations);
    // A file states dozens of terms; an expectation table that found none would check nothing.
    EXPECT_GT(expectations.checked, 100);
    // Guards against paths that match nothing: with a wrong prefix, for example, many expectations
    // would be absent, and the total of checks alone would not reveal it.
    EXPECT_GT(expectations.present, 40);
}

// A new example needs just its path here; test names are derived from the paths.
INSTANTIATE_TEST_SUITE_P(Files, ReferenceExamples,
    ::testing::Values("cii/CII_example1.xml", "cii/CII_example2.xml", "cii/CII_example3.xml", "cii/CII_example4.xml",
        "cii/CII_example5.xml", "cii/CII_business_example_01.xml", "ubl/ubl-tc434-example1.xml",
        "ubl/ubl-tc434-example2.xml", "ubl/ubl-tc434-example3.xml", "ubl/ubl-tc434-example4.xml",
        "ubl/ubl-tc434-example5.xml", "ubl/ubl-tc434-creditnote1.xml"),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names, and they must be
        // unique. "cii/CII_example1.xml" becomes "cii_CII_example1_xml". Paths that differ just in
        // other characters would collide.
        std::string name = info.param;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

} // namespace
