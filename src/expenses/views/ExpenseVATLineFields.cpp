// The gross, net and VAT fields of one VAT line of the expense form.
#include "expenses/views/ExpenseVATLineFields.h"

#include "expenses/ExpenseFormModel.h"
#include "expenses/views/ExpenseAmountField.h"
#include "tax/CurrencyStore.h"
#include "ui/views/TypedInputCheck.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const ExpenseVATLineInput* findLine(const ExpenseFormModel& form, const QUuid& id)
{
    const QList<ExpenseVATLineInput>& lines = form.vatLines();
    const auto found
        = std::find_if(lines.cbegin(), lines.cend(), [&](const ExpenseVATLineInput& l) { return l.id == id; });
    return found == lines.cend() ? nullptr : &*found;
}

} // namespace

ExpenseVATLineFields::ExpenseVATLineFields(ExpenseFormModel& form, const QUuid& line, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_line(line)
{
    const ExpenseVATLineInput* current = findLine(form, line);
    const double gross = current ? current->gross : 0;
    const double net = current ? current->net : 0;
    const double vat = current ? current->vat : 0;
    // A typed 0 in the gross or net marks the line as entered; in the VAT it is only another VAT.
    m_gross = new ExpenseAmountField(gross, form.currencyCode(), { QStringLiteral("Brutto"), true, false, true },
        [this](double amount) { m_form.setGross(amount, m_line); });
    m_net = new ExpenseAmountField(net, form.currencyCode(), { QStringLiteral("Netto"), false, false, true },
        [this](double amount) { m_form.setNet(amount, m_line); });
    // A line of another tax (read from an e-invoice) names its tax so.
    const QString taxLabel = !current || current->isVATLine()
        ? CurrencyStore::companyCountry().localizedText(QStringLiteral("Umsatzsteuer"))
        : QStringLiteral("Andere Steuer");
    m_vat = new ExpenseAmountField(vat, form.currencyCode(), { taxLabel, false, false, false },
        [this](double amount) { m_form.setVAT(amount, m_line); });
    if (compact) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(m_gross);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // A field that says why its text is refused grows downwards; its neighbours stay level with it.
        // The boxes share the width evenly, whatever their units ask: another currency moves none.
        row->addWidget(m_net, 1, Qt::AlignTop);
        row->addWidget(m_vat, 1, Qt::AlignTop);
        column->addLayout(row);
    } else {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(m_net, 1, Qt::AlignTop);
        row->addWidget(m_vat, 1, Qt::AlignTop);
        row->addWidget(m_gross, 1, Qt::AlignTop);
    }
    // The three amounts of a line rest on one another: while one box holds no number, the others show
    // none, and the line goes back to what it was before the typing began.
    TypedInputCheck::setForm(this);
    for (ExpenseAmountField* field : { m_gross, m_net, m_vat }) {
        connect(field, &ExpenseAmountField::editingBegan, this, [this] {
            if (const ExpenseVATLineInput* before = findLine(m_form, m_line))
                m_beforeTyping = *before;
        });
        connect(field, &ExpenseAmountField::typedTextUnreadable, this, [this] {
            if (m_beforeTyping)
                m_form.restoreLine(*m_beforeTyping);
        });
    }
    connect(&form, &ExpenseFormModel::vatLinesChanged, this, &ExpenseVATLineFields::refresh);
    connect(&form, &ExpenseFormModel::currencyCodeChanged, this, &ExpenseVATLineFields::refresh);
    refresh();
}

void ExpenseVATLineFields::refresh()
{
    const ExpenseVATLineInput* line = findLine(m_form, m_line);
    if (!line)
        return;
    for (ExpenseAmountField* field : { m_gross, m_net, m_vat })
        field->setCurrencyCode(m_form.currencyCode());
    m_gross->setValue(line->gross);
    m_net->setValue(line->net);
    m_vat->setValue(line->vat);
    m_vat->setWarning(line->hasImplausibleVAT());
}
