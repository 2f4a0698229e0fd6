// Every tax test runs with the German interface, whatever the machine's locale.
#include "TaxTestSupport.h"

#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

class GermanInterface : public ::testing::Environment
{
public:
    void SetUp() override { LocalizedStrings::setInterfaceLanguage(QStringLiteral("de")); }
};

const ::testing::Environment* const germanInterface = ::testing::AddGlobalTestEnvironment(new GermanInterface);

} // namespace
