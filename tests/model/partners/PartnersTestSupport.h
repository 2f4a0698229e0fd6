// A fresh store for the tests of clients, suppliers and expenses, with the German interface and a
// German locale, so that texts and region names compare the same on every machine.
#pragma once

#include "StoreTestSupport.h"

#include "store/LocalizedStrings.h"

#include <unicode/locid.h>

#include <QString>

class PartnersTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_savedLocale = icu::Locale::getDefault();
        setCurrentLocale("de_DE");
    }
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_savedLocale, status);
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }
    static void setCurrentLocale(const char* name)
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }

private:
    icu::Locale m_savedLocale;
};
