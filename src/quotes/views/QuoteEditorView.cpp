// The quote editor screen and its save.
#include "quotes/views/QuoteEditorView.h"

#include "quotes/QuoteEditorSummary.h"
#include "quotes/views/QuoteEditorLineItems.h"

#include "invoices/editor_views/DocumentEditorFrame.h"
#include "invoices/editor_views/FlatRateSuggestionHint.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/TaxModePicker.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "model/Client.h"
#include "model/ClientAddressBlock.h"
#include "model/CompanyProfile.h"
#include "model/Quote.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/VATRate.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QCoreApplication>
#include <QPushButton>
#include "ui/views/TypedInputCheck.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the quote form once and then keeps it in step with the model: the boxes write to the
// model through their signals, the model's changed signal runs refresh(), and refresh() puts the
// model's values back into the widgets. setUpOnAppear() fills the model from the inputs and takes
// the snapshot that hasChanges() compares with. save() runs the checks, stores through the model,
// takes a new snapshot and only then leaves the editor.
void clear(QVBoxLayout* layout)
{
    // takeAt() hands over the layout item but does not delete the widget it shows, so both are
    // deleted here. An item without a widget returns null, which delete ignores.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

// The model is a child object of the view, so Qt deletes it in the base destructor, after the
// members are gone. The row source, a member that refers to the model, therefore never outlives
// it.
QuoteEditorView::QuoteEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_services { context, scope, profile, defaults }
    , m_inputs(std::move(inputs))
    , m_model(new QuoteEditorViewModel(this))
    , m_lineSource(std::make_unique<QuoteEditorLineItems>(*m_model))
{
    // The totals and previews of the editor rest on its boxes alone.
    TypedInputCheck::setForm(this);
    // The form has to stand before the connection and the first refresh(), because refresh() uses
    // the frame and the widgets of the cards without checking them for null. That first run shows
    // the still empty model; the inputs arrive with setUpOnAppear().
    buildForm();
    connect(m_model, &QuoteEditorViewModel::changed, this, [this] { refresh(); });
    refresh();
}

// Left to Qt, the list would be deleted as a child in the base destructor, when m_lineSource has
// already been destroyed, and would hold a dangling reference to it.
QuoteEditorView::~QuoteEditorView()
{
    // The list observes the source; it goes first.
    delete m_lineItems;
}

// ---- Derived values ------------------------------------------------------------------------------

QString QuoteEditorView::title() const
{
    return LocalizedStrings::text(m_model->existingQuote() ? QStringLiteral("Angebot bearbeiten")
                                                           : QStringLiteral("Neues Angebot"));
}

bool QuoteEditorView::hasChanges() const
{
    // Before setUpOnAppear() there is no snapshot, and the form then counts as unchanged.
    return m_loadedSnapshot && *m_loadedSnapshot != m_model->changeSnapshot();
}

QStringList QuoteEditorView::missingRequiredFields() const
{
    return DocumentEditorFrame::missingDocumentFields(
        m_model->selectedClient() != nullptr, !m_model->lineItems().isEmpty());
}

QList<int> QuoteEditorView::validityShortcutDays(const CompanyProfile* profile)
{
    // 14 and 30 days are offered in any case, and the profile's own validity joins them only if it
    // differs. With 21 days the result is 14, 21, 30; with 30 it stays 14, 30.
    QList<int> days { 14, 30 };
    const int own = QuoteEditorViewModel::validityDays(profile);
    if (!days.contains(own))
        days.append(own);
    std::sort(days.begin(), days.end());
    return days;
}

CompanyCountry QuoteEditorView::companyCountry() const
{
    // Without a profile the editor works with Germany as the company's country.
    return m_services.profile ? CompanyCountry::fromStored(m_services.profile->country())
                              : CompanyCountry(CompanyCountry::germany);
}

// ---- Form ----------------------------------------------------------------------------------------

CardContainer* QuoteEditorView::card(const QString& title) const
{
    return m_frame->card(title);
}

void QuoteEditorView::buildForm()
{
    // The frame comes first, as the columns and cards below are made through it. Its callbacks
    // capture this and run later, so they see the model as it is at the time of the call.
    m_frame = std::make_unique<DocumentEditorFrame>(*this,
        DocumentEditorFrame::Setup { .save = [this] { save(); },
            .header = [this](QWidget* content) -> QWidget* {
                return DocumentEditorFrame::companyHeader(content, m_inputs.activeCompany, m_services.scope);
            },
            .appear = [this] { setUpOnAppear(); },
            .hasChanges = [this] { return hasChanges(); },
            .hasChangesChanged = [this](bool changes) { Q_EMIT hasChangesChanged(changes); },
            .dismiss = m_inputs.onDismiss });
    QVBoxLayout* left = m_frame->leftColumn();
    QVBoxLayout* right = m_frame->rightColumn();

    // The client card has to be built before the positions card, which looks it up by its title to
    // set the keyboard order and skips that step if it finds none.
    buildClientCard(left);
    buildDataCard(left);
    buildTaxationCard(left);
    buildNotesCard(left);
    // The stretch takes the spare height, so the cards keep to the top of the column.
    left->addStretch(1);
    buildPositionsCard(right);
    buildSummaryCard(right);
    right->addStretch(1);
}

void QuoteEditorView::buildClientCard(QVBoxLayout* left)
{
    // Client: name and address with "Kunde ändern", or the empty state with "Kunde auswählen".
    CardContainer* client = m_frame->addCard(left, QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    // The filled and the empty state are both built once, each with its own button.
    // refreshClientCard() only switches which of the two is visible.
    m_clientFilled = new QWidget(client);
    auto* filled = new QVBoxLayout(m_clientFilled);
    filled->setContentsMargins(0, 0, 0, 0);
    filled->setSpacing(4);
    m_clientName = new StyledLabel(QString(), FontSpec(TextStyle::Body, QFont::DemiBold), DesignTokens::primary(), m_clientFilled);
    m_clientName->setWordWrap(true);
    filled->addWidget(m_clientName);
    m_clientAddress = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), m_clientFilled);
    m_clientAddress->setWordWrap(true);
    filled->addWidget(m_clientAddress);
    client->contentLayout()->addWidget(m_clientFilled);
    m_clientEmpty = new QWidget(client);
    auto* empty = new QVBoxLayout(m_clientEmpty);
    empty->setContentsMargins(0, 12, 0, 12);
    empty->setSpacing(8);
    empty->addWidget(new SymbolView(QStringLiteral("person.crop.circle.badge.plus"), FontSpec(TextStyle::LargeTitle),
                         DesignTokens::withOpacity(DesignTokens::secondary(), 0.5), m_clientEmpty),
        0, Qt::AlignHCenter);
    empty->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Kein Kunde ausgewählt")),
                         FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), m_clientEmpty),
        0, Qt::AlignHCenter);
    m_chooseClient = new ModernActionButton(QStringLiteral("Kunde auswählen"), QStringLiteral("person.badge.plus"),
        ModernActionButton::ActionStyle::Primary, m_clientEmpty);
    connect(m_chooseClient, &QPushButton::clicked, this, &QuoteEditorView::showClientPicker);
    empty->addWidget(m_chooseClient, 0, Qt::AlignHCenter);
    client->contentLayout()->addWidget(m_clientEmpty);
    m_changeClient = new ModernActionButton(QStringLiteral("Kunde ändern"), QStringLiteral("person.2"),
        ModernActionButton::ActionStyle::Secondary, m_clientFilled);
    connect(m_changeClient, &QPushButton::clicked, this, &QuoteEditorView::showClientPicker);
    filled->addSpacing(6);
    filled->addWidget(m_changeClient, 0, Qt::AlignLeft);
}

void QuoteEditorView::buildDataCard(QVBoxLayout* left)
{
    // Quote data: the number a new quote would get, the date and the validity.
    CardContainer* data = m_frame->addCard(left, QStringLiteral("Angebotsdaten"), QStringLiteral("calendar"));
    m_datesLayout = data->contentLayout();
    m_datesLayout->setSpacing(14);
    m_numberRow = new ModernInfoRow(QStringLiteral("Angebotsnr."), QString(), true, data);
    m_datesLayout->addWidget(m_numberRow);
    m_numberDivider = DocumentEditorFrame::divider(data);
    m_datesLayout->addWidget(m_numberDivider);
    // The bindings stand between the date rows and the model. They belong to the view and not to a
    // row, so m_validUntil and its connection survive when refreshDates() replaces the validity
    // row.
    m_quoteDate = new DateBinding(m_model->quoteDate(), this);
    m_validUntil = new DateBinding(m_model->validUntilDate(), this);
    connect(m_quoteDate, &DateBinding::valueChanged, m_model, &QuoteEditorViewModel::setQuoteDate);
    connect(m_validUntil, &DateBinding::valueChanged, m_model, &QuoteEditorViewModel::setValidUntilDate);
    m_datesLayout->addWidget(new ModernDateRow(
        QStringLiteral("Angebotsdatum"), m_quoteDate, std::nullopt, std::nullopt, { DateShortcut::today() }, data));
    // The validity row is not built above: refreshDates() adds it on this first run, below the
    // quote date. It takes its parent from m_numberRow, which must exist by now.
    refreshDates();
}

void QuoteEditorView::buildTaxationCard(QVBoxLayout* left)
{
    // Taxation.
    CardContainer* taxation = m_frame->addCard(left, QStringLiteral("Besteuerung"), QStringLiteral("percent"));
    taxation->contentLayout()->setSpacing(14);
    m_taxModePicker = new TaxModePicker(
        m_model->taxMode(), m_model->flatRateScheme(), companyCountry(), true, m_model->companyOffersFlatRate(), taxation);
    connect(m_taxModePicker, &TaxModePicker::taxModeChosen, m_model, &QuoteEditorViewModel::setTaxMode);
    connect(m_taxModePicker, &TaxModePicker::flatRateChosen, m_model, &QuoteEditorViewModel::setFlatRateScheme);
    taxation->contentLayout()->addWidget(m_taxModePicker);
    // Accepting the suggestion changes the model and not the picker, which gets the new scheme
    // from refresh().
    m_flatRateSuggestion = new FlatRateSuggestionHint(
        [this] { m_model->setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture)); }, taxation);
    taxation->contentLayout()->addWidget(m_flatRateSuggestion);
    m_frame->noticeBand()->addWhenLate(m_flatRateSuggestion, &HeldHint::appearing);
    m_grossPrices = new ModernToggle(LocalizedStrings::format(QStringLiteral("prices.gross.title %@"), { VATRate::screenTaxWord() }),
        LocalizedStrings::format(QStringLiteral("prices.gross.subtitle %@"), { VATRate::screenTaxWord() }), QString(),
        m_model->pricesIncludeVat(), taxation);
    connect(m_grossPrices, &ModernToggle::isOnChanged, m_model, &QuoteEditorViewModel::setPricesIncludeVat);
    taxation->contentLayout()->addWidget(m_grossPrices);
}

void QuoteEditorView::buildNotesCard(QVBoxLayout* left)
{
    // Notes.
    m_notes = m_frame->addNotesCard(left);
    m_notes.card->contentLayout()->setSpacing(14);
    // Notes typed here go into the model at each text change, and refresh() hands the model's
    // texts back to the boxes through m_notes.show().
    connect(m_notes.header, &ModernTextArea::textChanged, m_model, &QuoteEditorViewModel::setHeaderNote);
    connect(m_notes.footer, &ModernTextArea::textChanged, m_model, &QuoteEditorViewModel::setFooterNote);
}

void QuoteEditorView::buildPositionsCard(QVBoxLayout* right)
{
    // Positions.
    CardContainer* positions = m_frame->addCard(right, QStringLiteral("Positionen"), QStringLiteral("list.number"));
    m_lineItems = new LineItemListView(*m_lineSource, m_services.profile, positions);
    m_frame->noticeBand()->addWhenLate(m_lineItems->vatChoiceHint(), &HeldHint::appearing);
    positions->contentLayout()->addWidget(m_lineItems);
    connect(m_lineItems, &LineItemListView::catalogRequested, this, &QuoteEditorView::showCatalogPicker);
    // The keyboard goes from the client to the positions, as in the invoice editor.
    if (CardContainer* client = m_frame->card(QStringLiteral("Kunde")))
        m_frame->placeNextTo(positions, client);
    // A newly created unit is written to the model together with the request that asked for it,
    // not straight into the list's widgets.
    DocumentEditorFrame::unitCreation(*this, m_services.context, m_lineItems, m_services.profile,
        [this](const UnitCreationRequest& request, const QString& unit) {
            DocumentEditorFrame::applyCreatedUnit(*m_model, request, unit);
        });
}

void QuoteEditorView::buildSummaryCard(QVBoxLayout* right)
{
    // Summary: the discount entry, the rows and the notes.
    CardContainer* summary
        = m_frame->addCard(right, QStringLiteral("Zusammenfassung"), QStringLiteral("eurosign.circle"));
    m_summaryLayout = summary->contentLayout();
    m_summaryLayout->setSpacing(8);
    m_discountChip = new AddFieldChip(QStringLiteral("Rabatt"), summary);
    m_discountChip->setObjectName(QStringLiteral("discountButton"));
    connect(m_discountChip, &QAbstractButton::clicked, this, [this] { setDiscountFieldShown(true); });
    // The field is looked up when it is needed, as it does not exist yet and is a new object each
    // time the discount entry opens.
    m_discountChip->setReveals(this, [this] { return m_discountField; });
    m_summaryLayout->addWidget(m_discountChip, 0, Qt::AlignLeft);
    m_summaryLayout->addWidget(DocumentEditorFrame::divider(summary));
    // The rows get a layout of their own, so refreshSummary() can clear it without touching the
    // chip, the divider and the notes around it.
    m_summaryRows = new QVBoxLayout;
    m_summaryRows->setSpacing(8);
    m_summaryLayout->addLayout(m_summaryRows);
    m_taxNote = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::orange(), summary);
    m_taxNote->setWordWrap(true);
    m_taxNote->setContentsMargins(0, 4, 0, 0);
    m_summaryLayout->addWidget(m_taxNote);
    m_flatRateNote = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::orange(), summary);
    m_flatRateNote->setWordWrap(true);
    m_flatRateNote->setContentsMargins(0, 4, 0, 0);
    m_summaryLayout->addWidget(m_flatRateNote);
}

// Opens or closes the discount entry. The field exists only while it is open, and it changes
// places with the chip. A repeated call with the same value builds and deletes nothing.
void QuoteEditorView::setDiscountFieldShown(bool shown)
{
    if (shown && !m_discountField) {
        // The start values go in through the constructor, before the signals are connected, so
        // opening the field does not write them back to the model. An empty label is passed as no
        // label at all.
        m_discountField = new DiscountFieldRow(m_model->discountValue(), m_model->discountIsPercentage(),
            m_model->discountLabel().isEmpty() ? std::nullopt : std::optional(m_model->discountLabel()), true,
            m_discountChip->parentWidget());
        connect(m_discountField, &DiscountFieldRow::valueChanged, m_model, &QuoteEditorViewModel::setDiscountValue);
        connect(m_discountField, &DiscountFieldRow::percentageChanged, m_model,
            &QuoteEditorViewModel::setDiscountIsPercentage);
        connect(m_discountField, &DiscountFieldRow::labelChanged, m_model, &QuoteEditorViewModel::setDiscountLabel);
        // A text the box refused before the field went stays with the quote and comes back with it.
        if (const std::optional<QString> refused = m_model->discountRefusedText())
            m_discountField->restoreText(*refused);
        // Connected only after restoreText(), so that putting the refused text back is not
        // reported to the model as a new one.
        connect(m_discountField, &DiscountFieldRow::refusedTextChanged, m_model,
            [this] { m_model->setDiscountRefusedText(m_discountField->refusedText()); });
        connect(m_discountField, &DiscountFieldRow::removeRequested, this, [this] {
            // Closing the field changes nothing in the quote, so a removal has to empty the model
            // itself: the refused text, the value and the label. Otherwise the discount would
            // still count, or its old text would come back with the next field.
            m_model->setDiscountRefusedText(std::nullopt);
            m_model->setDiscountValue(0);
            m_model->setDiscountLabel(QString());
            setDiscountFieldShown(false);
        });
        // The field is inserted at the chip's own index and so appears exactly where the chip is
        // about to be hidden.
        m_summaryLayout->insertWidget(m_summaryLayout->indexOf(m_discountChip), m_discountField);
    } else if (!shown && m_discountField) {
        // The call can come from the field's own removeRequested signal, so the field is hidden at
        // once but deleted only when control is back in the event loop. The null pointer lets the
        // next opening build a new field.
        m_discountField->hide();
        m_discountField->deleteLater();
        m_discountField = nullptr;
    }
    m_discountChip->setVisible(!shown);
}

// Runs for a change to any field of the model, so every step must cope with values that have not
// changed since the last run.
void QuoteEditorView::refresh()
{
    m_frame->titleLabel()->setText(title());
    m_frame->showMissing(missingRequiredFields());
    refreshClientCard();
    refreshDates();
    m_taxModePicker->setValues(m_model->taxMode(), m_model->flatRateScheme());
    m_flatRateSuggestion->setShown(m_model->showsFlatRateLeftoverHint(), m_model->mayShowFlatRateLeftoverHint());
    // The switch for gross prices is shown for regular taxation only. Hiding it leaves the model's
    // setting as it is.
    m_grossPrices->setVisible(m_model->taxMode() == TaxMode::regular);
    // The toggle is set only where it differs from the model, so a change that came from the
    // toggle is not written back to it.
    if (m_grossPrices->isOn() != m_model->pricesIncludeVat())
        m_grossPrices->setOn(m_model->pricesIncludeVat());
    m_notes.show(m_model->headerNote(), m_model->footerNote());
    refreshSummary();
    // Comes last, when the form already shows the new state; the frame gets its answer from
    // hasChanges().
    m_frame->updateHasChanges();
}

void QuoteEditorView::refreshClientCard()
{
    // Without a client the labels keep their last texts, but the container around them is hidden.
    // With one, name and address are written anew at each refresh, so a change of client needs no
    // extra step.
    Client* client = m_model->selectedClient();
    m_clientFilled->setVisible(client != nullptr);
    m_clientEmpty->setVisible(client == nullptr);
    if (client) {
        const std::optional<DocumentLanguage> language
            = client->languageCode() ? DocumentLanguage::fromRawValue(*client->languageCode()) : std::nullopt;
        m_clientName->setText(client->displayName());
        // The name stands above already.
        const QString address = ClientAddressBlock::belowName(*client, companyCountry().rawValue(), language);
        m_clientAddress->setText(address);
        // An empty address hides its label, so no blank line is left between the name and the
        // button.
        m_clientAddress->setVisible(!address.isEmpty());
    }
}

void QuoteEditorView::refreshDates()
{
    // An empty preview number hides the row and its divider together; otherwise a lone line would
    // stand above the quote date.
    const QString number = m_model->previewQuoteNumber();
    m_numberRow->value()->setText(number);
    m_numberRow->setVisible(!number.isEmpty());
    m_numberDivider->setVisible(!number.isEmpty());
    m_quoteDate->setValue(m_model->quoteDate());
    m_validUntil->setValue(m_model->validUntilDate());
    // The validity row's shortcuts count from the quote date; a new date builds the row anew.
    if (m_validityRow && m_validityShortcutBase == m_model->quoteDate())
        return;
    // Remembering the date lets the next refresh() return above, so the row is not rebuilt while
    // the user edits something else. A quote dated 1 March with shortcuts of 14 and 30 days offers
    // 15 and 31 March.
    m_validityShortcutBase = m_model->quoteDate();
    DateShortcuts shortcuts;
    for (int days : validityShortcutDays(m_services.profile))
        shortcuts.append(DateShortcut::daysAfter(days, m_model->quoteDate()));
    auto* row = new ModernDateRow(QStringLiteral("Gültig bis"), m_validUntil, QStringLiteral("calendar.badge.clock"),
        m_model->quoteDate(), shortcuts, m_numberRow->parentWidget());
    if (m_validityRow) {
        // replaceWidget() puts the new row in the old one's place and returns the old layout item,
        // which the caller has to delete. The old row is not deleted with that item and goes
        // separately through deleteLater().
        delete m_datesLayout->replaceWidget(m_validityRow, row);
        m_validityRow->deleteLater();
    } else {
        m_datesLayout->addWidget(row);
    }
    m_validityRow = row;
}

void QuoteEditorView::refreshSummary()
{
    const QuoteEditorSummary summary = QuoteEditorSummary::of(*m_model, m_services.profile);
    // While the same rows stand, only their amounts change: the widgets stay, so a keystroke does not
    // rebuild the card.
    QList<QuoteEditorSummary::Row> shape = summary.rows;
    // With the amounts set to 0, the comparison sees only labels, flags and the number of rows. A
    // total that goes from 100 to 120 keeps the shape, while an added or renamed row changes it
    // and rebuilds the card.
    for (QuoteEditorSummary::Row& row : shape)
        row.amount = 0;
    if (shape != m_summaryShape) {
        m_summaryShape = shape;
        clear(m_summaryRows);
        // The chip's parent is the summary card, which so becomes the parent of the new rows and
        // dividers.
        QWidget* parent = m_discountChip->parentWidget();
        for (const QuoteEditorSummary::Row& row : summary.rows) {
            if (row.dividerAbove)
                m_summaryRows->addWidget(DocumentEditorFrame::divider(parent));
            SummaryRowStyle style;
            style.secondary = row.isSecondary;
            style.total = row.isTotal;
            // New rows start without a value; the loop below fills new and kept rows alike.
            m_summaryRows->addWidget(new SummaryRow(row.label, QString(), style, parent));
        }
    }
    // The layout holds dividers as well, so i counts widgets while index counts summary rows only:
    // with row, divider, row, the second row has i = 2 and index 1. Both lists match because the
    // widgets were built from rows of the same shape, in the same order.
    qsizetype index = 0;
    for (int i = 0; i < m_summaryRows->count(); ++i) {
        if (auto* shown = qobject_cast<SummaryRow*>(m_summaryRows->itemAt(i)->widget())) {
            shown->setValue(CurrencyStore::format(summary.rows.at(index++).amount));
            // A closed row keeps its refused text out of sight: the quote's own state decides.
            shown->setWithheld(m_model->holdsRefusedText());
        }
    }
    // m_discountField is null here while the discount entry is closed.
    DocumentEditorFrame::showCappedDiscount(m_discountField, m_model->amounts(), m_model->discountIsPercentage(),
        m_model->discountValue(), m_model->holdsRefusedText());
    const QString taxNote = summary.taxNote.value_or(QString());
    if (m_taxNote->text() != taxNote)
        m_taxNote->setText(taxNote);
    // Whether the note is visible depends on the optional and not on its text, and taxNoteText()
    // relies on this visibility. The text itself is set only when it differs, so an unchanged note
    // is left alone.
    m_taxNote->setVisible(summary.taxNote.has_value());
    const QString flatRateNote = summary.flatRateNote.value_or(QString());
    if (m_flatRateNote->text() != flatRateNote)
        m_flatRateNote->setText(flatRateNote);
    m_flatRateNote->setVisible(summary.flatRateNote.has_value());
}

QList<std::pair<QString, QString>> QuoteEditorView::summaryTexts() const
{
    // Reads the texts from the widgets and not from the model, so the result is what the card
    // shows, in its order and without the dividers.
    QList<std::pair<QString, QString>> texts;
    for (int i = 0; i < m_summaryRows->count(); ++i) {
        if (auto* row = qobject_cast<SummaryRow*>(m_summaryRows->itemAt(i)->widget()))
            texts.append({ row->titleLabel()->text(), row->valueLabel()->text() });
    }
    return texts;
}

QString QuoteEditorView::taxNoteText() const
{
    // isVisibleTo() tells whether the label would be visible if this view were shown, so the
    // answer also holds while the window is not open. A hidden note gives an empty string.
    return m_taxNote->isVisibleTo(const_cast<QuoteEditorView*>(this)) ? m_taxNote->text() : QString();
}

// ---- Flow ----------------------------------------------------------------------------------------

void QuoteEditorView::setUpOnAppear()
{
    // The snapshot also marks that the set-up is done. Without this test a second appearance would
    // load the inputs again over what the user has typed.
    if (m_loadedSnapshot)
        return;
    // The model gets its context and profile before anything is loaded into it.
    m_model->configure(&m_services.context, m_services.profile);
    // The first input present wins: an existing quote before a source to duplicate, and that
    // before a prefilled client. With none of them the editor starts with an empty quote.
    if (m_inputs.existingQuote)
        m_model->load(*m_inputs.existingQuote);
    else if (m_inputs.duplicateSource)
        m_model->prefillDuplicating(*m_inputs.duplicateSource);
    else if (m_inputs.prefilledClient)
        m_model->setSelectedClient(m_inputs.prefilledClient);
    // refresh() never opens the discount field, so a loaded discount has to open it here. This
    // must follow the loading, as the field takes its start values from the model when it is
    // built.
    setDiscountFieldShown(m_model->discountValue() > 0);
    // Taken after all filling in, so loaded, duplicated or prefilled values do not count as
    // changes by the user.
    m_loadedSnapshot = m_model->changeSnapshot();
    refresh();
}

void QuoteEditorView::save()
{
    // The button's state is tested here too, because saveInput() and saveInputAsNew() get here
    // without a click on it.
    if (m_frame->saveButton()->isDisabled() || LineItemListView::refuseSave(this, m_lineItems))
        return;
    if (!m_services.profile) {
        showAlert(LocalizedStrings::text(QStringLiteral("Speichern fehlgeschlagen")),
            LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
        return;
    }
    // After a failure the method ends before the snapshot is renewed, so the editor stays open and
    // the input still counts as unsaved.
    const Result<Quote*> saved = m_model->save(m_services.profile);
    if (!saved.ok()) {
        showAlert(LocalizedStrings::text(QStringLiteral("Speichern fehlgeschlagen")),
            InvoiceEditorViewModel::saveFailureMessage(saved.error()));
        return;
    }
    // The id is copied out first, as the callbacks below may close the editor and it is needed
    // after that.
    const QUuid id = saved.value()->id();
    // The saved state is the new starting point: nothing is left to lose.
    m_loadedSnapshot = m_model->changeSnapshot();
    m_frame->updateHasChanges();
    // With a dismiss handler, onSave runs first and the handler last. The view may be gone after
    // it, so nothing of the view is used from there on.
    if (m_inputs.onDismiss) {
        if (m_inputs.onSave)
            m_inputs.onSave(id);
        m_inputs.onDismiss();
        return;
    }
    // Without a dismiss handler the view leaves by itself and onSave follows 300 ms later. The
    // view may no longer exist by then, so the handler is copied out of m_inputs, the lambda does
    // not capture this, and the application object serves as the timer's context.
    std::function<void(const QUuid&)> onSave = m_inputs.onSave;
    cancel();
    if (onSave)
        QTimer::singleShot(300, QCoreApplication::instance(), [onSave, id] { onSave(id); });
}

void QuoteEditorView::cancel()
{
    m_frame->leave();
}

void QuoteEditorView::showAlert(const QString& title, const QString& message)
{
    QMessageBox* alert = m_frame->replaceAlert(QMessageBox::Warning, title, message);
    QPushButton* ok = alert->addButton(LocalizedStrings::text(QStringLiteral("OK")), QMessageBox::AcceptRole);
    alert->setEscapeButton(ok);
    // open() returns at once and does not wait for the answer, so callers have to return by
    // themselves after showing the alert.
    alert->open();
}

void QuoteEditorView::showClientPicker()
{
    // The choice goes into the model only; the client card follows through refresh().
    DocumentEditorFrame::pickClient(
        *this, m_services, m_model->selectedClient(), [this](Client* client) { m_model->setSelectedClient(client); });
}

void QuoteEditorView::showCatalogPicker()
{
    DocumentEditorFrame::pickCatalogItems(*this, m_services.scope,
        [this](const QList<const CatalogItem*>& items) { m_model->addCatalogItems(items); });
}

ModernActionButton* QuoteEditorView::clientButton() const
{
    // Uses the same condition as refreshClientCard(), so the button returned is the one in the
    // visible container.
    return m_model->selectedClient() ? m_changeClient : m_chooseClient;
}

bool QuoteEditorView::focusNextPrevChild(bool next)
{
    // The frame decides first where the focus goes. If it does not move it, or is not built yet,
    // Qt's usual order applies.
    return (m_frame && m_frame->focusNextPrevChild(next)) || QWidget::focusNextPrevChild(next);
}

// ---- The stored quote elsewhere ------------------------------------------------------------

StoredRecordWatch* QuoteEditorView::storedRecordWatch() const
{
    return &m_model->storedRecord();
}

FormNoticeBand* QuoteEditorView::storedRecordBand() const
{
    // Null as long as the form has not been built, so callers have to test the result.
    return m_frame ? m_frame->noticeBand() : nullptr;
}

void QuoteEditorView::saveInput()
{
    save();
}

void QuoteEditorView::saveInputAsNew()
{
    // Through the usual checks.
    m_model->detachFromStoredQuote();
    save();
}

void QuoteEditorView::forgetInput()
{
    // The input stays in the model and on the screen; only the state it is compared with moves.
    // hasChanges() is false from here until the next edit.
    m_loadedSnapshot = m_model->changeSnapshot();
    m_frame->updateHasChanges();
}
