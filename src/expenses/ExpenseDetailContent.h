// What the expense detail shows, as plain values the screen lays out: the header summary, the
// notices, the rows of the document, amount and payment cards, the notes, the change log, the
// toolbar menu and the name under which an original is saved. Reads the expense, writes nothing.
#pragma once

#include "expenses/ExpenseChangeFormatter.h"
#include "expenses/ExpenseColor.h"
#include "expenses/ExpensePaymentState.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>

#include <optional>

class Expense;
class ExpenseDocument;

namespace ExpenseDetailContent {

// One line of a card: a label with its value, a per-rate line, a hint or a divider.
struct Row
{
    enum class Kind { info, rate, hint, divider };
    Kind kind = Kind::info;
    // The label as shown (looked up); the hint's text.
    QString label;
    QString value;
    bool isMono = false;
    // For hints.
    QString symbol;
    ExpenseColor color = ExpenseColor::secondary;

    bool operator==(const Row&) const = default;
    static Row info(const QString& labelKey, const QString& value, bool isMono = false);
    static Row hint(const QString& text, const QString& symbol, ExpenseColor color);
    static Row divider();
};

// ---- Header ---------------------------------------------------------------------------------------
struct Header
{
    QString title;
    std::optional<QString> number;
    QString amount;
    // "= 1.234,56 €" in the base currency for an expense in another currency with its conversion.
    std::optional<QString> baseAmount;
    // The long payment-state text, only where it says more than the chip.
    std::optional<QString> stateLine;
};
Header header(const Expense& expense, const ExpensePaymentState& state, const QString& baseCurrency);

// ---- Notices --------------------------------------------------------------------------------------
// Whether each shows: the review notice while the expense was never reviewed, the lock notice once locked.
bool showsReviewNotice(const Expense& expense);
bool showsLockNotice(const Expense& expense);
// "Festgeschrieben am 05.03.2025".
QString lockNoticeTitle(const Expense& expense);

// ---- Cards ----------------------------------------------------------------------------------------
QList<Row> documentRows(const Expense& expense, CompanyCountry country);
// Rates are written as the expense's own company writes them; converted amounts are in its base currency.
QList<Row> amountRows(const Expense& expense, CompanyCountry country);
// The IBAN without blanks, upper case, in groups of four.
QString groupedIBAN(const QString& iban);
// The payment card's rows after its state line.
QList<Row> paymentRows(const Expense& expense);
// "paid" exactly is paid; every other status counts as open.
bool isPaid(const Expense& expense);
// The label of the paid/open button and menu entry, and its symbol.
QString paymentToggleTitle(const Expense& expense);
QString paymentToggleSymbol(const Expense& expense);
// "Begründung" for an own receipt, else "Notiz"; none when the notes are blank.
struct Notes
{
    QString title;
    QString text;
};
std::optional<Notes> notes(const Expense& expense);

// ---- Change log -----------------------------------------------------------------------------------
inline constexpr int collapsedChangeCount = 6;
// All entries, or the six newest while not expanded.
QList<ExpenseChangeFormatter::Entry> listedChanges(const QList<ExpenseChangeFormatter::Entry>& entries, bool showsAll);
// "05.03.2026, 09:05" in local time.
QString changeDateText(const Date& date);
// An event's own text; a field change as "before → after" with "leer" for a missing side; none when
// there is nothing to show.
std::optional<QString> changeText(const ExpenseChangeFormatter::Entry& entry);

// ---- Menu -----------------------------------------------------------------------------------------
enum class MenuEntry { togglePayment, duplicate, saveOriginal, divider, lock, trash };
QList<MenuEntry> menuEntries(const Expense& expense);

// ---- Saving an original ---------------------------------------------------------------------------
// The stored name trimmed, else the internal number or the title with / \ : ? % * | " < > each
// replaced by "-", then the extension (or "pdf" for a type without one).
QString originalFileName(const Expense& expense, const ExpenseDocument& document, const QString& preferredExtension);

} // namespace ExpenseDetailContent
