// A German or Swiss company, a business client and an invoice with lines in a real store, for the
// invoice detail's document body, checks and exports.
#pragma once

#include "StoreTestSupport.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxRegion.h"

#include <unicode/uloc.h>

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

// Inserts a company, a client, an invoice, its lines and its payments into the store through
// view(), so that tests of the invoice detail start from complete records. The helpers chain:
// client() feeds invoice(), whose result goes to line(), storeTotals() and payment(). They link
// the records but neither save the context nor compute totals, so a test does that itself where it
// needs it. While a test runs, the process-wide default locales of Qt and ICU are German, and
// TearDown puts the earlier ones back.
class InvoiceDetailTest : public StoreTest
{
protected:
    // The screens show dates and months in the user's German locale.
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the locales are switched and
        // restored while it is in place.
        StoreTest::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The name is copied into a string because the pointer belongs to ICU, whose default is
        // replaced two steps further on.
        m_icuLocale = uloc_getDefault();
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault("de_DE", &status);
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(m_icuLocale.c_str(), &status);
        StoreTest::TearDown();
    }

    static Date day(int year, int month, int dayOfMonth)
    {
        // Noon in the system's time zone keeps the moment well away from midnight, so a small
        // shift of the clock, such as daylight saving, cannot move it to the neighbouring day.
        return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone::systemTimeZone()));
    }

    CompanyProfile* company(const QString& country = QStringLiteral("DE"))
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCountry(country);
        // As the set-up leaves a company: its rates and tax word are those of its country.
        profile->setTaxRegion(TaxRegion::fromCompanyCountry(CompanyCountry::fromStored(country)));
        profile->setEmail(QStringLiteral("rechnung@muster.example"));
        profile->setPhone(QStringLiteral("+49 30 1234567"));
        profile->setOwnerFirstName(QStringLiteral("Erika"));
        profile->setOwnerLastName(QStringLiteral("Mustermann"));
        // The country picks the address and bank details. "CH" gets a Swiss address and IBAN but
        // no tax number, BIC or account holder. The comparison is exact, so "ch" would take the
        // other branch.
        if (country == QLatin1String("CH")) {
            profile->setCompanyName(QStringLiteral("Berg AG"));
            profile->setStreet(QStringLiteral("Bahnhofstrasse 1"));
            profile->setPostalCode(QStringLiteral("8001"));
            profile->setCity(QStringLiteral("Zürich"));
            profile->setVatID(QStringLiteral("CHE-123.456.789 MWST"));
            profile->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
        } else {
            profile->setCompanyName(QStringLiteral("Muster GmbH"));
            profile->setStreet(QStringLiteral("Friedrichstraße 12"));
            profile->setPostalCode(QStringLiteral("10117"));
            profile->setCity(QStringLiteral("Berlin"));
            // Of the countries that reach this branch, France alone changes the VAT ID. The
            // address, tax number and bank details stay German for all of them.
            profile->setVatID(country == QLatin1String("FR") ? QStringLiteral("FR40303265045") : QStringLiteral("DE123456789"));
            profile->setTaxNumber(QStringLiteral("30/123/45678"));
            profile->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
            profile->setBic(QStringLiteral("COBADEFFXXX"));
            profile->setAccountHolder(QStringLiteral("Muster GmbH"));
        }
        return profile;
    }

    Client* client(const QString& country = QStringLiteral("DE"))
    {
        auto* buyer = view().insert<Client>();
        buyer->setIsCompany(true);
        buyer->setCompanyName(QStringLiteral("Kunde & Söhne KG"));
        buyer->setStreet(QStringLiteral("Hauptstraße 5"));
        buyer->setPostalCode(QStringLiteral("80331"));
        buyer->setCity(QStringLiteral("München"));
        buyer->setCountry(country);
        buyer->setVatID(QStringLiteral("DE987654321"));
        buyer->setEmail(QStringLiteral("einkauf@kunde.example"));
        return buyer;
    }

    Invoice* invoice(Client* buyer, const QString& number = QStringLiteral("RE-2025-0042"))
    {
        auto* document = view().insert<Invoice>();
        document->setInvoiceNumber(number);
        // The dates fit together: 15 March plus the payment term of 14 days is the due date of 29
        // March, and delivery on 10 March lies before the invoice date.
        document->setInvoiceDate(day(2025, 3, 15));
        document->setDueDate(day(2025, 3, 29));
        document->setDeliveryDate(day(2025, 3, 10));
        document->setPaymentTermDays(14);
        document->setLanguageCodeSnapshot(QStringLiteral("de"));
        document->setTaxModeRaw(QStringLiteral("regular"));
        document->setStatusRaw(QStringLiteral("draft"));
        document->setDocumentTypeRaw(QStringLiteral("standard"));
        // A null buyer is allowed and leaves the invoice without a client and without the three
        // client snapshots.
        if (buyer) {
            document->setClient(buyer);
            document->setClientNameSnapshot(buyer->displayName());
            // The address snapshot has three lines: the display name, then "Hauptstraße 5", then
            // "80331 München". It is taken now, so a test that changes the client later must renew
            // the snapshots itself.
            document->setClientAddressSnapshot(buyer->displayName() + u'\n' + buyer->street() + u'\n'
                + buyer->postalCode() + u' ' + buyer->city());
            document->setClientVATIDSnapshot(buyer->vatID());
        }
        return document;
    }

    InvoiceLineItem* line(Invoice* document, const QString& name, double quantity, double unitPrice, double rate,
        const QString& itemType = QStringLiteral("standard"))
    {
        auto* item = view().insert<InvoiceLineItem>();
        // The lines are counted before this one is attached below, so the first line gets 0 + 1 =
        // 1 and the second 1 + 1 = 2. The document must not be null.
        item->setPosition(int(document->lineItems().size()) + 1);
        item->setName(name);
        item->setQuantity(quantity);
        item->setUnitPrice(unitPrice);
        item->setVatRate(rate);
        item->setUnit(QStringLiteral("Stück"));
        item->setItemType(itemType);
        item->setInvoice(document);
        return item;
    }

    // Stored totals as the editor saves them: net and gross of the standard lines.
    void storeTotals(Invoice* document, double net, double gross)
    {
        // Both amounts are stored as given and not checked against the lines. For a line of 2 × 50
        // at a rate of 0.19, a test passes 100 and 119.
        document->setNetTotal(net);
        document->setGrossTotal(gross);
    }

    InvoicePayment* payment(Invoice* document, double amount, const QString& method = QStringLiteral("bankTransfer"))
    {
        // Adds a payment row dated between the invoice date and the due date. The helper itself
        // sets neither a status nor a paid date on the invoice.
        auto* row = view().insert<InvoicePayment>();
        row->setAmount(amount);
        row->setDate(day(2025, 3, 20));
        row->setMethodRaw(method);
        row->setInvoice(document);
        return row;
    }

private:
    // The two defaults found by SetUp, kept so that TearDown can restore them.
    QLocale m_locale;
    std::string m_icuLocale;
};
