// The VAT lines of the expense form: the line operations, the rate choices, the totals and the tests.
#include "expenses/ExpenseFormModel.h"

#include "format/AmountInput.h"
#include "model/Expense.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <algorithm>
#include <cmath>

using Money::roundedToCents;

// Edits the VAT lines of the form and computes the totals from them. Each edit of a single line
// finds it by id, changes a copy of the list and hands that to setVatLines(), which sends the
// signal and renews the payment defaults when the total becomes or stops being zero. The totals
// build on storedVATLines(), which skips lines with an unread rate; the net and gross totals add
// those amounts back through unreadRateGross().
void ExpenseFormModel::assignLine(const QUuid& line, const std::function<void(ExpenseVATLineInput&)>& change)
{
    // Works on a copy because setVatLines() compares old and new. Changed in place, the list would
    // equal itself and no signal would be sent.
    QList<ExpenseVATLineInput> lines = m_vatLines;
    const auto found
        = std::find_if(lines.begin(), lines.end(), [&](const ExpenseVATLineInput& l) { return l.id == line; });
    if (found == lines.end())
        return;
    change(*found);
    setVatLines(lines);
}

void ExpenseFormModel::setGross(double amount, const QUuid& line)
{
    assignLine(line, [amount](ExpenseVATLineInput& l) { l.setGross(amount); });
}

void ExpenseFormModel::setNet(double amount, const QUuid& line)
{
    assignLine(line, [amount](ExpenseVATLineInput& l) { l.setNet(amount); });
}

void ExpenseFormModel::setVAT(double amount, const QUuid& line)
{
    assignLine(line, [amount](ExpenseVATLineInput& l) { l.setVAT(amount); });
}

// Puts an earlier state of a line back in its place. If the line has been removed meanwhile,
// nothing happens; it is not added again.
void ExpenseFormModel::restoreLine(const ExpenseVATLineInput& line)
{
    assignLine(line.id, [&line](ExpenseVATLineInput& l) { l = line; });
}

void ExpenseFormModel::setRate(double rate, const QUuid& line)
{
    assignLine(line, [rate](ExpenseVATLineInput& l) { l.setRate(rate); });
}

void ExpenseFormModel::applyCustomRate(const QString& text, const QUuid& line)
{
    // Read as the company's amount fields read: in Swiss notation "8.125" is a rate, not 8125.
    const std::optional<double> percent = AmountInput::parse(text, CurrencyStore::notation());
    // Unreadable text and values outside 0 to 100 leave the line's rate as it was; both limits are
    // allowed.
    if (!percent || *percent < 0 || *percent > 100)
        return;
    // Kept to one decimal of a percent: 7.75 becomes 7.8.
    setRate(std::round(*percent * 10) / 1000, line);
}

// Gives the new line the first offered rate that no line uses yet, or the default rate when all
// are taken. With 0.19, 0.07 and 0 offered and one line at 0.19, the new line gets 0.07.
void ExpenseFormModel::addVATLine()
{
    double rate = m_defaultRate;
    for (const double option : std::as_const(m_rateOptions)) {
        const bool used = std::any_of(m_vatLines.cbegin(), m_vatLines.cend(),
            [option](const ExpenseVATLineInput& l) { return l.rate == option; });
        if (!used) {
            rate = option;
            break;
        }
    }
    QList<ExpenseVATLineInput> lines = m_vatLines;
    lines.append(ExpenseVATLineInput::empty(rate));
    setVatLines(lines);
}

void ExpenseFormModel::removeVATLine(const QUuid& line)
{
    // The last line cannot be removed, so the form keeps a line to type into.
    if (m_vatLines.size() < 2)
        return;
    QList<ExpenseVATLineInput> lines = m_vatLines;
    lines.removeIf([&](const ExpenseVATLineInput& l) { return l.id == line; });
    setVatLines(lines);
}

void ExpenseFormModel::zeroLineRates()
{
    // An expense being loaded keeps the rates it was stored with, even if its kind or treatment
    // would set them to zero.
    if (m_isLoading)
        return;
    // Size and lines are read afresh in each round, because setVatLines() sends a signal and a
    // receiver may change the list in between. One copy for the whole loop could overwrite such a
    // change.
    for (qsizetype i = 0; i < m_vatLines.size(); ++i) {
        // A rate of 0 is settled only if it has been read; an unread line still goes through
        // zeroRate().
        if (m_vatLines.at(i).rate == 0 && !m_vatLines.at(i).rateUnread)
            continue;
        QList<ExpenseVATLineInput> lines = m_vatLines;
        lines[i].zeroRate();
        setVatLines(lines);
    }
}

// Adds the rates that lines already use, so a custom rate stays selectable. Options 0.19, 0.07 and
// 0 with a line at 0.078 give 0.19, 0.078, 0.07, 0.
QList<double> ExpenseFormModel::rateChoices() const
{
    QList<double> choices = m_rateOptions;
    for (const ExpenseVATLineInput& line : m_vatLines) {
        if (!choices.contains(line.rate))
            choices.append(line.rate);
    }
    std::stable_sort(choices.begin(), choices.end(), std::greater<double>());
    return choices;
}

// The result can be empty although the form shows a line: untouched lines and those with an unread
// rate are left out.
QList<ExpenseVATLine> ExpenseFormModel::storedVATLines() const
{
    QList<ExpenseVATLine> stored;
    for (const ExpenseVATLineInput& line : m_vatLines) {
        if (!line.isAllZero() && !line.rateUnread)
            stored.append(line.stored());
    }
    return stored;
}

QList<ExpenseVATLineInput> ExpenseFormModel::lineInputs(const Expense& expense, double defaultRate)
{
    QList<ExpenseVATLineInput> lines;
    for (const ExpenseVATLine& stored : expense.vatLines())
        lines.append(ExpenseVATLineInput::fromStored(stored));
    if (!lines.isEmpty())
        return lines;
    // An amount stored without a VAT line before anyone reviewed it is a receipt's total whose rate was not read.
    if (expense.grossTotal() != 0 && !expense.reviewedAt())
        return { ExpenseVATLineInput::unreadRate(expense.grossTotal()) };
    ExpenseVATLineInput line = ExpenseVATLineInput::empty(defaultRate);
    // A reviewed total of 0 is set like any other amount, while an unreviewed expense without
    // amount or lines keeps the empty line.
    if (expense.grossTotal() != 0 || expense.reviewedAt())
        line.setGross(expense.grossTotal());
    return { line };
}

double ExpenseFormModel::unreadRateGross() const
{
    double sum = 0;
    for (const ExpenseVATLineInput& line : m_vatLines) {
        if (line.rateUnread)
            sum += line.gross;
    }
    return sum;
}

double ExpenseFormModel::linesNetTotal() const
{
    // Without a rate no VAT can be split off, so an unread amount counts in full as net. A line of
    // 100 net and 19 VAT plus an unread 50 gives 150 net and 169 gross.
    double sum = unreadRateGross();
    for (const ExpenseVATLine& line : storedVATLines())
        sum += line.net;
    // Rounded once at the end, which removes the small binary errors that adding doubles leaves.
    return roundedToCents(sum);
}

double ExpenseFormModel::linesGrossTotal() const
{
    double sum = unreadRateGross();
    for (const ExpenseVATLine& line : storedVATLines())
        sum += line.net + line.vat;
    return roundedToCents(sum);
}

QString ExpenseFormModel::rateQuestion() const
{
    return m_rateQuestion.isEmpty() ? LocalizedStrings::text(QStringLiteral("expense.recognition.doubt.noRate"))
                                    : m_rateQuestion;
}

bool ExpenseFormModel::asksForRate() const
{
    return std::any_of(
        m_vatLines.cbegin(), m_vatLines.cend(), [](const ExpenseVATLineInput& l) { return l.rateUnread; });
}

double ExpenseFormModel::linesInputTax() const
{
    double sum = 0;
    for (const ExpenseVATLine& line : storedVATLines()) {
        // Tax on lines that are not value added tax counts in the gross total but not as input
        // tax.
        if (line.isValueAddedTax())
            sum += line.vat;
    }
    return roundedToCents(sum);
}

double ExpenseFormModel::deductibleInputTax() const
{
    // Any one of these conditions sets the deductible part to 0; linesInputTax() still reports the
    // tax on the lines.
    if (m_documentKind == ExpenseDocumentKind::ownReceipt || m_inputTaxFlatRate || m_ownSmallBusiness
        || m_taxTreatment != ExpenseTaxTreatment::standard)
        return 0;
    return linesInputTax();
}

bool ExpenseFormModel::hasAnyAmount() const
{
    // Lines of 50 and -50 total 0, so the total alone cannot tell whether something was entered;
    // hasAmount decides then.
    return linesGrossTotal() != 0
        || std::any_of(
            m_vatLines.cbegin(), m_vatLines.cend(), [](const ExpenseVATLineInput& l) { return l.hasAmount; });
}

bool ExpenseFormModel::hasZeroTotal(const QList<ExpenseVATLineInput>& lines)
{
    // A form without any entered amount is not a zero total, so payment defaults do not treat an
    // empty form as an expense of 0.
    if (std::none_of(lines.cbegin(), lines.cend(), [](const ExpenseVATLineInput& l) { return l.hasAmount; }))
        return false;
    double sum = 0;
    for (const ExpenseVATLineInput& line : lines)
        sum += line.gross;
    return roundedToCents(sum) == 0;
}

bool ExpenseFormModel::hasImplausibleVAT() const
{
    return std::any_of(
        m_vatLines.cbegin(), m_vatLines.cend(), [](const ExpenseVATLineInput& l) { return l.hasImplausibleVAT(); });
}
