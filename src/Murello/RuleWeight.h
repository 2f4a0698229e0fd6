// How the analysis's weights are declared: each table lists its rules once, with the weight and a line on why
// it has that weight, and gives both the constants the analyzers read and the rows a reader of the rules is
// shown. ReceiptRules.h reaches every table.
#pragma once

#include <string_view>

namespace Murello {

// One rule's weight, as its table shows it.
struct RuleWeight
{
    std::string_view name;
    double weight;
    std::string_view why;
};

// A table's rows, for the list of all tables.
struct RuleTable
{
    std::string_view name;
    const RuleWeight *rows;
    int size;
};

} // namespace Murello

// A table is a list of rows X(name, weight, "why"); MURELLO_RULE_TABLE(LIST) declares, in the namespace it stands
// in, each weight as a constant of its own type (an integer score or a fraction) and the rows as `rows`.
#define MURELLO_RULE_CONSTANT(name, weight, why) inline constexpr auto name = weight;
#define MURELLO_RULE_ROW(name, weight, why) ::Murello::RuleWeight { #name, double(weight), why },
#define MURELLO_RULE_TABLE(LIST)                                                                                       \
    LIST(MURELLO_RULE_CONSTANT)                                                                                        \
    inline constexpr ::Murello::RuleWeight rows[] = { LIST(MURELLO_RULE_ROW) };
