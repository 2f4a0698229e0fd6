// The checks tab of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceChecks.h"

#include "einvoice_reading/views/EInvoiceBadge.h"
#include "einvoice_reading/views/EInvoicePresentation.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using LocalizedStrings::text;

// Walks the whole list once for the one severity asked for; an empty list gives 0.
int countOf(const QList<CheckResult>& checks, CheckResult::Severity severity)
{
    return int(std::count_if(
        checks.begin(), checks.end(), [severity](const CheckResult& result) { return result.severity == severity; }));
}

// Warnings alone decide the tint, the icon and the headline. With 5 passed, 0 warnings and 2 infos
// the card is green and carries the allPassed text, while the counts line still names the 2 infos;
// an empty list takes the same green branch with three zero counts.
QWidget* summaryCard(const QList<CheckResult>& checks)
{
    const int passed = countOf(checks, CheckResult::Severity::passed);
    const int warnings = countOf(checks, CheckResult::Severity::warning);
    const int infos = countOf(checks, CheckResult::Severity::info);
    const QColor tint = warnings > 0 ? DesignTokens::orange() : DesignTokens::green();
    auto* card = new RoundedBox(10);
    card->setObjectName(QStringLiteral("checksSummary"));
    card->setFill(DesignTokens::withOpacity(tint, 0.08));
    card->setBorder(DesignTokens::withOpacity(tint, 0.25));
    QHBoxLayout* layout = EInvoiceViewParts::row(card, 14);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* icon = new SymbolView(
        warnings > 0 ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.seal.fill"),
        { TextStyle::Title }, tint);
    icon->setObjectName(QStringLiteral("summaryIcon"));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    QVBoxLayout* column = EInvoiceViewParts::column(texts, 2);
    auto* headline = EInvoiceViewParts::text(warnings > 0
            ? LocalizedStrings::plural(QStringLiteral("einvoice.checks.warnings %lld"), warnings)
            : text(QStringLiteral("einvoice.checks.allPassed")),
        { TextStyle::Body, QFont::DemiBold }, DesignTokens::primary(), { .wraps = true });
    headline->setObjectName(QStringLiteral("summaryHeadline"));
    const QString counts
        = QStringList { LocalizedStrings::plural(QStringLiteral("einvoice.checks.counts.passed %lld"), passed),
              LocalizedStrings::plural(QStringLiteral("einvoice.checks.counts.warnings %lld"), warnings),
              LocalizedStrings::plural(QStringLiteral("einvoice.checks.counts.infos %lld"), infos) }
              .join(QStringLiteral(" \u00B7 "));
    auto* countsLine
        = EInvoiceViewParts::text(counts, { TextStyle::Caption }, DesignTokens::secondary(), { .wraps = true });
    countsLine->setObjectName(QStringLiteral("summaryCounts"));
    column->addWidget(headline);
    column->addWidget(countsLine);
    // The stretch of 1 hands the column all the width the icon leaves, which the two wrapping
    // texts need to break their lines as late as possible.
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    return card;
}

// Builds one card from left to right: the severity symbol, then a column with the title line and,
// below it, the detail. The rule badge and the detail are created only when there is something to
// show, so a result with neither is a card with a title alone. The currency is not used here but
// handed on to checkDetail().
QWidget* resultCard(const CheckResult& result, const std::optional<QString>& currency)
{
    struct Look
    {
        const char* symbol;
        QColor color;
    };
    // Passed and warning are tested by name and everything else takes the blue look, so a severity
    // added later would show as info until it gets a branch of its own.
    const Look look = result.severity == CheckResult::Severity::passed
        ? Look { "checkmark.circle.fill", DesignTokens::green() }
        : result.severity == CheckResult::Severity::warning
        ? Look { "exclamationmark.triangle.fill", DesignTokens::orange() }
        : Look { "info.circle.fill", DesignTokens::blue() };
    auto* card = new RoundedBox(10);
    card->setObjectName(QStringLiteral("checkCard"));
    card->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.04));
    card->setBorder(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12));
    QHBoxLayout* layout = EInvoiceViewParts::row(card, 10);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* icon = new SymbolView(QString::fromLatin1(look.symbol), { TextStyle::Body }, look.color);
    icon->setObjectName(QStringLiteral("severityIcon"));
    // The width is the same for each severity, whatever its symbol measures, so the titles of
    // cards below one another can start at the same place.
    icon->setColumnWidth(22);
    // Symbol and text column are both aligned to the top; the margin of 1 sets the symbol slightly
    // lower, beside the title's first line.
    icon->setContentsMargins(0, 1, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QWidget;
    QVBoxLayout* column = EInvoiceViewParts::column(texts, 3);
    auto* titleLine = new QWidget;
    QHBoxLayout* titleRow = EInvoiceViewParts::row(titleLine, 6);
    auto* title = EInvoiceViewParts::text(EInvoicePresentation::checkTitle(result),
        { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary(), { .wraps = true });
    title->setObjectName(QStringLiteral("checkTitle"));
    titleRow->addWidget(title, 0, Qt::AlignVCenter);
    if (result.rule) {
        // Tighter paddings and a smaller font than the badge's defaults keep the rule name lower
        // than the title it stands beside. The default paddings of 8 and 3 become 5 and 1, which
        // takes 6 off the width and 4 off the height.
        EInvoiceBadge::Style style;
        style.font = FontSpec(TextStyle::Caption2, QFont::DemiBold, false, true);
        style.horizontalPadding = 5;
        style.verticalPadding = 1;
        style.fillOpacity = 0.10;
        auto* rule = new EInvoiceBadge(*result.rule, DesignTokens::secondary(), style);
        rule->setObjectName(QStringLiteral("ruleBadge"));
        titleRow->addWidget(rule, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so the badge follows the title directly instead of drifting to the
    // right edge.
    titleRow->addStretch(1);
    column->addWidget(titleLine);
    // An empty optional means no label at all, rather than an empty one that would still cost the
    // column's spacing of 3.
    if (const std::optional<QString> detail = EInvoicePresentation::checkDetail(result, currency)) {
        auto* detailText = EInvoiceViewParts::text(
            *detail, { TextStyle::Caption }, DesignTokens::secondary(), { .selectable = true, .wraps = true });
        detailText->setObjectName(QStringLiteral("checkDetail"));
        column->addWidget(detailText);
    }
    layout->addWidget(texts, 1, Qt::AlignTop);
    return card;
}

} // namespace

// The sections appear in the order of the addSection() calls. The reading is used only while the
// widgets are built and is not kept here, so a changed reading needs a new EInvoiceChecks.
EInvoiceChecks::EInvoiceChecks(const EInvoiceReading& reading, QWidget* parent)
    : EInvoiceScroll(parent)
{
    setObjectName(QStringLiteral("eInvoiceChecks"));
    addSection(summaryCard(reading.checks));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("checkList"));
    QVBoxLayout* cards = EInvoiceViewParts::column(list, 8);
    // Cards follow the order of reading.checks without sorting or grouping. Without checks the
    // list stays an empty widget, but it is still added as a section.
    for (const CheckResult& result : reading.checks)
        cards->addWidget(resultCard(result, reading.document.currencyCode));
    addSection(list);
    auto* disclaimer = new QWidget;
    disclaimer->setObjectName(QStringLiteral("disclaimer"));
    QHBoxLayout* row = EInvoiceViewParts::row(disclaimer, 6);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new SymbolView(QStringLiteral("info.circle"), { TextStyle::Caption }, DesignTokens::secondary()), 0,
        Qt::AlignTop);
    // The stretch of 1 lets the text wrap within the remaining width, while the symbol keeps its
    // own size at the first line.
    row->addWidget(EInvoiceViewParts::text(text(QStringLiteral("einvoice.checks.disclaimer")), { TextStyle::Caption },
                       DesignTokens::secondary(), { .wraps = true }),
        1);
    addSection(disclaimer);
}
