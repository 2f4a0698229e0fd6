// The Dutch statutory collection costs (buitengerechtelijke incassokosten) of an amount.
#pragma once

namespace CollectionCosts {

// 15 % of the first 2,500, 10 % of the next 2,500, 5 % of the next 5,000, 1 % of the next 190,000
// and 0.5 % of the rest; at most 6,775 and at least 40, in cents. 0 for an amount not above 0.
double netherlandsAmount(double amount);

} // namespace CollectionCosts
