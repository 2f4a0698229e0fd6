// The invoice editor screen and its save flow.
#include "invoices/views/InvoiceEditorView.h"

#include "catalog/views/CustomUnitEditorSheet.h"
#include "catalog/views/UnitCreationSheet.h"
#include "format/DateFormatting.h"
#include "format/NumericDateStyle.h"
#include "invoices/views/FlatRateSuggestionHint.h"
#include "invoices/views/LineItemListView.h"
#include "invoices/views/TaxModePicker.h"
#include "invoices/views/ValidationHintRow.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientPickerView.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

InvoiceEditorView::CatalogPicker& catalogPicker()
{
    static InvoiceEditorView::CatalogPicker picker;
    return picker;
}

constexpr int leftColumnMinimum = 280;
constexpr int leftColumnMaximum = 360;
constexpr int compactWidth = 700;
// Below this width the two columns stand one above the other.
constexpr int stackedWidth = 980;

QString bullet(const QString& message)
{
    return QStringLiteral("\u2022 ") + message;
}

} // namespace

void InvoiceEditorView::setCatalogPicker(CatalogPicker picker)
{
    catalogPicker() = std::move(picker);
}

InvoiceEditorView::InvoiceEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_profile(profile)
    , m_defaults(defaults)
    , m_inputs(std::move(inputs))
    , m_model(new InvoiceEditorViewModel(this))
{
    buildForm();
    connect(m_model, &InvoiceEditorViewModel::changed, this, [this] { refresh(); });
    refresh();
}

InvoiceEditorView::~InvoiceEditorView() = default;

// ---- Derived values ------------------------------------------------------------------------------

QString InvoiceEditorView::title(DocumentType type, bool editsExisting)
{
    const char* text = nullptr;
    switch (type) {
    case DocumentType::standard:
        text = editsExisting ? "Rechnung bearbeiten" : "Neue Rechnung";
        break;
    case DocumentType::cancellation:
        text = editsExisting ? "Stornorechnung bearbeiten" : "Neue Stornorechnung";
        break;
    case DocumentType::creditNote:
        text = editsExisting ? "Gutschrift bearbeiten" : "Neue Gutschrift";
        break;
    case DocumentType::deposit:
        text = editsExisting ? "Abschlagsrechnung bearbeiten" : "Neue Abschlagsrechnung";
        break;
    case DocumentType::finalInvoice:
        text = editsExisting ? "Schlussrechnung bearbeiten" : "Neue Schlussrechnung";
        break;
    case DocumentType::correction:
        text = editsExisting ? "Rechnungsberichtigung bearbeiten" : "Neue Rechnungsberichtigung";
        break;
    }
    return LocalizedStrings::text(QString::fromUtf8(text));
}

QString InvoiceEditorView::title() const
{
    return title(m_model->documentType(), m_model->existingInvoice() != nullptr);
}

bool InvoiceEditorView::hasChanges() const
{
    return m_model->hasUnsavedChanges(m_setup.loadedSnapshot);
}

CompanyProfile* InvoiceEditorView::documentCompany() const
{
    return m_setup.loadedSnapshot ? m_setup.documentCompany : m_profile;
}

bool InvoiceEditorView::isProfileIncomplete(const CompanyProfile* profile)
{
    if (!profile)
        return true;
    const CompanyCountry country = CompanyCountry::fromStored(profile->country());
    if (country == CompanyCountry::switzerland)
        return false;
    // The Dutch tax number is not a tax identifier of documents; only the VAT ID counts there.
    const bool hasTaxNumber
        = country != CompanyCountry::netherlands && TextTrimming::nonEmptyTrimmed(profile->taxNumber()).has_value();
    const bool hasVATID = TextTrimming::nonEmptyTrimmed(profile->vatID()).has_value();
    return !hasTaxNumber && !hasVATID;
}

QStringList InvoiceEditorView::missingRequiredFields() const
{
    QStringList missing;
    if (!m_model->selectedClient())
        missing.append(QStringLiteral("Kunde"));
    if (m_model->lineItems().isEmpty())
        missing.append(QStringLiteral("Positionen"));
    return missing;
}

QString InvoiceEditorView::errorList(const QList<ValidationIssue>& issues)
{
    QStringList lines;
    for (const ValidationIssue& issue : issues) {
        if (issue.severity == ValidationIssue::Severity::error)
            lines.append(bullet(issue.message));
    }
    return lines.join(QLatin1Char('\n'));
}

QString InvoiceEditorView::warningList(const QList<ValidationIssue>& issues)
{
    QStringList lines;
    QSet<QString> seen;
    for (const ValidationIssue& issue : issues) {
        if (issue.severity != ValidationIssue::Severity::warning || seen.contains(issue.message))
            continue;
        seen.insert(issue.message);
        lines.append(bullet(issue.message));
    }
    return lines.join(QLatin1Char('\n'));
}

// ---- Form ----------------------------------------------------------------------------------------

CardContainer* InvoiceEditorView::addCard(QVBoxLayout* column, const QString& title, const QString& icon)
{
    auto* card = new CardContainer(title, icon);
    card->setObjectName(title);
    column->addWidget(card);
    m_cards.append(card);
    return card;
}

CardContainer* InvoiceEditorView::card(const QString& title) const
{
    for (CardContainer* card : m_cards) {
        if (card->objectName() == title)
            return card;
    }
    return nullptr;
}

void InvoiceEditorView::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(24, 12, 24, 12);
    toolbar->setSpacing(12);
    m_title = new StyledLabel(QString(), FontSpec(TextStyle::Title3, QFont::Bold), DesignTokens::primary(), this);
    toolbar->addWidget(m_title);
    toolbar->addStretch(1);
    m_cancel = new QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_inputs.onCancelRequest)
            m_inputs.onCancelRequest();
        else
            cancel();
    });
    toolbar->addWidget(m_cancel);
    m_save = new SaveToolbarButton(true, this);
    connect(m_save, &SaveToolbarButton::saveRequested, this, &InvoiceEditorView::attemptSave);
    toolbar->addWidget(m_save);
    outer->addLayout(toolbar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    outer->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(0);

    m_profileBanner = new ProfileIncompleteBanner(content);
    connect(m_profileBanner, &ProfileIncompleteBanner::openProfileRequested, this, &InvoiceEditorView::profileRequested);
    form->addWidget(m_profileBanner);
    m_missingBanner = new MissingFieldsBanner({}, content);
    form->addWidget(m_missingBanner);

    m_columns = new QWidget(content);
    auto* columns = new QHBoxLayout(m_columns);
    columns->setContentsMargins(0, 16, 0, 0);
    columns->setSpacing(24);
    auto* leftWidget = new QWidget(m_columns);
    leftWidget->setObjectName(QStringLiteral("leftColumn"));
    leftWidget->setMinimumWidth(leftColumnMinimum);
    leftWidget->setMaximumWidth(leftColumnMaximum);
    auto* left = new QVBoxLayout(leftWidget);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(20);
    auto* rightWidget = new QWidget(m_columns);
    auto* right = new QVBoxLayout(rightWidget);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(20);
    columns->addWidget(leftWidget, 0, Qt::AlignTop);
    columns->addWidget(rightWidget, 1, Qt::AlignTop);
    form->addWidget(m_columns);
    form->addStretch(1);

    // Client.
    CardContainer* client = addCard(left, QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    m_clientName = new StyledLabel(QString(), FontSpec(TextStyle::Body, QFont::DemiBold), DesignTokens::primary(), client);
    m_clientName->setWordWrap(true);
    client->contentLayout()->addWidget(m_clientName);
    m_clientDetail = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), client);
    m_clientDetail->setWordWrap(true);
    client->contentLayout()->addWidget(m_clientDetail);
    m_clientButton = new ModernActionButton(
        QStringLiteral("Kunde auswählen"), QStringLiteral("person.2"), ModernActionButton::ActionStyle::Secondary, client);
    connect(m_clientButton, &QPushButton::clicked, this, &InvoiceEditorView::showClientPicker);
    client->contentLayout()->addWidget(m_clientButton, 0, Qt::AlignLeft);

    // Document data. Marked place: the full document data card (dates, service period, number,
    // references) takes this card's content.
    CardContainer* documentData = addCard(left, QStringLiteral("Rechnungsdaten"), QStringLiteral("calendar"));
    m_documentData = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline), DesignTokens::primary(), documentData);
    m_documentData->setWordWrap(true);
    documentData->contentLayout()->addWidget(m_documentData);

    // Payment. Marked place: payment terms, early-payment discounts and payments take this content.
    CardContainer* payment = addCard(left, QStringLiteral("Zahlung"), QStringLiteral("creditcard"));
    m_paymentData = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline), DesignTokens::primary(), payment);
    m_paymentData->setWordWrap(true);
    payment->contentLayout()->addWidget(m_paymentData);

    // Taxation: the tax-mode picker and the flat-rate suggestion.
    CardContainer* taxation = addCard(left, QStringLiteral("Besteuerung"), QStringLiteral("percent"));
    m_taxationLayout = taxation->contentLayout();
    placeTaxModePicker();
    m_flatRateSuggestion = new FlatRateSuggestionHint(
        [this] { m_model->setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture)); }, taxation);
    m_taxationLayout->addWidget(m_flatRateSuggestion);

    // Notes.
    CardContainer* notes = addCard(left, QStringLiteral("Notizen"), QStringLiteral("text.quote"));
    auto* header = new ModernTextArea(QStringLiteral("Kopftext"), QStringLiteral("Text über den Positionen"), notes);
    auto* footer = new ModernTextArea(QStringLiteral("Fußtext"), QStringLiteral("Text unter den Positionen"), notes);
    header->setMaximumHeight(120);
    footer->setMaximumHeight(120);
    notes->contentLayout()->addWidget(header);
    notes->contentLayout()->addWidget(footer);
    connect(header, &ModernTextArea::textChanged, m_model, &InvoiceEditorViewModel::setHeaderNote);
    connect(footer, &ModernTextArea::textChanged, m_model, &InvoiceEditorViewModel::setFooterNote);
    connect(m_model, &InvoiceEditorViewModel::changed, header, [this, header, footer](InvoiceEditorViewModel::Field field) {
        if (field == InvoiceEditorViewModel::Field::headerNote && header->text() != m_model->headerNote())
            header->setText(m_model->headerNote());
        if (field == InvoiceEditorViewModel::Field::footerNote && footer->text() != m_model->footerNote())
            footer->setText(m_model->footerNote());
    });

    // Hints.
    m_hintsCard = addCard(left, QStringLiteral("Hinweise"), QStringLiteral("exclamationmark.triangle"));
    m_hintsLayout = m_hintsCard->contentLayout();
    m_hintsLayout->setSpacing(8);
    left->addStretch(1);

    // Positions.
    CardContainer* positions = addCard(right, QStringLiteral("Positionen"), QStringLiteral("list.number"));
    m_lineItems = new LineItemListView(*m_model, m_profile, positions);
    positions->contentLayout()->addWidget(m_lineItems);
    connect(m_lineItems, &LineItemListView::catalogRequested, this, &InvoiceEditorView::showCatalogPicker);
    m_unitCreation = new UnitCreationSheet(this, m_context, [this](const UnitCreationRequest& request, const QString& unit) {
        applyCreatedUnit(*m_model, request, unit);
        m_lineItems->reloadCustomUnits();
    });
    m_unitCreation->setProfile(m_profile);
    connect(m_lineItems, &LineItemListView::unitCreationRequested, this,
        [this](const UnitCreationRequest& request) { m_unitCreation->setRequest(request); });

    // Summary.
    CardContainer* summary = addCard(right, QStringLiteral("Zusammenfassung"), QStringLiteral("eurosign.circle"));
    m_summaryLayout = summary->contentLayout();
    m_summaryLayout->setSpacing(6);
    right->addStretch(1);
}

void InvoiceEditorView::placeTaxModePicker()
{
    // The company's country and scheme decide the choices, so a change of company builds it anew.
    CompanyProfile* company = documentCompany();
    const CompanyCountry country
        = company ? CompanyCountry::fromStored(company->country()) : CompanyCountry(CompanyCountry::germany);
    auto* picker = new TaxModePicker(m_model->taxMode(), m_model->flatRateScheme(), country, true,
        m_model->companyUsesFlatRate(), m_taxationLayout->parentWidget());
    connect(picker, &TaxModePicker::taxModeChosen, m_model, &InvoiceEditorViewModel::setTaxMode);
    connect(picker, &TaxModePicker::flatRateChosen, m_model, &InvoiceEditorViewModel::setFlatRateScheme);
    if (m_taxModePicker) {
        delete m_taxationLayout->replaceWidget(m_taxModePicker, picker);
        delete m_taxModePicker;
    } else {
        m_taxationLayout->insertWidget(0, picker);
    }
    m_taxModePicker = picker;
}

void InvoiceEditorView::refresh()
{
    m_title->setText(title());
    m_save->setDisabledState(!m_model->selectedClient() || m_model->lineItems().isEmpty());
    m_profileBanner->setVisible(isProfileIncomplete(documentCompany()));
    const QStringList missing = missingRequiredFields();
    m_missingBanner->setMissingFields(missing);
    m_missingBanner->setVisible(!missing.isEmpty());
    const bool correction = m_model->documentType() == DocumentType::correction;
    card(QStringLiteral("Zahlung"))->setVisible(!correction);
    card(QStringLiteral("Besteuerung"))->setVisible(!correction);
    m_taxModePicker->setValues(m_model->taxMode(), m_model->flatRateScheme());
    m_flatRateSuggestion->setVisible(m_model->hasFlatRateMismatch());
    refreshClientCard();

    const NumericDateStyle dates = DateFormatting::numericDateStyle(QStringLiteral("de_DE"));
    QStringList documentData;
    if (!m_model->previewInvoiceNumber().isEmpty())
        documentData.append(LocalizedStrings::text(QStringLiteral("Nummer")) + QStringLiteral(": ")
            + m_model->previewInvoiceNumber());
    documentData.append(LocalizedStrings::text(QStringLiteral("Rechnungsdatum")) + QStringLiteral(": ")
        + dates.format(m_model->invoiceDate()));
    if (m_model->hasDeliveryDate() && !m_model->deliveryIsPeriod())
        documentData.append(LocalizedStrings::text(QStringLiteral("Leistungsdatum")) + QStringLiteral(": ")
            + dates.format(m_model->deliveryDate()));
    m_documentData->setText(documentData.join(QLatin1Char('\n')));
    m_paymentData->setText(LocalizedStrings::text(QStringLiteral("Zahlungsziel")) + QStringLiteral(": ")
        + LocalizedStrings::format(QStringLiteral("%lld Tage"), { m_model->paymentTermDays() }));
    refreshHints();
    refreshSummary();
    updateHasChanges();
}

void InvoiceEditorView::refreshClientCard()
{
    Client* client = m_model->selectedClient();
    m_clientName->setText(client ? client->displayName() : LocalizedStrings::text(QStringLiteral("Kein Kunde ausgewählt")));
    m_clientName->setColor(client ? DesignTokens::primary() : DesignTokens::secondary());
    QStringList detail;
    if (client) {
        if (!client->street().trimmed().isEmpty())
            detail.append(client->street().trimmed());
        const QString place = (client->postalCode().trimmed() + QLatin1Char(' ') + client->city().trimmed()).trimmed();
        if (!place.isEmpty())
            detail.append(place);
    }
    m_clientDetail->setText(detail.join(QStringLiteral(", ")));
    m_clientDetail->setVisible(!detail.isEmpty());
    m_clientButton->setText(LocalizedStrings::text(client ? QStringLiteral("Kunde ändern") : QStringLiteral("Kunde auswählen")));
    m_clientButton->updateGeometry();
}

void InvoiceEditorView::refreshHints()
{
    // What the current input and the company lack, while the user edits.
    const QList<ValidationIssue> hints = m_model->editorHints(documentCompany());
    while (QLayoutItem* item = m_hintsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ValidationIssue& issue : hints)
        m_hintsLayout->addWidget(new ValidationHintRow(issue, m_hintsCard));
    m_hintsCard->setVisible(!hints.isEmpty());
}

void InvoiceEditorView::refreshSummary()
{
    while (QLayoutItem* item = m_summaryLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Marked place: the full totals summary (discount, VAT per rate, labour cost, deductions and
    // payments) takes this place; until then the document's three totals.
    const EInvoiceAmounts amounts = m_model->amounts();
    m_summaryLayout->addWidget(new SummaryRow(QStringLiteral("Nettobetrag"), CurrencyStore::format(amounts.taxBasisTotal()),
        { .secondary = true }));
    m_summaryLayout->addWidget(new SummaryRow(QStringLiteral("Umsatzsteuer"), CurrencyStore::format(amounts.taxTotal()),
        { .secondary = true }));
    m_summaryLayout->addWidget(
        new SummaryRow(QStringLiteral("Gesamtbetrag"), CurrencyStore::format(amounts.grandTotal()), { .total = true }));
}

void InvoiceEditorView::updateHasChanges()
{
    const bool changes = hasChanges();
    if (changes == m_lastHasChanges)
        return;
    m_lastHasChanges = changes;
    Q_EMIT hasChangesChanged(changes);
}

// ---- Flow ----------------------------------------------------------------------------------------

void InvoiceEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    prefillOnAppear();
}

void InvoiceEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < compactWidth;
    for (CardContainer* card : std::as_const(m_cards))
        card->setCompact(compact);
    auto* columns = static_cast<QBoxLayout*>(m_columns->layout());
    const bool stacked = width() < stackedWidth;
    columns->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    QWidget* left = m_columns->findChild<QWidget*>(QStringLiteral("leftColumn"));
    left->setMaximumWidth(stacked ? QWIDGETSIZE_MAX : leftColumnMaximum);
    columns->setSpacing(stacked ? 20 : 24);
    const int inset = compact ? 16 : 24;
    m_columns->parentWidget()->layout()->setContentsMargins(inset, inset, inset, inset);
}

void InvoiceEditorView::prefillOnAppear()
{
    if (m_setup.loadedSnapshot)
        return;
    m_setup.existingInvoice = m_inputs.existingInvoice;
    m_setup.creditNoteSource = m_inputs.creditNoteSource;
    m_setup.creditsRemainder = m_inputs.creditsRemainder;
    m_setup.correctionSource = m_inputs.correctionSource;
    m_setup.duplicateSource = m_inputs.duplicateSource;
    m_setup.newDocumentType = m_inputs.newDocumentType;
    m_setup.prefilledClient = m_inputs.prefilledClient;
    m_setup.run(*m_model, &m_context, m_profile);
    if (m_setup.documentCompany != m_profile) {
        m_lineItems->setProfile(m_setup.documentCompany);
        m_unitCreation->setProfile(m_setup.documentCompany);
        placeTaxModePicker();
    }
    refresh();
}

void InvoiceEditorView::attemptSave()
{
    if (m_save->isDisabled())
        return;
    presentValidation(m_model->validate(documentCompany()));
}

void InvoiceEditorView::presentValidation(const InvoiceValidationResult& result)
{
    CompanyProfile* company = documentCompany();
    m_model->setValidationIssues(result.issues);
    if (result.hasErrors()) {
        QList<QPair<QString, std::function<void()>>> buttons;
        if (isProfileIncomplete(company))
            buttons.append({ QStringLiteral("Unternehmensprofil öffnen"), [this] { Q_EMIT profileRequested(); } });
        buttons.append({ QStringLiteral("OK"), {} });
        showAlert(LocalizedStrings::text(QStringLiteral("Speichern nicht möglich")), errorList(m_model->validationIssues()),
            buttons);
        return;
    }
    if (result.issues.isEmpty()) {
        performSave();
        return;
    }
    showAlert(LocalizedStrings::text(QStringLiteral("invoiceEditor.saveWarnings.title")),
        warningList(m_model->validationIssues()),
        { { QStringLiteral("Trotzdem speichern"), [this] { performSave(); } }, { QStringLiteral("Zurück"), {} } });
}

void InvoiceEditorView::performSave()
{
    CompanyProfile* company = documentCompany();
    if (!company) {
        m_saveError = LocalizedStrings::text(
            QStringLiteral("Kein Unternehmensprofil vorhanden. Bitte zuerst in Einstellungen anlegen."));
    } else {
        const Result<Invoice*> saved = m_model->save(company);
        if (saved.ok()) {
            Invoice* invoice = saved.value();
            // The saved state is the new starting point: nothing is left to lose.
            m_setup.loadedSnapshot = m_model->changeSnapshot();
            updateHasChanges();
            if (m_inputs.onSave && invoice)
                m_inputs.onSave(invoice->id());
            if (m_inputs.onDismiss)
                m_inputs.onDismiss();
            else
                window()->close();
            return;
        }
        m_saveError = InvoiceEditorViewModel::saveFailureMessage(saved.error());
    }
    showAlert(LocalizedStrings::text(QStringLiteral("Speichern fehlgeschlagen")), m_saveError,
        { { QStringLiteral("OK"), [this] { m_saveError.clear(); } } });
}

void InvoiceEditorView::applyCreatedUnit(
    InvoiceEditorViewModel& model, const UnitCreationRequest& request, const QString& unit)
{
    if (!request.target)
        return;
    std::optional<LineItemFormData> line = model.lineItem(*request.target);
    if (!line)
        return;
    line->unit = unit;
    model.updateLineItem(*line);
}

void InvoiceEditorView::cancel()
{
    if (m_inputs.onDismiss)
        m_inputs.onDismiss();
    else if (window() != this || parentWidget())
        window()->close();
    else
        close();
}

void InvoiceEditorView::showAlert(
    const QString& title, const QString& message, const QList<QPair<QString, std::function<void()>>>& buttons)
{
    if (m_alert)
        m_alert->deleteLater();
    auto* alert = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::NoButton, this);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [text, action] : buttons) {
        const bool cancelRole = text == QStringLiteral("OK") || text == QStringLiteral("Zurück");
        QPushButton* button = alert->addButton(LocalizedStrings::text(text),
            cancelRole ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        connect(button, &QPushButton::clicked, this, [action] {
            if (action)
                action();
        });
        if (cancelRole)
            alert->setEscapeButton(button);
    }
    m_alert = alert;
    alert->open();
}

void InvoiceEditorView::showClientPicker()
{
    auto* sheet = new QDialog(this);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(450, 400);
    sheet->resize(520, 560);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new ClientPickerView(m_context, m_scope, m_profile, m_defaults, m_model->selectedClient(), sheet);
    layout->addWidget(picker);
    connect(picker, &ClientPickerView::selectionChanged, this, [this](Client* client) { m_model->setSelectedClient(client); });
    connect(picker, &ClientPickerView::finished, sheet, &QDialog::accept);
    sheet->open();
}

void InvoiceEditorView::showCatalogPicker()
{
    if (!catalogPicker())
        return;
    QPointer<InvoiceEditorView> self(this);
    catalogPicker()(this, [self](const QList<const CatalogItem*>& items) {
        if (self)
            self->m_model->addCatalogItems(items);
    });
}
