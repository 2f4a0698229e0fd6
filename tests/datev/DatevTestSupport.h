// A store with a company profile, clients and issued invoices for the DATEV tests.
#pragma once

#include "LocalTimeZone.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "model/DepositDeduction.h"
#include "model/Entities.h"
#include "store/ObjectContext.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

// 12:00 of a local calendar day, the form the save path stores dates in.
inline Date datevDay(int year, int month, int dayOfMonth, int hour = 12, int minute = 0)
{
    // The time is read in the process's local zone, so a fixed result needs the zone that
    // DatevStoreTest holds. Called without an hour it gives noon, which keeps the calendar day
    // clear of midnight shifts.
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(hour, minute), Qt::LocalTime));
}

// One invoice row in the short form the tests write: { 100, 0.19 } sets net and rate and leaves
// quantity 1 with no purchase price or category. The braces fill the fields by position, so their
// order must not change.
struct DatevLine
{
    // The price of one unit; the row total is this times the quantity.
    double net = 0;
    // A fraction, so 19 % is 0.19.
    double rate = 0;
    double quantity = 1;
    std::optional<double> purchase = std::nullopt;
    std::optional<QString> category = std::nullopt;
};

// The builders insert into the test's own context and return the live record, so a test can change
// single values afterwards. None of them saves; a test has to do that before it relies on stored
// data.
class DatevStoreTest : public StoreTest
{
protected:
    // Held for the whole test, because datevDay and the local days compared in the tests depend on
    // it.
    LocalTimeZone berlin { "Europe/Berlin" };

    // A complete profile with the export switched on, four-digit accounts and a fiscal year from
    // January. Tests for a failure spoil one or two of these values.
    CompanyProfile* company(const QString& country = QStringLiteral("DE"))
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Gärtnerei Sonnenhof"));
        profile->setCountry(country);
        profile->setDatevEnabled(true);
        profile->setDatevBeraterNumber(QStringLiteral("29098"));
        profile->setDatevMandantNumber(QStringLiteral("55003"));
        profile->setDatevKontenrahmenRaw(QStringLiteral("SKR03"));
        profile->setDatevSachkontenLength(4);
        profile->setDatevFiscalYearStartMonth(1);
        return profile;
    }

    // The company ID stays unset, which places the client with the main company. Without a debtor
    // number the client is left out of the debtor file.
    Client* client(
        const QString& name, const std::optional<QString>& debtor, const QString& country = QStringLiteral("DE"))
    {
        auto* customer = view().insert<Client>();
        customer->setIsCompany(true);
        customer->setCompanyName(name);
        customer->setCountry(country);
        customer->setDatevDebitorNumber(debtor);
        return customer;
    }

    // The status is set to sent, so the invoice counts as issued; a test that needs a draft
    // changes the status afterwards.
    Invoice* invoice(const QString& number, const Date& date, const QList<DatevLine>& lines, Client* customer = nullptr,
        const QString& type = QStringLiteral("standard"), const QString& taxMode = QStringLiteral("regular"))
    {
        auto* document = view().insert<Invoice>();
        document->setInvoiceNumber(number);
        document->setStatusRaw(QStringLiteral("sent"));
        document->setInvoiceDate(date);
        document->setDocumentTypeRaw(type);
        document->setTaxModeRaw(taxMode);
        document->setClient(customer);
        // Name and VAT ID are copied as they are now, so a client must be complete before its
        // invoice is built. Without a client both snapshots stay unset.
        if (customer) {
            document->setClientNameSnapshot(customer->displayName());
            document->setClientVATIDSnapshot(customer->vatID());
        }
        int position = 0;
        for (const DatevLine& line : lines) {
            auto* item = view().insert<InvoiceLineItem>();
            // Positions count from 0, but the increment happens before the next line, so the first
            // item is called Position 1.
            item->setPosition(position++);
            item->setName(QStringLiteral("Position %1").arg(position));
            item->setQuantity(line.quantity);
            item->setUnitPrice(line.net);
            item->setVatRate(line.rate);
            item->setVatCategoryRaw(line.category);
            item->setPurchasePriceValue(line.purchase);
            item->setInvoice(document);
        }
        return document;
    }

    // A cancellation of the original with its lines negated.
    Invoice* cancellation(const QString& number, const Date& date, Invoice* original, const QList<DatevLine>& lines)
    {
        // Works on a copy and negates the quantity, not the price: 1 at 100 becomes -1 at 100, a
        // total of -100. Callers therefore pass the original's lines with their normal sign.
        QList<DatevLine> negated = lines;
        for (DatevLine& line : negated)
            line.quantity = -line.quantity;
        // Client and tax mode come from the original, so a cancellation cannot differ from it in
        // these.
        Invoice* document = invoice(
            number, date, negated, original->client(), QStringLiteral("cancellation"), original->taxModeRaw());
        document->setOriginalInvoiceID(original->id());
        document->setOriginalInvoiceNumberSnapshot(original->invoiceNumber());
        return document;
    }

    InvoicePayment* payment(Invoice* document, double amount, const Date& date)
    {
        auto* row = view().insert<InvoicePayment>();
        row->setKindRaw(QStringLiteral("payment"));
        row->setMethodRaw(QStringLiteral("bankTransfer"));
        row->setAmount(amount);
        row->setDate(date);
        row->setCreatedAt(date);
        row->setInvoice(document);
        return row;
    }

    // Covers a deposit with a single VAT rate; the whole net amount goes into one breakdown entry.
    static DepositDeduction deduction(const Invoice* deposit, double net, double rate)
    {
        DepositDeduction result;
        result.id = deposit->id();
        result.number = deposit->invoiceNumber();
        result.date = deposit->invoiceDate();
        result.netTotal = net;
        // Rounds the tax to whole cents: 100.05 at 0.19 is 19.0095, which becomes 19.01 and a
        // gross total of 119.06.
        const double vat = std::round(net * rate * 100) / 100;
        result.vatBreakdown = { { rate, net, vat } };
        result.grossTotal = net + vat;
        return result;
    }
};

// The bytes of a file in the fixture folder.
inline std::optional<QByteArray> datevFixture(const QString& name)
{
    // The folder macro has to be a string literal, since it is joined with the slash at compile
    // time.
    QFile file(QStringLiteral(TALLWICK_DATEV_FIXTURES "/") + name);
    // An empty optional means the file could not be opened, which keeps it apart from an empty
    // fixture.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Compares with the fixture; with TALLWICK_WRITE_FIXTURES set, writes it first (for a new fixture,
// which is then checked by hand before it is committed).
inline void expectMatchesFixture(const QByteArray& actual, const QString& name)
{
    if (qEnvironmentVariableIsSet("TALLWICK_WRITE_FIXTURES")) {
        // The file object ends with this block, which closes it and flushes the bytes before the
        // same path is read back below.
        QFile file(QStringLiteral(TALLWICK_DATEV_FIXTURES "/") + name);
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual);
    }
    const std::optional<QByteArray> expected = datevFixture(name);
    ASSERT_TRUE(expected.has_value()) << "missing fixture " << name.toStdString();
    EXPECT_EQ(actual, *expected) << name.toStdString();
}
