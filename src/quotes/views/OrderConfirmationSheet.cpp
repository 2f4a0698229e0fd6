// The order confirmation sheet.
#include "quotes/views/OrderConfirmationSheet.h"

#include "quotes/views/DeliveryNoteAddressFields.h"
#include "quotes/views/FollowUpSheetParts.h"

#include "catalog/UnitVocabulary.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "model/CompanyProfile.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/TaxMode.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/SheetColumn.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Shows a form over one quote and turns its ticks, fields and texts into the input of the
// confirmation service. The constructor seeds the state, builds the widgets, refreshes once and
// then stores the input as the yardstick for hasChanges. Ticks, the optional date and address
// sections and address edits run through refresh, which redraws the preview and the button; other
// field edits only report a change. startCreation hands the input to the service and gets its
// answer in a callback, which shows an error, calls onCreated or keeps the outcome as pending. A
// pending outcome leaves that state only by being completed or abandoned.
QColor indigo()
{
    return DesignTokens::indigo();
}

} // namespace

struct OrderConfirmationSheet::State
{
    // These three pointers come from constructor references and are not owned. The context is
    // still used in the destructor when an outcome is pending, so it has to outlive the sheet.
    ObjectContext* context = nullptr;
    Quote* quote = nullptr;
    const CompanyProfile* profile = nullptr;
    std::function<void()> onCreated;
    std::shared_ptr<NumberAuthority> authority;
    // Read once when the sheet opens. Title, button caption, notes and the source of the texts
    // follow it, so they keep to one wording even after the quote has been written.
    bool hadConfirmation = false;

    // Holds bare line pointers as keys, so the quote's lines must stay alive while the sheet is
    // open. Readers go through offeredLines and ask this set, which makes the order of the set
    // irrelevant.
    QSet<const QuoteLineItem*> selected;
    // The date binding holds a date even when the quote has none, so this flag alone decides
    // whether a delivery date goes into the input.
    bool hasDeliveryDate = false;
    DateBinding* deliveryDate = nullptr;
    bool hasDeliveryAddress = false;
    bool isWorking = false;
    // Set while the number prompt waits for an answer. Whoever uses it up clears it, so that the
    // same outcome is not both completed and abandoned.
    std::optional<OrderConfirmationService::Outcome> pending;

    // Filled by lineToggle and read by refresh, which sets each symbol from the selection.
    QHash<const QuoteLineItem*, SymbolView*> ticks;
    ModernTextField* purchaseOrder = nullptr;
    ModernTextField* contract = nullptr;
    OptionalFieldSection* dateSection = nullptr;
    AddFieldChip* dateChip = nullptr;
    OptionalFieldSection* addressSection = nullptr;
    DeliveryNoteAddressFields* addressFields = nullptr;
    StyledLabel* addressWarning = nullptr;
    AddFieldChip* addressChip = nullptr;
    ModernTextArea* header = nullptr;
    ModernTextArea* footer = nullptr;
    QWidget* preview = nullptr;
    // Stays null until build has made the last widgets; refresh takes that as the sign that the
    // form is not ready yet.
    ModernActionButton* create = nullptr;
    // The box can be deleted on its own after an answer; the guarded pointer then turns null, and
    // so does what uncertaintyPrompt returns.
    QPointer<QMessageBox> prompt;
    QPointer<QMessageBox> alert;
    // Empty until the constructor has finished seeding, and hasChanges answers false for as long
    // as it is.
    std::optional<OrderConfirmationService::Input> openedWith;
};

OrderConfirmationSheet::OrderConfirmationSheet(ObjectContext& context, Quote& quote, const CompanyProfile& profile,
    std::function<void()> onCreated, std::shared_ptr<NumberAuthority> authority, QWidget* parent)
    : EditorSheet(parent)
    , d(std::make_unique<State>())
{
    d->context = &context;
    d->quote = &quote;
    d->profile = &profile;
    d->onCreated = std::move(onCreated);
    d->authority = std::move(authority);
    d->hadConfirmation = quote.hasOrderConfirmation();
    // Has to exist before build, because the date row is bound to it. Without a stored date it
    // starts at today, which the flag on the next line keeps out of the input.
    d->deliveryDate = new DateBinding(quote.deliveryDate().value_or(Date::now()), this);
    d->hasDeliveryDate = quote.deliveryDate().has_value();
    // Seeding: a first confirmation ticks every offered line, a new one brings the last choice back.
    const bool first = quote.orderConfirmationNumber().value_or(QString()).isEmpty() && !quote.orderConfirmationArchiveData();
    // With three offered lines of which the second is marked as not ordered, a first confirmation
    // selects all three, while a later one selects the first and the third. Text lines are seeded
    // by the same rule.
    for (const QuoteLineItem* line : offeredLines())
        if (first || !line->notOrdered())
            d->selected.insert(line);
    setWindowTitle(titleText());
    setMinimumSize(560, 640);
    resize(640, 800);
    build();
    refresh();
    // Taken after build because makeInput reads the widgets. Texts and references seeded from the
    // quote or the profile are thus part of the starting point and do not count as changes.
    d->openedWith = makeInput();
    // The fields that refresh nothing else still turn the answer.
    connect(d->deliveryDate, &DateBinding::valueChanged, this, &OrderConfirmationSheet::reportChanges);
    // Connected only now, so the setText calls made while building report nothing.
    for (ModernTextField* field : { d->purchaseOrder, d->contract })
        connect(field, &ModernTextField::textChanged, this, &OrderConfirmationSheet::reportChanges);
    for (ModernTextArea* area : { d->header, d->footer })
        connect(area, &ModernTextArea::textChanged, this, &OrderConfirmationSheet::reportChanges);
}

OrderConfirmationSheet::~OrderConfirmationSheet()
{
    // Must run while the state still exists, since the service it builds takes the context and the
    // number authority from there.
    abandonPending();
}

OrderConfirmationSheet* OrderConfirmationSheet::present(
    QWidget* parent, ObjectContext& context, Quote& quote, const CompanyProfile& profile, std::function<void()> onCreated)
{
    // The sheet starts with an empty onCreated; presentWindowModal is given that member together
    // with the caller's callback. The creation callback looks at the member only when a result
    // arrives, so one put there after construction still takes effect.
    auto* sheet = new OrderConfirmationSheet(context, quote, profile, {}, AttachedNumberAuthority::currentNumberAuthority(),
        FollowUpSheetParts::presentingWindow(parent));
    FollowUpSheetParts::presentWindowModal(sheet, sheet->d->onCreated, std::move(onCreated));
    return sheet;
}

QList<QuoteLineItem*> OrderConfirmationSheet::offeredLines() const
{
    // Collected anew on each call, in the order of sortedLineItems. Lines of other types get no
    // row, no tick and no place in the input.
    QList<QuoteLineItem*> lines;
    for (QuoteLineItem* line : d->quote->sortedLineItems())
        if (line->itemType() == QLatin1String("standard") || line->itemType() == QLatin1String("text"))
            lines.append(line);
    return lines;
}

bool OrderConfirmationSheet::isSelected(const QuoteLineItem* line) const
{
    return d->selected.contains(line);
}

void OrderConfirmationSheet::toggle(const QuoteLineItem* line)
{
    // remove returns true only when the line was selected, so one call both tests and unticks; the
    // insert runs just for a line that was not there.
    if (!d->selected.remove(line))
        d->selected.insert(line);
    refresh();
}

// Counts priced lines only. Two standard lines and one text line ticked give 2; a single ticked
// text line gives 0, which keeps the create button disabled.
int OrderConfirmationSheet::orderedCount() const
{
    int count = 0;
    for (const QuoteLineItem* line : offeredLines())
        if (line->itemType() == QLatin1String("standard") && d->selected.contains(line))
            ++count;
    return count;
}

QString OrderConfirmationSheet::titleText() const
{
    return LocalizedStrings::text(d->hadConfirmation ? QStringLiteral("Auftragsbestätigung neu erstellen")
                                                     : QStringLiteral("Auftragsbestätigung erstellen"));
}

QString OrderConfirmationSheet::createTitle() const
{
    return LocalizedStrings::text(d->hadConfirmation ? QStringLiteral("Neu erstellen") : QStringLiteral("Erstellen"));
}

QStringList OrderConfirmationSheet::notes() const
{
    QStringList notes;
    if (d->quote->quoteNumber().isEmpty())
        notes.append(LocalizedStrings::text(QStringLiteral("Das Angebot ist noch ein Entwurf und wird dabei ausgestellt.")));
    const QString number = d->quote->orderConfirmationNumber().value_or(QString());
    // A confirmation without a number gets no note, as the sentence needs a number to name.
    if (d->hadConfirmation && !number.isEmpty())
        notes.append(LocalizedStrings::format(
            QStringLiteral("Die bisherige Auftragsbestätigung %@ bleibt als ersetzt im Angebot sichtbar."), { number }));
    return notes;
}

QStringList OrderConfirmationSheet::previewLabels() const
{
    return FollowUpSheetParts::previewLabels(d->preview);
}

// Only the ticked standard lines are handed over, in quote order. The quote goes along with them,
// so the amount rules can take its own settings into account.
QString OrderConfirmationSheet::sumText() const
{
    QList<QuoteLineItem*> chosen;
    for (QuoteLineItem* line : offeredLines())
        if (line->itemType() == QLatin1String("standard") && d->selected.contains(line))
            chosen.append(line);
    return CurrencyStore::format(QuoteAmountRules::orderConfirmationGross(*d->quote, chosen));
}

OrderConfirmationService::Input OrderConfirmationSheet::makeInput() const
{
    OrderConfirmationService::Input input;
    // Ticked text lines go in as well, so the input can hold more IDs than orderedCount reports.
    // One standard and one text line ticked give two IDs and a count of 1.
    for (const QuoteLineItem* line : offeredLines())
        if (d->selected.contains(line))
            input.orderedItemIDs.insert(line->objectID());
    input.purchaseOrderReference = d->purchaseOrder->text();
    input.contractReference = d->contract->text();
    // After the section was removed the binding still has its last date; the field in the input
    // then stays unset.
    if (d->hasDeliveryDate)
        input.deliveryDate = d->deliveryDate->value();
    if (d->hasDeliveryAddress)
        input.deliveryAddress = d->addressFields->address().normalized();
    input.headerNote = d->header->text();
    input.footerNote = d->footer->text();
    return input;
}

// Compares whole inputs instead of remembering edits, so ticking a line and unticking it again
// leaves the sheet unchanged.
bool OrderConfirmationSheet::hasChanges() const
{
    return d->openedWith && makeInput() != *d->openedWith;
}

QString OrderConfirmationSheet::headerNote() const
{
    return d->header->text();
}

QString OrderConfirmationSheet::footerNote() const
{
    return d->footer->text();
}

// Builds a new service for each call, always on the context and authority of this sheet. Creating,
// completing and abandoning therefore turn to the same authority, although no service object is
// kept.
OrderConfirmationService OrderConfirmationSheet::service() const
{
    return OrderConfirmationService(*d->context, DocumentIssuing(*d->context, true, d->authority), true);
}

void OrderConfirmationSheet::abandonPending()
{
    // Clearing the outcome afterwards makes a repeated call do nothing, for example when the
    // prompt was closed and the sheet is destroyed later.
    if (d->pending) {
        service().abandon(*d->pending);
        d->pending.reset();
    }
}

void OrderConfirmationSheet::startCreation()
{
    // The disabled button already stops a second click; this also stops a direct call while an
    // answer is still due.
    if (d->isWorking)
        return;
    // Set before create is called. If the callback runs before create returns, it clears the flag,
    // and setting it only afterwards would leave the button disabled for good.
    d->isWorking = true;
    refresh();
    // The answer may come after the sheet has been closed. The guarded pointer is null by then and
    // the callback returns without touching any state.
    QPointer<OrderConfirmationSheet> self = this;
    service().create(*d->quote, makeInput(), *d->profile,
        [self](std::variant<OrderConfirmationService::Outcome, OrderConfirmationService::Failure> result) {
            if (!self)
                return;
            // Cleared before the result is looked at, so the button works again after a failure
            // and a retry from the prompt gets past the check at the top.
            self->d->isWorking = false;
            self->refresh();
            if (const auto* failure = std::get_if<OrderConfirmationService::Failure>(&result)) {
                self->showError(failure->description());
                return;
            }
            const OrderConfirmationService::Outcome outcome = std::get<OrderConfirmationService::Outcome>(result);
            // Nothing touches the sheet after onCreated on this path, as the callback may close
            // it.
            if (outcome.kind == OrderConfirmationService::Outcome::Kind::created && self->d->onCreated)
                self->d->onCreated();
            else if (outcome.kind == OrderConfirmationService::Outcome::Kind::numbersUnavailable) {
                // Stored before the prompt opens, because each of the prompt's answers works on
                // the pending outcome.
                self->d->pending = outcome;
                self->showUncertainty();
            }
        });
}

void OrderConfirmationSheet::createWithoutGuarantee()
{
    // Without a waiting outcome there are no claimed numbers to complete with, so the call does
    // nothing.
    if (!d->pending)
        return;
    // Copied and cleared before completing. Otherwise closing the sheet through onCreated would
    // let the destructor abandon the numbers the confirmation has just used.
    const OrderConfirmationService::Outcome pending = *d->pending;
    d->pending.reset();
    // The input is read again here, so the confirmation follows the fields as they stand now, not
    // as they stood when creation began.
    const std::variant<bool, OrderConfirmationService::Failure> result
        = service().completeWithoutGuarantee(*d->quote, makeInput(), *d->profile, pending);
    FollowUpSheetParts::finishWithoutGuarantee(result, [this](const QString& text) { showError(text); }, d->onCreated);
}

QAbstractButton* OrderConfirmationSheet::createButton() const
{
    return d->create;
}

QMessageBox* OrderConfirmationSheet::uncertaintyPrompt() const
{
    return d->prompt;
}

QMessageBox* OrderConfirmationSheet::errorAlert() const
{
    return d->alert;
}

void OrderConfirmationSheet::showUncertainty()
{
    // Cancel, retry or a closed prompt give up the numbers claimed so far first.
    d->prompt = FollowUpSheetParts::numberPrompt(this, LocalizedStrings::text(QStringLiteral("Auftragsbestätigung")),
        LocalizedStrings::text(QStringLiteral("Nummer der Auftragsbestätigung kann nicht eindeutig bestätigt werden")),
        [this] {
            // Comes before the new attempt: if that one ends uncertain too, its outcome overwrites
            // pending, and the earlier numbers could no longer be given up.
            abandonPending();
            startCreation();
        },
        [this] { createWithoutGuarantee(); }, [this] { abandonPending(); });
}

void OrderConfirmationSheet::showError(const QString& text)
{
    d->alert = FollowUpSheetParts::errorAlert(this, text);
}

// Adds the parts in the order they appear on screen. It fills the member pointers that refresh and
// makeInput read without a null check, so both rely on this having run to the end.
void OrderConfirmationSheet::build()
{
    QVBoxLayout* column = SheetColumn::scrolling(this);
    FollowUpSheetParts::addHeader(column, QStringLiteral("checkmark.seal"), indigo(), titleText(),
        d->quote->displayNumber() + QStringLiteral(" · ") + LocalizedStrings::text(QStringLiteral("Angebotssumme"))
            + QStringLiteral(": ") + CurrencyStore::format(d->quote->grossTotal()));
    addNotes(column);
    column->addWidget(buildLinesCard());
    d->preview = FollowUpSheetParts::addPreview(column);
    column->addWidget(buildDetailsCard());
    column->addWidget(buildTextsCard());
    FollowUpSheetParts::addFootnote(column, LocalizedStrings::text(QStringLiteral("orderConfirmation.sheet.footnote")));
    // Assigned as the last widget; from here on refresh no longer returns early.
    d->create = FollowUpSheetParts::addButtons(column, this, createTitle(), QStringLiteral("checkmark.seal.fill"));
    connect(d->create, &QAbstractButton::clicked, this, [this] { startCreation(); });
}

void OrderConfirmationSheet::addNotes(QVBoxLayout* column)
{
    for (const QString& note : notes()) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("note"));
        // The selector names the box, so the background and the rounded corners do not spread to
        // frames inside it. The colour is written with its alpha part, since the plain RGB form
        // would turn the 6 percent tint into a full one.
        box->setStyleSheet(QStringLiteral("QFrame#note { background: %1; border-radius: 10px; }")
                               .arg(DesignTokens::withOpacity(indigo(), 0.06).name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        row->addWidget(new SymbolView(QStringLiteral("info.circle"), { TextStyle::Body }, indigo()), 0, Qt::AlignTop);
        auto* text = new StyledLabel(note, { TextStyle::Subheadline }, DesignTokens::primary());
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(box);
    }
}

QWidget* OrderConfirmationSheet::buildLinesCard()
{
    // Stays empty when the quote has no stored language code; the unit names are then asked for
    // without a language.
    const std::optional<DocumentLanguage> language = d->quote->languageCodeSnapshot()
        ? DocumentLanguage::fromRawValue(*d->quote->languageCodeSnapshot())
        : std::nullopt;
    auto* linesCard = new CardContainer(QStringLiteral("Beauftragte Positionen"), QStringLiteral("list.bullet"));
    linesCard->contentLayout()->setSpacing(0);
    const QList<QuoteLineItem*> offered = offeredLines();
    // Counts standard lines only. For standard, text, standard the last line has number 2, so an
    // unnamed one reads as position 2 although it is the third row.
    int standardNumber = 0;
    for (qsizetype i = 0; i < offered.size(); ++i) {
        QuoteLineItem* line = offered[i];
        const bool standard = line->itemType() == QLatin1String("standard");
        if (standard)
            ++standardNumber;
        linesCard->contentLayout()->addWidget(lineToggle(*line, standard, standardNumber, language));
        // Puts dividers between the rows only: three lines get two, and a single line gets none.
        if (i + 1 < offered.size())
            linesCard->contentLayout()->addWidget(FollowUpSheetParts::divider());
    }
    return linesCard;
}

QWidget* OrderConfirmationSheet::lineToggle(
    QuoteLineItem& line, bool standard, int standardNumber, const std::optional<DocumentLanguage>& language)
{
    const auto [button, row, tick] = FollowUpSheetParts::toggleRow(10);
    // Registers the symbol under its line. The tick itself is first set by the refresh after
    // build.
    d->ticks.insert(&line, tick);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The number is used only for a line without a name.
    const QString title = line.name().isEmpty()
        ? LocalizedStrings::text(QStringLiteral("Position")) + QLatin1Char(' ') + QString::number(standardNumber)
        : line.name();
    auto* titleLabel = new StyledLabel(title, { TextStyle::Body }, DesignTokens::primary());
    // The labels lie on top of the button and would catch the click; with this attribute it
    // reaches the button wherever the row is hit.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleLabel);
    if (line.itemDescription() && !line.itemDescription()->isEmpty()) {
        auto* description = new StyledLabel(*line.itemDescription(), { TextStyle::Caption }, DesignTokens::secondary());
        description->setWordWrap(true);
        description->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(description);
    }
    StyledLabel* trailing = nullptr;
    // A standard line gets quantity, unit and unit price below its title and its own gross at the
    // right; a text line has no amounts and shows a caption there instead.
    if (standard) {
        auto* detail = new StyledLabel(QLocale().toString(line.quantity()) + QLatin1Char(' ')
                + UnitVocabulary::inflectedName(line.unit(), line.quantity(), language) + QStringLiteral(" × ")
                + CurrencyStore::format(line.unitPrice()),
            { TextStyle::Caption }, DesignTokens::tertiary());
        detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(detail);
        const double gross = FollowUpSheetParts::lineGross(line, d->quote->pricesIncludeVat());
        trailing = new StyledLabel(CurrencyStore::format(gross), { TextStyle::Body, QFont::Medium, true }, DesignTokens::primary());
    } else {
        trailing = new StyledLabel(LocalizedStrings::text(QStringLiteral("Freitext")), { TextStyle::Caption }, DesignTokens::tertiary());
    }
    trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addLayout(texts, 1);
    row->addWidget(trailing, 0, Qt::AlignTop);
    // A push button takes its size from its own text and icon, not from a layout inside it, so the
    // height is set by hand. This has to wait until the labels are in the row, as the hint counts
    // only what it already holds.
    button->setMinimumHeight(row->sizeHint().height());
    // Captures the address of the line itself, because the reference parameter ends with this call
    // while the click comes later.
    connect(button, &QPushButton::clicked, this, [this, target = &line] { toggle(target); });
    return button;
}

QWidget* OrderConfirmationSheet::buildDetailsCard()
{
    auto* details = new CardContainer(QStringLiteral("Angaben"), QStringLiteral("doc.text"));
    details->contentLayout()->setSpacing(14);
    d->purchaseOrder = new ModernTextField(QStringLiteral("Bestellnummer des Kunden"), QStringLiteral("4500123401"));
    d->purchaseOrder->setText(d->quote->purchaseOrderReference().value_or(QString()));
    d->contract = new ModernTextField(QStringLiteral("Vertragsnummer"), QStringLiteral("V-2026-001"));
    d->contract->setText(d->quote->contractReference().value_or(QString()));
    details->contentLayout()->addWidget(d->purchaseOrder);
    details->contentLayout()->addWidget(d->contract);
    d->dateSection = new OptionalFieldSection(QStringLiteral("Liefertermin"), QString(),
        new ModernDateRow(QStringLiteral("Liefertermin"), d->deliveryDate, QStringLiteral("calendar"), std::nullopt,
            { DateShortcut::today() }));
    // Removing the date only clears the flag. The binding keeps its value, so adding the section
    // again brings the same date back.
    connect(d->dateSection, &OptionalFieldSection::removeRequested, this, [this] {
        d->hasDeliveryDate = false;
        refresh();
    });
    details->contentLayout()->addWidget(d->dateSection);
    // Creates the section that the next line adds and the fields that the address chip below works
    // on.
    buildAddressSection();
    details->contentLayout()->addWidget(d->addressSection);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    d->dateChip = new AddFieldChip(QStringLiteral("Liefertermin"));
    connect(d->dateChip, &AddFieldChip::clicked, this, [this] {
        d->hasDeliveryDate = true;
        refresh();
    });
    d->addressChip = new AddFieldChip(QStringLiteral("Liefer-/Leistungsort"));
    connect(d->addressChip, &AddFieldChip::clicked, this, [this] {
        // Only an empty address is prefilled, and only with a country; an address already entered
        // is left as it is.
        if (d->addressFields->address().isEmpty()) {
            DeliveryAddress prefilled;
            prefilled.country = FollowUpSheetParts::deliveryCountry(d->quote->client(), *d->profile);
            d->addressFields->setAddress(prefilled);
        }
        d->hasDeliveryAddress = true;
        refresh();
    });
    // The section to reveal is looked up through a function when it is needed.
    d->dateChip->setReveals(this, [this] { return d->dateSection; });
    d->addressChip->setReveals(this, [this] { return d->addressSection; });
    chips->addWidget(d->dateChip);
    chips->addWidget(d->addressChip);
    chips->addStretch(1);
    details->contentLayout()->addLayout(chips);
    return details;
}

void OrderConfirmationSheet::buildAddressSection()
{
    const FollowUpSheetParts::AddressPart address
        = FollowUpSheetParts::addressPart(*d->profile, QStringLiteral("deliveryAddress.incomplete"));
    d->addressFields = address.fields;
    d->addressWarning = address.warning;
    // Without a readable stored address the flag stays false and the section starts hidden behind
    // its chip.
    if (const std::optional<DeliveryAddress> stored = DeliveryAddress::fromJson(d->quote->deliveryAddressJSON())) {
        d->hasDeliveryAddress = true;
        d->addressFields->setAddress(*stored);
    }
    // Connected after the stored address was set, so that seeding does not set off a refresh.
    connect(d->addressFields, &DeliveryNoteAddressFields::addressChanged, this, [this] { refresh(); });
    d->addressSection = new OptionalFieldSection(
        QStringLiteral("Liefer-/Leistungsort"), QStringLiteral("orderConfirmation.deliveryAddress.caption"), address.content);
    connect(d->addressSection, &OptionalFieldSection::removeRequested, this, [this] {
        d->hasDeliveryAddress = false;
        // Unlike the date, a removed address is emptied, so the chip finds nothing there next time
        // and prefills the country again.
        d->addressFields->setAddress({});
        refresh();
    });
}

QWidget* OrderConfirmationSheet::buildTextsCard()
{
    auto* texts = new CardContainer(QStringLiteral("Texte"), QStringLiteral("text.quote"));
    texts->contentLayout()->setSpacing(14);
    d->header = new ModernTextArea(QStringLiteral("Kopftext"), QStringLiteral("Text oberhalb der Positionen (optional)"));
    d->footer = new ModernTextArea(QStringLiteral("Fußtext"), QStringLiteral("Text unterhalb der Summen (optional)"));
    // An earlier confirmation brings back its own texts, even empty ones, instead of the
    // profile's. Only a first one starts from the profile's texts for this client.
    if (d->hadConfirmation) {
        d->header->setText(d->quote->orderConfirmationHeaderNote().value_or(QString()));
        d->footer->setText(d->quote->orderConfirmationFooterNote().value_or(QString()));
    } else {
        d->header->setText(d->profile->orderConfirmationHeaderNote(d->quote->client()).value_or(QString()));
        d->footer->setText(d->profile->orderConfirmationFooterNote(d->quote->client()).value_or(QString()));
    }
    texts->contentLayout()->addWidget(d->header);
    texts->contentLayout()->addWidget(d->footer);
    return texts;
}

void OrderConfirmationSheet::refresh()
{
    // Field signals can arrive while the form is still being built, when some of the widgets used
    // below are still null.
    if (!d->create)
        return;
    for (auto it = d->ticks.cbegin(); it != d->ticks.cend(); ++it)
        FollowUpSheetParts::setTicked(it.value(), d->selected.contains(it.key()));
    // Section and chip are opposites: exactly one of the two is meant to show for the date, and
    // likewise for the address.
    d->dateSection->setVisible(d->hasDeliveryDate);
    d->dateChip->setVisible(!d->hasDeliveryDate);
    d->addressSection->setVisible(d->hasDeliveryAddress);
    d->addressChip->setVisible(!d->hasDeliveryAddress);
    const DeliveryAddress address = d->addressFields->address();
    // An empty address gives no warning; one that has some content but is not usable does. The
    // warning only informs, as the button state below does not depend on it.
    d->addressWarning->setVisible(!address.isEmpty() && !address.isUsable());

    QLayout* layout = d->preview->layout();
    // The preview is built from scratch each time, so rows of the previous selection must go first
    // or they would pile up.
    FollowUpSheetParts::clear(layout);
    const int ordered = orderedCount();
    // The total for the "x of y" row and the test for a full order. Text lines are left out, as
    // they are in orderedCount, so the two numbers can be compared.
    int offeredStandard = 0;
    for (const QuoteLineItem* line : offeredLines())
        offeredStandard += line->itemType() == QLatin1String("standard") ? 1 : 0;
    if (ordered == 0) {
        auto* text = new StyledLabel(LocalizedStrings::text(QStringLiteral("orderConfirmation.error.noOrderedItems")),
            { TextStyle::Subheadline }, DesignTokens::secondary());
        text->setWordWrap(true);
        layout->addWidget(text);
    } else {
        layout->addWidget(
            new SummaryRow(LocalizedStrings::plural(QStringLiteral("Beauftragte Positionen (%lld von %lld)"),
                               double(qlonglong(ordered)), { qlonglong(ordered), qlonglong(offeredStandard) }),
                QString(), { true, false, false }));
        const double discount = d->quote->discountValue();
        // A percentage applies to any selection, a fixed amount only to the full order. With three
        // standard lines and a fixed discount of 50, ticking all three shows the carry-over row;
        // ticking two shows the hint at the end instead.
        if (discount > 0 && d->quote->discountIsPercentage())
            layout->addWidget(FollowUpSheetParts::percentDiscountRow(discount));
        else if (discount > 0 && ordered == offeredStandard)
            layout->addWidget(new SummaryRow(QStringLiteral("Fester Rabatt des Angebots wird übernommen"), QString(), { true, false, false }));
        // A raw value that gives no tax mode is labelled like the regular one, as a gross sum.
        const std::optional<TaxMode> mode = TaxMode::fromRawValue(d->quote->taxModeRaw());
        layout->addWidget(new SummaryRow(!mode || *mode == TaxMode::regular ? QStringLiteral("Auftragssumme (brutto)")
                                                                             : QStringLiteral("Auftragssumme"),
            sumText(), { false, true, false }));
        if (discount > 0 && !d->quote->discountIsPercentage() && ordered != offeredStandard) {
            auto* hint = new StyledLabel(LocalizedStrings::text(QStringLiteral("orderConfirmation.fixedDiscount.hint")),
                { TextStyle::Caption }, DesignTokens::secondary());
            hint->setWordWrap(true);
            layout->addWidget(hint);
        }
    }
    // Needs at least one priced line and no creation under way.
    d->create->setEnabled(ordered > 0 && !d->isWorking);
    reportChanges();
}
