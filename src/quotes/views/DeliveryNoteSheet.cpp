// The delivery note sheet: its state, its controls and the way to the service.
#include "quotes/views/DeliveryNoteSheet.h"

#include "quotes/views/DeliveryNoteAddressFields.h"
#include "quotes/views/FollowUpSheetParts.h"

#include "catalog/UnitVocabulary.h"
#include "format/AmountInput.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/QuantityField.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SheetColumn.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Lets the user pick lines, quantities, date, address and texts for a delivery note and hands them
// to DeliveryNoteService. The constructor seeds the state from the invoice or quote, builds the
// controls and then records the opening entry for hasChanges(). Ticks, quantities and the address
// live in State, and their setters end in refresh(), which brings the controls in line; the date,
// the reference and the two notes are read from their controls. startCreation() runs the service
// and reacts to its result, and createWithoutGuarantee() is the second way, offered by the number
// prompt.
QColor sheetBrown()
{
    return DesignTokens::brown();
}

// The language stored with the invoice or, failing that, the quote. None when no code is stored or
// the code is not a known one, so callers must cope with an empty language.
std::optional<DocumentLanguage> languageOf(const DeliveryNoteService::Source& source)
{
    std::optional<QString> code;
    if (source.invoice())
        code = source.invoice()->languageCodeSnapshot();
    else if (source.quote())
        code = source.quote()->languageCodeSnapshot();
    return code ? DocumentLanguage::fromRawValue(*code) : std::nullopt;
}

} // namespace

struct DeliveryNoteSheet::State
{
    // The context and the profile are borrowed from the constructor's references and must outlive
    // the sheet.
    ObjectContext* context = nullptr;
    DeliveryNoteService::Source source;
    const CompanyProfile* profile = nullptr;
    std::function<void()> onCreated;
    std::shared_ptr<NumberAuthority> authority;

    // Filled once by seed(). Its order fixes the order of the rows and of the lines sent to the
    // service.
    QList<DeliveryNoteService::Item> items;
    QSet<ObjectID> selectedIDs;
    // The text as typed, not a number, so an unreadable entry stays in the field and can be
    // explained. Text lines have no entry here.
    QHash<ObjectID, QString> quantityTexts;
    DateBinding* deliveryDate = nullptr;
    // Kept apart from the address itself: the section can be open while the address is still
    // blank.
    bool hasDeliveryAddress = false;
    DeliveryAddress address;
    // Set while a creation runs. It disables the button through canCreate() and stops a second
    // start.
    bool isWorking = false;

    // The controls of one line that refreshRow() updates. For a text line the quantity, its hint
    // and the unit stay null.
    struct Row
    {
        SymbolView* tick = nullptr;
        StyledLabel* hint = nullptr;
        QLineEdit* quantity = nullptr;
        QWidget* quantityHint = nullptr;
        StyledLabel* unit = nullptr;
    };
    // Runs parallel to items: rows[i] shows items[i], which the lookups by index rely on.
    QList<Row> rows;
    ModernTextField* orderReference = nullptr;
    ModernTextArea* headerNote = nullptr;
    ModernTextArea* footerNote = nullptr;
    OptionalFieldSection* addressSection = nullptr;
    DeliveryNoteAddressFields* addressFields = nullptr;
    StyledLabel* addressWarning = nullptr;
    AddFieldChip* addressChip = nullptr;
    // Created last in build(), so a null here tells refresh() that the controls are not complete
    // yet.
    ModernActionButton* create = nullptr;
    // Guarded pointers turn null when their box is destroyed, so the getters cannot return a
    // dangling one.
    QPointer<QMessageBox> prompt;
    QPointer<QMessageBox> alert;
    // True while refresh() writes the address into the fields, so that their signal is not taken
    // for user input.
    bool settingAddress = false;

    // What the user can change, as the sheet opened.
    struct Entry
    {
        QSet<ObjectID> selected;
        QHash<ObjectID, QString> quantities;
        Date deliveryDate;
        bool hasAddress = false;
        DeliveryAddress address;
        QString orderReference;
        QString headerNote;
        QString footerNote;
        // Compares member by member. A new editable value must be added to this struct and, at the
        // same position, to entry().
        bool operator==(const Entry&) const = default;
    };
    // Dereferences the controls, so it may be called only after build().
    Entry entry() const
    {
        return { selectedIDs, quantityTexts, deliveryDate->value(), hasDeliveryAddress, address, orderReference->text(),
            headerNote->text(), footerNote->text() };
    }
    // Empty until the constructor has finished filling the sheet; until then hasChanges() answers
    // false.
    std::optional<Entry> openedWith;

    State(DeliveryNoteService::Source s) : source(s) { }
};

DeliveryNoteSheet::DeliveryNoteSheet(ObjectContext& context, DeliveryNoteService::Source source,
    const CompanyProfile& profile, std::function<void()> onCreated, std::shared_ptr<NumberAuthority> authority,
    QWidget* parent)
    : EditorSheet(parent)
    , d(std::make_unique<State>(source))
{
    d->context = &context;
    d->profile = &profile;
    d->onCreated = std::move(onCreated);
    d->authority = std::move(authority);
    d->deliveryDate = new DateBinding(Date::now(), this);
    setWindowTitle(LocalizedStrings::text(QStringLiteral("Lieferschein erstellen")));
    setMinimumSize(580, 680);
    resize(640, 780);
    // The order matters: build() makes its rows from the seeded items, refresh() needs the
    // finished controls, and the opening entry must be taken after all prefilled values are in
    // place, or the sheet would open as changed.
    seed();
    build();
    refresh();
    d->openedWith = d->entry();
    // The fields that refresh nothing else still turn the answer.
    connect(d->deliveryDate, &DateBinding::valueChanged, this, &DeliveryNoteSheet::reportChanges);
    connect(d->orderReference, &ModernTextField::textChanged, this, &DeliveryNoteSheet::reportChanges);
    connect(d->headerNote, &ModernTextArea::textChanged, this, &DeliveryNoteSheet::reportChanges);
    connect(d->footerNote, &ModernTextArea::textChanged, this, &DeliveryNoteSheet::reportChanges);
}

// Defined here because unique_ptr needs the complete State to delete it, and State is complete
// only in this file.
DeliveryNoteSheet::~DeliveryNoteSheet() = default;

DeliveryNoteSheet* DeliveryNoteSheet::present(QWidget* parent, ObjectContext& context,
    DeliveryNoteService::Source source, const CompanyProfile& profile, std::function<void()> onCreated)
{
    // The sheet starts with an empty callback. The helper then receives both the sheet's own
    // callback slot and the caller's function.
    auto* sheet = new DeliveryNoteSheet(context, source, profile, {}, AttachedNumberAuthority::currentNumberAuthority(),
        FollowUpSheetParts::presentingWindow(parent));
    FollowUpSheetParts::presentWindowModal(sheet, sheet->d->onCreated, std::move(onCreated));
    return sheet;
}

// ---- State ----------------------------------------------------------------------------------------

void DeliveryNoteSheet::seed()
{
    d->items = DeliveryNoteService::items(d->source);
    for (const DeliveryNoteService::Item& item : d->items) {
        // Credit lines start unticked, and so do goods with a quantity of zero or less. Text lines
        // start ticked unless they are credits.
        if (!item.isCredit && (item.isText || item.quantity > 0))
            d->selectedIDs.insert(item.id);
        if (!item.isText)
            d->quantityTexts.insert(item.id, quantityNumberText(item.quantity));
    }
    std::optional<QString> deliveryJSON;
    if (const Invoice* invoice = d->source.invoice())
        deliveryJSON = invoice->deliveryAddressJSON();
    else if (const Quote* quote = d->source.quote())
        deliveryJSON = quote->deliveryAddressJSON();
    // An invoice or quote without a readable address leaves the section closed.
    if (const std::optional<DeliveryAddress> stored = DeliveryAddress::fromJson(deliveryJSON)) {
        d->hasDeliveryAddress = true;
        d->address = *stored;
    }
}

const QList<DeliveryNoteService::Item>& DeliveryNoteSheet::items() const
{
    return d->items;
}

bool DeliveryNoteSheet::isSelected(const ObjectID& id) const
{
    return d->selectedIDs.contains(id);
}

void DeliveryNoteSheet::toggle(const ObjectID& id)
{
    // remove() reports whether the id was there, so an id that was ticked is now gone and any
    // other is added.
    if (!d->selectedIDs.remove(id))
        d->selectedIDs.insert(id);
    refresh();
}

QString DeliveryNoteSheet::quantityText(const ObjectID& id) const
{
    return d->quantityTexts.value(id);
}

void DeliveryNoteSheet::setQuantityText(const ObjectID& id, const QString& text)
{
    // Stored first, because refresh() judges the line by this text and not by the field.
    d->quantityTexts.insert(id, text);
    for (qsizetype i = 0; i < d->items.size(); ++i) {
        // While the user types, field and text already agree and the field is left alone; setting
        // it again would move the cursor. A text line has no field to update.
        if (d->items[i].id == id && d->rows[i].quantity && d->rows[i].quantity->text() != text)
            d->rows[i].quantity->setText(text);
    }
    refresh();
}

std::optional<double> DeliveryNoteSheet::parseQuantity(const QString& text)
{
    return QuantityField::reading(text).number;
}

QString DeliveryNoteSheet::quantityNumberText(double value)
{
    return FollowUpSheetParts::decimalText(value, 4);
}

// Compares the typed quantity with the source's. With 10 in the source, 6 gives the partial
// delivery text, 12 gives the "more than" text and 10 gives none. Unreadable or non-positive input
// gets no hint here, since refreshRow() reports it in other ways.
std::optional<QString> DeliveryNoteSheet::quantityHint(const DeliveryNoteService::Item& item) const
{
    const std::optional<double> typed = parseQuantity(quantityText(item.id));
    // The tolerance absorbs rounding in the shown text: 0.33333 in the source against 0.3333 in
    // the field differs by 0.00003 and counts as equal.
    if (!typed || *typed <= 0 || std::fabs(*typed - item.quantity) <= 0.00005)
        return std::nullopt;
    const QString argument = quantityNumberText(item.quantity) + QLatin1Char(' ')
        + UnitVocabulary::inflectedName(item.unit, item.quantity, languageOf(d->source));
    return LocalizedStrings::format(item.quantity > *typed ? QStringLiteral("Teillieferung (im Beleg %@)")
                                                            : QStringLiteral("Mehr als im Beleg (%@)"),
        { argument });
}

// An unticked line is never invalid, whatever its field holds. The method does not look at whether
// a line is text, so callers leave text lines out first.
bool DeliveryNoteSheet::isQuantityInvalid(const ObjectID& id) const
{
    if (!d->selectedIDs.contains(id))
        return false;
    const std::optional<double> value = parseQuantity(quantityText(id));
    return !value || *value <= 0;
}

bool DeliveryNoteSheet::hasInvalidQuantity() const
{
    for (const DeliveryNoteService::Item& item : d->items) {
        if (!item.isText && isQuantityInvalid(item.id))
            return true;
    }
    return false;
}

bool DeliveryNoteSheet::hasChanges() const
{
    // Compares with the opening state rather than noting edits, so typing a value and then
    // restoring it counts as no change.
    return d->openedWith && d->entry() != *d->openedWith;
}

// Needs at least one ticked goods line; ticked text lines alone are not enough. The address plays
// no part, so an incomplete one brings a warning but does not hold back the button.
bool DeliveryNoteSheet::canCreate() const
{
    bool anyGoods = false;
    for (const DeliveryNoteService::Item& item : d->items)
        anyGoods = anyGoods || (!item.isText && d->selectedIDs.contains(item.id));
    return anyGoods && !hasInvalidQuantity() && !d->isWorking;
}

DeliveryNoteService::Input DeliveryNoteSheet::makeInput() const
{
    DeliveryNoteService::Input input;
    // Walks the items rather than the set of ticked ids, because a QSet has no dependable order
    // and the lines should keep that of the source.
    for (const DeliveryNoteService::Item& item : d->items) {
        if (!d->selectedIDs.contains(item.id))
            continue;
        // Text lines carry quantity 0. A goods line whose text gives no number would also become
        // 0, a case canCreate() keeps from the button.
        input.lines.append({ item.id, item.isText ? 0 : parseQuantity(quantityText(item.id)).value_or(0) });
    }
    input.deliveryDate = d->deliveryDate->value();
    // Left unset while the section is closed, whatever the stored address holds.
    if (d->hasDeliveryAddress)
        input.deliveryAddress = d->address.normalized();
    input.purchaseOrderReference = d->orderReference ? d->orderReference->text() : QString();
    input.headerNote = d->headerNote ? d->headerNote->text() : QString();
    input.footerNote = d->footerNote ? d->footerNote->text() : QString();
    return input;
}

// Names the document the goods belong to: the invoice, else the quote's order confirmation, else
// the quote itself. A confirmation number of blanks counts as missing. The result is empty without
// either source.
QString DeliveryNoteSheet::referenceLine() const
{
    if (const Invoice* invoice = d->source.invoice())
        return LocalizedStrings::format(QStringLiteral("deliveryNote.reference.invoice"), { invoice->invoiceNumber() });
    const Quote* quote = d->source.quote();
    if (!quote)
        return {};
    const QString order = quote->orderConfirmationNumber().value_or(QString());
    if (!order.trimmed().isEmpty())
        return LocalizedStrings::format(QStringLiteral("deliveryNote.reference.order"), { order });
    return LocalizedStrings::format(QStringLiteral("deliveryNote.reference.quote"), { quote->displayNumber() });
}

void DeliveryNoteSheet::setDeliveryDate(const Date& date)
{
    d->deliveryDate->setValue(date);
}

void DeliveryNoteSheet::setPurchaseOrderReference(const QString& text)
{
    d->orderReference->setText(text);
}

void DeliveryNoteSheet::setHeaderNote(const QString& text)
{
    d->headerNote->setText(text);
}

void DeliveryNoteSheet::setFooterNote(const QString& text)
{
    d->footerNote->setText(text);
}

void DeliveryNoteSheet::addDeliveryAddress()
{
    // Only an empty address gets the suggested country; one that already has content is shown as
    // it is.
    if (d->address.isEmpty()) {
        const Client* client = d->source.invoice() ? d->source.invoice()->client()
                                                   : (d->source.quote() ? d->source.quote()->client() : nullptr);
        d->address = DeliveryAddress {};
        d->address.country = FollowUpSheetParts::deliveryCountry(client, *d->profile);
    }
    d->hasDeliveryAddress = true;
    refresh();
}

void DeliveryNoteSheet::removeDeliveryAddress()
{
    d->hasDeliveryAddress = false;
    // Cleared as well as hidden, so that adding the address again starts afresh with the suggested
    // country.
    d->address = DeliveryAddress {};
    refresh();
}

bool DeliveryNoteSheet::hasDeliveryAddress() const
{
    return d->hasDeliveryAddress;
}

DeliveryAddress DeliveryNoteSheet::deliveryAddress() const
{
    return d->address;
}

void DeliveryNoteSheet::setDeliveryAddress(const DeliveryAddress& address)
{
    // Changes the value but does not open the section; makeInput() leaves the address out until
    // hasDeliveryAddress is set.
    d->address = address;
    refresh();
}

bool DeliveryNoteSheet::showsIncompleteAddress() const
{
    // A section just opened and still empty is not yet called incomplete.
    return d->hasDeliveryAddress && !d->address.isEmpty() && !d->address.isUsable();
}

// ---- Creating ---------------------------------------------------------------------------------------

DeliveryNoteService DeliveryNoteSheet::service() const
{
    // Made anew for each call from the sheet's context and number authority, so the sheet keeps no
    // service between attempts.
    return DeliveryNoteService(*d->context, DocumentIssuing(*d->context, true, d->authority), true);
}

// Collects the input, starts the service and handles the result in a callback. The prompt for an
// unconfirmed number calls it again, so it has to work repeatedly on the same sheet.
void DeliveryNoteSheet::startCreation()
{
    if (d->isWorking || TypedInputCheck::refuse(this))
        return;
    // Set before refresh(), which then disables the button for as long as the service works.
    d->isWorking = true;
    refresh();
    // The sheet may be gone when the result arrives. The guarded pointer is then null and the
    // result is dropped without touching the sheet.
    QPointer<DeliveryNoteSheet> self = this;
    service().create(d->source, makeInput(), *d->profile, [self](std::variant<DeliveryNoteService::Outcome,
                                                                     DeliveryNoteService::Failure> result) {
        if (!self)
            return;
        // Cleared before the result is handled: the number prompt can lead back to
        // startCreation(), which returns at once while this is set.
        self->d->isWorking = false;
        self->refresh();
        if (const auto* failure = std::get_if<DeliveryNoteService::Failure>(&result)) {
            self->showError(failure->description());
            return;
        }
        switch (std::get<DeliveryNoteService::Outcome>(result)) {
        case DeliveryNoteService::Outcome::created:
            // The callback may be empty, and calling an empty std::function throws.
            if (self->d->onCreated)
                self->d->onCreated();
            break;
        case DeliveryNoteService::Outcome::numberUnavailable:
            self->showUncertainty();
            break;
        // No message and no callback here; the sheet stays as it is with the user's entries.
        case DeliveryNoteService::Outcome::notSaved:
            break;
        }
    });
}

// Runs when the user chooses to go on although the number could not be confirmed. The input is
// collected again, and the result comes back directly instead of through a callback, so isWorking
// is not used.
void DeliveryNoteSheet::createWithoutGuarantee()
{
    const std::variant<bool, DeliveryNoteService::Failure> result
        = service().createWithoutGuarantee(d->source, makeInput(), *d->profile);
    FollowUpSheetParts::finishWithoutGuarantee(result, [this](const QString& text) { showError(text); }, d->onCreated);
}

bool DeliveryNoteSheet::isWorking() const
{
    return d->isWorking;
}

QAbstractButton* DeliveryNoteSheet::createButton() const
{
    return d->create;
}

QMessageBox* DeliveryNoteSheet::uncertaintyPrompt() const
{
    return d->prompt;
}

QMessageBox* DeliveryNoteSheet::errorAlert() const
{
    return d->alert;
}

// Null for an unknown id and also for a text line, which has no quantity field.
QLineEdit* DeliveryNoteSheet::quantityField(const ObjectID& id) const
{
    for (qsizetype i = 0; i < d->items.size(); ++i)
        if (d->items[i].id == id)
            return d->rows[i].quantity;
    return nullptr;
}

// Offers two ways on: try the normal creation again, or create without a confirmed number.
void DeliveryNoteSheet::showUncertainty()
{
    d->prompt = FollowUpSheetParts::numberPrompt(this, LocalizedStrings::text(QStringLiteral("Lieferschein")),
        LocalizedStrings::text(QStringLiteral("Nummer des Lieferscheins kann nicht eindeutig bestätigt werden")),
        [this] { startCreation(); }, [this] { createWithoutGuarantee(); }, {});
}

void DeliveryNoteSheet::showError(const QString& text)
{
    d->alert = FollowUpSheetParts::errorAlert(this, text);
}

// ---- Controls -------------------------------------------------------------------------------------

void DeliveryNoteSheet::build()
{
    QVBoxLayout* column = SheetColumn::scrolling(this);
    FollowUpSheetParts::addHeader(column, QStringLiteral("shippingbox"), sheetBrown(),
        LocalizedStrings::text(QStringLiteral("Lieferschein erstellen")), referenceLine());
    column->addWidget(buildLinesCard());
    column->addWidget(buildDetailsCard());
    column->addWidget(buildTextsCard());
    FollowUpSheetParts::addFootnote(column, LocalizedStrings::text(QStringLiteral("deliveryNote.sheet.footnote")));
    d->create = FollowUpSheetParts::addButtons(column, this, QStringLiteral("Erstellen"), QStringLiteral("shippingbox.fill"));
    connect(d->create, &QAbstractButton::clicked, this, [this] { startCreation(); });
}

QWidget* DeliveryNoteSheet::buildLinesCard()
{
    // Lines.
    auto* linesCard = new CardContainer(QStringLiteral("Gelieferte Positionen"), QStringLiteral("list.bullet"));
    // Looked up once for all rows, since the source's language is the same for each.
    const std::optional<DocumentLanguage> language = languageOf(d->source);
    for (qsizetype i = 0; i < d->items.size(); ++i) {
        const DeliveryNoteService::Item item = d->items[i];
        if (i > 0)
            linesCard->contentLayout()->addWidget(FollowUpSheetParts::divider());
        addLineRow(linesCard->contentLayout(), item, language);
    }
    return linesCard;
}

// Builds one line: a button with tick, name, description and hint on the left, and the quantity
// with its unit or a "Freitext" mark on the right. Every call must append exactly one row to keep
// rows and items parallel.
void DeliveryNoteSheet::addLineRow(
    QVBoxLayout* rows, const DeliveryNoteService::Item& item, const std::optional<DocumentLanguage>& language)
{
    State::Row row;
    auto* rowWidget = new QWidget;
    auto* rowLayout = new QHBoxLayout(rowWidget);
    rowLayout->setContentsMargins(0, 8, 0, 8);
    rowLayout->setSpacing(12);
    const auto [toggleButton, toggleLayout, tick] = FollowUpSheetParts::toggleRow(0);
    row.tick = tick;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A line without a name is shown by its position, such as "Position 3".
    const QString name = item.name.isEmpty()
        ? LocalizedStrings::text(QStringLiteral("Position")) + QLatin1Char(' ') + QString::number(item.position)
        : item.name;
    auto* titleLabel = new StyledLabel(name, { TextStyle::Body }, DesignTokens::primary());
    titleLabel->setWordWrap(true);
    // The labels let clicks through, so pressing any text toggles the line.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleLabel);
    if (item.description && !item.description->isEmpty()) {
        auto* description = new StyledLabel(*item.description, { TextStyle::Caption }, DesignTokens::secondary());
        description->setWordWrap(true);
        // Room for two lines of text plus 2 pixels; a longer description is cut off there.
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        description->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(description);
    }
    row.hint = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::orange());
    row.hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until refreshRow() has something to say, so it takes no space in the minimum height
    // computed below.
    row.hint->hide();
    texts->addWidget(row.hint);
    toggleLayout->addLayout(texts, 1);
    // A QPushButton sizes itself by its own text and icon, not by a layout inside it, so the
    // height is taken from the layout once all texts are in.
    toggleButton->setMinimumHeight(toggleLayout->sizeHint().height());
    // The id is captured by value: `item` refers to a loop variable of buildLinesCard() that is
    // gone by the time of a click.
    connect(toggleButton, &QPushButton::clicked, this, [this, id = item.id] { toggle(id); });
    rowLayout->addWidget(toggleButton, 1);

    if (item.isText) {
        rowLayout->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Freitext")),
                                 { TextStyle::Caption }, DesignTokens::tertiary()),
            0, Qt::AlignTop);
    } else {
        row.quantity = new QLineEdit(quantityText(item.id));
        row.quantity->setPlaceholderText(QStringLiteral("0"));
        row.quantity->setAccessibleName(LocalizedStrings::text(QStringLiteral("Menge")));
        row.quantity->setAlignment(Qt::AlignRight);
        row.quantity->setFixedWidth(72);
        row.quantity->setFont(ScaledFont::font({ TextStyle::Body, std::nullopt, true }));
        // textEdited fires for user input but not for setText(), so setQuantityText() can write to
        // the field without calling itself.
        connect(row.quantity, &QLineEdit::textEdited, this,
            [this, id = item.id](const QString& text) { setQuantityText(id, text); });
        // Marked by `refreshRow`: only a ticked line's quantity counts.
        row.quantityHint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::quantity);
        rowLayout->addWidget(row.quantity, 0, Qt::AlignVCenter);
        row.unit = new StyledLabel(UnitVocabulary::inflectedName(item.unit, item.quantity, language),
            { TextStyle::Subheadline }, DesignTokens::secondary());
        row.unit->setMinimumWidth(36);
        rowLayout->addWidget(row.unit, 0, Qt::AlignVCenter);
    }
    rows->addWidget(rowWidget);
    // The reason stands beneath the box it speaks of, at the right edge of the line.
    if (auto* hint = qobject_cast<QLabel*>(row.quantityHint)) {
        hint->setAlignment(Qt::AlignRight | Qt::AlignTop);
        rows->addWidget(hint);
    }
    // Appended for text lines too, with their quantity pointers null; skipping them would shift
    // every later index.
    d->rows.append(row);
}

QWidget* DeliveryNoteSheet::buildDetailsCard()
{
    // Details.
    auto* details = new CardContainer(QStringLiteral("Angaben"), QStringLiteral("doc.text"));
    details->contentLayout()->setSpacing(14);
    details->contentLayout()->addWidget(new ModernDateRow(QStringLiteral("Lieferdatum"), d->deliveryDate,
        QStringLiteral("shippingbox"), std::nullopt, { DateShortcut::today() }));
    d->orderReference = new ModernTextField(QStringLiteral("Bestellnummer des Kunden"), QStringLiteral("4500123456"));
    // The customer's order number is carried over from the source and stays editable.
    if (const Invoice* invoice = d->source.invoice())
        d->orderReference->setText(invoice->purchaseOrderReference().value_or(QString()));
    else if (const Quote* quote = d->source.quote())
        d->orderReference->setText(quote->purchaseOrderReference().value_or(QString()));
    details->contentLayout()->addWidget(d->orderReference);

    const FollowUpSheetParts::AddressPart address
        = FollowUpSheetParts::addressPart(*d->profile, QStringLiteral("deliveryNote.deliveryAddress.incomplete"));
    d->addressFields = address.fields;
    d->addressWarning = address.warning;
    d->addressSection = new OptionalFieldSection(
        QStringLiteral("Lieferanschrift"), QStringLiteral("deliveryNote.deliveryAddress.caption"), address.content);
    connect(d->addressSection, &OptionalFieldSection::removeRequested, this, [this] { removeDeliveryAddress(); });
    connect(d->addressFields, &DeliveryNoteAddressFields::addressChanged, this, [this] {
        // setAddress() sends its signal even when refresh() is the caller. Without this check the
        // handler would start a second refresh() inside the first.
        if (d->settingAddress)
            return;
        d->address = d->addressFields->address();
        refresh();
    });
    details->contentLayout()->addWidget(d->addressSection);
    d->addressChip = new AddFieldChip(QStringLiteral("Lieferanschrift"));
    connect(d->addressChip, &AddFieldChip::clicked, this, [this] { addDeliveryAddress(); });
    d->addressChip->setReveals(this, [this] { return d->addressSection; });
    details->contentLayout()->addWidget(d->addressChip, 0, Qt::AlignLeft);
    return details;
}

QWidget* DeliveryNoteSheet::buildTextsCard()
{
    // Texts.
    auto* textsCard = new CardContainer(QStringLiteral("Texte"), QStringLiteral("text.quote"));
    textsCard->contentLayout()->setSpacing(14);
    d->headerNote = new ModernTextArea(QStringLiteral("Kopftext"), QStringLiteral("Text oberhalb der Positionen (optional)"));
    d->footerNote = new ModernTextArea(QStringLiteral("Fußtext"), QStringLiteral("Text unterhalb der Positionen (optional)"));
    // Both notes start with the company's default texts, or empty if it has none.
    d->headerNote->setText(d->profile->defaultDeliveryNoteHeaderNote().value_or(QString()));
    d->footerNote->setText(d->profile->defaultDeliveryNoteFooterNote().value_or(QString()));
    textsCard->contentLayout()->addWidget(d->headerNote);
    textsCard->contentLayout()->addWidget(d->footerNote);
    return textsCard;
}

void DeliveryNoteSheet::refresh()
{
    // During build() the rows and address controls are still incomplete, and the lines below would
    // use null pointers.
    if (!d->create)
        return;
    for (qsizetype i = 0; i < d->items.size(); ++i)
        refreshRow(i);
    // Section and chip take turns: one edits the address, the other offers to add it.
    d->addressSection->setVisible(d->hasDeliveryAddress);
    d->addressChip->setVisible(!d->hasDeliveryAddress);
    // After typing, the state was just copied from the fields, so both are equal and the fields
    // keep their cursor. They differ after a change from code, such as removing the address.
    if (d->addressFields->address() != d->address) {
        d->settingAddress = true;
        d->addressFields->setAddress(d->address);
        d->settingAddress = false;
    }
    d->addressWarning->setVisible(showsIncompleteAddress());
    d->create->setEnabled(canCreate());
    reportChanges();
}

// Brings one line's controls in line with its tick and typed text. It may run at every keystroke,
// so it sets each control outright and does not build on the previous state.
void DeliveryNoteSheet::refreshRow(qsizetype index)
{
    const DeliveryNoteService::Item& item = d->items[index];
    State::Row& row = d->rows[index];
    const bool selected = d->selectedIDs.contains(item.id);
    FollowUpSheetParts::setTicked(row.tick, selected);
    // A text line has only its tick to update.
    if (!row.quantity)
        return;
    const bool invalid = isQuantityInvalid(item.id);
    const AmountInput::Reading reading = QuantityField::reading(quantityText(item.id));
    const std::optional<double> typed = reading.number;
    // A text that is no quantity says why beneath the field, as every quantity field does; a
    // quantity of 0 says here why "Erstellen" waits.
    TypedInputCheck::show(row.quantity, TypedInputCheck::Expected::quantity,
        selected ? reading.problem : AmountInput::Problem::none, row.quantityHint);
    // Separates a number that is too small from a text that is no number. "0" reads as 0 and gets
    // the red message here; "abc" gives no number, and its reason appears beneath the field
    // instead.
    const bool notPositive = invalid && typed.has_value();
    const std::optional<QString> hint = notPositive
        ? std::optional<QString>(LocalizedStrings::text(QStringLiteral("deliveryNote.error.invalidQuantity")))
        : selected ? quantityHint(item)
                   : std::nullopt;
    row.hint->setText(hint.value_or(QString()));
    // The line's button carries a style sheet, which outranks a palette: the colour goes the same way.
    row.hint->setStyleSheet(QStringLiteral("color: %1;").arg(
        (notPositive ? DesignTokens::red() : DesignTokens::orange()).name(QColor::HexArgb)));
    // isVisibleTo() asks whether the hint would show once its parent does. isVisible() would be
    // false throughout the first refresh(), before the sheet is on screen.
    if (row.hint->isVisibleTo(row.hint->parentWidget()) != hint.has_value()) {
        row.hint->setVisible(hint.has_value());
        // The line's button keeps room for the hint only while it is shown.
        if (QWidget* toggle = row.hint->parentWidget(); toggle && toggle->layout()) {
            // Nested layouts keep their size hints cached; without dropping them the height below
            // could still be the one from before the hint changed.
            for (QLayout* layout : toggle->findChildren<QLayout*>())
                layout->invalidate();
            toggle->setMinimumHeight(toggle->layout()->sizeHint().height());
        }
    }
    // Unticking disables the field but keeps its text, so ticking the line again brings the same
    // quantity back.
    row.quantity->setEnabled(selected);
    row.unit->setEnabled(selected);
    const QColor border = invalid ? DesignTokens::withOpacity(DesignTokens::red(), 0.6) : DesignTokens::border();
    row.quantity->setProperty("invalid", invalid);
    // Colours are written with their alpha, since the plain name() would drop it and the faint
    // background would turn solid.
    row.quantity->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 6px 8px; "
                                               "background: %2; } QLineEdit:disabled { color: %3; }")
                                    .arg(border.name(QColor::HexArgb),
                                        DesignTokens::withOpacity(DesignTokens::secondary(), 0.04).name(QColor::HexArgb),
                                        DesignTokens::withOpacity(DesignTokens::primary(), 0.4).name(QColor::HexArgb)));
    // The unit follows the typed number, so its form changes between 1 and 3. While the text gives
    // no number, the source's quantity decides.
    row.unit->setText(UnitVocabulary::inflectedName(item.unit, typed.value_or(item.quantity), languageOf(d->source)));
    // 0.4 matches the opacity of the disabled quantity text, so number and unit fade together.
    row.unit->setColor(DesignTokens::withOpacity(DesignTokens::secondary(), selected ? 1.0 : 0.4));
}
