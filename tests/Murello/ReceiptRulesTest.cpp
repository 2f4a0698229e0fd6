// The weight tables that every analysis reads: each rule once in its table, each with a line on why.
#include "Murello/ReceiptRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Murello;

TEST(ReceiptRulesTest, EveryRuleIsNamedOnceAndSaysWhy)
{
    std::set<std::string_view> tableNames;
    for (const RuleTable &table : ReceiptRules::tables) {
        EXPECT_TRUE(tableNames.insert(table.name).second) << table.name;
        ASSERT_GT(table.size, 0) << table.name;
        std::set<std::string_view> names;
        for (int i = 0; i < table.size; ++i) {
            const RuleWeight &row = table.rows[i];
            EXPECT_TRUE(names.insert(row.name).second) << table.name << "::" << row.name << " stands twice";
            // A line on why, not a word: a reader of the table learns what the weight stands for.
            EXPECT_GE(row.why.size(), 12u) << table.name << "::" << row.name;
        }
    }
}
