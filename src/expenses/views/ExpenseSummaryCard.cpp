// The summary card of the expense list.
#include "expenses/views/ExpenseSummaryCard.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/views/ExpenseHintText.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/VATRate.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The three figures side by side when they fit the width, else one under the other.
class SummaryFigures : public QWidget
{
public:
    static constexpr int rowSpacing = 24;
    static constexpr int stackSpacing = 8;

    explicit SummaryFigures(QWidget* parent)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void add(QWidget* figure) { m_figures.append(figure); }
    void relayout()
    {
        updateGeometry();
        place();
    }

    int rowWidth() const
    {
        int width = 0;
        for (QWidget* figure : m_figures)
            width += figure->sizeHint().width();
        return width + rowSpacing * int(m_figures.size() - 1);
    }
    bool fitsRow(int width) const { return rowWidth() <= width; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (fitsRow(width)) {
            int height = 0;
            for (QWidget* figure : m_figures)
                height = std::max(height, figure->sizeHint().height());
            return height;
        }
        int height = 0;
        for (QWidget* figure : m_figures)
            height += figure->sizeHint().height();
        return height + stackSpacing * int(m_figures.size() - 1);
    }
    QSize sizeHint() const override { return QSize(rowWidth(), heightForWidth(rowWidth())); }
    QSize minimumSizeHint() const override
    {
        int width = 0;
        for (QWidget* figure : m_figures)
            width = std::max(width, figure->minimumSizeHint().width());
        return QSize(width, heightForWidth(width));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place()
    {
        const bool row = fitsRow(width());
        int x = 0;
        int y = 0;
        for (QWidget* figure : m_figures) {
            const QSize size = figure->sizeHint();
            figure->setGeometry(x, y, row ? size.width() : width(), size.height());
            if (row)
                x += size.width() + rowSpacing;
            else
                y += size.height() + stackSpacing;
        }
    }

    QList<QWidget*> m_figures;
};

namespace {

using LocalizedStrings::text;

QWidget* makeSummaryFigure(QWidget* parent, const QString& title, StyledLabel*& value)
{
    auto* figure = new QWidget(parent);
    auto* column = new QVBoxLayout(figure);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new StyledLabel(text(title), FontSpec(TextStyle::Caption), DesignTokens::secondary(), figure));
    value = new StyledLabel(QString(), FontSpec(TextStyle::Body, QFont::DemiBold, true), DesignTokens::primary(), figure);
    column->addWidget(value);
    return figure;
}

} // namespace

QString ExpenseSummaryCard::countText(int count)
{
    return LocalizedStrings::plural(QStringLiteral("%lld Belege"), count);
}

ExpenseSummaryCard::ExpenseSummaryCard(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(new StyledLabel(text(QStringLiteral("Summe laut Belegen")), FontSpec(TextStyle::Subheadline, QFont::DemiBold),
        DesignTokens::primary(), this), 0, Qt::AlignBaseline);
    header->addStretch(1);
    m_count = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), this);
    m_count->setObjectName(QStringLiteral("summaryCount"));
    header->addWidget(m_count, 0, Qt::AlignBaseline);
    column->addLayout(header);

    m_figures = new SummaryFigures(this);
    m_figures->add(makeSummaryFigure(m_figures, QStringLiteral("Ausgaben"), m_gross));
    m_figures->add(makeSummaryFigure(m_figures, QStringLiteral("Vorsteuer"), m_inputTax));
    m_figures->add(makeSummaryFigure(m_figures, QStringLiteral("Offen"), m_open));
    column->addWidget(m_figures);

    m_rateToggle = new QPushButton(text(QStringLiteral("Vorsteuer je Steuersatz")), this);
    m_rateToggle->setObjectName(QStringLiteral("rateToggle"));
    m_rateToggle->setFlat(true);
    m_rateToggle->setCursor(Qt::PointingHandCursor);
    m_rateToggle->setFont(ScaledFont::font(FontSpec(TextStyle::Caption, QFont::Medium)));
    m_rateToggle->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }")
            .arg(DesignTokens::accent().name()));
    connect(m_rateToggle, &QPushButton::clicked, this, &ExpenseSummaryCard::rateToggleClicked);
    column->addWidget(m_rateToggle, 0, Qt::AlignLeft);
    m_rateRows = new QWidget(this);
    m_rateRows->setObjectName(QStringLiteral("rateRows"));
    // The amounts stand in one column at the card's trailing edge, under the count and in line
    // with the amounts of the rows below.
    m_rateColumn = new QVBoxLayout(m_rateRows);
    m_rateColumn->setContentsMargins(18, 0, 0, 0);
    m_rateColumn->setSpacing(4);
    column->addWidget(m_rateRows);

    auto* note = new StyledLabel(text(QStringLiteral("expense.summary.note")), FontSpec(TextStyle::Caption),
        DesignTokens::secondary(), this);
    note->setWordWrap(true);
    column->addWidget(note);

    auto* warning = new ExpenseHintText(QString(), QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(), this);
    m_warningRow = warning;
    m_unconverted = warning->label();
    m_unconverted->setObjectName(QStringLiteral("unconvertedWarning"));
    column->addWidget(m_warningRow);
}

bool ExpenseSummaryCard::figuresSideBySide() const
{
    return m_figures->fitsRow(m_figures->width());
}

void ExpenseSummaryCard::setSummary(const ExpenseListSummary& summary, const QString& baseCurrencyCode, bool showsTaxByRate)
{
    m_count->setText(countText(summary.count));
    m_gross->setText(ExpenseAmountFormatter::format(baseCurrencyCode, summary.totals.gross));
    m_inputTax->setText(ExpenseAmountFormatter::format(baseCurrencyCode, summary.totals.inputTax));
    m_open->setText(ExpenseAmountFormatter::format(baseCurrencyCode, summary.openGross));
    m_open->setColor(summary.openGross > 0 ? DesignTokens::orange() : DesignTokens::primary());
    m_figures->relayout();

    const bool hasInputTax = summary.totals.inputTax != 0;
    m_rateToggle->setVisible(hasInputTax);
    // Drawn anew only when it turns or the accent colour changed: every keystroke of the list's search
    // shows the summary again.
    const std::pair<bool, QRgb> chevron { showsTaxByRate, DesignTokens::accent().rgba() };
    if (m_toggleChevron != chevron) {
        m_toggleChevron = chevron;
        m_rateToggle->setIcon(SymbolIcon::icon(
            showsTaxByRate ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), DesignTokens::accent()));
    }
    // Each row is a widget of its own, so that taking it out of the column takes its labels too.
    while (QLayoutItem* item = m_rateColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool expanded = hasInputTax && showsTaxByRate;
    if (expanded) {
        for (const ExpenseListSummary::RateAmount& rate : summary.inputTaxByRate) {
            auto* rowWidget = new QWidget(m_rateRows);
            auto* row = new QHBoxLayout(rowWidget);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new StyledLabel(
                VATRate::screenLabel(rate.rate), FontSpec(TextStyle::Subheadline), DesignTokens::primary(), rowWidget));
            row->addStretch(1);
            auto* amount = new StyledLabel(ExpenseAmountFormatter::format(baseCurrencyCode, rate.amount),
                FontSpec(TextStyle::Subheadline, std::nullopt, true), DesignTokens::primary(), rowWidget);
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(amount);
            m_rateColumn->addWidget(rowWidget);
        }
    }
    m_rateRows->setVisible(expanded);

    m_warningRow->setVisible(summary.unconvertedCount > 0);
    if (summary.unconvertedCount > 0)
        m_unconverted->setText(LocalizedStrings::plural(QStringLiteral("expense.summary.unconverted %lld %@"),
            summary.unconvertedCount, { summary.unconvertedCount, baseCurrencyCode }));
}

void ExpenseSummaryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::accent(), 0.12), 1));
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::accent(), 0.04));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
