// The nature of operations, the delivery address and the service date of documents.
#include "TaxValuesTestSupport.h"

using TaxTestSupport::noon;

// Sets stored texts and dates on unsaved objects and checks the values derived from them. Within a
// test the settings build on each other, so the order of the steps counts. The service date test
// climbs through its sources from the weakest to the strongest: invoice date, listed service days,
// complete service period, delivery date.
class DocumentDatesTest : public TaxValuesTest
{
};

TEST_F(DocumentDatesTest, OperationNatureOfDocuments)
{
    auto *company = view().insert<CompanyProfile>();
    company->setDefaultOperationNatureRaw(QStringLiteral("unknown"));
    // An unknown text at the company falls back to services, while an invoice without a nature,
    // further down, reports none.
    EXPECT_EQ(company->defaultOperationNature(), OperationNature::services);
    company->setDefaultOperationNatureRaw(QStringLiteral("goods"));
    EXPECT_EQ(company->defaultOperationNature(), OperationNature::goods);

    auto *invoice = view().insert<Invoice>();
    EXPECT_FALSE(invoice->operationNature());
    invoice->setOperationNature(OperationNature::mixed);
    EXPECT_EQ(invoice->operationNatureRaw(), QStringLiteral("mixed"));
    invoice->setOperationNature(std::nullopt);
    EXPECT_FALSE(invoice->operationNatureRaw());

    auto *recurring = view().insert<RecurringInvoice>();
    recurring->setOperationNature(OperationNature::goods);
    EXPECT_EQ(recurring->operationNature(), OperationNature::goods);
}

TEST_F(DocumentDatesTest, DeliveryAddressOfClientAndInvoice)
{
    auto *client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Müller GmbH"));
    client->setStreet(QStringLiteral("Ring 5"));
    client->setPostalCode(QStringLiteral("1010"));
    client->setCity(QStringLiteral("Wien"));
    client->setCountry(QStringLiteral("Österreich"));
    // The country name is turned into its code, here "AT". A name that is not recognised is kept
    // as written, as the check below shows.
    EXPECT_EQ(client->deliveryAddress(), (DeliveryAddress{"Müller GmbH", "Ring 5", "", "1010", "Wien", "AT"}));
    client->setIsCompany(false);
    client->setAcademicTitle(QStringLiteral(" Dr. "));
    client->setLastName(QStringLiteral("Müller"));
    client->setCountry(QStringLiteral("Nirgendwo"));
    // For a person the name is put together from the parts, and the blanks around the title are
    // dropped.
    EXPECT_EQ(client->deliveryAddress().name, QStringLiteral("Dr. Müller"));
    EXPECT_EQ(client->deliveryAddress().country, QStringLiteral("Nirgendwo"));

    auto *invoice = view().insert<Invoice>();
    EXPECT_FALSE(invoice->deliveryAddress());
    invoice->setDeliveryAddressJSON(client->deliveryAddress().jsonString());
    EXPECT_EQ(invoice->deliveryAddress()->city, QStringLiteral("Wien"));
}

TEST_F(DocumentDatesTest, ServiceDate)
{
    auto *invoice = view().insert<Invoice>();
    invoice->setInvoiceDate(noon(2024, 3, 20));
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 20));

    invoice->setServiceDaysData(QStringLiteral("2024-03-05, 2024-03-12/2024-03-08,bad,2024-03-30/x"));
    // The latest valid day wins, and the two ends of a range may be swapped: 12 March comes before
    // the slash. "2024-03-30/x" is dropped as a whole, otherwise the 30th would win.
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 12));
    invoice->setServiceDaysData(QStringLiteral("2024-02-30,2024-13-01"));
    // Neither day exists in the calendar, so the invoice date applies again.
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 20));
    invoice->setServiceDaysData(QStringLiteral("2024-03-04/,/2024-03-06"));
    // A range with one empty side still supplies its other day, here 6 March.
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 6));
    invoice->setServiceDaysData(QStringLiteral("2024-3-5 , 2024--03-07"));
    // The doubled hyphen does not stop 7 March from being read.
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 7));

    // Only a complete service period counts, its later end first.
    invoice->setServicePeriodEnd(noon(2024, 3, 3));
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 7));
    invoice->setServicePeriodStart(noon(2024, 3, 10));
    // The start is later than the end, so the later of the two, 10 March, is taken. It outranks
    // the listed 7 March.
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 10));

    invoice->setDeliveryDate(noon(2024, 3, 1));
    // The delivery date wins although it is the earliest of them all.
    EXPECT_EQ(invoice->serviceDate(), noon(2024, 3, 1));
}
