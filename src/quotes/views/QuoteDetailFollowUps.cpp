// The follow-up cards of the quote detail.
#include "quotes/views/QuoteDetailFollowUps.h"

#include "quotes/views/FollowUpSheetParts.h"

#include "invoices/editor_views/InvoiceActionColors.h"
#include "invoices/editor_views/InvoiceDetailEntryRow.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "quotes/OrderConfirmationService.h"
#include "quotes/QuoteDetailContent.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using LocalizedStrings::text;

// Builds three separate cards from a quote, its invoices and its archive of order confirmations,
// and keeps no state between calls. The two invoice cards share one path: the status names of the
// whole list are collected first, then handed to every row, so that the amounts line up, and a
// summary from QuoteDetailContent closes the card. The confirmation card splits the archive into
// the current entry with its action rows and the replaced ones behind a disclosure. Clicks leave
// only through the functions in `Actions`, which the rows copy, so the caller's `Actions` object
// need not outlive the call.
QColor followUpStatusColor(DocumentStatus status)
{
    switch (status) {
    case DocumentStatus::sent: return DesignTokens::blue();
    case DocumentStatus::paid: return InvoiceActionColors::green();
    case DocumentStatus::overdue: return DesignTokens::red();
    case DocumentStatus::cancelled: return DesignTokens::orange();
    // Leaves the switch for the return below it, which also covers a value that no case names.
    case DocumentStatus::draft: break;
    }
    return DesignTokens::secondary();
}

// A row that is one button: its content is laid out inside, the hovered row is tinted. No style sheet,
// so the labels keep their own colours.
class QuoteFollowUpRowButton final : public QAbstractButton
{
public:
    // With WA_Hover Qt repaints the row when the pointer enters or leaves. paintEvent looks at
    // underMouse() only while painting, so without it the tint could appear late or stay behind.
    QuoteFollowUpRowButton() { setAttribute(Qt::WA_Hover); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A disabled row, as used for a trashed invoice, gets no tint, so it does not look
        // clickable. Nothing else is drawn here: the labels inside are child widgets and paint
        // themselves.
        if (!isEnabled() || !underMouse())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::selectedFill());
        painter.drawRoundedRect(rect(), 8, 8);
    }
};

// A label inside a row button: clicks go to the row, and it draws in its own colour rather than in
// the button text colour it would take from the row.
StyledLabel* followUpPassive(StyledLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// The status after a row's amount, as wide as the widest status of its card: the amounts of the rows
// then stand in one column whatever their statuses, at every text size.
class FollowUpStatusLabel final : public StyledLabel
{
public:
    // `column` holds the status names of all rows of the card. The label's own text need not be
    // among them, because widening starts from its own hint and only ever grows.
    FollowUpStatusLabel(const QString& text, const FontSpec& font, const QColor& color, QStringList column)
        : StyledLabel(text, font, color)
        , m_column(std::move(column))
    {
    }
    // Both hints are widened: with only the preferred one, a narrow card could squeeze the labels
    // back to different widths and the amounts would no longer line up.
    QSize sizeHint() const override { return widened(StyledLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return widened(StyledLabel::minimumSizeHint()); }

private:
    // Measured as the label measures its own text, so that the widest status gives each label the
    // same width to the pixel.
    int textWidth(const QString& text) const
    {
        // The rectangle only offers ample room for the layout of the text; just the width of the
        // result counts.
        return fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), int(alignment()), text).width();
    }
    QSize widened(QSize hint) const
    {
        // What the hint adds around the text. With a hint of 60 for a text of 50 the frame is 10;
        // if the widest status measures 80, this label becomes 90 wide, the same as the label that
        // shows that status. An empty column leaves the hint as it is.
        const int frame = hint.width() - textWidth(text());
        for (const QString& status : m_column)
            hint.setWidth(std::max(hint.width(), textWidth(status) + frame));
        return hint;
    }
    // Kept as texts rather than as a finished width, so that each hint measures them with the font
    // the label has at that moment.
    QStringList m_column;
};

// One name per invoice, duplicates included, which do no harm because only the widest counts. The
// names come from the same displayName() that the rows show, so the measured and the drawn texts
// agree.
QStringList statusColumn(const QList<Invoice*>& invoices)
{
    QStringList names;
    for (const Invoice* invoice : invoices)
        names.append(DocumentStatus::fromStored(invoice->statusRaw()).displayName());
    return names;
}

// One invoice: number (and "Im Papierkorb") over its date, the amount and the status in its colour;
// the whole row opens the invoice unless it is in the trash. `statuses` are those of all rows of the
// card.
QAbstractButton* followUpInvoiceRow(
    const Invoice& invoice, const QuoteDetailFollowUps::Actions& actions, bool markTrash, const QStringList& statuses)
{
    // The stored raw value is mapped once; colour, text and muting below all follow from this one
    // status.
    const DocumentStatus status = DocumentStatus::fromStored(invoice.statusRaw());
    // Only a caller that passes `markTrash` gets the trash marking. Without it a trashed invoice
    // has an ordinary row that can be clicked.
    const bool trashed = markTrash && invoice.isTrashed();
    // Created without a parent; the row and the widgets in it pass to the card when the caller
    // adds it to the card's layout.
    auto* row = new QuoteFollowUpRowButton;
    row->setObjectName(trashed ? QStringLiteral("trashedInvoiceRow") : QStringLiteral("invoiceRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 10, 4, 10);
    line->setSpacing(12);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* numberLine = new QHBoxLayout;
    numberLine->setSpacing(6);
    numberLine->addWidget(followUpPassive(
        new StyledLabel(invoice.displayNumber(), FontSpec(TextStyle::Body, QFont::Medium), DesignTokens::primary())));
    if (trashed) {
        auto* symbol = new SymbolView(QStringLiteral("trash"), FontSpec(TextStyle::Caption, QFont::Medium), DesignTokens::orange());
        // The symbol is no StyledLabel, so followUpPassive cannot take it and the attribute is set
        // directly.
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        numberLine->addWidget(symbol);
        numberLine->addWidget(followUpPassive(
            new StyledLabel(text("Im Papierkorb"), FontSpec(TextStyle::Caption, QFont::Medium), DesignTokens::orange())));
    }
    numberLine->addStretch(1);
    names->addLayout(numberLine);
    names->addWidget(followUpPassive(new StyledLabel(
        QuoteDetailContent::dateText(invoice.invoiceDate()), FontSpec(TextStyle::Subheadline), DesignTokens::secondary())));
    // The names take all spare width, which pushes amount and status to the right edge.
    line->addLayout(names, 1);
    // Muting concerns the amount only: the number stays in the primary colour and the status keeps
    // its own, so a cancelled invoice still shows orange next to a subdued amount.
    const bool muted = status == DocumentStatus::cancelled || trashed;
    line->addWidget(followUpPassive(new StyledLabel(CurrencyStore::format(invoice.grossTotal()),
        FontSpec(TextStyle::Body, QFont::DemiBold, true), muted ? DesignTokens::secondary() : DesignTokens::primary())));
    auto* statusLabel = new FollowUpStatusLabel(
        status.displayName(), FontSpec(TextStyle::Subheadline, QFont::Medium), followUpStatusColor(status), statuses);
    statusLabel->setObjectName(QStringLiteral("invoiceStatus"));
    line->addWidget(followUpPassive(statusLabel));
    if (trashed) {
        // Disabling stops clicks and the hover tint together; no handler is connected for such a
        // row either.
        row->setEnabled(false);
    } else {
        row->setCursor(Qt::PointingHandCursor);
        // The id is captured instead of the invoice, so a later click does not depend on the
        // invoice object still existing; the receiver looks it up again.
        const QUuid id = invoice.id();
        QObject::connect(row, &QAbstractButton::clicked, row, [open = actions.openInvoice, id] {
            // An empty openInvoice leaves the row visible but without effect, unlike the
            // confirmation actions, whose rows are left out.
            if (open)
                open(id);
        });
    }
    return row;
}

// Appends a divider and one action row to `column`. `action` must not be empty, or the click would
// throw std::bad_function_call; the callers test their function first.
QAbstractButton* followUpActionRow(QVBoxLayout* column, const QString& name, const QString& symbol, const QString& title,
    const QString& subtitle, std::function<void()> action)
{
    // The divider goes before the row, so the first action is also set off from the heading, and
    // none trails after the last.
    column->addWidget(FollowUpSheetParts::divider(48));
    auto* row = new InvoiceDetailEntryRow(symbol, InvoiceActionColors::indigo(), title, subtitle);
    row->setObjectName(name);
    QObject::connect(row, &QAbstractButton::clicked, row, std::move(action));
    column->addWidget(row);
    return row;
}

} // namespace

// Returns null for an empty list, so the caller has to check before adding the card. The card has
// no parent yet and belongs to the caller.
CardContainer* QuoteDetailFollowUps::deposits(const Quote& quote, const QList<Invoice*>& depositInvoices, const Actions& actions)
{
    if (depositInvoices.isEmpty())
        return nullptr;
    auto* card = new CardContainer(QStringLiteral("Abschlagsrechnungen"), QStringLiteral("percent"));
    card->setObjectName(QStringLiteral("depositsCard"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    // Needs the whole list before the first row is built, since each status label is sized by the
    // widest of them.
    const QStringList statuses = statusColumn(depositInvoices);
    for (const Invoice* deposit : depositInvoices) {
        // `markTrash` is false: deposits get no trash marking and every row here can be clicked.
        column->addWidget(followUpInvoiceRow(*deposit, actions, false, statuses));
        // A divider follows each row, the last one too, where it separates the list from the sum.
        column->addWidget(FollowUpSheetParts::divider());
    }
    // Sum and warning come from one calculation over quote and deposits, so the two cannot
    // contradict each other; nothing is added up in this card.
    const QuoteDetailContent::Deposits summary = QuoteDetailContent::deposits(quote, depositInvoices);
    column->addSpacing(10);
    auto* sum = new SummaryRow(QStringLiteral("Summe Abschläge"), CurrencyStore::format(summary.sum));
    sum->setObjectName(QStringLiteral("depositSum"));
    column->addWidget(sum);
    if (summary.warning) {
        column->addSpacing(6);
        auto* warning = new QHBoxLayout;
        warning->setSpacing(8);
        // Aligned to the top so that the symbol stays beside the first line when the message
        // wraps.
        warning->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), FontSpec(TextStyle::Subheadline),
                               DesignTokens::orange()),
            0, Qt::AlignTop);
        auto* label = new StyledLabel(*summary.warning, FontSpec(TextStyle::Subheadline), DesignTokens::primary());
        label->setObjectName(QStringLiteral("depositsExceed"));
        label->setWordWrap(true);
        warning->addWidget(label, 1);
        column->addLayout(warning);
    }
    return card;
}

CardContainer* QuoteDetailFollowUps::partialInvoices(const Quote& quote, const QList<Invoice*>& invoices, const Actions& actions)
{
    if (invoices.isEmpty())
        return nullptr;
    auto* card = new CardContainer(QStringLiteral("Teilrechnungen"), QStringLiteral("checklist"));
    card->setObjectName(QStringLiteral("partialInvoicesCard"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    const QStringList statuses = statusColumn(invoices);
    for (const Invoice* invoice : invoices) {
        // Here `markTrash` is true: a trashed invoice stays listed but is marked and disabled.
        column->addWidget(followUpInvoiceRow(*invoice, actions, true, statuses));
        column->addWidget(FollowUpSheetParts::divider());
    }
    // Computed from the quote alone, not from the invoices listed above.
    const QuoteDetailContent::Billed billed = QuoteDetailContent::billed(quote);
    column->addSpacing(10);
    column->addWidget(new SummaryRow(QStringLiteral("Abgerechnete Positionen"), billed.billedLines));
    // The open amount is optional; without it the card ends with the billed lines.
    if (billed.open) {
        column->addSpacing(6);
        auto* open = new SummaryRow(billed.open->label, billed.open->value, SummaryRowStyle { true, false, false });
        open->setObjectName(QStringLiteral("openAmount"));
        column->addWidget(open);
    }
    return card;
}

namespace {

void addConfirmationHeading(QVBoxLayout* column, const Quote& quote, const DocumentArchiveList::Entry& entry)
{
    // The current confirmation: number and date, what was ordered, whether the quote changed since.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new StyledLabel(entry.number, FontSpec(TextStyle::Body, QFont::DemiBold, true), DesignTokens::primary()));
    heading->addWidget(new StyledLabel(LocalizedStrings::format(QStringLiteral("vom %@"), { QuoteDetailContent::dateText(entry.date) }),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
    heading->addStretch(1);
    column->addLayout(heading);
    if (quote.hasUnorderedLines()) {
        const QList<QuoteLineItem*> lines = quote.sortedLineItems();
        // Only lines of type "standard" make up the total. A quote with four lines, one of another
        // type, counts 3; with two billable lines the text reads "2 von 3 Positionen beauftragt".
        const auto standard = std::count_if(lines.cbegin(), lines.cend(),
            [](const QuoteLineItem* line) { return line->itemType() == QLatin1String("standard"); });
        column->addSpacing(6);
        // The total is passed twice: once as the count that selects the plural form and once as
        // the second number in the text.
        column->addWidget(new StyledLabel(LocalizedStrings::plural(QStringLiteral("%lld von %lld Positionen beauftragt"), standard,
                                              { qlonglong(quote.billableLineItems().size()), qlonglong(standard) }),
            FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
    }
    if (OrderConfirmationService::isOutdated(quote)) {
        column->addSpacing(6);
        auto* warning = new QHBoxLayout;
        warning->setSpacing(6);
        warning->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), FontSpec(TextStyle::Subheadline),
            DesignTokens::orange()));
        auto* label = new StyledLabel(text("Das Angebot wurde nach dieser Auftragsbestätigung geändert."),
            FontSpec(TextStyle::Subheadline), DesignTokens::orange());
        label->setObjectName(QStringLiteral("confirmationOutdated"));
        label->setWordWrap(true);
        warning->addWidget(label, 1);
        column->addLayout(warning);
    }
}

// Each row appears only if its function is set. The handlers capture `entry` by value, because the
// reference points into a local of orderConfirmation() that is gone before anyone can click.
void addConfirmationActions(
    QVBoxLayout* column, const DocumentArchiveList::Entry& entry, const QuoteDetailFollowUps::Actions& actions)
{
    if (actions.previewConfirmation)
        followUpActionRow(column, QStringLiteral("confirmation-preview"), QStringLiteral("eye"), QStringLiteral("PDF-Vorschau"),
            QStringLiteral("Auftragsbestätigung als PDF anzeigen"), [f = actions.previewConfirmation, entry] { f(entry); });
    if (actions.exportConfirmation)
        followUpActionRow(column, QStringLiteral("confirmation-export"), QStringLiteral("square.and.arrow.up"),
            QStringLiteral("PDF exportieren"), QStringLiteral("Als PDF-Datei speichern"),
            [f = actions.exportConfirmation, entry] { f(entry); });
    if (actions.mailConfirmation)
        followUpActionRow(column, QStringLiteral("confirmation-mail"), QStringLiteral("envelope.fill"),
            QStringLiteral("Per Mail senden"), QStringLiteral("Als PDF-Anhang an den Kunden senden"),
            [f = actions.mailConfirmation, entry] { f(entry); });
    if (actions.recreateConfirmation)
        followUpActionRow(column, QStringLiteral("confirmation-recreate"), QStringLiteral("arrow.clockwise"),
            QStringLiteral("Neu erstellen"), QStringLiteral("Mit neuer Nummer, die bisherige bleibt als ersetzt sichtbar"),
            actions.recreateConfirmation);
}

QWidget* replacedConfirmationRow(const DocumentArchiveList::Entry& old, const QuoteDetailFollowUps::Actions& actions)
{
    auto* row = new QuoteFollowUpRowButton;
    row->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 8, 4, 8);
    line->setSpacing(8);
    line->addWidget(followUpPassive(new StyledLabel(old.number, FontSpec(TextStyle::Subheadline, std::nullopt, true), DesignTokens::primary())));
    line->addWidget(followUpPassive(
        new StyledLabel(QuoteDetailContent::dateText(old.date), FontSpec(TextStyle::Subheadline), DesignTokens::secondary())));
    auto* badge = followUpPassive(new StyledLabel(text("ersetzt"), FontSpec(TextStyle::Caption2, QFont::DemiBold), DesignTokens::secondary()));
    // HexArgb writes the alpha into the colour text. The default form of name() drops it, and the
    // badge would get a solid background instead of a light tint. The style sheet is set on the
    // badge alone, so the other labels keep their colours.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 2px 6px;")
                             .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12).name(QColor::HexArgb)));
    line->addWidget(badge);
    line->addStretch(1);
    auto* eye = new SymbolView(QStringLiteral("eye"), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    eye->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(eye);
    // Without a handler the row remains visible and a click has no effect. `old` is copied into
    // the handler because the list it comes from is a local of the caller.
    if (actions.viewReplacedConfirmation)
        QObject::connect(row, &QAbstractButton::clicked, row, [f = actions.viewReplacedConfirmation, old] { f(old); });
    return row;
}

// Expects a non-empty list; the caller checks, so a heading with a count of 0 never appears.
void addReplacedConfirmations(QVBoxLayout* column, const QList<DocumentArchiveList::Entry>& replaced,
    const QuoteDetailFollowUps::Actions& actions)
{
    column->addWidget(FollowUpSheetParts::divider());
    column->addSpacing(8);
    QToolButton* disclosure = FollowUpSheetParts::disclosure(LocalizedStrings::plural(
        QStringLiteral("Frühere Auftragsbestätigungen (%lld)"), double(qlonglong(replaced.size()))));
    disclosure->setObjectName(QStringLiteral("replacedConfirmations"));
    column->addWidget(disclosure, 0, Qt::AlignLeft);
    // One container for all the rows, so a single call folds or unfolds them together.
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("replacedConfirmationRows"));
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    for (const DocumentArchiveList::Entry& old : replaced)
        rowsColumn->addWidget(replacedConfirmationRow(old, actions));
    // Hidden explicitly, so showing the card later does not reveal the rows before the user
    // unfolds them.
    rows->setVisible(false);
    column->addWidget(rows);
    // The connection ends with either the button or `rows`, so both captured pointers are valid
    // whenever the handler runs.
    QObject::connect(disclosure, &QToolButton::toggled, rows, [rows, disclosure](bool open) {
        rows->setVisible(open);
        FollowUpSheetParts::setDisclosureOpen(disclosure, open);
    });
}

} // namespace

// Never returns null: when there is no current confirmation to show, the card carries a message
// instead of rows.
CardContainer* QuoteDetailFollowUps::orderConfirmation(const Quote& quote, const Actions& actions)
{
    auto* card = new CardContainer(QStringLiteral("Auftragsbestätigung"), QStringLiteral("checkmark.seal"));
    card->setObjectName(QStringLiteral("orderConfirmationCard"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    const std::optional<DocumentArchiveList> list = DocumentArchiveList::orderConfirmations(quote);
    // Empty in two cases that are treated alike below: the archive gives no list, or the list has
    // no active entry.
    const std::optional<DocumentArchiveList::Entry> current = list ? list->latestActiveEntry() : std::nullopt;
    if (!current) {
        auto* unreadable = new StyledLabel(
            text("orderConfirmation.error.unreadableArchive"), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
        unreadable->setWordWrap(true);
        column->addWidget(unreadable);
        return card;
    }
    addConfirmationHeading(column, quote, *current);
    column->addSpacing(8);
    addConfirmationActions(column, *current, actions);

    // The replaced ones, latest first, folded at first; they can only be viewed.
    QList<DocumentArchiveList::Entry> replaced;
    // `list` has a value here, since `current` could only come from it. Walking backwards turns
    // the entries A (replaced), B (replaced), C (active) into B, A; the active one is skipped
    // because the heading already shows it.
    for (auto it = list->entries.crbegin(); it != list->entries.crend(); ++it) {
        if (it->isReplaced)
            replaced.append(*it);
    }
    if (!replaced.isEmpty())
        addReplacedConfirmations(column, replaced, actions);
    return card;
}
