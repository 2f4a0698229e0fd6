// Realistic sellers, buyers and invoices in a real store for the e-invoice writer tests.
#pragma once

#include "StoreTestSupport.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/ObjectContext.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

// Inserts sellers, buyers, invoices and line items into the store that StoreTest provides, filled
// well enough to pass as real documents. A test creates the company and the client first, then an
// invoice for that client, then its lines, because invoice() copies the buyer's data at that
// moment and line() numbers by the lines already there. The date helper sets noon in the system
// time zone, which keeps the calendar day clear of midnight.
inline Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone::systemTimeZone()));
}

// The helpers return plain pointers to objects inserted through view(); the fixture itself doesn't
// delete them. Tests change the objects afterwards through their setters to reach the state they
// need.
class EInvoiceStoreTest : public StoreTest
{
protected:
    // A company of the country with the data a real one has: name, address, VAT and tax number,
    // e-mail, telephone and bank account.
    CompanyProfile* company(const QString& country)
    {
        // Each call inserts another profile, so a test can hold sellers of two countries at once.
        // The contact data, owner and account holder set here are the same for every country.
        auto* profile = view().insert<CompanyProfile>();
        profile->setCountry(country);
        profile->setEmail(QStringLiteral("rechnung@muster.example"));
        profile->setPhone(QStringLiteral("+49 30 1234567"));
        profile->setOwnerFirstName(QStringLiteral("Erika"));
        profile->setOwnerLastName(QStringLiteral("Mustermann"));
        profile->setAccountHolder(QStringLiteral("Muster GmbH"));
        // The chain has no branch for other countries: such a profile keeps just the common data,
        // without company name, address, VAT number or IBAN.
        if (country == QLatin1String("DE")) {
            profile->setCompanyName(QStringLiteral("Muster GmbH"));
            profile->setStreet(QStringLiteral("Friedrichstraße 12"));
            profile->setPostalCode(QStringLiteral("10117"));
            profile->setCity(QStringLiteral("Berlin"));
            profile->setVatID(QStringLiteral("DE123456789"));
            // Of these countries only DE gets a separate tax number; the others are identified by
            // their VAT number.
            profile->setTaxNumber(QStringLiteral("30/123/45678"));
            // IBANs are stored in the printed form with spaces, and their check digits are right.
            // The pre-check test of a complete invoice depends on this one being valid.
            profile->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
            profile->setBic(QStringLiteral("COBADEFFXXX"));
            profile->setLegalFormID(QStringLiteral("gmbh"));
            profile->setRegisterCourt(QStringLiteral("Amtsgericht Charlottenburg"));
            profile->setRegisterNumber(QStringLiteral("HRB 123456"));
        } else if (country == QLatin1String("AT")) {
            profile->setCompanyName(QStringLiteral("Alpen Handel GmbH"));
            profile->setStreet(QStringLiteral("Mariahilfer Straße 1"));
            profile->setPostalCode(QStringLiteral("1060"));
            profile->setCity(QStringLiteral("Wien"));
            profile->setVatID(QStringLiteral("ATU12345678"));
            profile->setIban(QStringLiteral("AT61 1904 3002 3457 3201"));
            profile->setBic(QStringLiteral("BKAUATWW"));
        } else if (country == QLatin1String("FR")) {
            profile->setCompanyName(QStringLiteral("Atelier Lumière SARL"));
            profile->setStreet(QStringLiteral("12 rue de la Paix"));
            profile->setPostalCode(QStringLiteral("75002"));
            profile->setCity(QStringLiteral("Paris"));
            profile->setVatID(QStringLiteral("FR40303265045"));
            // The first nine digits, 303 265 045, are the same as those at the end of the French
            // VAT number above, so the two identifiers fit together.
            profile->setSiret(QStringLiteral("303 265 045 00019"));
            profile->setIban(QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
            profile->setBic(QStringLiteral("AGRIFRPP"));
        } else if (country == QLatin1String("LU")) {
            profile->setCompanyName(QStringLiteral("Moselle Services S.à r.l."));
            profile->setStreet(QStringLiteral("1 avenue de la Liberté"));
            profile->setPostalCode(QStringLiteral("1930"));
            profile->setCity(QStringLiteral("Luxembourg"));
            profile->setVatID(QStringLiteral("LU26375245"));
            profile->setIban(QStringLiteral("LU28 0019 4006 4475 0000"));
            // Set for this country alone, so tests with a Luxembourg seller start with cash
            // accounting switched on.
            profile->setCashAccounting(true);
        } else if (country == QLatin1String("NL")) {
            profile->setCompanyName(QStringLiteral("Tulp Design B.V."));
            profile->setStreet(QStringLiteral("Keizersgracht 100"));
            profile->setPostalCode(QStringLiteral("1015 AA"));
            profile->setCity(QStringLiteral("Amsterdam"));
            profile->setVatID(QStringLiteral("NL123456789B01"));
            // The number carries its register prefix as text. The Peppol test for a missing KvK
            // number clears the value derived for the seller, not this field.
            profile->setRegisterNumber(QStringLiteral("KvK 12345678"));
            profile->setLegalFormID(QStringLiteral("bv"));
            profile->setIban(QStringLiteral("NL91 ABNA 0417 1643 00"));
        } else if (country == QLatin1String("CH")) {
            profile->setCompanyName(QStringLiteral("Berg AG"));
            profile->setStreet(QStringLiteral("Bahnhofstrasse 1"));
            profile->setPostalCode(QStringLiteral("8001"));
            profile->setCity(QStringLiteral("Zürich"));
            profile->setVatID(QStringLiteral("CHE-123.456.789 MWST"));
            profile->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
        }
        return profile;
    }

    // A business client in the country; its address snapshot is what the invoice freezes.
    Client* client(const QString& country, const QString& name, const QString& street, const QString& postalCode,
        const QString& city, const std::optional<QString>& vatID = std::nullopt)
    {
        // A new buyer for each call. Without a vatID argument the client has no VAT number, which
        // the Peppol tests use to provoke a missing identifier.
        auto* buyer = view().insert<Client>();
        // A test that needs a consumer has to switch this off afterwards and set a last name, and
        // must do so before invoice() takes the name snapshot.
        buyer->setIsCompany(true);
        buyer->setCompanyName(name);
        buyer->setStreet(street);
        buyer->setPostalCode(postalCode);
        buyer->setCity(city);
        buyer->setCountry(country);
        buyer->setVatID(vatID);
        buyer->setEmail(QStringLiteral("einkauf@kunde.example"));
        return buyer;
    }

    Client* germanClient()
    {
        // Name and address contain an ampersand, umlauts and ß, so documents written for this
        // buyer have to escape and encode text properly.
        return client(QStringLiteral("DE"), QStringLiteral("Kunde & Söhne KG"), QStringLiteral("Hauptstraße 5"),
            QStringLiteral("80331"), QStringLiteral("München"), QStringLiteral("DE987654321"));
    }

    Invoice* invoice(Client* buyer, const QString& number = QStringLiteral("RE-2024-0042"))
    {
        // The number has a default, so two invoices made in one test share it unless the caller
        // passes another.
        auto* document = view().insert<Invoice>();
        document->setInvoiceNumber(number);
        document->setInvoiceDate(day(2024, 3, 15));
        // Due date and payment term must agree: 15 March plus 14 days is 29 March. The
        // early-payment rules are tested against these 14 days.
        document->setDueDate(day(2024, 3, 29));
        document->setPaymentTermDays(14);
        document->setLanguageCodeSnapshot(QStringLiteral("de"));
        // Regular taxation and draft status are the starting point; tests for other modes or for
        // paid invoices overwrite them. No delivery date is set here, so a test that needs one has
        // to add it.
        document->setTaxModeRaw(QStringLiteral("regular"));
        document->setStatusRaw(QStringLiteral("draft"));
        // Without a buyer the invoice has neither a client nor any snapshot of one.
        if (buyer) {
            document->setClient(buyer);
            // The snapshots are copies taken now. A later change to the client doesn't reach them,
            // so a test that removes a VAT number has to clear it in both places.
            document->setClientNameSnapshot(buyer->displayName());
            // One line each for name, street, and postal code with town, for example "Kunde &
            // Söhne KG", "Hauptstraße 5", "80331 München". There is no country line; the country
            // is available from the client only.
            document->setClientAddressSnapshot(buyer->displayName() + u'\n' + buyer->street() + u'\n'
                + buyer->postalCode() + u' ' + buyer->city());
            document->setClientVATIDSnapshot(buyer->vatID());
        }
        return document;
    }

    InvoiceLineItem* line(Invoice* document, const QString& name, double quantity, double unitPrice, double rate,
        const QString& unit = QStringLiteral("Stück"))
    {
        auto* item = view().insert<InvoiceLineItem>();
        // Counts the lines already on the invoice, so the third call gives position 3. It is read
        // before the item is attached below, so that the item doesn't count itself. The document
        // must not be null.
        item->setPosition(int(document->lineItems().size()) + 1);
        item->setName(name);
        item->setQuantity(quantity);
        item->setUnitPrice(unitPrice);
        // A fraction, 0.19 for 19 %, like the rates in the amount tests.
        item->setVatRate(rate);
        item->setUnit(unit);
        item->setItemType(QStringLiteral("standard"));
        item->setInvoice(document);
        return item;
    }
};
