// A fresh store for the tests of the entities' tax values, whose texts are compared in the German
// interface; the helpers of the tax tests come with it.
#pragma once

#include "StoreTestSupport.h"
#include "TaxTestSupport.h"

#include "store/LocalizedStrings.h"

class TaxValuesTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    }
    void TearDown() override
    {
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }
};
