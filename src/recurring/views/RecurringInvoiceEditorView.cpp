// The recurring template editor screen and its save flow.
#include "recurring/views/RecurringInvoiceEditorView.h"

#include "einvoice/amounts/CategorySums.h"
#include "recurring/RecurringSchedule.h"

#include "invoices/views/OperationNaturePicker.h"
#include "invoices/editor_views/DeliveryAddressFields.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "invoices/editor_views/FlatRateSuggestionHint.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/TaxModePicker.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "model/Client.h"
#include "model/ClientAddressBlock.h"
#include "model/CompanyProfile.h"
#include "model/RecurringInvoice.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/VATBreakdownRow.h"
#include "tax/VATChoice.h"
#include "tax/VATRate.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernStepper.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/WidgetDiscard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Holds the one scheduler factory shared by every editor in the process. It stays empty until
// setSchedulerFactory fills it, and runScheduleAfterSave tests it for that: with an empty factory
// the scheduler comes from RecurringInvoiceScheduler::forApplication. The reference lets the
// setter assign straight into the static.
RecurringInvoiceEditorView::SchedulerFactory& schedulerFactory()
{
    static RecurringInvoiceEditorView::SchedulerFactory factory;
    return factory;
}

using LocalizedStrings::text;

// One interval of the schedule's chip grid: the chosen one in the accent colour.
class IntervalChip : public QAbstractButton
{
public:
    IntervalChip(const QString& title, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(title);
        AppScaledFontModifier::apply(this, FontSpec(TextStyle::Subheadline, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Measured with the widget's current font, so a scaled font gives a larger chip. The extra 24
    // and 18 leave 12 pixels beside and 9 above and below the text: a title 80 wide and 16 high
    // asks for 104 by 34.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return { metrics.horizontalAdvance(text()) + 24, metrics.height() + 18 };
    }
    // The width may shrink to 60 even if the title is longer, so that the two-column grid does not
    // force the card wider. The height is not given up.
    QSize minimumSizeHint() const override { return { 60, sizeHint().height() }; }

protected:
    // Draws the whole button, since QAbstractButton has no look of its own. The checked state
    // alone picks the colours, so a chip looks chosen only after refreshSchedule has set it from
    // the form.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor tint = isChecked() ? DesignTokens::accent() : DesignTokens::secondary();
        FieldFrame::paintRoundedRect(painter, rect(), 8, DesignTokens::withOpacity(tint, isChecked() ? 0.1 : 0.04),
            DesignTokens::withOpacity(tint, isChecked() ? 0.3 : 0.12), 1);
        painter.setPen(isChecked() ? DesignTokens::accent() : DesignTokens::primary());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

StyledLabel* caption(const QString& key, QWidget* parent, const QColor& color = DesignTokens::secondary())
{
    auto* label = new StyledLabel(text(key), FontSpec(TextStyle::Caption), color, parent);
    label->setWordWrap(true);
    return label;
}

// A row of chips that wraps like the form's other chip rows.
QWidget* chipRow(QWidget* parent, const QList<QWidget*>& chips)
{
    auto* row = new QWidget(parent);
    new CustomLayout(ChipFlowLayout(8), row);
    for (QWidget* chip : chips) {
        // The callers create chips with no parent or with the surrounding body as parent. From
        // here on the row owns them, so discarding the body that holds the row removes them too.
        chip->setParent(row);
        row->layout()->addWidget(chip);
    }
    return row;
}

// Returns the widget with its own type, so that creating, naming and storing fit in one
// expression. The names are working keys: the refresh methods find controls by them, and the chips
// name the section they reveal, so a renamed control needs its lookups changed as well.
template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// QLineEdit::setText moves the cursor to the end and drops the undo history. A refresh can follow
// each typed character, so an equal text is left alone; otherwise typing in the middle of a word
// would throw the cursor to its end.
void setTextKeepingCursor(QLineEdit* edit, const QString& value)
{
    if (edit->text() != value)
        edit->setText(value);
}

} // namespace

// Applies to all editors, also those already open, because the factory is read only when a
// schedule run starts. Passing an empty function brings back the application's own scheduler.
void RecurringInvoiceEditorView::setSchedulerFactory(SchedulerFactory factory)
{
    schedulerFactory() = std::move(factory);
}

// The inputs are moved into m_inputs first, and the form is created from m_inputs, because the
// parameter has been emptied by then. The form is a child of the view, and the controls are wired
// to it and to its document.
RecurringInvoiceEditorView::RecurringInvoiceEditorView(ObjectContext& context, const CompanyScope& scope,
    CompanyProfile* profile, UserDefaults& defaults, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_services { context, scope, profile, defaults }
    , m_inputs(std::move(inputs))
    , m_form(new RecurringEditorForm(context, scope, profile,
          { .existingItem = m_inputs.existingItem, .prefilledClient = m_inputs.prefilledClient }, this))
{
    // The totals and previews of the editor rest on its boxes alone.
    TypedInputCheck::setForm(this);
    // The controls must exist before the changed signal is connected, because refresh writes into
    // them without null checks. The first refresh is called by hand: it creates the bodies of the
    // changing parts, which buildForm only gives a place.
    buildForm();
    connect(m_form, &RecurringEditorForm::changed, this, &RecurringInvoiceEditorView::refresh);
    refresh();
}

// Defined here rather than in the header, since destroying the frame held by m_frame needs the
// complete DocumentEditorFrame type, which this file includes.
RecurringInvoiceEditorView::~RecurringInvoiceEditorView() = default;

QString RecurringInvoiceEditorView::title() const
{
    return text(m_form->isNew() ? QStringLiteral("Neue wiederkehrende Rechnung")
                                : QStringLiteral("Wiederkehrende Rechnung bearbeiten"));
}

CardContainer* RecurringInvoiceEditorView::card(const QString& title) const
{
    return m_frame->card(title);
}

// Collects labels first and button texts after them, so the order is not that of the screen, and
// typed field contents are not part of it. An unknown card title gives an empty list.
QStringList RecurringInvoiceEditorView::shownTexts(const QString& cardTitle) const
{
    QStringList texts;
    CardContainer* shown = card(cardTitle);
    if (!shown)
        return texts;
    for (QLabel* label : shown->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if the card did. Hidden parts, such as the
        // end date row without an end date, are left out, yet the result does not depend on the
        // window being open.
        if (label->isVisibleTo(shown) && !label->text().isEmpty())
            texts.append(label->text());
    }
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(shown) && !button->text().isEmpty())
            texts.append(button->text());
    }
    return texts;
}

// ---- Form ----------------------------------------------------------------------------------------

CardContainer* RecurringInvoiceEditorView::addCard(QVBoxLayout* column, const QString& title, const QString& icon)
{
    CardContainer* card = m_frame->addCard(column, title, icon);
    // The same 14 that reshape gives each new body, so fixed controls and rebuilt parts of one
    // card stand at equal distances unless a caller sets another spacing.
    card->contentLayout()->setSpacing(14);
    return card;
}

// Decides whether a changing part of the form is rebuilt. The shape is a text naming everything
// its controls depend on structurally. With an equal shape the body stays, and with it focus and
// half-typed input, and the result is false. Otherwise an empty body takes its place and true
// tells the caller to fill it. The discount going from "chip" to "field" gives true, and the next
// refresh with "field" gives false.
bool RecurringInvoiceEditorView::reshape(Part& part, const QString& shape)
{
    // The test for a body matters on the first call: the client card without a client passes an
    // empty shape, which equals the initial one, and without the test its body would never be
    // created.
    if (part.body && part.shape == shape)
        return false;
    // The old body may be the sender of the click that led here: it goes once the event is done.
    int index = part.host->count();
    // A replaced body passes its position on: body 2 of 5 items is taken out and the new one goes
    // in at 2. A first body goes to the part's fixed index if it has one, otherwise to the end of
    // the host.
    if (part.body) {
        // Read before the removal, because a widget that has left the layout has no index any
        // more.
        index = part.host->indexOf(part.body);
        part.host->removeWidget(part.body);
        WidgetDiscard::later(part.body);
    } else if (part.index >= 0) {
        index = part.index;
    }
    part.shape = shape;
    // The parent is asked of the layout, not of a card, since a host may be nested in another
    // layout, as the totals are. QLayout then answers with the widget the outer layout belongs to.
    part.body = new QWidget(part.host->parentWidget());
    auto* layout = new QVBoxLayout(part.body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    part.host->insertWidget(index, part.body);
    return true;
}

// Creates what stays for the life of the screen and connects it to the form. The changing parts
// get only their host layout here; their bodies come with the first refresh. The frame has to come
// first because columns, cards and the notice band are taken from it, and within a column the
// cards appear in the order they are added.
void RecurringInvoiceEditorView::buildForm()
{
    m_frame = std::make_unique<DocumentEditorFrame>(*this,
        DocumentEditorFrame::Setup { .save = [this] { requestSave(); },
            .openProfile = [this] { Q_EMIT profileRequested(m_services.scope); },
            .header = [this](QWidget* content) -> QWidget* {
                // A template of another company than the window's says whose it is.
                return DocumentEditorFrame::companyHeader(content, m_inputs.activeCompany, m_services.scope);
            },
            .appear = [this] { prepareOnAppear(); },
            .hasChanges = [this] { return hasChanges(); },
            .hasChangesChanged = [this](bool changes) { Q_EMIT hasChangesChanged(changes); },
            .dismiss = m_inputs.onDismiss });
    m_frame->titleLabel()->setText(title());
    QVBoxLayout* left = m_frame->leftColumn();
    QVBoxLayout* right = m_frame->rightColumn();

    buildBasicCard(left);
    CardContainer* client = addCard(left, QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    m_client.host = client->contentLayout();
    buildScheduleCard(left);
    CardContainer* invoiceData = addCard(left, QStringLiteral("Rechnungsdaten"), QStringLiteral("doc.text"));
    auto* autoSend = named(new ModernToggle(QStringLiteral("Automatisch als versendet markieren"),
                               QStringLiteral("Neue Rechnungen erhalten sofort Status „Versendet“"), QString(), false,
                               invoiceData),
        QStringLiteral("autoSend"));
    connect(autoSend, &ModernToggle::isOnChanged, m_form, &RecurringEditorForm::setAutoSend);
    invoiceData->contentLayout()->addWidget(autoSend);
    // The body of this part is appended at the first refresh, so it lands below the toggle added
    // above. That toggle stands outside the body and therefore survives each rebuild of the part.
    m_invoiceData.host = invoiceData->contentLayout();
    CardContainer* payment = addCard(left, QStringLiteral("Zahlung"), QStringLiteral("creditcard"));
    m_payment.host = payment->contentLayout();

    CardContainer* taxation = addCard(left, QStringLiteral("Besteuerung"), QStringLiteral("percent"));
    m_taxationLayout = taxation->contentLayout();
    placeTaxModePicker();
    m_flatRateSuggestion = new FlatRateSuggestionHint(
        [this] { m_form->document().setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture)); }, taxation);
    m_taxationLayout->addWidget(m_flatRateSuggestion);
    m_frame->noticeBand()->addWhenLate(m_flatRateSuggestion, &HeldHint::appearing);
    auto* gross = named(new ModernToggle(LocalizedStrings::format(QStringLiteral("prices.gross.title %@"), { VATRate::screenTaxWord() }),
                            LocalizedStrings::format(QStringLiteral("prices.gross.subtitle %@"), { VATRate::screenTaxWord() }),
                            QString(), false, taxation),
        QStringLiteral("pricesIncludeVat"));
    connect(gross, &ModernToggle::isOnChanged, &m_form->document(), &InvoiceEditorViewModel::setPricesIncludeVat);
    m_taxationLayout->addWidget(gross);
    m_grossToggle = gross;
    // The warnings share the layout of the tax controls. They are appended at the first refresh,
    // when picker, suggestion and gross toggle are already in place, and so stand last in the
    // card.
    m_warnings.host = m_taxationLayout;

    m_notes = m_frame->addNotesCard(left);
    m_notes.card->contentLayout()->setSpacing(14);
    connect(m_notes.header, &ModernTextArea::textChanged, &m_form->document(), &InvoiceEditorViewModel::setHeaderNote);
    connect(m_notes.footer, &ModernTextArea::textChanged, &m_form->document(), &InvoiceEditorViewModel::setFooterNote);
    left->addStretch(1);

    CardContainer* positions
        = addCard(right, QStringLiteral("Positionen (Vorlage)"), QStringLiteral("list.number"));
    positions->contentLayout()->setSpacing(0);
    // The list works on the form's document directly. That is why refresh hands it no values: the
    // line items are the one card content that refresh leaves alone.
    m_lineItems = new LineItemListView(m_form->document(), m_services.profile, positions);
    m_frame->noticeBand()->addWhenLate(m_lineItems->vatChoiceHint(), &HeldHint::appearing);
    positions->contentLayout()->addWidget(m_lineItems);
    connect(m_lineItems, &LineItemListView::catalogRequested, this, &RecurringInvoiceEditorView::showCatalogPicker);
    DocumentEditorFrame::unitCreation(*this, m_services.context, m_lineItems, m_services.profile,
        [this](const UnitCreationRequest& request, const QString& unit) {
            DocumentEditorFrame::applyCreatedUnit(m_form->document(), request, unit);
        });

    CardContainer* summary
        = addCard(right, QStringLiteral("Zusammenfassung pro Intervall"), QStringLiteral("eurosign.circle"));
    summary->contentLayout()->setSpacing(8);
    // The discount body is created at the first refresh, after the divider and the totals layout
    // below have been added. Without the fixed index 0 it would be appended under the totals.
    m_discount.host = summary->contentLayout();
    // The discount control stands above the rows.
    m_discount.index = 0;
    summary->contentLayout()->addWidget(DocumentEditorFrame::divider(summary));
    auto* totals = new QVBoxLayout;
    totals->setSpacing(8);
    summary->contentLayout()->addLayout(totals);
    m_totals.host = totals;
    right->addStretch(1);
}

void RecurringInvoiceEditorView::buildBasicCard(QVBoxLayout* column)
{
    CardContainer* basic = addCard(column, QStringLiteral("Vorlage"), QStringLiteral("arrow.clockwise"));
    m_nameField = named(new ModernTextField(QStringLiteral("Bezeichnung *"),
                            QStringLiteral("z. B. Monatliches Hosting, Wartungsvertrag"), QString(), basic),
        QStringLiteral("name"));
    connect(m_nameField, &ModernTextField::textChanged, m_form, &RecurringEditorForm::setName);
    basic->contentLayout()->addWidget(m_nameField);
    m_activeToggle = named(new ModernToggle(QStringLiteral("Aktiv"),
                               QStringLiteral("Rechnungen werden automatisch erstellt"), QString(), true, basic),
        QStringLiteral("active"));
    // Goes to the view and not straight to the form like the name, because switching a stored
    // template on may first need the user's consent.
    connect(m_activeToggle, &ModernToggle::isOnChanged, this, &RecurringInvoiceEditorView::requestActive);
    basic->contentLayout()->addWidget(m_activeToggle);
}

void RecurringInvoiceEditorView::buildScheduleCard(QVBoxLayout* column)
{
    CardContainer* schedule = addCard(column, QStringLiteral("Zeitplan"), QStringLiteral("calendar"));
    QVBoxLayout* layout = schedule->contentLayout();

    auto* intervalBlock = new QWidget(schedule);
    auto* intervalColumn = new QVBoxLayout(intervalBlock);
    intervalColumn->setContentsMargins(0, 0, 0, 0);
    intervalColumn->setSpacing(6);
    intervalColumn->addWidget(new StyledLabel(
        text(QStringLiteral("Intervall")), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), intervalBlock));
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    // The chips are stored in the order of allCases, and refreshSchedule pairs chip and interval
    // by index alone. Both places have to walk the same list in the same order.
    const QList<RecurrenceInterval> intervals = RecurrenceInterval::allCases();
    for (qsizetype index = 0; index < intervals.size(); ++index) {
        const RecurrenceInterval interval = intervals.at(index);
        auto* chip = named(new IntervalChip(interval.title(), intervalBlock), QStringLiteral("interval.") + interval.rawValue());
        // The interval is captured by value, since the loop variable is gone by the time of a
        // click.
        connect(chip, &QAbstractButton::clicked, this, [this, interval] { m_form->setInterval(interval); });
        // Two chips per row: index 0 and 1 fill row 0, index 3 goes to row 1, column 1, and index
        // 4 opens row 2.
        grid->addWidget(chip, int(index / 2), int(index % 2));
        m_intervalChips.append(chip);
    }
    intervalColumn->addLayout(grid);
    layout->addWidget(intervalBlock);

    // The binding stands between the date row and the form: the user's choice reaches the form
    // through valueChanged, and refreshSchedule writes the form's date back into the binding
    // instead of the row.
    m_startBinding = new DateBinding(m_form->startDate(), this);
    connect(m_startBinding, &DateBinding::valueChanged, m_form, &RecurringEditorForm::setStartDate);
    layout->addWidget(named(new ModernDateRow(QStringLiteral("Startdatum"), m_startBinding, std::nullopt, std::nullopt,
                                { DateShortcut::today() }, schedule),
        QStringLiteral("startDate")));
    m_endToggle = named(
        new ModernToggle(QStringLiteral("Enddatum festlegen"), QString(), QString(), false, schedule), QStringLiteral("hasEndDate"));
    connect(m_endToggle, &ModernToggle::isOnChanged, m_form, &RecurringEditorForm::setHasEndDate);
    layout->addWidget(m_endToggle);
    m_endBinding = new DateBinding(m_form->endDate(), this);
    connect(m_endBinding, &DateBinding::valueChanged, m_form, &RecurringEditorForm::setEndDate);
    m_endRow = named(new ModernDateRow(QStringLiteral("Enddatum"), m_endBinding, std::nullopt, m_form->startDate(),
                         { DateShortcut::endOfMonth() }, schedule),
        QStringLiteral("endDate"));
    layout->addWidget(m_endRow);
    layout->addWidget(DocumentEditorFrame::divider(schedule));

    auto* period = new QWidget(schedule);
    auto* periodColumn = new QVBoxLayout(period);
    periodColumn->setContentsMargins(0, 0, 0, 0);
    periodColumn->setSpacing(6);
    periodColumn->addWidget(caption(QStringLiteral("Leistungsdatum/-zeitraum"), period));
    // The dropdown carries its options as QVariant, so the modes travel as raw values. They are
    // turned back with fromRawValue both for the titles and when one is chosen; refreshSchedule
    // must also select by raw value.
    QVariantList modes;
    for (const RecurringServicePeriodMode mode : RecurringServicePeriodMode::allCases())
        modes.append(mode.rawValue());
    m_modeDropdown = named(new ModernDropdown(QString(), modes, m_form->servicePeriodMode().rawValue(),
                               [](const QVariant& option) {
                                   return RecurringServicePeriodMode::fromRawValue(option.toString()).title();
                               },
                               {}, period),
        QStringLiteral("servicePeriodMode"));
    connect(m_modeDropdown, &ModernDropdown::selectionChanged, this, [this](const QVariant& selection) {
        m_form->setServicePeriodMode(RecurringServicePeriodMode::fromRawValue(selection.toString()));
    });
    periodColumn->addWidget(m_modeDropdown);
    m_explanation = named(caption(QString(), period), QStringLiteral("servicePeriodExplanation"));
    periodColumn->addWidget(m_explanation);
    layout->addWidget(period);
    // Set last, though the position comes from the moment the body is added: the first refresh
    // appends it below the service period block.
    m_lead.host = layout;
}

// Needs m_taxationLayout, both as the place and for the parent widget. Country and flat-rate use
// are read once here; later refreshes hand over only the tax mode and the flat-rate scheme.
void RecurringInvoiceEditorView::placeTaxModePicker()
{
    const CompanyCountry country = CompanyProfile::countryOf(m_services.profile);
    // The margin schemes are not offered in templates.
    auto* picker = new TaxModePicker(m_form->document().taxMode(), m_form->document().flatRateScheme(), country, false,
        m_form->document().companyUsesFlatRate(), m_taxationLayout->parentWidget());
    picker->setObjectName(QStringLiteral("taxMode"));
    connect(picker, &TaxModePicker::taxModeChosen, &m_form->document(), &InvoiceEditorViewModel::setTaxMode);
    connect(picker, &TaxModePicker::flatRateChosen, &m_form->document(), &InvoiceEditorViewModel::setFlatRateScheme);
    // Inserted at the top, so the picker leads the card whatever else the layout already holds.
    m_taxationLayout->insertWidget(0, picker);
    m_taxModePicker = picker;
}

// ---- Refresh -------------------------------------------------------------------------------------

void RecurringInvoiceEditorView::refresh()
{
    // Writing values into the controls can set off their change signals, which lead through the
    // form back to this method. The flag ends that circle. requestActive reads it too, so that a
    // toggle set by a refresh does not count as the user's switching.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // The save also waits while the schedule runs after the last one.
    m_frame->showRefusals(m_form->refusals(), m_running);
    profileBanner()->setVisible(DocumentEditorFrame::isProfileIncomplete(m_services.profile));
    // Compared first so that the field the user is typing in is not written again with its own
    // text, which would move the cursor.
    if (m_nameField->text() != m_form->name())
        m_nameField->setText(m_form->name());
    // The toggle always shows the form's state. After a confirmed activation this is the line that
    // moves it on.
    m_activeToggle->setOn(m_form->isActive());
    refreshClientCard();
    refreshSchedule();
    refreshInvoiceData();
    refreshPayment();
    refreshTaxation();
    m_notes.show(m_form->document().headerNote(), m_form->document().footerNote());
    refreshSummary();
    m_refreshing = false;
    // Comes after the flag is cleared. A listener that alters the form in answer to
    // hasChangesChanged then gets a refresh of its own, which would be dropped while m_refreshing
    // is still true.
    m_frame->updateHasChanges();
}

void RecurringInvoiceEditorView::refreshClientCard()
{
    Client* client = m_form->selectedClient();
    // Pointer and name together: another client and a renamed one both rebuild the card. A client
    // at address 5a10 shown as "Client A" gives "5a10Client A"; no client gives an empty shape.
    const QString shape = client ? QString::number(quintptr(client), 16) + client->displayName() : QString();
    if (!reshape(m_client, shape))
        return;
    QWidget* body = m_client.body;
    // Holds because reshape gives each body a QVBoxLayout. The concrete type is needed for adding
    // widgets with a stretch and an alignment, which QLayout does not offer.
    auto* layout = static_cast<QVBoxLayout*>(body->layout());
    if (client) {
        layout->setSpacing(8);
        auto* name = new StyledLabel(client->displayName(), FontSpec(TextStyle::Body, QFont::DemiBold), DesignTokens::primary(), body);
        name->setWordWrap(true);
        layout->addWidget(name);
        std::optional<DocumentLanguage> language;
        // A client without a language code leaves the language unset, and the address block is
        // asked for without one.
        if (client->languageCode())
            language = DocumentLanguage::fromRawValue(*client->languageCode());
        const QString address = ClientAddressBlock::belowName(*client, m_form->homeCountryCode(), language);
        // An address of nothing but spaces or line breaks gets no label, since an empty one would
        // still take up height and spacing.
        if (!address.trimmed().isEmpty()) {
            auto* lines = new StyledLabel(address, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), body);
            lines->setWordWrap(true);
            layout->addWidget(lines);
        }
        auto* change = named(new QPushButton(text(QStringLiteral("Kunde ändern")), body), QStringLiteral("changeClient"));
        change->setFlat(true);
        change->setCursor(Qt::PointingHandCursor);
        AppScaledFontModifier::apply(change, FontSpec(TextStyle::Subheadline));
        change->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; padding: 4px 0 0 0; border: none; }")
                                  .arg(DesignTokens::accent().name()));
        connect(change, &QPushButton::clicked, this, &RecurringInvoiceEditorView::showClientPicker);
        layout->addWidget(change, 0, Qt::AlignLeft);
        return;
    }
    // Reached only without a client. The body then holds the symbol, the hint and the button that
    // opens the same picker as the link for changing the client.
    layout->setSpacing(12);
    layout->setContentsMargins(0, 12, 0, 12);
    auto* symbol = new SymbolView(QStringLiteral("person.crop.circle.badge.plus"), FontSpec(TextStyle::LargeTitle),
        DesignTokens::withOpacity(DesignTokens::secondary(), 0.5), body);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* none = new StyledLabel(
        text(QStringLiteral("Kein Kunde ausgewählt")), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), body);
    none->setAlignment(Qt::AlignCenter);
    layout->addWidget(none);
    auto* choose = named(new ModernActionButton(QStringLiteral("Kunde auswählen"), QStringLiteral("person.badge.plus"),
                             ModernActionButton::ActionStyle::Primary, body),
        QStringLiteral("chooseClient"));
    connect(choose, &QAbstractButton::clicked, this, &RecurringInvoiceEditorView::showClientPicker);
    layout->addWidget(choose, 0, Qt::AlignHCenter);
}

void RecurringInvoiceEditorView::refreshSchedule()
{
    const QList<RecurrenceInterval> intervals = RecurrenceInterval::allCases();
    for (qsizetype index = 0; index < m_intervalChips.size(); ++index) {
        // The chips are in no button group, and a click toggles only the clicked one. That a
        // single chip is lit comes from this loop, which sets each one by comparing its interval
        // with the form's.
        m_intervalChips.at(index)->setChecked(intervals.at(index) == m_form->interval());
        m_intervalChips.at(index)->update();
    }
    m_startBinding->setValue(m_form->startDate());
    m_endToggle->setOn(m_form->hasEndDate());
    m_endBinding->setValue(m_form->endDate());
    // The row is hidden, not rebuilt. Its binding goes on following the form's end date, so
    // switching the end date on again shows the current value at once.
    m_endRow->setVisible(m_form->hasEndDate());
    m_modeDropdown->setSelection(m_form->servicePeriodMode().rawValue());
    // The text depends on the mode and on the effective lead days, so it is set on each refresh
    // and not just when another mode is chosen.
    m_explanation->setText(m_form->servicePeriodMode().explanation(m_form->effectiveLeadDays()));
    refreshLead();
}

// The lead time is offered only in the current-period mode. There it is either a chip that adds it
// or, above 0 days, a picker in a removable section; in other modes the body stays empty and
// merely keeps its place in the card.
void RecurringInvoiceEditorView::refreshLead()
{
    const bool current = m_form->servicePeriodMode() == RecurringServicePeriodMode::currentPeriod;
    const bool hasLead = m_form->leadDays() > 0;
    const int cap = RecurringEditorForm::leadDayCap(m_form->interval());
    // The cap is part of the shape because the picker's range and quick picks are fixed when it is
    // created. An interval with another cap therefore gives a new picker, while a changed day
    // count reaches the existing one through setDays.
    const QString shape = current ? (hasLead ? QStringLiteral("picker/%1").arg(cap) : QStringLiteral("chip")) : QStringLiteral("none");
    if (!reshape(m_lead, shape)) {
        if (auto* picker = m_lead.body->findChild<DayCountPicker*>())
            picker->setDays(m_form->leadDays());
        return;
    }
    QWidget* body = m_lead.body;
    if (!current)
        return;
    if (!hasLead) {
        auto* chip = named(new AddFieldChip(QStringLiteral("recurring.lead.title"), body), QStringLiteral("addLead"));
        connect(chip, &QAbstractButton::clicked, m_form, &RecurringEditorForm::addLead);
        // This is the object name the section gets further down once the lead is above 0. The two
        // names have to stay equal.
        chip->setReveals(this, QStringLiteral("leadSection"));
        body->layout()->addWidget(chipRow(body, { chip }));
        return;
    }
    // Only quick picks within the cap are offered: with a cap of 20 the list is 7 and 14, and 30
    // is left out.
    QList<int> picks;
    for (const int days : { 7, 14, 30 }) {
        if (days <= cap)
            picks.append(days);
    }
    // A lead above the cap is shown as the cap, so 25 days with a cap of 20 appear as 20. The
    // signal is connected only after the picker exists, so the starting value is not sent back to
    // the form as if the user had chosen it.
    auto* picker = named(new DayCountPicker(QStringLiteral("recurring.lead.days"), std::min(m_form->leadDays(), cap), 1,
                             cap, picks, nullptr),
        QStringLiteral("leadDays"));
    connect(picker, &DayCountPicker::daysChanged, m_form, &RecurringEditorForm::setLeadDays);
    auto* section = named(new OptionalFieldSection(QStringLiteral("recurring.lead.title"),
                              QStringLiteral("recurring.lead.caption"), picker, body),
        QStringLiteral("leadSection"));
    // No days means no lead: the next refresh gets the shape "chip" and swaps the section for the
    // chip. The section is the sender here, which is why reshape delays the removal of the old
    // body.
    connect(section, &OptionalFieldSection::removeRequested, this, [this] { m_form->setLeadDays(0); });
    body->layout()->addWidget(section);
}

void RecurringInvoiceEditorView::refreshInvoiceData()
{
    InvoiceEditorViewModel& document = m_form->document();
    // Stands outside the rebuilt body and so needs its value on each refresh, before the shape
    // decides whether the rest is kept.
    if (auto* autoSend = control<ModernToggle>(QStringLiteral("autoSend")))
        autoSend->setOn(m_form->autoSend());
    const bool french = m_form->isFrenchCompany();
    // The notice on VAT on debits belongs to the shared picker, which shows it for the natures
    // that include services.
    const bool notice = french && m_services.profile && m_services.profile->vatOnDebits()
        && document.taxMode() == TaxMode::regular;
    // One digit per condition, then the client's address. A French company without the notice,
    // with a delivery address and no reference field gives "10100|5a10". The client belongs in it
    // because the delivery fields are given their client only when they are created.
    const QString shape = QStringLiteral("%1%2%3%4%5|%6")
                              .arg(french)
                              .arg(notice)
                              .arg(document.hasDeliveryAddress())
                              .arg(m_form->showsPurchaseOrderField())
                              .arg(m_form->showsContractField())
                              .arg(QString::number(quintptr(m_form->selectedClient()), 16));
    // With the same structure only the values are passed on. Rebuilding here would take the focus
    // from the field being typed in after each character.
    if (!reshape(m_invoiceData, shape)) {
        refreshInvoiceDataValues();
        return;
    }
    QWidget* body = m_invoiceData.body;
    QLayout* layout = body->layout();
    if (french)
        layout->addWidget(operationNatureBlock(body, notice));
    if (document.hasDeliveryAddress())
        layout->addWidget(deliveryPlaceSection(body));
    addReferenceFields(body);
    addInvoiceDataChips(body);
}

// Each lookup may find nothing, since only open fields have a widget. The texts and the nature are
// written only when they differ, so a refresh caused by the field itself does not disturb it.
void RecurringInvoiceEditorView::refreshInvoiceDataValues()
{
    InvoiceEditorViewModel& document = m_form->document();
    if (auto* fields = m_invoiceData.body->findChild<DeliveryAddressFields*>())
        fields->setAddress(document.deliveryAddress());
    if (auto* order = m_invoiceData.body->findChild<ModernTextField*>(QStringLiteral("purchaseOrderReference")))
        setTextKeepingCursor(order->lineEdit(), document.purchaseOrderReference());
    if (auto* contract = m_invoiceData.body->findChild<ModernTextField*>(QStringLiteral("contractReference")))
        setTextKeepingCursor(contract->lineEdit(), document.contractReference());
    if (auto* nature = m_invoiceData.body->findChild<OperationNaturePicker*>(QStringLiteral("operationNature"));
        nature && nature->nature() != document.operationNature())
        nature->setNature(document.operationNature());
}

// The notice is passed at creation and not updated later, which is why refreshInvoiceData counts
// it in the shape.
QWidget* RecurringInvoiceEditorView::operationNatureBlock(QWidget* body, bool notice)
{
    // The invoice editor's own picker, notice included: a template writes the invoices it makes.
    auto* picker = named(new OperationNaturePicker(m_form->document().operationNature(), notice, body),
        QStringLiteral("operationNature"));
    connect(picker, &OperationNaturePicker::natureChosen, this,
        [this](OperationNature nature) { m_form->document().setOperationNature(nature); });
    return picker;
}

// The fields are created without a parent and handed to the section. They take the home country
// and the client here, while later address changes arrive through refreshInvoiceDataValues.
QWidget* RecurringInvoiceEditorView::deliveryPlaceSection(QWidget* body)
{
    InvoiceEditorViewModel& document = m_form->document();
    auto* fields = new DeliveryAddressFields(document.deliveryAddress(), m_form->homeCountryCode());
    fields->setClient(m_form->selectedClient());
    connect(fields, &DeliveryAddressFields::addressEdited, &document, &InvoiceEditorViewModel::setDeliveryAddress);
    auto* section = named(new OptionalFieldSection(QStringLiteral("Liefer-/Leistungsort"),
                              QStringLiteral("deliveryAddress.caption"), fields, body),
        QStringLiteral("deliveryPlaceSection"));
    connect(section, &OptionalFieldSection::removeRequested, m_form, &RecurringEditorForm::removeDeliveryPlace);
    return section;
}

void RecurringInvoiceEditorView::addReferenceFields(QWidget* body)
{
    InvoiceEditorViewModel& document = m_form->document();
    QLayout* layout = body->layout();
    // Builds either reference field from its texts and two member pointers: the setter on the
    // document receives the typed text, the remover on the form closes the field. Both fields thus
    // behave alike, and a further one needs only another call.
    auto optionalField = [&](const QString& title, const QString& name, const QString& placeholder, const QString& value,
                             void (InvoiceEditorViewModel::*setter)(const QString&), void (RecurringEditorForm::*remove)()) {
        auto* field = named(new ModernTextField(QString(), placeholder, QString(), nullptr), name);
        // Filled before the signal is connected, so the starting text does not travel back to the
        // document as an edit.
        field->setText(value);
        connect(field, &ModernTextField::textChanged, &document, setter);
        // The section's name is the field's name plus "Section": "contractReference" becomes
        // "contractReferenceSection", which the chip in addInvoiceDataChips names as its target.
        auto* section = named(new OptionalFieldSection(title, QString(), field, body), name + QStringLiteral("Section"));
        connect(section, &OptionalFieldSection::removeRequested, m_form, remove);
        layout->addWidget(section);
    };
    if (m_form->showsPurchaseOrderField())
        optionalField(QStringLiteral("Bestellnummer"), QStringLiteral("purchaseOrderReference"), QStringLiteral("4500123456"),
            document.purchaseOrderReference(), &InvoiceEditorViewModel::setPurchaseOrderReference,
            &RecurringEditorForm::removePurchaseOrderField);
    if (m_form->showsContractField())
        optionalField(QStringLiteral("Vertragsnummer"), QStringLiteral("contractReference"), QStringLiteral("V-2026-001"),
            document.contractReference(), &InvoiceEditorViewModel::setContractReference,
            &RecurringEditorForm::removeContractField);
}

// The counterpart of the sections above: each optional field that is closed gets a chip, so a
// field is either open or offered, never both. The conditions mirror those of refreshInvoiceData
// and addReferenceFields and must change together with them.
void RecurringInvoiceEditorView::addInvoiceDataChips(QWidget* body)
{
    InvoiceEditorViewModel& document = m_form->document();
    QList<QWidget*> chips;
    if (!document.hasDeliveryAddress()) {
        auto* chip = named(new AddFieldChip(QStringLiteral("Liefer-/Leistungsort"), nullptr), QStringLiteral("addDeliveryPlace"));
        connect(chip, &QAbstractButton::clicked, m_form, &RecurringEditorForm::addDeliveryPlace);
        chip->setReveals(this, QStringLiteral("deliveryPlaceSection"));
        chips.append(chip);
    }
    if (!m_form->showsPurchaseOrderField()) {
        auto* chip = named(new AddFieldChip(QStringLiteral("Bestellnummer"), nullptr), QStringLiteral("addPurchaseOrder"));
        connect(chip, &QAbstractButton::clicked, this, [this] { m_form->setShowsPurchaseOrderField(true); });
        chip->setReveals(this, QStringLiteral("purchaseOrderReferenceSection"));
        chips.append(chip);
    }
    if (!m_form->showsContractField()) {
        auto* chip = named(new AddFieldChip(QStringLiteral("Vertragsnummer"), nullptr), QStringLiteral("addContract"));
        connect(chip, &QAbstractButton::clicked, this, [this] { m_form->setShowsContractField(true); });
        chip->setReveals(this, QStringLiteral("contractReferenceSection"));
        chips.append(chip);
    }
    // With all three fields open no row is added, as an empty one would leave a gap in the card.
    if (!chips.isEmpty())
        body->layout()->addWidget(chipRow(body, chips));
}

void RecurringInvoiceEditorView::refreshPayment()
{
    InvoiceEditorViewModel& document = m_form->document();
    const bool offered = m_form->offersDirectDebit();
    const bool inUse = m_form->directDebitInUse();
    // Four digits: direct debit offered, direct debit in use, Skonto, second tier. Direct debit
    // offered but not used, with a single Skonto tier, gives "1010"; switching on the second tier
    // gives "1011" and rebuilds the body with its two extra rows.
    const QString shape = QStringLiteral("%1%2%3%4").arg(offered).arg(inUse).arg(document.skontoEnabled()).arg(document.skonto2Enabled());
    if (!reshape(m_payment, shape)) {
        // These controls are looked up by name because several of the same type can stand in the
        // body, and the Skonto ones exist only while their section is open.
        if (auto* term = m_payment.body->findChild<DayCountPicker*>(QStringLiteral("paymentTerm")))
            term->setDays(document.paymentTermDays());
        if (auto* days = m_payment.body->findChild<ModernStepper*>(QStringLiteral("skontoDays")))
            days->setValue(document.skontoDays());
        if (auto* days = m_payment.body->findChild<ModernStepper*>(QStringLiteral("skonto2Days")))
            days->setValue(document.skonto2Days());
        return;
    }
    QWidget* body = m_payment.body;
    QLayout* layout = body->layout();
    auto* term = named(new DayCountPicker(QStringLiteral("Zahlungsziel"), document.paymentTermDays(), 0, 365, { 7, 14, 30, 60 }, body),
        QStringLiteral("paymentTerm"));
    connect(term, &DayCountPicker::daysChanged, &document, &InvoiceEditorViewModel::setPaymentTermDays);
    layout->addWidget(term);
    // Direct debit in use hides the Skonto altogether: neither this section nor the chip at the
    // end of the method is added. Otherwise exactly one of the two shows, depending on whether
    // Skonto is enabled.
    if (!inUse && document.skontoEnabled()) {
        auto* tiers = new QWidget;
        auto* column = new QVBoxLayout(tiers);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto* percent = named(new PercentFieldRow(QStringLiteral("Skontosatz"), document.skontoPercent(), tiers), QStringLiteral("skontoPercent"));
        connect(percent, &PercentFieldRow::valueChanged, &document, &InvoiceEditorViewModel::setSkontoPercent);
        column->addWidget(percent);
        auto* days = named(new ModernStepper(QStringLiteral("Skonto-Frist"), document.skontoDays(), 1, 120, text(QStringLiteral("Tage")), tiers),
            QStringLiteral("skontoDays"));
        connect(days, &ModernStepper::valueChanged, &document, &InvoiceEditorViewModel::setSkontoDays);
        column->addWidget(days);
        auto* second = named(new ModernToggle(QStringLiteral("Zweite Skonto-Staffel"),
                                 QStringLiteral("Kleinerer Nachlass bei einer späteren Frist, z. B. 1 % nach 2 %."), QString(),
                                 document.skonto2Enabled(), tiers),
            QStringLiteral("skonto2Enabled"));
        // This toggle sits inside the body that its own change replaces, so it relies on reshape
        // discarding the old body only after the signal has been handled.
        connect(second, &ModernToggle::isOnChanged, &document, &InvoiceEditorViewModel::setSkonto2Enabled);
        column->addWidget(second);
        if (document.skonto2Enabled()) {
            auto* percent2 = named(new PercentFieldRow(QStringLiteral("Skontosatz 2"), document.skonto2Percent(), tiers),
                QStringLiteral("skonto2Percent"));
            connect(percent2, &PercentFieldRow::valueChanged, &document, &InvoiceEditorViewModel::setSkonto2Percent);
            column->addWidget(percent2);
            auto* days2 = named(new ModernStepper(QStringLiteral("Skonto-Frist 2"), document.skonto2Days(), 1, 120,
                                    text(QStringLiteral("Tage")), tiers),
                QStringLiteral("skonto2Days"));
            connect(days2, &ModernStepper::valueChanged, &document, &InvoiceEditorViewModel::setSkonto2Days);
            column->addWidget(days2);
        }
        auto* section = named(new OptionalFieldSection(QStringLiteral("Skonto"),
                                  QStringLiteral("Preisnachlass bei vorzeitiger Zahlung – erscheint auf jeder erstellten Rechnung."),
                                  tiers, body),
            QStringLiteral("skontoSection"));
        connect(section, &OptionalFieldSection::removeRequested, this, [this] { m_form->document().setSkontoEnabled(false); });
        layout->addWidget(section);
    }
    if (offered) {
        layout->addWidget(DocumentEditorFrame::divider(body));
        auto* directDebit = named(new ModernToggle(QStringLiteral("Per SEPA-Lastschrift einziehen"),
                                      QStringLiteral("Standard für diesen Kunden. Abschalten macht die erstellten Rechnungen "
                                                     "zu normalen Überweisungsrechnungen."),
                                      QString(), document.useDirectDebit(), body),
            QStringLiteral("useDirectDebit"));
        connect(directDebit, &ModernToggle::isOnChanged, &document, &InvoiceEditorViewModel::setUseDirectDebit);
        layout->addWidget(directDebit);
    }
    if (!inUse && !document.skontoEnabled()) {
        auto* chip = named(new AddFieldChip(QStringLiteral("Skonto"), nullptr), QStringLiteral("addSkonto"));
        connect(chip, &QAbstractButton::clicked, this, [this] { m_form->document().setSkontoEnabled(true); });
        chip->setReveals(this, QStringLiteral("skontoSection"));
        layout->addWidget(chipRow(body, { chip }));
    }
}

void RecurringInvoiceEditorView::refreshTaxation()
{
    const InvoiceEditorViewModel& document = m_form->document();
    m_taxModePicker->setValues(document.taxMode(), document.flatRateScheme());
    m_flatRateSuggestion->follow(document);
    // The toggle for gross prices is hidden outside the regular tax mode but stays in place, so
    // its value can still be set below.
    m_grossToggle->setVisible(document.taxMode() == TaxMode::regular);
    m_grossToggle->setOn(document.pricesIncludeVat());
    const QStringList warnings = m_form->taxModeWarnings();
    // The joined warnings are the shape themselves: rows are rebuilt exactly when a text, the
    // number or the order changes. Without warnings the body stays empty and keeps the place in
    // the card.
    if (!reshape(m_warnings, warnings.join(QLatin1Char('\n'))))
        return;
    m_warnings.body->layout()->setSpacing(6);
    for (const QString& warning : warnings) {
        auto* row = new QWidget(m_warnings.body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), FontSpec(TextStyle::Caption),
                            DesignTokens::orange(), row),
            0, Qt::AlignTop);
        auto* label = new StyledLabel(warning, FontSpec(TextStyle::Caption), DesignTokens::orange(), row);
        label->setWordWrap(true);
        line->addWidget(label, 1);
        m_warnings.body->layout()->addWidget(row);
    }
}

void RecurringInvoiceEditorView::refreshSummary()
{
    InvoiceEditorViewModel& document = m_form->document();
    // The discount control is handled before the totals because showCappedDiscount further down
    // looks for its row. While the field is open, the row survives refreshes and only its kind,
    // percentage or amount, is adjusted, and only if it differs.
    if (!reshape(m_discount, m_form->showsDiscountField() ? QStringLiteral("field") : QStringLiteral("chip"))) {
        if (auto* row = m_discount.body->findChild<DiscountFieldRow*>()) {
            if (row->isPercentage() != document.discountIsPercentage())
                row->setPercentage(document.discountIsPercentage());
        }
    } else if (m_form->showsDiscountField()) {
        auto* row = named(new DiscountFieldRow(document.discountValue(), document.discountIsPercentage(),
                              document.discountLabel().isEmpty() ? std::nullopt : std::optional(document.discountLabel()),
                              true, m_discount.body),
            QStringLiteral("discount"));
        connect(row, &DiscountFieldRow::valueChanged, &document, &InvoiceEditorViewModel::setDiscountValue);
        connect(row, &DiscountFieldRow::percentageChanged, &document, &InvoiceEditorViewModel::setDiscountIsPercentage);
        connect(row, &DiscountFieldRow::labelChanged, &document, &InvoiceEditorViewModel::setDiscountLabel);
        // Built anew with the summary: a text the box refused comes back from the document.
        if (const std::optional<QString> refused = document.discountRefusedText())
            row->restoreText(*refused);
        // Connected after the refused text has been restored, so the restoring is not reported as
        // a new edit. The lambda may hold the row's pointer, since the connection ends when the
        // row, its sender, is destroyed.
        connect(row, &DiscountFieldRow::refusedTextChanged, &document,
            [row, &document] { document.setDiscountRefusedText(row->refusedText()); });
        connect(row, &DiscountFieldRow::removeRequested, m_form, &RecurringEditorForm::removeDiscount);
        m_discount.body->layout()->addWidget(row);
    } else {
        auto* chip = named(new AddFieldChip(QStringLiteral("Rabatt"), nullptr), QStringLiteral("addDiscount"));
        connect(chip, &QAbstractButton::clicked, this, [this] { m_form->setShowsDiscountField(true); });
        chip->setReveals(this, QStringLiteral("discount"));
        m_discount.body->layout()->addWidget(chipRow(m_discount.body, { chip }));
    }

    // The rows hold no input: they are drawn anew on every change.
    m_totals.shape.clear();
    // The cleared shape cannot equal "rows", so reshape always delivers a fresh, empty body here.
    // Without the clearing, each refresh would add its rows below the previous ones.
    reshape(m_totals, QStringLiteral("rows"));
    QWidget* body = m_totals.body;
    QLayout* layout = body->layout();
    layout->setSpacing(8);
    // Taken once and used for the cap, the sums and the tax rows, so that all figures of one
    // refresh come from the same calculation.
    const EInvoiceAmounts amounts = document.amounts();
    DocumentEditorFrame::showCappedDiscount(m_discount.body->findChild<DiscountFieldRow*>(), amounts,
        document.discountIsPercentage(), document.discountValue(), document.holdsRefusedText());
    // The three sums carry the whole summary: net is lines minus allowance, the total is net plus
    // tax. Lines of 1000, an allowance of 100 and a tax of 171 show a net of 900 and a total of
    // 1071.
    const auto [lineNet, allowance, tax] = categorySums(amounts);
    // The small threshold keeps rounding remains of floating-point sums from showing as a discount
    // of zero. Without an allowance the subtotal would equal the net, so both rows are left out.
    // The allowance is shown negated, 100 as -100.
    if (std::abs(allowance) > 0.0001) {
        layout->addWidget(new SummaryRow(QStringLiteral("Zwischensumme"), CurrencyStore::format(lineNet), { .secondary = true }, body));
        layout->addWidget(new SummaryRow(m_form->shownDiscountLabel(), CurrencyStore::format(-allowance), { .secondary = true }, body));
    }
    const double net = lineNet - allowance;
    layout->addWidget(new SummaryRow(QStringLiteral("Netto"), CurrencyStore::format(net), {}, body));
    // Tax rows appear in the regular mode only, one per row of the breakdown. The total below adds
    // the tax sum in each mode. Without a profile the region is left unset and the text is formed
    // without it.
    if (document.taxMode() == TaxMode::regular) {
        const std::optional<TaxRegion> region
            = m_services.profile ? std::optional(m_services.profile->taxRegion()) : std::nullopt;
        for (const VATBreakdownRow& row : VATBreakdownRow::rows(amounts.categories)) {
            const VATChoice choice { row.rate, row.isExempt };
            layout->addWidget(new SummaryRow(choice.summaryText(region), CurrencyStore::format(row.vat), { .secondary = true }, body));
        }
    }
    layout->addWidget(DocumentEditorFrame::divider(body));
    layout->addWidget(named(new SummaryRow(QStringLiteral("Gesamtbetrag"), CurrencyStore::format(net + tax), { .total = true }, body),
        QStringLiteral("total")));
    if (m_form->showsLaborCost())
        layout->addWidget(new SummaryRow(QStringLiteral("Enthaltene Arbeitskosten (brutto)"),
            CurrencyStore::format(document.laborCostTotal()), { .secondary = true }, body));
    // A closed row keeps its refused text out of sight: the template's own state decides.
    for (SummaryRow* row : body->findChildren<SummaryRow*>())
        row->setWithheld(document.holdsRefusedText());
    // The loop above reaches only rows already in the body, so a new amount row has to be added
    // before it to be withheld along with the others. From here on only note labels follow.
    const std::optional<QString> note = m_form->legalNote();
    const std::optional<QString> flatRate = m_form->flatRateNote();
    // Either note may be unset or empty and is then skipped, so between none and two labels are
    // added, both under the same object name.
    for (const std::optional<QString>& shown : { note, flatRate }) {
        if (!shown || shown->isEmpty())
            continue;
        auto* label = named(new StyledLabel(*shown, FontSpec(TextStyle::Caption), DesignTokens::orange(), body), QStringLiteral("legalNote"));
        label->setWordWrap(true);
        label->setContentsMargins(0, 4, 0, 0);
        layout->addWidget(label);
    }
}

// ---- Flow ----------------------------------------------------------------------------------------

bool RecurringInvoiceEditorView::event(QEvent* event)
{
    // Filled just before the first showing, so that the fields open with their values instead of
    // rolling over from the starting ones.
    if (event->type() == QEvent::Polish)
        prepareOnAppear();
    // The event goes on to QWidget in any case, the polish event included; the preparation is only
    // put in front of it.
    return QWidget::event(event);
}

// Called both for the polish event and by the frame's appear callback. Whichever comes first
// prepares the form, and the check keeps the other from loading the values again over what was
// typed.
void RecurringInvoiceEditorView::prepareOnAppear()
{
    if (m_form->isPrepared())
        return;
    m_form->prepare();
}

void RecurringInvoiceEditorView::requestActive(bool active)
{
    // Skips switching done by a refresh as well as a report of the state the form already has. The
    // second case also catches the signal that setting the toggle back below may cause.
    if (m_refreshing || active == m_form->isActive())
        return;
    RecurringInvoice* stored = m_form->existingItem();
    // Counts only when a stored template is being switched on. Switching off and templates not
    // saved yet give 0 and go straight to the form; the past periods of a new template are asked
    // about in requestSave.
    const int pastDue = active && stored ? RecurringSchedule::dueOccurrenceCount(*stored, m_form->now(), m_form->calendar()) : 0;
    if (pastDue < 1) {
        m_form->setActive(active);
        return;
    }
    // Switching on makes the missed periods' invoices with the next run: the user decides first.
    m_activeToggle->setOn(false);
    // While the question is open, toggle and form both stand at inactive. Declining therefore
    // needs no handler, and accepting sets the form, whose change moves the toggle through
    // refresh.
    QMessageBox* alert = showAlert(QMessageBox::Question, text(QStringLiteral("Vorlage aktivieren?")),
        LocalizedStrings::plural(QStringLiteral("recurring.activate.pastPeriods %lld"), pastDue));
    QPushButton* confirm = alert->addButton(text(QStringLiteral("Trotzdem aktivieren")), QMessageBox::AcceptRole);
    alert->setEscapeButton(alert->addButton(text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole));
    connect(confirm, &QPushButton::clicked, this, [this] { m_form->setActive(true); });
    alert->open();
}

void RecurringInvoiceEditorView::requestSave()
{
    // Saving stops while a required field is missing or the schedule run of an earlier save is
    // pending. The check of the typed input comes last and is reached only if the first two pass.
    if (!m_form->missingFields().isEmpty() || m_running || TypedInputCheck::refuse(this))
        return;
    // Only a new template whose schedule reaches into the past leads to the question. Changes to
    // an existing one are saved directly.
    if (!m_form->isNew() || m_form->immediateInvoiceCounts().past <= 0) {
        save();
        return;
    }
    QMessageBox* alert = showAlert(
        QMessageBox::Question, text(QStringLiteral("Rechnungen für die Vergangenheit")), m_form->pastInvoicesMessage());
    QPushButton* confirm = alert->addButton(text(QStringLiteral("Trotzdem anlegen")), QMessageBox::AcceptRole);
    alert->setEscapeButton(alert->addButton(text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole));
    // Calls save and not requestSave, since the latter would find the same past invoices and ask
    // again.
    connect(confirm, &QPushButton::clicked, this, [this] { save(); });
    alert->open();
}

void RecurringInvoiceEditorView::save()
{
    const Result<RecurringEditorForm::Saved> saved = m_form->save();
    // A failure ends here with a message. The screen is not left, so the input stays for another
    // attempt.
    if (!saved.ok()) {
        QMessageBox* alert = showAlert(QMessageBox::Warning, text(QStringLiteral("Speichern fehlgeschlagen")),
            RecurringEditorForm::saveFailureMessage(saved.error()));
        alert->addButton(QMessageBox::Ok);
        alert->open();
        return;
    }
    m_frame->updateHasChanges();
    // If the save calls for a schedule run, leaving the screen is put off until that run has
    // ended; otherwise the screen finishes at once.
    if (saved.value().runsSchedule) {
        runScheduleAfterSave(saved.value().recurring, saved.value().company);
        return;
    }
    finish(saved.value().recurring);
}

void RecurringInvoiceEditorView::runScheduleAfterSave(RecurringInvoice* recurring, CompanyProfile* company)
{
    // The run comes after the save has returned; the screen stays, its save disabled, until it ends.
    m_running = true;
    // Passes the raised m_running on to the frame, which disables saving. requestSave checks the
    // flag itself as well, so a save from another path is stopped too.
    refresh();
    // IDs are kept instead of pointers, because the objects may be deleted before the timer fires.
    // The lambda looks both up again and works with what is still registered.
    const ObjectID id = recurring->objectID();
    const ObjectID companyID = company->objectID();
    // A delay of 0 runs the lambda once control is back in the event loop. With the view as
    // context object it is dropped if the editor is destroyed before that.
    QTimer::singleShot(0, this, [this, id, companyID] {
        ObjectContext& context = m_services.context;
        auto* target = ManagedObject::as<RecurringInvoice>(context.registeredObject(id));
        auto* profile = ManagedObject::as<CompanyProfile>(context.registeredObject(companyID));
        std::optional<QString> problem;
        // Without the company nothing is run and no problem is noted, so the screen simply
        // finishes. A template that is gone does not stop the run, which covers the company and
        // not just this template.
        if (profile) {
            RecurringInvoiceScheduler scheduler = schedulerFactory() ? schedulerFactory()(context)
                                                                     : RecurringInvoiceScheduler::forApplication(context);
            const RecurringInvoiceScheduler::RunResult result = scheduler.run(*profile, m_form->now());
            if (!result.generated.isEmpty()) {
                std::printf("[Recurring] Generated %d invoice(s) from new recurring template\n", int(result.generated.size()));
                std::fflush(stdout);
            }
            // Gathers the failure of the run as a whole first, then one line per template left
            // out, such as "Hosting (reason)". These may be other templates than the one just
            // saved. No reasons means no alert.
            QStringList reasons;
            if (result.failure)
                reasons.append(result.failure->description());
            for (const RecurringInvoiceScheduler::LeftTemplate& left : result.left)
                reasons.append(QStringLiteral("%1 (%2)").arg(left.name, left.reason));
            if (!reasons.isEmpty())
                problem = reasons.join(QLatin1Char('\n'));
        }
        // Cleared before the outcome is looked at, so saving is possible again on each path, also
        // while the alert is open.
        m_running = false;
        refresh();
        if (!problem) {
            finish(target);
            return;
        }
        // The template is saved; what could not be generated is told before the screen ends.
        QMessageBox* alert = showAlert(QMessageBox::Warning, text(QStringLiteral("recurring.editor.runFailed.title")),
            LocalizedStrings::format(QStringLiteral("recurring.editor.runFailed.message %@"), { *problem }));
        alert->addButton(QMessageBox::Ok);
        // The screen ends however the alert is closed. The template is looked up once more by its
        // ID, since it may have been deleted while the alert stood open.
        connect(alert, &QMessageBox::finished, this, [this, id] {
            finish(ManagedObject::as<RecurringInvoice>(m_services.context.registeredObject(id)));
        });
        alert->open();
    });
}

// With a save handler and a template, the handler takes over and the view does not leave by
// itself. Without a handler, or if the template no longer exists, the screen is left as if
// cancelled.
void RecurringInvoiceEditorView::finish(RecurringInvoice* recurring)
{
    if (m_inputs.onSave && recurring) {
        m_inputs.onSave(recurring);
        return;
    }
    cancel();
}

void RecurringInvoiceEditorView::cancel()
{
    m_frame->leave();
}

// The title serves as both window title and main text, the message goes below it. The caller adds
// the buttons and opens the alert, so connections can be made before it shows.
QMessageBox* RecurringInvoiceEditorView::showAlert(QMessageBox::Icon icon, const QString& title, const QString& message)
{
    QMessageBox* alert = m_frame->replaceAlert(icon, title, title);
    alert->setInformativeText(message);
    return alert;
}

void RecurringInvoiceEditorView::showClientPicker()
{
    // The choice goes to the form only. Its change brings the refresh, in which the client's
    // address in the shapes rebuilds the client card and the invoice data.
    DocumentEditorFrame::pickClient(
        *this, m_services, m_form->selectedClient(), [this](Client* client) { m_form->setSelectedClient(client); });
}

void RecurringInvoiceEditorView::showCatalogPicker()
{
    DocumentEditorFrame::pickCatalogItems(*this, m_services.scope,
        [this](const QList<const CatalogItem*>& items) { m_form->document().addCatalogItems(items); });
}

bool RecurringInvoiceEditorView::focusNextPrevChild(bool next)
{
    // The frame gets the first say in moving the focus, and Qt's own order applies if it declines.
    // The null check covers calls before buildForm has created the frame.
    return (m_frame && m_frame->focusNextPrevChild(next)) || QWidget::focusNextPrevChild(next);
}

// ---- The stored template elsewhere ------------------------------------------------------------

StoredRecordWatch* RecurringInvoiceEditorView::storedRecordWatch() const
{
    return &m_form->storedRecord();
}

FormNoticeBand* RecurringInvoiceEditorView::storedRecordBand() const
{
    // None before the frame exists, so callers have to expect a null pointer.
    return m_frame ? m_frame->noticeBand() : nullptr;
}

// Takes the same path as the save button, with the checks and the question about past invoices, so
// a call does not guarantee that anything was saved.
void RecurringInvoiceEditorView::saveInput()
{
    requestSave();
}

void RecurringInvoiceEditorView::saveInputAsNew()
{
    // Through the usual checks.
    m_form->detachFromStoredTemplate();
    // Must follow the detaching: requestSave and save act on the form as it is at that moment, and
    // in the other order the input would go into the stored template.
    requestSave();
}

void RecurringInvoiceEditorView::forgetInput()
{
    // Makes the present input the state that later changes are measured against; the view itself
    // touches no control here. The frame is then told to work out anew whether there are changes,
    // so that those listening to hasChangesChanged hear of it.
    m_form->acceptInputAsLoaded();
    m_frame->updateHasChanges();
}
