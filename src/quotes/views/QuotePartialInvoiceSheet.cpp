// The partial invoice sheet.
#include "quotes/views/QuotePartialInvoiceSheet.h"

#include "quotes/views/FollowUpSheetParts.h"

#include "catalog/UnitVocabulary.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/TaxMode.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SheetColumn.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lets the user tick the open lines of a quote and hands the ticked ones to a callback, which does
// the actual invoicing. The constructor fills the selection, build() creates the widgets once, and
// refresh() then derives ticks, preview and button state from the selection set in State. A click
// on an open row goes through toggle(), which changes that set and refreshes again. Three lists
// narrow step by step: selectable lines, the ticked ones among them, and the billable ones among
// those. The last drives the sum and the button, while the callback receives the second, text
// lines included.
QColor mint()
{
    return DesignTokens::turquoise();
}

QString quantityText(double value)
{
    return FollowUpSheetParts::decimalText(value, 2);
}

} // namespace

struct QuotePartialInvoiceSheet::State
{
    // Not owned. The quote and its lines have to outlive the sheet, because the lists are read
    // from it again on each refresh and the sets below hold plain pointers to its lines.
    Quote* quote = nullptr;
    std::function<void(const QList<QuoteLineItem*>&)> onCreate;
    QSet<const QuoteLineItem*> selected;
    // Empty until the constructor has finished. hasChanges() answers false as long as it is empty,
    // so the first refresh() cannot report a change.
    std::optional<QSet<const QuoteLineItem*>> openedWith;
    QHash<const QuoteLineItem*, SymbolView*> ticks;
    QWidget* preview = nullptr;
    // Set near the end of build(), and therefore also the sign by which refresh() knows that the
    // widgets exist.
    ModernActionButton* create = nullptr;
};

QuotePartialInvoiceSheet::QuotePartialInvoiceSheet(
    Quote& quote, std::function<void(const QList<QuoteLineItem*>&)> onCreate, QWidget* parent)
    : EditorSheet(parent)
    , d(std::make_unique<State>())
{
    d->quote = &quote;
    d->onCreate = std::move(onCreate);
    // Every open line starts ticked, once per sheet.
    for (const QuoteLineItem* line : selectableLines())
        d->selected.insert(line);
    setWindowTitle(LocalizedStrings::text(QStringLiteral("Positionen abrechnen")));
    setMinimumSize(520, 560);
    resize(580, 700);
    build();
    refresh();
    // Has to follow the initial selection: this copy is what later selections are compared with,
    // so a sheet opened with all lines ticked counts as unchanged.
    d->openedWith = d->selected;
}

QuotePartialInvoiceSheet::~QuotePartialInvoiceSheet() = default;

// Read from the quote on each call and never cached, in the quote's own order. With an open
// standard line, an invoiced standard line and a text line, the result is the first and the third.
// Lines of other item types are left out.
QList<QuoteLineItem*> QuotePartialInvoiceSheet::selectableLines() const
{
    QList<QuoteLineItem*> lines;
    for (QuoteLineItem* line : d->quote->orderedLineItems()) {
        // The invoice id is checked for standard lines alone. A text line has no such condition
        // and stays on offer for each further partial invoice.
        const bool openStandard = line->itemType() == QLatin1String("standard") && !line->invoicedInvoiceID();
        if (openStandard || line->itemType() == QLatin1String("text"))
            lines.append(line);
    }
    return lines;
}

// Walks the selectable lines instead of the set, because a QSet has no defined order and the
// callback should get the lines in quote order. A line that stops being selectable also drops out
// here, even if its pointer is still in the set.
QList<QuoteLineItem*> QuotePartialInvoiceSheet::selectedLines() const
{
    QList<QuoteLineItem*> lines;
    for (QuoteLineItem* line : selectableLines())
        if (d->selected.contains(line))
            lines.append(line);
    return lines;
}

// Text lines travel along but carry no amount of their own in this sheet, so they are filtered out
// before summing, counting and deciding whether a draft can be created.
QList<QuoteLineItem*> QuotePartialInvoiceSheet::selectedBillableLines() const
{
    QList<QuoteLineItem*> lines;
    for (QuoteLineItem* line : selectedLines())
        if (line->itemType() == QLatin1String("standard"))
            lines.append(line);
    return lines;
}

void QuotePartialInvoiceSheet::toggle(const QuoteLineItem* line)
{
    // QSet::remove returns false when the line was not in the set, so one lookup decides between
    // unticking and ticking.
    if (!d->selected.remove(line))
        d->selected.insert(line);
    refresh();
}

bool QuotePartialInvoiceSheet::hasChanges() const
{
    // Compares contents, not clicks: unticking a line and ticking it again leads back to an
    // unchanged sheet.
    return d->openedWith && d->selected != *d->openedWith;
}

bool QuotePartialInvoiceSheet::isSelected(const QuoteLineItem* line) const
{
    return d->selected.contains(line);
}

double QuotePartialInvoiceSheet::lineAmount(const QuoteLineItem& line) const
{
    return FollowUpSheetParts::lineGross(line, d->quote->pricesIncludeVat());
}

QStringList QuotePartialInvoiceSheet::previewLabels() const
{
    return FollowUpSheetParts::previewLabels(d->preview);
}

QString QuotePartialInvoiceSheet::sumText() const
{
    // The sum comes from the quote's amount rules applied to the ticked lines, not from adding up
    // the amounts shown in the rows. Change the calculation there, not here.
    return CurrencyStore::format(QuoteAmountRules::totals(*d->quote, selectedBillableLines()));
}

// Passes on the ticked text lines too. That at least one billable line is ticked is not checked
// here; refresh() ensures it for clicks by disabling the button.
void QuotePartialInvoiceSheet::create()
{
    if (d->onCreate)
        d->onCreate(selectedLines());
}

QAbstractButton* QuotePartialInvoiceSheet::createButton() const
{
    return d->create;
}

void QuotePartialInvoiceSheet::build()
{
    QVBoxLayout* column = SheetColumn::scrolling(this);
    const bool unordered = d->quote->hasUnorderedLines();
    const double reference = QuoteAmountRules::referenceGross(*d->quote);
    FollowUpSheetParts::addHeader(column, QStringLiteral("checklist"), mint(),
        LocalizedStrings::text(QStringLiteral("Positionen abrechnen")),
        d->quote->displayNumber() + QStringLiteral(" · ")
            + LocalizedStrings::text(unordered ? QStringLiteral("Auftragssumme") : QStringLiteral("Angebotssumme"))
            + QStringLiteral(": ") + CurrencyStore::format(reference));

    // Unit names follow the language stored with the quote, while the sheet's other texts go
    // through LocalizedStrings. Without a stored language, the unit lookup receives no language.
    const std::optional<DocumentLanguage> language = d->quote->languageCodeSnapshot()
        ? DocumentLanguage::fromRawValue(*d->quote->languageCodeSnapshot())
        : std::nullopt;
    const QList<QuoteLineItem*> ordered = d->quote->orderedLineItems();
    // Numbers a line by counting standard lines up to and including itself. For standard, text,
    // standard, the last one is number 2. Counting runs over all lines of the quote, so invoiced
    // ones keep their number and the open ones do not move up.
    const auto positionNumber = [&ordered](const QuoteLineItem* line) {
        int number = 0;
        for (const QuoteLineItem* other : ordered) {
            if (other->itemType() == QLatin1String("standard"))
                ++number;
            if (other == line)
                break;
        }
        return number;
    };
    const auto lineTexts = [&](const QuoteLineItem* line, double opacity) {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString title = line->name().isEmpty()
            ? LocalizedStrings::text(QStringLiteral("Position")) + QLatin1Char(' ') + QString::number(positionNumber(line))
            : line->name();
        auto* titleLabel = new StyledLabel(title, { TextStyle::Body }, DesignTokens::withOpacity(DesignTokens::primary(), opacity));
        titleLabel->setWordWrap(true);
        // The labels lie on top of the row's button. Without this attribute they would receive the
        // mouse events, and a click on the text might not reach the button.
        titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(titleLabel);
        if (line->itemDescription() && !line->itemDescription()->isEmpty()) {
            auto* description = new StyledLabel(*line->itemDescription(), { TextStyle::Caption },
                DesignTokens::withOpacity(DesignTokens::secondary(), opacity));
            description->setWordWrap(true);
            description->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(description);
        }
        if (line->itemType() == QLatin1String("standard")) {
            auto* quantity = new StyledLabel(quantityText(line->quantity()) + QLatin1Char(' ')
                    + UnitVocabulary::inflectedName(line->unit(), line->quantity(), language) + QStringLiteral(" × ")
                    + CurrencyStore::format(line->unitPrice()),
                { TextStyle::Caption }, DesignTokens::withOpacity(DesignTokens::tertiary(), opacity));
            quantity->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(quantity);
        }
        return texts;
    };

    auto* linesCard = new CardContainer(QStringLiteral("Positionen"), QStringLiteral("list.bullet"));
    linesCard->contentLayout()->setSpacing(0);
    const QList<QuoteLineItem*> selectable = selectableLines();
    const QList<QuoteLineItem*> invoiced = d->quote->invoicedBillableLineItems();
    for (qsizetype i = 0; i < selectable.size(); ++i) {
        QuoteLineItem* line = selectable[i];
        const auto [button, row, tick] = FollowUpSheetParts::toggleRow(10);
        d->ticks.insert(line, tick);
        row->addLayout(lineTexts(line, 1.0), 1);
        StyledLabel* trailing = line->itemType() == QLatin1String("text")
            ? new StyledLabel(LocalizedStrings::text(QStringLiteral("Freitext")), { TextStyle::Caption }, DesignTokens::tertiary())
            : new StyledLabel(CurrencyStore::format(lineAmount(*line)), { TextStyle::Body, QFont::Medium, true },
                  DesignTokens::primary());
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(trailing, 0, Qt::AlignTop);
        // A push button computes its size hint from its own text and icon, not from a layout
        // placed inside it. The height is therefore taken from the row, and only after its labels
        // have been added.
        button->setMinimumHeight(row->sizeHint().height());
        connect(button, &QPushButton::clicked, this, [this, line] { toggle(line); });
        linesCard->contentLayout()->addWidget(button);
        // The last open row gets a divider only if invoiced rows follow. With two open and one
        // invoiced line, dividers stand after both open rows and none after the invoiced one.
        if (i + 1 < selectable.size() || !invoiced.isEmpty())
            linesCard->contentLayout()->addWidget(FollowUpSheetParts::divider());
    }
    // Invoiced lines are plain widgets without a button and have no entry in the ticks, so they
    // are shown for context, paler, and cannot be selected.
    for (qsizetype i = 0; i < invoiced.size(); ++i) {
        const QuoteLineItem* line = invoiced[i];
        auto* rowWidget = new QWidget;
        rowWidget->setObjectName(QStringLiteral("invoicedLine"));
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 10, 0, 10);
        row->setSpacing(12);
        row->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), { TextStyle::Title3 },
                           DesignTokens::withOpacity(DesignTokens::secondary(), 0.35)),
            0, Qt::AlignTop);
        row->addLayout(lineTexts(line, 0.55), 1);
        auto* trailing = new QVBoxLayout;
        trailing->setSpacing(2);
        trailing->addWidget(new StyledLabel(CurrencyStore::format(lineAmount(*line)), { TextStyle::Body, std::nullopt, true },
                                DesignTokens::secondary()),
            0, Qt::AlignRight);
        auto* badge = new StyledLabel(LocalizedStrings::text(QStringLiteral("Abgerechnet")), { TextStyle::Caption2, QFont::DemiBold },
            DesignTokens::secondary());
        badge->setObjectName(QStringLiteral("invoicedBadge"));
        // The colour is written with its alpha channel (#AARRGGBB), which Qt style sheets
        // understand. The plain RGB form would lose the 0.12 opacity and paint the badge solid.
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; padding: 2px 6px;")
                                 .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12).name(QColor::HexArgb)));
        trailing->addWidget(badge, 0, Qt::AlignRight);
        row->addLayout(trailing);
        linesCard->contentLayout()->addWidget(rowWidget);
        if (i + 1 < invoiced.size())
            linesCard->contentLayout()->addWidget(FollowUpSheetParts::divider());
    }
    column->addWidget(linesCard);

    d->preview = FollowUpSheetParts::addPreview(column);

    FollowUpSheetParts::addFootnote(column,
        LocalizedStrings::text(QStringLiteral("Es entsteht ein Entwurf – die Rechnungsnummer wird erst beim Ausstellen vergeben.")));
    d->create = FollowUpSheetParts::addButtons(
        column, this, QStringLiteral("Entwurf erstellen"), QStringLiteral("checkmark.circle.fill"));
    connect(d->create, &QAbstractButton::clicked, this, [this] { create(); });
}

void QuotePartialInvoiceSheet::refresh()
{
    if (!d->create)
        return;
    for (auto it = d->ticks.cbegin(); it != d->ticks.cend(); ++it)
        FollowUpSheetParts::setTicked(it.value(), d->selected.contains(it.key()));
    QLayout* layout = d->preview->layout();
    // The preview is rebuilt from nothing on each refresh; without clearing, the rows of earlier
    // selections would pile up.
    FollowUpSheetParts::clear(layout);
    const QList<QuoteLineItem*> billable = selectedBillableLines();
    // Also true when only text lines are ticked: the request appears and the button below is
    // disabled.
    if (billable.isEmpty()) {
        auto* request = new StyledLabel(LocalizedStrings::text(QStringLiteral("Bitte mindestens eine offene Position auswählen.")),
            { TextStyle::Subheadline }, DesignTokens::secondary());
        request->setWordWrap(true);
        layout->addWidget(request);
    } else {
        layout->addWidget(
            new SummaryRow(LocalizedStrings::plural(QStringLiteral("Gewählte Positionen (%lld von %lld)"),
                               double(qlonglong(billable.size())),
                               { qlonglong(billable.size()), qlonglong(d->quote->billableLineItems().size()) }),
                QString(), { true, false, false }));
        // A discount of 0 shows neither row nor note. With 10 percent the discount row appears
        // above the sum; with a fixed amount of 50 there is no row, but the note below the sum.
        const bool percentage = d->quote->discountValue() > 0 && d->quote->discountIsPercentage();
        if (percentage)
            layout->addWidget(FollowUpSheetParts::percentDiscountRow(d->quote->discountValue()));
        const std::optional<TaxMode> mode = TaxMode::fromRawValue(d->quote->taxModeRaw());
        // A tax mode that cannot be read is treated like the regular one, so the sum is then
        // labelled as gross.
        const bool gross = !mode || *mode == TaxMode::regular;
        layout->addWidget(new SummaryRow(gross ? QStringLiteral("Summe der Auswahl (brutto)") : QStringLiteral("Summe der Auswahl"),
            sumText(), { false, true, false }));
        if (d->quote->discountValue() > 0 && !d->quote->discountIsPercentage()) {
            auto* note = new StyledLabel(LocalizedStrings::text(QStringLiteral(
                                             "Der feste Rabattbetrag des Angebots bezieht sich auf die Gesamtsumme und wird bei einer "
                                             "Teilabrechnung nicht übernommen.")),
                { TextStyle::Caption }, DesignTokens::secondary());
            note->setWordWrap(true);
            layout->addWidget(note);
        }
    }
    d->create->setEnabled(!billable.isEmpty());
    // Runs on each refresh, so a toggle that restores the opening selection is reported as well.
    reportChanges();
}
