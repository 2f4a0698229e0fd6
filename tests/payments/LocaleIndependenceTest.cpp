// Numbers that leave the system (payment-terms lines, stored property lists) are the same bytes
// whatever locale the process runs in.
#include "PaymentsTestSupport.h"

#include "payments/DocumentPaymentState.h"
#include "payments/SkontoTier.h"

#include <clocale>
#include <string>

namespace {

// Runs number formatting under a locale whose decimal separator is a comma, so output that
// followed the process locale would change. The fixture switches the whole process in SetUp and
// puts the earlier locale back in TearDown, which gtest runs even after a fatal failure in SetUp
// or in the test body.
class GermanLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        // Copied into a string because a later setlocale call may overwrite the buffer behind the
        // returned pointer.
        m_previous = current ? current : "C";
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locale de_DE.UTF-8 is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(GermanLocale, PaymentTermsKeepTheDecimalPoint)
{
    // The C library would now write "2,50": the tokens must not.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the German locale is not in effect";
    EXPECT_EQ(SkontoTier::paymentTermsText({ { 2.5, 14 }, { 1, 30 } }, 1234.5, false),
        QStringLiteral(
            "#SKONTO#TAGE=14#PROZENT=2.50#BASISBETRAG=1234.50#\n#SKONTO#TAGE=30#PROZENT=1.00#BASISBETRAG=1234.50#\n"));
}

TEST_F(GermanLocale, StoredPaymentStateIsTheSameBytes)
{
    DocumentPaymentState state;
    state.lines
        = { { Date(731073600), 1234.56, QStringLiteral("payment"), QStringLiteral("bankTransfer"), std::nullopt } };
    state.isSettled = true;
    state.settledDate = Date(731073600);
    state.methodRaw = QStringLiteral("bankTransfer");
    const QByteArray german = state.toBinaryPropertyList();
    // Only the locale changes between the two encodings of the same state, so a difference in
    // bytes can come from nothing else.
    std::setlocale(LC_ALL, "C");
    const QByteArray plain = state.toBinaryPropertyList();
    EXPECT_EQ(german, plain);
    EXPECT_EQ(DocumentPaymentState::fromBinaryPropertyList(german), state);
}

} // namespace
