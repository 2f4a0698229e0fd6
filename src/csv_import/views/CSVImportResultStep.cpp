// The wizard's result step.
#include "csv_import/views/CSVImportResultStep.h"

#include "csv_import/views/PreviewRowListModel.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds the closing page once, in the constructor, from an optional summary; nothing is refreshed
// later, so another outcome needs a new instance. Whether the summary carries a failure reason
// decides the symbol, its colour and the title, and the counts and the reason follow below. The
// button reports back through the finished signal, and whoever created the page decides what
// closing means. Texts go through one small lookup helper that takes UTF-8 keys, so umlauts in the
// keys survive.
QString resultText(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

} // namespace

CSVImportResultStep::CSVImportResultStep(const std::optional<ImportSummary>& summary, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resultStep"));
    // Tests for a summary before reading its reason, because reading through an empty optional is
    // undefined. Rows that failed singly do not count here: failed = 3 without a reason still
    // gives the check mark.
    const bool failed = summary && summary->failureReason;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(18);
    auto* symbol = new SymbolView(failed ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.circle.fill"),
        FontSpec(TextStyle::LargeTitle), failed ? DesignTokens::orange() : PreviewRowListModel::readyColour());
    symbol->setObjectName(QStringLiteral("resultSymbol"));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    m_title = new QLabel(failed ? resultText("csvImport.notSaved") : resultText("Import abgeschlossen"));
    m_title->setObjectName(QStringLiteral("title"));
    AppScaledFontModifier::apply(m_title, FontSpec(TextStyle::Title3, QFont::DemiBold));
    column->addWidget(m_title, 0, Qt::AlignHCenter);

    // Without a summary there is nothing to count, so the card is left out and the list of lines
    // stays empty.
    if (summary) {
        auto* card = new CardContainer(QStringLiteral("Ergebnis"), QStringLiteral("list.number"));
        card->setObjectName(QStringLiteral("resultCard"));
        card->contentLayout()->setSpacing(10);
        // Adds one row, or none when the count is below 1 and the line is not marked as always
        // shown. With 12 inserted, 0 updated and 3 duplicates the card has two rows, 12 and 3;
        // with all counts zero it still has "Neu angelegt" with 0.
        auto addLine = [&](const char* label, int count, const QColor& colour, bool always) {
            if (!always && count < 1)
                return;
            auto* row = new QHBoxLayout;
            auto* name = new QLabel(resultText(label));
            AppScaledFontModifier::apply(name, FontSpec(TextStyle::Subheadline));
            auto* number = new QLabel(LocalizedStrings::count(double(count)));
            AppScaledFontModifier::apply(number, FontSpec(TextStyle::Subheadline, QFont::DemiBold, true));
            QPalette palette = number->palette();
            // A zero is neutral: nothing went well or wrong there.
            palette.setColor(QPalette::WindowText, count > 0 ? colour : DesignTokens::secondary());
            number->setPalette(palette);
            row->addWidget(name);
            row->addStretch(1);
            row->addWidget(number);
            card->contentLayout()->addLayout(row);
            // Stored under the localized label, not the key, so a lookup has to compare with the
            // translated text.
            m_lines.append({ resultText(label), number });
        };
        addLine("Neu angelegt", summary->inserted, PreviewRowListModel::readyColour(), true);
        addLine("Aktualisiert", summary->updated, DesignTokens::blue(), false);
        addLine("Übersprungen (Duplikate)", summary->skippedDuplicates, DesignTokens::orange(), false);
        addLine("Übersprungen (Fehler)", summary->skippedInvalid, DesignTokens::red(), false);
        addLine("Fehlgeschlagen", summary->failed, DesignTokens::red(), false);
        column->addWidget(card);
        // The label exists only in this case; otherwise its pointer stays null and callers have to
        // check it.
        if (summary->failureReason) {
            // Shown as the model words it, wrapped and never cut off.
            m_failure = new QLabel(*summary->failureReason);
            m_failure->setObjectName(QStringLiteral("failureReason"));
            m_failure->setWordWrap(true);
            m_failure->setAlignment(Qt::AlignCenter);
            AppScaledFontModifier::apply(m_failure, FontSpec(TextStyle::Callout));
            QPalette palette = m_failure->palette();
            palette.setColor(QPalette::WindowText, DesignTokens::secondary());
            m_failure->setPalette(palette);
            column->addWidget(m_failure);
        }
    }
    m_done = new ModernActionButton(QStringLiteral("Fertig"), QString(), ModernActionButton::ActionStyle::Primary);
    m_done->setObjectName(QStringLiteral("done"));
    column->addWidget(m_done);
    // Takes up spare height, so the content stays at the top.
    column->addStretch(1);
    connect(m_done, &ModernActionButton::clicked, this, &CSVImportResultStep::finished);
}
