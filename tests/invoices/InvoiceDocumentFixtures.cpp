// Stored invoices for the editor's prefill, validation and save tests.
#include "InvoiceDocumentFixtures.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"

using InvoiceEditorTestSupport::localTime;

// Fills the editor tests' store with a German company, a client and, on request, invoices with
// lines, and hands out editors that are ready to use. SetUp completes the company, creates
// m_client and saves, so tests start from stored data. The add helpers insert into view() but do
// not save, so a test that needs its invoices stored saves them itself. They also calculate no
// invoice totals.
void InvoiceDocumentTest::SetUp()
{
    // Has to come first, because the lines below already use m_company and view().
    InvoiceEditorTest::SetUp();
    m_company->setCompanyName(QStringLiteral("Muster GmbH"));
    m_company->setCountry(QStringLiteral("DE"));
    m_company->setStreet(QStringLiteral("Friedrichstraße 12"));
    m_company->setPostalCode(QStringLiteral("10117"));
    m_company->setCity(QStringLiteral("Berlin"));
    m_company->setEmail(QStringLiteral("rechnung@muster.example"));
    m_company->setVatID(QStringLiteral("DE123456789"));
    m_company->setTaxNumber(QStringLiteral("30/123/45678"));
    m_company->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    m_company->setBic(QStringLiteral("COBADEFFXXX"));
    m_company->setOwnerFirstName(QStringLiteral("Erika"));
    m_company->setOwnerLastName(QStringLiteral("Mustermann"));
    m_client = germanClient();
    // Set through a static call and so not bound to this fixture object, which is why TearDown has
    // to reset it.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    ASSERT_SAVED(view());
}

// Resets the interface language before the base fixture is taken down, so German does not carry
// over into later tests.
void InvoiceDocumentTest::TearDown()
{
    LocalizedStrings::setInterfaceLanguage(QString());
    InvoiceEditorTest::TearDown();
}

Client* InvoiceDocumentTest::germanClient()
{
    auto* client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Kunde & Söhne KG"));
    client->setStreet(QStringLiteral("Hauptstraße 5"));
    client->setPostalCode(QStringLiteral("80331"));
    client->setCity(QStringLiteral("München"));
    client->setCountry(QStringLiteral("DE"));
    client->setVatID(QStringLiteral("DE987654321"));
    client->setEmail(QStringLiteral("einkauf@kunde.example"));
    client->setLanguageCode(QStringLiteral("de"));
    return client;
}

// Dates and term are set independently: 15 March plus 14 days is 29 March, so whoever changes one
// has to adjust the others.
Invoice* InvoiceDocumentTest::addInvoice(Client* client, const QString& number, const QString& status, DocumentType type)
{
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(number);
    invoice->setStatusRaw(status);
    invoice->setDocumentType(type);
    invoice->setInvoiceDate(localTime(2024, 3, 15));
    invoice->setDueDate(localTime(2024, 3, 29));
    invoice->setPaymentTermDays(14);
    invoice->setTaxModeRaw(QStringLiteral("regular"));
    invoice->setLanguageCodeSnapshot(QStringLiteral("de"));
    invoice->setDeliveryDate(localTime(2024, 3, 10));
    invoice->setClient(client);
    // A null client is allowed; the invoice then simply gets no name snapshot.
    if (client)
        invoice->setClientNameSnapshot(client->displayName());
    return invoice;
}

InvoiceLineItem* InvoiceDocumentTest::addLine(
    Invoice* invoice, const QString& name, double quantity, double unitPrice, double rate, const QString& itemType)
{
    auto* item = view().insert<InvoiceLineItem>();
    item->setId(QUuid::createUuid());
    // Counts the lines before the new one is linked by setInvoice below, so the first line gets
    // position 1 and the next 2.
    item->setPosition(int(invoice->lineItems().size()) + 1);
    item->setName(name);
    item->setQuantity(quantity);
    item->setUnitPrice(unitPrice);
    item->setVatRate(rate);
    item->setUnit(QStringLiteral("Stück"));
    item->setItemType(itemType);
    item->setInvoice(invoice);
    return item;
}

// Starts from a blank standard row and leaves the position to the caller, as filledEditor shows.
LineItemFormData InvoiceDocumentTest::row(const QString& name, double quantity, double unitPrice, double rate)
{
    LineItemFormData result = LineItemFormData::blank(QStringLiteral("standard"));
    result.name = name;
    result.quantity = quantity;
    result.unitPrice = unitPrice;
    result.vatRate = rate;
    return result;
}

// One row of 1 × 100 at 19 % makes 119 due, the amount the payment tests calculate with. The
// editor's content is not saved here.
std::unique_ptr<InvoiceEditorViewModel> InvoiceDocumentTest::filledEditor(DocumentType type)
{
    auto editor = makeEditor(type);
    editor->setSelectedClient(m_client);
    LineItemFormData first = row(QStringLiteral("Beratung"), 1, 100, 0.19);
    first.position = 1;
    editor->setLineItems({ first });
    return editor;
}
