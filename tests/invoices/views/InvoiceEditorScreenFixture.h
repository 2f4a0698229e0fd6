// The invoice editor screen's store: a German main company with tax number and VAT ID, and the
// interface speaking German; the screen a test opened is closed before the store.
#pragma once

#include "InvoiceEditorTestSupport.h"

#include "invoices/views/InvoiceEditorView.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include <memory>

class InvoiceEditorScreenTest : public InvoiceEditorTest
{
protected:
    void SetUp() override
    {
        InvoiceEditorTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        m_company->setCountry(QStringLiteral("DE"));
        m_company->setTaxNumber(QStringLiteral("12/345/67890"));
        m_company->setVatID(QStringLiteral("DE123456789"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        m_screen.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        InvoiceEditorTest::TearDown();
    }

    std::unique_ptr<InvoiceEditorView> m_screen;
};
