// A store with a German company, clients, quotes and invoices for the tests of the documents that
// follow a quote or an invoice; a fixed clock and a switch that makes the next saves fail.
#pragma once

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/ClientContact.h"
#include "model/Entities.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "store/ObjectContext.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>

// 12:00 of a local calendar day.
inline Date noon(int year, int month, int day)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::LocalTime));
}

class FollowUpTest : public StoreTest
{
protected:
    struct Line
    {
        double quantity = 1;
        double unitPrice = 0;
        double rate = 0.19;
        QString type = QStringLiteral("standard");
        QString name = QStringLiteral("Leistung");
        bool notOrdered = false;
        int position = -1;
    };

    void SetUp() override
    {
        StoreTest::SetUp();
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Holzbau Berger GmbH"));
        m_company->setCountry(QStringLiteral("DE"));
        m_company->setDefaultPaymentTermDays(14);
        ASSERT_SAVED(view());
    }

    std::function<Date()> clock()
    {
        return [this] { return m_today; };
    }
    DocumentIssuing issuing(std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        return DocumentIssuing(view(), true, std::move(authority), clock());
    }

    Client* client(const QString& name = QStringLiteral("Bäckerei Sommer"))
    {
        auto* c = view().insert<Client>();
        c->setIsCompany(true);
        c->setCompanyName(name);
        c->setCountry(QStringLiteral("Deutschland"));
        return c;
    }
    // Bäckerei Sommer with an e-mail address of its own, an accounting contact who receives documents
    // and an owner who does not.
    Client* clientWithDocumentRecipients()
    {
        Client* sommer = client();
        sommer->setEmail(QStringLiteral("info@baeckerei-sommer.de"));
        ClientContact accounting;
        accounting.name = QStringLiteral("Buchhaltung");
        accounting.email = QStringLiteral("buchhaltung@baeckerei-sommer.de");
        ClientContact owner;
        owner.name = QStringLiteral("Inhaber");
        owner.email = QStringLiteral("chef@baeckerei-sommer.de");
        owner.receivesDocuments = false;
        sommer->setAdditionalContactsData(ClientContact::encodeList({ accounting, owner }));
        return sommer;
    }

    // An unsaved quote with the lines and fitting stored totals.
    Quote* quote(const QList<Line>& lines, const QString& status = QStringLiteral("accepted"),
        const QString& number = QStringLiteral("AN-2024-001"))
    {
        auto* q = view().insert<Quote>();
        q->setStatusRaw(status);
        q->setQuoteNumber(number);
        q->setQuoteDate(noon(2024, 2, 20));
        q->setClientNameSnapshot(QStringLiteral("Bäckerei Sommer"));
        q->setClientAddressSnapshot(QStringLiteral("Bäckerei Sommer\nHauptstraße 5\n10115 Berlin"));
        int position = 0;
        for (const Line& line : lines)
            addLine(q, line, line.position >= 0 ? line.position : position++);
        refreshTotals(q);
        return q;
    }
    QuoteLineItem* addLine(Quote* q, const Line& line, int position)
    {
        auto* item = view().insert<QuoteLineItem>();
        item->setPosition(position);
        item->setName(line.name);
        item->setUnit(QStringLiteral("Stück"));
        item->setQuantity(line.quantity);
        item->setUnitPrice(line.unitPrice);
        item->setVatRate(line.rate);
        item->setItemType(line.type);
        item->setNotOrdered(line.notOrdered);
        item->setQuote(q);
        return item;
    }
    static void refreshTotals(Quote* q)
    {
        const EInvoiceAmounts amounts = EInvoiceAmounts::forQuote(*q);
        q->setNetTotal(amounts.taxBasisTotal());
        q->setVatTotal(amounts.taxTotal());
        q->setGrossTotal(amounts.grandTotal());
    }

    // An invoice of the status and type with one standard line and fitting totals.
    Invoice* invoice(double net, double rate = 0.19, const QString& status = QStringLiteral("sent"),
        const QString& type = QStringLiteral("standard"))
    {
        auto* document = view().insert<Invoice>();
        document->setStatusRaw(status);
        document->setDocumentTypeRaw(type);
        // Issued invoices are numbered in turn, as the number sequence does: RE-2024-001, -002, …
        if (status != QLatin1String("draft"))
            document->setInvoiceNumber(QStringLiteral("RE-2024-%1").arg(m_nextInvoiceNumber++, 3, 10, QLatin1Char('0')));
        else
            document->setInvoiceNumber(QString());
        document->setInvoiceDate(noon(2024, 3, 1));
        document->setClientNameSnapshot(QStringLiteral("Bäckerei Sommer"));
        document->setClientAddressSnapshot(QStringLiteral("Bäckerei Sommer\nHauptstraße 5\n10115 Berlin"));
        auto* line = view().insert<InvoiceLineItem>();
        line->setPosition(0);
        line->setName(QStringLiteral("Regal"));
        line->setUnit(QStringLiteral("Stück"));
        line->setQuantity(1);
        line->setUnitPrice(net);
        line->setVatRate(rate);
        line->setItemType(QStringLiteral("standard"));
        line->setInvoice(document);
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*document);
        document->setNetTotal(amounts.taxBasisTotal());
        document->setVatTotal(amounts.taxTotal());
        document->setGrossTotal(amounts.grandTotal());
        return document;
    }
    InvoicePayment* payment(Invoice* document, double amount, const Date& date,
        std::optional<QString> method = QStringLiteral("bankTransfer"))
    {
        auto* row = view().insert<InvoicePayment>();
        row->setKindRaw(QStringLiteral("payment"));
        row->setAmount(amount);
        row->setDate(date);
        row->setCreatedAt(date);
        row->setMethodRaw(std::move(method));
        row->setInvoice(document);
        return row;
    }

    // From now on every save fails (the store's rules refuse a change to an issued invoice's
    // attachments, which the hook makes), until `m_failSaves` is cleared.
    void makeSavesFail()
    {
        auto* frozen = invoice(10, 0.19, QStringLiteral("sent"));
        frozen->setInvoiceNumber(QStringLiteral("RE-FROZEN"));
        ASSERT_SAVED(view());
        m_failSaves = true;
        view().addWillSaveHook([this, frozen](ObjectContext&) {
            if (m_failSaves)
                frozen->setAttachmentsData(QByteArray("x"));
        });
    }

    template <typename T> int count()
    {
        return view().count(T::fetchRequest()).valueOr(-1);
    }

    CompanyProfile* m_company = nullptr;
    Date m_today = noon(2024, 3, 5);
    bool m_failSaves = false;

    int m_nextInvoiceNumber = 1;
};

// The same store with the interface speaking German during each test, as the screens show dates and amounts.
class GermanFollowUpTest : public FollowUpTest
{
protected:
    void SetUp() override
    {
        FollowUpTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        FollowUpTest::TearDown();
    }
};
