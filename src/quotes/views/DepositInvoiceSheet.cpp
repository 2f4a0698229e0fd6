// The deposit invoice sheet.
#include "quotes/views/DepositInvoiceSheet.h"

#include "quotes/views/FollowUpSheetParts.h"

#include "einvoice/amounts/QuoteAmountRules.h"
#include "format/AmountInput.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/TaxMode.h"
#include "tax/VATRate.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldNotation.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/SheetColumn.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The chips are made in this order, and refresh() and presetChip() pair a chip with its preset by
// index. Order and length of the two lists must stay equal.
constexpr std::array<double, 4> presets { 10, 25, 30, 50 };
// A deposit of a negative share means nothing.
constexpr AmountInput::Limits percentLimits = AmountInput::percentLimits();

QColor teal()
{
    return DesignTokens::teal();
}

} // namespace

// Holds what the user entered, what was derived from the quote at opening, and the controls. Each
// setter changes the entry first and then calls refresh(), which redraws everything from here.
// Percentage and amount are kept side by side, so switching the mode and back loses neither.
struct DepositInvoiceSheet::State
{
    // Context and quote are borrowed from the caller and must outlive the sheet.
    ObjectContext* context = nullptr;
    Quote* quote = nullptr;
    std::function<void(const QuoteDepositAllocation&)> onCreate;
    bool entersPercent = true;
    // None while the typed text is no percentage a deposit takes.
    std::optional<double> percentValue = 30;
    double amountValue = 0;
    // The text as typed, kept beside the number because it may be unreadable. Both start at 30, so
    // the sheet opens with a usable percentage.
    QString percentText = QStringLiteral("30");
    // What the user can change, as the sheet opened.
    struct Entry
    {
        // Compares the percentage as text, not as a number: typing "1o0" over "30" counts as a
        // change although it yields no number.
        bool entersPercent = true;
        QString percentText;
        double amountValue = 0;
        bool operator==(const Entry&) const = default;
    };
    Entry entry() const { return { entersPercent, percentText, amountValue }; }
    // Unset until the constructor ends, so hasChanges() answers false during the first refresh().
    std::optional<Entry> openedWith;
    // Gathered once: the quote does not change while the sheet is open.
    QList<QuoteDepositAllocation::RateBase> bases;
    // When set, the sheet shows a single amount without the net, tax and gross wording.
    bool taxExempt = false;

    // The controls belong to their Qt parents and are null until build() has made them. `create`
    // comes last, and refresh() takes it as the sign that the form is complete.
    SegmentedPicker* picker = nullptr;
    QWidget* percentRow = nullptr;
    QLineEdit* percentField = nullptr;
    QList<QPushButton*> chips;
    ModernCurrencyField* amountField = nullptr;
    QWidget* preview = nullptr;
    QFrame* depositsBox = nullptr;
    ModernActionButton* create = nullptr;
};

// The order matters: the rate bases and the tax exemption are read before build() and refresh(),
// which use them for wording and preview. The opening entry is recorded last, as the state that
// hasChanges() compares with.
DepositInvoiceSheet::DepositInvoiceSheet(ObjectContext& context, Quote& quote,
    std::function<void(const QuoteDepositAllocation&)> onCreate, QWidget* parent)
    : EditorSheet(parent)
    , d(std::make_unique<State>())
{
    d->context = &context;
    d->quote = &quote;
    d->onCreate = std::move(onCreate);
    d->bases = QuoteDepositAllocation::orderedAmountsByRate(quote);
    const std::optional<TaxMode> taxMode = TaxMode::fromRawValue(quote.taxModeRaw());
    // A raw value that is no known tax mode counts as not exempt, so the preview then shows net
    // and tax.
    d->taxExempt = taxMode && *taxMode != TaxMode::regular;
    setWindowTitle(LocalizedStrings::text(QStringLiteral("Abschlagsrechnung erstellen")));
    setMinimumSize(520, 600);
    resize(580, 720);
    build();
    refresh();
    d->openedWith = d->entry();
}

DepositInvoiceSheet::~DepositInvoiceSheet() = default;

bool DepositInvoiceSheet::entersPercent() const
{
    return d->entersPercent;
}

// Changes which entry counts, not the entries themselves: the percentage and the amount keep their
// last values.
void DepositInvoiceSheet::setEntersPercent(bool percent)
{
    d->entersPercent = percent;
    refresh();
}

std::optional<double> DepositInvoiceSheet::percentValue() const
{
    return d->percentValue;
}

QString DepositInvoiceSheet::percentText() const
{
    return d->percentText;
}

// Serves both typing and calls from code. The field is written only when it shows something else,
// so the cursor does not jump while the user types. Writing it does not lead back here, because
// setText does not emit textEdited. A text that does not read leaves the value at none.
void DepositInvoiceSheet::setPercentText(const QString& text)
{
    d->percentText = text;
    if (d->percentField && d->percentField->text() != text)
        d->percentField->setText(text);
    // Read whole or not at all: "1" on the way to "1o0" is no percentage the user meant.
    d->percentValue = AmountInput::read(text, percentLimits, fieldNotation()).number;
    refresh();
}

// Sets number and text together without parsing, as the preset is already a number. The field's
// setText raises no textEdited, so setPercentText does not run as well.
void DepositInvoiceSheet::selectPreset(double preset)
{
    d->percentValue = preset;
    d->percentText = FollowUpSheetParts::percentNumberText(preset);
    if (d->percentField)
        d->percentField->setText(d->percentText);
    refresh();
}

void DepositInvoiceSheet::setAmountValue(double amount)
{
    d->amountValue = amount;
    // Skipped when the field already shows this number, so an amount that came from the field is
    // not written back into it.
    if (d->amountField && d->amountField->value() != amount)
        d->amountField->setValue(amount);
    refresh();
}

// A percentage that does not read goes in as 0, because the mode takes a plain number. Whether an
// entry yields a deposit is left to compute(), whose none the callers handle.
QuoteDepositAllocation::Mode DepositInvoiceSheet::mode() const
{
    return d->entersPercent ? QuoteDepositAllocation::Mode::percent(d->percentValue.value_or(0))
                            : QuoteDepositAllocation::Mode::fixedGross(d->amountValue);
}

// Worked out anew on each call from the bases gathered at opening and the current entry; nothing
// is cached, so it cannot lag behind the form.
std::optional<QuoteDepositAllocation> DepositInvoiceSheet::allocation() const
{
    return QuoteDepositAllocation::compute(d->bases, d->taxExempt, d->quote->pricesIncludeVat(), mode());
}

// Cancelled deposits are left out, so they neither show in the box nor count against the quote's
// total. Each call fetches the list from the context again.
QList<Invoice*> DepositInvoiceSheet::earlierDeposits() const
{
    QList<Invoice*> deposits;
    for (Invoice* deposit : Invoice::depositsOfQuote(d->quote->id(), *d->context))
        if (deposit->statusRaw() != QLatin1String("cancelled"))
            deposits.append(deposit);
    return deposits;
}

double DepositInvoiceSheet::referenceTotal() const
{
    return QuoteAmountRules::referenceGross(*d->quote);
}

namespace {

// The gross is the sum of net and tax over all rates: parts of 100 + 19 and 50 + 3.50 give 172.50.
double grossOf(const QuoteDepositAllocation& allocation)
{
    double gross = 0;
    for (const QuoteDepositAllocation::Part& part : allocation.parts)
        gross += part.lineNet + part.tax;
    return gross;
}

double earlierGross(const QList<Invoice*>& deposits)
{
    double gross = 0;
    for (const Invoice* deposit : deposits)
        gross += deposit->grossTotal();
    return gross;
}

} // namespace

// Compares the deposits made so far plus the current one with the quote's reference total.
// Gathered in one struct so that the box and its warning rest on the same fetch.
DepositInvoiceSheet::Standing DepositInvoiceSheet::standing(const std::optional<QuoteDepositAllocation>& current) const
{
    Standing result;
    result.earlier = earlierDeposits();
    result.earlierGross = earlierGross(result.earlier);
    result.reference = referenceTotal();
    // Half a cent of tolerance absorbs rounding in the sums. With 700 already invoiced on a total
    // of 1000, a deposit of 300.00 does not exceed, while 300.01 gives 1000.01 and does. Without a
    // current allocation nothing exceeds, whatever the earlier deposits add up to.
    result.exceeds = current && result.earlierGross + grossOf(*current) > result.reference + 0.005;
    return result;
}

bool DepositInvoiceSheet::exceedsReferenceTotal() const
{
    return standing(allocation()).exceeds;
}

// Fetches the standing itself. refresh() uses the overload below with the standing it already has,
// which saves a second fetch.
QString DepositInvoiceSheet::warningText() const
{
    return warningText(standing(allocation()));
}

QString DepositInvoiceSheet::warningText(const Standing& standing) const
{
    // An empty text means there is nothing to warn about.
    if (!standing.exceeds)
        return {};
    const bool unordered = d->quote->hasUnorderedLines();
    const QString total = CurrencyStore::format(standing.reference);
    // Two questions pick one of four texts: whether earlier deposits share the blame, and whether
    // the quote has unordered lines, in which case the total is named the order's and not the
    // offer's.
    if (!standing.earlier.isEmpty()) {
        const QString key = unordered
            ? QStringLiteral("Zusammen mit den bereits erstellten Abschlägen (%@) übersteigt dieser Abschlag die Auftragssumme (%@).")
            : QStringLiteral("Zusammen mit den bereits erstellten Abschlägen (%@) übersteigt dieser Abschlag die Angebotssumme (%@).");
        return LocalizedStrings::format(key, { CurrencyStore::format(standing.earlierGross), total });
    }
    return LocalizedStrings::format(unordered ? QStringLiteral("Der Abschlag übersteigt die Auftragssumme (%@).")
                                              : QStringLiteral("Der Abschlag übersteigt die Angebotssumme (%@)."),
        { total });
}

QStringList DepositInvoiceSheet::previewLabels() const
{
    return FollowUpSheetParts::previewLabels(d->preview);
}

// Compares with the entry at opening, so typing a value and then restoring it counts as no change.
bool DepositInvoiceSheet::hasChanges() const
{
    return d->openedWith && d->entry() != *d->openedWith;
}

// Typed text that the input check refuses stops here before anything is computed. The allocation
// is then computed afresh and given to the handler; without one, or without a handler, nothing
// happens. Closing the sheet is not done here.
void DepositInvoiceSheet::create()
{
    if (TypedInputCheck::refuse(this))
        return;
    if (const std::optional<QuoteDepositAllocation> current = allocation(); current && d->onCreate)
        d->onCreate(*current);
}

QAbstractButton* DepositInvoiceSheet::createButton() const
{
    return d->create;
}

QLineEdit* DepositInvoiceSheet::percentField() const
{
    return d->percentField;
}

// Exact comparison is enough, since presets are whole numbers. A value that is no preset gives
// null.
QAbstractButton* DepositInvoiceSheet::presetChip(double preset) const
{
    for (qsizetype i = 0; i < qsizetype(presets.size()); ++i)
        if (presets[size_t(i)] == preset)
            return d->chips.value(i);
    return nullptr;
}

// Makes each control once, top to bottom, and leaves visibility, colours, preview and deposits box
// to refresh().
void DepositInvoiceSheet::build()
{
    QVBoxLayout* column = SheetColumn::scrolling(this);
    const bool unordered = d->quote->hasUnorderedLines();
    // Decides the label of the amount field: "brutto" would mislead where no tax is shown.
    // refresh() follows the same rule for the total in the preview.
    const bool grossWording = !d->taxExempt;
    const QString referenceName
        = LocalizedStrings::text(unordered ? QStringLiteral("Auftragssumme") : QStringLiteral("Angebotssumme"));
    FollowUpSheetParts::addHeader(column, QStringLiteral("percent"), teal(),
        LocalizedStrings::text(QStringLiteral("Abschlagsrechnung erstellen")),
        d->quote->displayNumber() + QStringLiteral(" · ") + referenceName + QStringLiteral(": ")
            + CurrencyStore::format(referenceTotal()));

    auto* input = new CardContainer(QStringLiteral("Abschlag"), QStringLiteral("slider.horizontal.3"));
    input->contentLayout()->setSpacing(14);
    d->picker = new SegmentedPicker({ LocalizedStrings::text(QStringLiteral("Prozentsatz")),
        LocalizedStrings::text(QStringLiteral("Fester Betrag")) });
    // Segment 0 is the percentage and 1 the fixed amount; refresh() sets the index by the same
    // mapping.
    connect(d->picker, &SegmentedPicker::segmentChosen, this, [this](int index) { setEntersPercent(index == 0); });
    input->contentLayout()->addWidget(d->picker);

    // The chips and the box, with the reason for a refused text beneath: shown and hidden together.
    d->percentRow = new QWidget;
    auto* percentBlock = new QVBoxLayout(d->percentRow);
    percentBlock->setContentsMargins(0, 0, 0, 0);
    percentBlock->setSpacing(6);
    auto* percentLayout = new QHBoxLayout;
    percentLayout->setSpacing(8);
    percentBlock->addLayout(percentLayout);
    for (double preset : presets) {
        // Shows whole numbers only: a preset of 12.5 would read "12 %", so such a value needs
        // another format here.
        auto* chip = new QPushButton(QString::number(int(preset)) + QStringLiteral(" %"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFont(ScaledFont::font({ TextStyle::Subheadline, QFont::Medium }));
        connect(chip, &QPushButton::clicked, this, [this, preset] { selectPreset(preset); });
        percentLayout->addWidget(chip);
        d->chips.append(chip);
    }
    percentLayout->addSpacing(8);
    d->percentField = new QLineEdit(d->percentText);
    d->percentField->setPlaceholderText(QStringLiteral("0"));
    d->percentField->setAlignment(Qt::AlignRight);
    d->percentField->setMinimumWidth(84);
    d->percentField->setFont(ScaledFont::font({ TextStyle::Subheadline, std::nullopt, true }));
    // The focus shows as the focus ring round the rounded box, not as a border of its own.
    d->percentField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 8px 10px; }")
                                       .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.15).name(QColor::HexArgb)));
    d->percentField->setProperty(FocusRing::radiusProperty, 8);
    // textEdited reports only the user's typing. With textChanged, the setText calls in
    // selectPreset and setPercentText would come back here too.
    connect(d->percentField, &QLineEdit::textEdited, this, [this](const QString& text) { setPercentText(text); });
    percentLayout->addWidget(d->percentField, 1);
    percentLayout->addWidget(new StyledLabel(QStringLiteral("%"), { TextStyle::Subheadline }, DesignTokens::secondary()));
    input->contentLayout()->addWidget(d->percentRow);
    QWidget* percentHint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::percent);
    // Beneath the right-aligned number it speaks of, not beneath the chips.
    if (auto* label = qobject_cast<QLabel*>(percentHint))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    percentBlock->addWidget(percentHint);
    // Uses the same limits as setPercentText, so the hint and the accepted value judge a text by
    // one range.
    TypedInputCheck::watch(d->percentField, TypedInputCheck::Expected::percent, percentLimits, percentHint);

    d->amountField = new ModernCurrencyField(
        grossWording ? QStringLiteral("Abschlagsbetrag (brutto)") : QStringLiteral("Abschlagsbetrag"), d->amountValue,
        ModernCurrencyField::Options { false, false, false });
    // A none from the field changes nothing: the last amount stays and no refresh runs.
    connect(d->amountField, &ModernCurrencyField::valueChanged, this, [this](std::optional<double> value) {
        if (value) {
            d->amountValue = *value;
            refresh();
        }
    });
    input->contentLayout()->addWidget(d->amountField);
    column->addWidget(input);

    d->preview = FollowUpSheetParts::addPreview(column);

    d->depositsBox = new QFrame;
    d->depositsBox->setObjectName(QStringLiteral("depositsBox"));
    // Created with the frame as parent, the layout installs itself there, which is why layout()
    // can be used right below and again in refresh().
    new QVBoxLayout(d->depositsBox);
    d->depositsBox->layout()->setContentsMargins(14, 14, 14, 14);
    d->depositsBox->layout()->setSpacing(10);
    column->addWidget(d->depositsBox);

    FollowUpSheetParts::addFootnote(column,
        LocalizedStrings::text(QStringLiteral("Es entsteht ein Entwurf – die Abschlagsnummer wird erst beim Ausstellen vergeben.")));
    // Must stay the last control built, because refresh() does nothing until this pointer is set.
    d->create = FollowUpSheetParts::addButtons(
        column, this, QStringLiteral("Entwurf erstellen"), QStringLiteral("checkmark.circle.fill"));
    connect(d->create, &QAbstractButton::clicked, this, [this] { create(); });
}

// Brings the whole form in line with the state: mode, chips, preview, deposits box and button. It
// computes the allocation once and uses it for all of them, so they cannot disagree. The setters
// end here.
void DepositInvoiceSheet::refresh()
{
    // Ignores calls that arrive while build() is still running, when later controls are still
    // null.
    if (!d->create)
        return;
    d->picker->setCurrentIndex(d->entersPercent ? 0 : 1);
    d->percentRow->setVisible(d->entersPercent);
    d->amountField->setVisible(!d->entersPercent);
    for (qsizetype i = 0; i < d->chips.size(); ++i) {
        // Follows the number, not the click: typing "25" lights the 25 chip too, 26 lights none,
        // and neither does a text that does not read.
        const bool on = d->percentValue && *d->percentValue == presets[size_t(i)];
        // Only marks the state; the look comes from the complete style sheet set next, which does
        // not select on this property.
        d->chips[i]->setProperty("selected", on);
        d->chips[i]->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 13px; padding: 6px 12px; "
                                                  "background: %1; color: %2; }")
                                       .arg((on ? DesignTokens::withOpacity(teal(), 0.18)
                                                : DesignTokens::withOpacity(DesignTokens::secondary(), 0.08))
                                                .name(QColor::HexArgb),
                                           DesignTokens::primary().name(QColor::HexArgb)));
    }

    // The preview: rebuilt, it holds a handful of rows.
    QLayout* previewLayout = d->preview->layout();
    // Emptied first, since the rows are added anew and would otherwise pile up with each
    // keystroke.
    FollowUpSheetParts::clear(previewLayout);
    const std::optional<QuoteDepositAllocation> current = allocation();
    if (!current) {
        auto* request = new StyledLabel(LocalizedStrings::text(QStringLiteral("Bitte einen Prozentsatz oder Betrag größer 0 eingeben.")),
            { TextStyle::Subheadline }, DesignTokens::secondary());
        request->setObjectName(QStringLiteral("request"));
        request->setWordWrap(true);
        previewLayout->addWidget(request);
    } else {
        // Totals over all rates: parts of 100 + 19 and 50 + 3.50 show 150 net, 22.50 tax and
        // 172.50 gross.
        double net = 0;
        double tax = 0;
        for (const QuoteDepositAllocation::Part& part : current->parts) {
            net += part.lineNet;
            tax += part.tax;
        }
        // The company's own word for the tax: MWST in Switzerland, USt. in Austria.
        const QString taxWord = VATRate::screenTaxWord();
        // The split by rate is shown from two rates on; with a single rate its row would only
        // repeat the total.
        if (current->parts.size() >= 2) {
            for (const QuoteDepositAllocation::Part& part : current->parts) {
                previewLayout->addWidget(new SummaryRow(LocalizedStrings::format(QStringLiteral("deposit.preview.share %@ %@"),
                                                            { VATRate::screenLabel(part.rate), taxWord }),
                    CurrencyStore::format(part.lineNet + part.tax), { true, false, false }));
            }
            previewLayout->addWidget(FollowUpSheetParts::divider());
        }
        if (current->taxExempt) {
            previewLayout->addWidget(new SummaryRow(QStringLiteral("Abschlagsbetrag"), CurrencyStore::format(net + tax), { false, true, false }));
        } else {
            previewLayout->addWidget(new SummaryRow(QStringLiteral("Netto"), CurrencyStore::format(net), { true, false, false }));
            previewLayout->addWidget(new SummaryRow(taxWord, CurrencyStore::format(tax), { true, false, false }));
            previewLayout->addWidget(FollowUpSheetParts::divider());
            previewLayout->addWidget(new SummaryRow(QStringLiteral("Abschlagsbetrag (brutto)"), CurrencyStore::format(net + tax), { false, true, false }));
        }
    }

    QLayout* boxLayout = d->depositsBox->layout();
    FollowUpSheetParts::clear(boxLayout);
    // The earlier deposits are fetched once for the box and its warning.
    const Standing now = standing(current);
    const QList<Invoice*>& earlier = now.earlier;
    const bool exceeds = now.exceeds;
    // The box also appears without earlier deposits when this one alone is too high, such as 1200
    // on a total of 1000.
    d->depositsBox->setVisible(!earlier.isEmpty() || exceeds);
    const QColor fill = exceeds ? DesignTokens::withOpacity(DesignTokens::orange(), 0.08)
                                : DesignTokens::withOpacity(DesignTokens::secondary(), 0.04);
    const QColor outline = exceeds ? DesignTokens::withOpacity(DesignTokens::orange(), 0.3)
                                   : DesignTokens::withOpacity(DesignTokens::secondary(), 0.1);
    d->depositsBox->setProperty("warning", exceeds);
    // The selector names the box, so the border stays off the labels inside it, which are frames
    // too. It must match the object name given in build().
    d->depositsBox->setStyleSheet(QStringLiteral("QFrame#depositsBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                      .arg(fill.name(QColor::HexArgb), outline.name(QColor::HexArgb)));
    if (!earlier.isEmpty())
        boxLayout->addWidget(
            new SummaryRow(LocalizedStrings::plural(
                               QStringLiteral("Bereits erstellte Abschläge (%lld)"), double(qlonglong(earlier.size()))),
                CurrencyStore::format(now.earlierGross), { true, false, false }));
    if (exceeds) {
        auto* warning = new QWidget;
        auto* row = new QHBoxLayout(warning);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Subheadline },
                           DesignTokens::orange()),
            0, Qt::AlignTop);
        auto* text = new StyledLabel(warningText(now), { TextStyle::Subheadline }, DesignTokens::primary());
        text->setObjectName(QStringLiteral("warning"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        boxLayout->addWidget(warning);
    }
    // Depends only on whether there is an allocation. Exceeding the total brings a warning but
    // does not block the deposit.
    d->create->setEnabled(current.has_value());
    // Comes last, once the entry is settled. As the setters all end in refresh(), this one call
    // covers each change of the form.
    reportChanges();
}
