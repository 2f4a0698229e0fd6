// A store with a German main company and records made in one line, for the quote editor tests.
#pragma once

#include "StoreTestSupport.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "quotes/QuoteEditorViewModel.h"
#include "store/FetchRequest.h"
#include "store/ObjectContext.h"

#include <QDateTime>

#include <memory>

class QuoteEditorTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Hauptfirma"));
        m_company->setCountry(QStringLiteral("DE"));
        ASSERT_SAVED(view());
    }

    static Date localTime(int year, int month, int day, int hour = 12)
    {
        return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime));
    }

    Client* addClient(const QString& name = QStringLiteral("Muster GmbH"))
    {
        auto* client = view().insert<Client>();
        client->setCompanyName(name);
        client->setIsCompany(true);
        client->setStreet(QStringLiteral("Hauptstraße 1"));
        client->setPostalCode(QStringLiteral("10115"));
        client->setCity(QStringLiteral("Berlin"));
        return client;
    }

    // A standard row with a name, quantity, net price and rate.
    static LineItemFormData row(const QString& name, double quantity, double price, double rate = 0.19,
        const QString& itemType = QStringLiteral("standard"))
    {
        LineItemFormData line = LineItemFormData::blank(itemType);
        line.name = name;
        line.quantity = quantity;
        line.unitPrice = price;
        line.vatRate = rate;
        return line;
    }

    // A new editor configured for the main company.
    std::unique_ptr<QuoteEditorViewModel> makeEditor()
    {
        auto editor = std::make_unique<QuoteEditorViewModel>();
        editor->configure(&view(), m_company);
        return editor;
    }

    // A stored quote with one line per row (positions 1 … n).
    Quote* addQuote(Client* client, const QList<LineItemFormData>& rows, const QString& status = QStringLiteral("draft"))
    {
        auto* quote = view().insert<Quote>();
        quote->setClient(client);
        quote->setStatusRaw(status);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto* line = view().insert<QuoteLineItem>();
            line->setId(rows[i].id);
            line->setPosition(qint32(i + 1));
            line->setName(rows[i].name);
            line->setItemType(rows[i].itemType);
            line->setQuantity(rows[i].quantity);
            line->setUnitPrice(rows[i].unitPrice);
            line->setVatRate(rows[i].vatRate);
            line->setVatCategoryRaw(rows[i].vatCategoryRaw);
            line->setInvoicedInvoiceID(rows[i].invoicedInvoiceID);
            line->setNotOrdered(rows[i].notOrdered);
            line->setQuote(quote);
        }
        return quote;
    }

    int count(const FetchRequest& request) { return view().count(request).valueOr(-1); }

    // From now on every save fails, until `m_failSaves` is cleared: the hook changes the frozen
    // attachments of an issued invoice, which the store's rules refuse after the editor has written
    // everything, as a full disk would.
    void makeSavesFail()
    {
        auto* frozen = view().insert<Invoice>();
        frozen->setInvoiceNumber(QStringLiteral("RE-1"));
        frozen->setStatusRaw(QStringLiteral("sent"));
        ASSERT_SAVED(view());
        m_failSaves = true;
        view().addWillSaveHook([this, frozen](ObjectContext&) {
            if (m_failSaves)
                frozen->setAttachmentsData(QByteArray("x"));
        });
    }

    CompanyProfile* m_company = nullptr;
    bool m_failSaves = false;
};
