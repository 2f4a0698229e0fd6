// The text of an expense's payment state, as the change history shows it.
#pragma once

#include <QString>

QString expenseStatusText(bool isPaid);
