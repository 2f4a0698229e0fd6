/*
 * Inserts an invoice, checks its draft status before any save, then saves.
 */
#include "StoreTestSupport.h"

TEST_F(StoreTest, Opens)
{
    auto *invoice = view().insert<Invoice>();
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("draft"));
    ASSERT_SAVED(view());
}
