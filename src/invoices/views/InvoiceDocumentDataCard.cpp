// The document data card of the invoice editor.
#include "invoices/views/InvoiceDocumentDataCard.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/DeliveryAddressFields.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "invoices/views/AddAttachmentChip.h"
#include "invoices/views/CustomNumberField.h"
#include "invoices/views/OperationNaturePicker.h"
#include "invoices/views/ServiceDaysList.h"
#include "model/CompanyProfile.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "store/LocalizedStrings.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernDateRangeFields.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ModernMonthField.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

using Reference = InvoiceDocumentDataCard::Reference;

// Edits the document data of an invoice: number, dates, service period, place of delivery and
// references. Input runs from the fields into InvoiceEditorViewModel, and refresh() carries the
// model's state back into the fields and decides what is visible. This code connects to no signal
// of the model, so refresh() has to run after the model changes. Optional parts stay hidden behind
// chips: the model says whether the service date and address are shown, while the card itself
// remembers which references are open. build() must come before refresh(), which uses the widgets
// it creates.
struct ReferenceRow
{
    Reference reference;
    // Serves as section title, chip label and key of the chip in m_chipButtons, so it must be
    // unique and spelled as in shownChips().
    const char* title;
    const char* placeholder;
};

// The sections, chips and lookups of the references run over this table, and its order is their
// order on screen. A further row also needs a case in referenceText() and setReferenceText() and
// its title in shownChips().
constexpr ReferenceRow referenceRows[] = {
    { Reference::purchaseOrder, "Bestellnummer", "4500123401" },
    { Reference::contract, "Vertragsnummer", "V-2026-001" },
    { Reference::quote, "Angebotsnummer", "AN-2026-001" },
    { Reference::orderConfirmation, "Auftragsnummer", "AB-2026-001" },
};

// Decides whether the nature picker shows its notice. The tax mode comes first, then a value
// carried by the model, then the company's setting; no company counts as false.
bool vatOnDebits(const InvoiceEditorViewModel& model, const CompanyProfile* company)
{
    if (model.taxMode() != TaxMode::regular)
        return false;
    // Tests whether a value is carried, not what it is: a carried false wins over a company whose
    // setting is true.
    if (model.carriedVATOnDebits())
        return *model.carriedVATOnDebits();
    return company && company->vatOnDebits();
}

} // namespace

InvoiceDocumentDataCard::InvoiceDocumentDataCard(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_company(company)
{
    build();
    refresh();
}

// The number field keeps a company of its own and must be told before refresh() asks it to update.
void InvoiceDocumentDataCard::setCompany(CompanyProfile* company)
{
    m_company = company;
    m_customNumber->setCompany(company);
    refresh();
}

// Creates the widgets once, whether they apply to the current document or not; which of them show
// is left to refresh(). Only the due-date row is replaced later.
void InvoiceDocumentDataCard::build()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);

    m_customNumber = new CustomNumberField(m_model, m_company, this);
    m_layout->addWidget(m_customNumber);
    m_numberRow = new ModernInfoRow(QStringLiteral("Rechnungsnr."), QString(), true, this);
    m_layout->addWidget(m_numberRow);
    m_numberDivider = DocumentEditorFrame::divider(this);
    m_layout->addWidget(m_numberDivider);

    // The binding sits between row and model: it starts with the model's date and hands each
    // change on through valueChanged. The other date fields work the same way.
    m_invoiceDate = new DateBinding(m_model.invoiceDate(), this);
    m_invoiceDateRow = new ModernDateRow(
        QStringLiteral("Rechnungsdatum"), m_invoiceDate, std::nullopt, std::nullopt, { DateShortcut::today() }, this);
    m_layout->addWidget(m_invoiceDateRow);
    connect(m_invoiceDate, &DateBinding::valueChanged, &m_model, &InvoiceEditorViewModel::setInvoiceDate);

    // Holds the due date of a correction with its hint below. Only the hint is added here; the row
    // follows at the end of build().
    m_correctionDue = new QWidget(this);
    m_correctionDueLayout = new QVBoxLayout(m_correctionDue);
    m_correctionDueLayout->setContentsMargins(0, 0, 0, 0);
    m_correctionDueLayout->setSpacing(4);
    m_correctionDueDate = new DateBinding(m_model.correctionDueDate(), this);
    connect(m_correctionDueDate, &DateBinding::valueChanged, &m_model, &InvoiceEditorViewModel::setCorrectionDueDate);
    auto* dueHint = new StyledLabel(LocalizedStrings::text(QStringLiteral("correction.dueDate.hint")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), m_correctionDue);
    dueHint->setWordWrap(true);
    m_correctionDueLayout->addWidget(dueHint);
    m_layout->addWidget(m_correctionDue);

    // Service date.
    auto* delivery = new QWidget;
    auto* deliveryLayout = new QVBoxLayout(delivery);
    deliveryLayout->setContentsMargins(0, 0, 0, 0);
    deliveryLayout->setSpacing(10);
    // The segments must stand in the order of the DeliveryEntryMode values, because the chosen
    // index is cast to the mode below and refresh() casts the mode back to an index.
    m_modePicker = new SegmentedPicker({ LocalizedStrings::text(QStringLiteral("Datum")),
                                           LocalizedStrings::text(QStringLiteral("Zeitraum")),
                                           LocalizedStrings::text(QStringLiteral("Monat")),
                                           LocalizedStrings::text(QStringLiteral("deliveryMode.days")) },
        delivery);
    deliveryLayout->addWidget(m_modePicker);
    connect(m_modePicker, &SegmentedPicker::segmentChosen, this,
        [this](int index) { m_model.setDeliveryEntryMode(DeliveryEntryMode(index)); });
    m_deliveryDate = new DateBinding(m_model.deliveryDate(), this);
    m_deliveryDateRow = new ModernDateRow(QStringLiteral("Leistungsdatum"), m_deliveryDate, std::nullopt, std::nullopt,
        { DateShortcut::today(), DateShortcut::yesterday() }, delivery);
    connect(m_deliveryDate, &DateBinding::valueChanged, &m_model, &InvoiceEditorViewModel::setDeliveryDate);
    deliveryLayout->addWidget(m_deliveryDateRow);
    m_periodStart = new DateBinding(m_model.servicePeriodStart(), this);
    m_periodEnd = new DateBinding(m_model.servicePeriodEnd(), this);
    m_periodFields = new ModernDateRangeFields(QStringLiteral("Leistungsbeginn"), QStringLiteral("Leistungsende"),
        m_periodStart, m_periodEnd, { DateShortcut::today(), DateShortcut::startOfMonth() },
        { DateShortcut::today(), DateShortcut::endOfMonth() }, delivery);
    connect(m_periodStart, &DateBinding::valueChanged, &m_model, &InvoiceEditorViewModel::setServicePeriodStartInOrder);
    connect(m_periodEnd, &DateBinding::valueChanged, &m_model, &InvoiceEditorViewModel::setServicePeriodEndInOrder);
    deliveryLayout->addWidget(m_periodFields);
    // The month field has no date of its own: it shows the month of the period's start, so a
    // period starting on 15 March shows March.
    const QDate monthDay = m_model.servicePeriodStart().localDay();
    m_monthField = new ModernMonthField(QStringLiteral("Leistungsmonat"), monthDay.year(), monthDay.month(),
        [this](int year, int month) { m_model.applyServiceMonth(year, month); }, delivery);
    deliveryLayout->addWidget(m_monthField);
    m_serviceDays = new ServiceDaysList(m_model, delivery);
    deliveryLayout->addWidget(m_serviceDays);
    // A service after the invoice date may be meant (an invoice in advance) or a slip of the date:
    // the line says so, and keeps its room so that nothing below moves when it comes.
    m_serviceAfterInvoice = new StyledLabel(LocalizedStrings::text(QStringLiteral("invoice.serviceAfterInvoiceDate")),
        { TextStyle::Caption }, DesignTokens::orange(), delivery);
    m_serviceAfterInvoice->setObjectName(QStringLiteral("serviceAfterInvoiceDate"));
    m_serviceAfterInvoice->setWordWrap(true);
    m_serviceAfterInvoice->keepRoomFor({ m_serviceAfterInvoice->text() });
    deliveryLayout->addWidget(m_serviceAfterInvoice);
    m_deliverySection = new OptionalFieldSection(QStringLiteral("Leistungsdatum/-zeitraum"), QString(), delivery, this);
    // Removing the section only clears the model's flag; the dates entered are not touched here,
    // and the section disappears with the next refresh().
    connect(m_deliverySection, &OptionalFieldSection::removeRequested, this, [this] { m_model.setHasDeliveryDate(false); });
    m_layout->addWidget(m_deliverySection);

    m_nature = new OperationNaturePicker(m_model.operationNature(), false, this);
    connect(m_nature, &OperationNaturePicker::natureChosen, &m_model, &InvoiceEditorViewModel::setOperationNature);
    m_layout->addWidget(m_nature);

    m_addressFields = new DeliveryAddressFields(m_model.deliveryAddress(), InvoiceEditorViewModel::homeCountryCode(m_company));
    connect(m_addressFields, &DeliveryAddressFields::addressEdited, &m_model, &InvoiceEditorViewModel::setDeliveryAddress);
    m_addressSection = new OptionalFieldSection(
        QStringLiteral("Liefer-/Leistungsort"), QStringLiteral("deliveryAddress.caption"), m_addressFields, this);
    connect(m_addressSection, &OptionalFieldSection::removeRequested, &m_model, &InvoiceEditorViewModel::removeDeliveryAddress);
    m_layout->addWidget(m_addressSection);

    // Each reference gets a field inside a removable section, both filed under the reference so
    // that refresh() can find them.
    for (const ReferenceRow& row : referenceRows) {
        auto* field = new ModernTextField(QString(), QString::fromUtf8(row.placeholder), {});
        auto* section = new OptionalFieldSection(QString::fromUtf8(row.title), QString(), field, this);
        // The handlers run long after this loop has ended, so they capture the reference by value.
        const Reference reference = row.reference;
        connect(field, &ModernTextField::textChanged, this,
            [this, reference](const QString& text) { setReferenceText(reference, text); });
        connect(section, &OptionalFieldSection::removeRequested, this, [this, reference] {
            // The text is cleared before the section is hidden, because hiding it runs refresh(),
            // which copies the model's text into the field. The other way round, the hidden field
            // would keep the old number.
            setReferenceText(reference, QString());
            setReferenceShown(reference, false);
        });
        m_referenceSections.insert(reference, section);
        m_referenceFields.insert(reference, field);
        m_layout->addWidget(section);
    }

    m_chips = new QWidget(this);
    // The layout installs itself on its parent and is reached through m_chips->layout() from here
    // on.
    new CustomLayout(ChipFlowLayout(8), m_chips);
    // Files the chip under its title, the key by which refresh(), shownChips() and chip() look it
    // up. The last argument is the widget that a click brings up.
    const auto addChip = [this](const QString& title, std::function<void()> action, QWidget* revealed) {
        auto* chip = new AddFieldChip(title, m_chips);
        chip->setObjectName(title);
        connect(chip, &QAbstractButton::clicked, this, std::move(action));
        chip->setReveals(this, [revealed] { return revealed; });
        m_chips->layout()->addWidget(chip);
        m_chipButtons.insert(title, chip);
    };
    addChip(
        QStringLiteral("Leistungsdatum"), [this] { m_model.setHasDeliveryDate(true); }, m_deliverySection);
    addChip(
        QStringLiteral("Liefer-/Leistungsort"), [this] { m_model.addDeliveryAddress(m_company); }, m_addressSection);
    // Has to follow the loop that creates the reference fields, since the lookup would otherwise
    // give null for the widget to reveal.
    for (const ReferenceRow& row : referenceRows) {
        const Reference reference = row.reference;
        addChip(
            QString::fromUtf8(row.title), [this, reference] { setReferenceShown(reference, true); },
            m_referenceFields.value(reference));
    }
    // Attachments have no section in this card: the chosen source is passed on through
    // attachmentSourceChosen. The chip does not go through addChip, so it is filed by hand.
    auto* attachment = new AddAttachmentChip(m_chips);
    connect(attachment, &AddAttachmentChip::sourceChosen, this, &InvoiceDocumentDataCard::attachmentSourceChosen);
    m_chips->layout()->addWidget(attachment);
    m_chipButtons.insert(QStringLiteral("Anhang"), attachment);
    m_layout->addWidget(m_chips);
    // Needs the due-date binding and the layout created above. It runs for other document types
    // too, so that the row exists should the document become a correction.
    rebuildCorrectionDueRow();
}

// A row gets its shortcuts when it is created, so a new invoice date needs a new row. With an
// invoice date on 1 March, the shortcuts give 15 and 31 March. The date entered survives, because
// the new row uses the same binding.
void InvoiceDocumentDataCard::rebuildCorrectionDueRow()
{
    // The shortcuts count from the invoice date as it is now.
    if (m_correctionDueRow) {
        // deleteLater() removes the row only once control returns to the event loop; hiding it at
        // once keeps two rows from showing until then.
        m_correctionDueRow->hide();
        m_correctionDueRow->deleteLater();
    }
    const Date base = m_model.invoiceDate();
    // Remembered so that refresh() can tell whether the shortcuts still match the invoice date.
    m_dueShortcutBase = base;
    m_correctionDueRow = new ModernDateRow(QStringLiteral("Fällig am"), m_correctionDueDate,
        QStringLiteral("calendar.badge.clock"), std::nullopt,
        { DateShortcut::daysAfter(14, base), DateShortcut::daysAfter(30, base) }, m_correctionDue);
    // Position 0 keeps the row above the hint, which is already in the layout.
    m_correctionDueLayout->insertWidget(0, m_correctionDueRow);
}

QString InvoiceDocumentDataCard::referenceText(Reference reference) const
{
    switch (reference) {
    case Reference::purchaseOrder:
        return m_model.purchaseOrderReference();
    case Reference::contract:
        return m_model.contractReference();
    case Reference::quote:
        return m_model.quoteReference();
    case Reference::orderConfirmation:
        return m_model.orderConfirmationReference();
    }
    // Reached only by a value without a case above, which then reads as an empty reference.
    return {};
}

// Writes to the model only. Typing in a field comes through here, so it neither refreshes the card
// nor changes which references are open.
void InvoiceDocumentDataCard::setReferenceText(Reference reference, const QString& text)
{
    switch (reference) {
    case Reference::purchaseOrder:
        m_model.setPurchaseOrderReference(text);
        break;
    case Reference::contract:
        m_model.setContractReference(text);
        break;
    case Reference::quote:
        m_model.setQuoteReference(text);
        break;
    case Reference::orderConfirmation:
        m_model.setOrderConfirmationReference(text);
        break;
    }
}

// Being open is kept apart from the text: a field just opened stays visible while empty, and
// deleting its text by hand does not close it.
void InvoiceDocumentDataCard::setReferenceShown(Reference reference, bool shown)
{
    m_shownReferences.insert(reference, shown);
    refresh();
}

// Needed once a model with existing references is in place, because the constructor opens none of
// them. It only opens: a reference without text keeps its state, so an empty field the user opened
// stays.
void InvoiceDocumentDataCard::showLoadedReferences()
{
    for (const ReferenceRow& row : referenceRows) {
        if (!referenceText(row.reference).isEmpty())
            m_shownReferences.insert(row.reference, true);
    }
    refresh();
}

// Brings the whole card in line with the model and can be repeated freely.
void InvoiceDocumentDataCard::refresh()
{
    const bool custom = m_model.showsCustomNumberField(m_company);
    m_customNumber->setVisible(custom);
    if (custom)
        m_customNumber->refresh();
    // The number is shown in one of three ways: the editable field, else the preview if there is
    // one, else nothing. The divider goes with the first two.
    const bool preview = !custom && !m_model.previewInvoiceNumber().isEmpty();
    m_numberRow->setVisible(preview);
    m_numberRow->value()->setText(m_model.previewInvoiceNumber());
    m_numberDivider->setVisible(custom || preview);
    const DocumentKindWords words = DocumentKindWords::of(m_model.documentType());
    m_numberRow->label()->setText(words.numberLabel());
    m_invoiceDateRow->caption()->setText(words.dateLabel());

    if (m_invoiceDate->value() != m_model.invoiceDate()) {
        m_invoiceDate->setValue(m_model.invoiceDate());
    }
    const bool correction = m_model.documentType() == DocumentType::correction;
    m_correctionDue->setVisible(correction);
    m_correctionDueDate->setValue(m_model.correctionDueDate());
    // Rebuilds only for a correction whose invoice date has moved. For other types the row may
    // keep an old base; the comparison catches up when the document becomes a correction.
    if (correction && m_dueShortcutBase != m_model.invoiceDate())
        rebuildCorrectionDueRow();

    m_deliverySection->setVisible(m_model.hasDeliveryDate());
    const DeliveryEntryMode mode = m_model.deliveryEntryMode();
    m_modePicker->setCurrentIndex(int(mode));
    m_deliveryDate->setValue(m_model.deliveryDate());
    m_periodStart->setValue(m_model.servicePeriodStart());
    m_periodEnd->setValue(m_model.servicePeriodEnd());
    const QDate monthDay = m_model.servicePeriodStart().localDay();
    // An invalid day has year and month 0, so the month field then keeps what it shows.
    if (monthDay.isValid())
        m_monthField->setValue(monthDay.year(), monthDay.month());
    m_deliveryDateRow->setVisible(mode == DeliveryEntryMode::date);
    const QDate invoiceDay = m_model.invoiceDate().localDay();
    // The day compared with the invoice date is the delivery date in date mode and the period's
    // end in period and month mode. Single days give an invalid date, so the warning stays hidden
    // for them. An invoice of the 10th for a period ending on the 31st shows it; a service on the
    // 10th itself does not.
    const QDate serviceDay = mode == DeliveryEntryMode::date ? m_model.deliveryDate().localDay()
        : mode == DeliveryEntryMode::days                     ? QDate()
                                                              : m_model.servicePeriodEnd().localDay();
    m_serviceAfterInvoice->setVisible(invoiceDay.isValid() && serviceDay.isValid() && serviceDay > invoiceDay);
    m_periodFields->setVisible(mode == DeliveryEntryMode::period);
    m_monthField->setVisible(mode == DeliveryEntryMode::month);
    m_serviceDays->setVisible(mode == DeliveryEntryMode::days);
    m_serviceDays->refresh();

    // The nature of the operation is asked for only when the company is French.
    m_nature->setVisible(m_model.isFrenchCompany());
    if (m_nature->nature() != m_model.operationNature())
        m_nature->setNature(m_model.operationNature());
    m_nature->setShowsVATOnDebitsNotice(vatOnDebits(m_model, m_company));

    m_addressSection->setVisible(m_model.hasDeliveryAddress());
    if (m_addressFields->address() != m_model.deliveryAddress())
        m_addressFields->setAddress(m_model.deliveryAddress());
    m_addressFields->setClient(m_model.selectedClient());

    for (const ReferenceRow& row : referenceRows) {
        const bool shown = m_shownReferences.value(row.reference);
        m_referenceSections.value(row.reference)->setVisible(shown);
        ModernTextField* field = m_referenceFields.value(row.reference);
        const QString text = referenceText(row.reference);
        // While the user types, the model already holds the same text, so a refresh in between
        // does not rewrite the field under the caret.
        if (field->text() != text)
            field->setText(text);
        // Chip and section take turns: one of the two is offered for each reference.
        m_chipButtons.value(QString::fromUtf8(row.title))->setVisible(!shown);
    }
    m_chipButtons.value(QStringLiteral("Leistungsdatum"))->setVisible(!m_model.hasDeliveryDate());
    m_chipButtons.value(QStringLiteral("Liefer-/Leistungsort"))->setVisible(!m_model.hasDeliveryAddress());
    // Offered only while attachments may be edited and there are none yet.
    m_chipButtons.value(QStringLiteral("Anhang"))
        ->setVisible(m_model.attachmentsAreEditable() && m_model.attachmentList().items.isEmpty());
    // Must follow the changes to the single chips above, whose state it reads; with no chip left,
    // the empty row goes as well.
    m_chips->setVisible(!shownChips().isEmpty());
    // Makes the flow layout measure again with the chips now shown.
    m_chips->layout()->invalidate();
}

QStringList InvoiceDocumentDataCard::shownChips() const
{
    QStringList titles;
    // Lists the chips in the order in which build() adds them. Each title must be a key filed
    // there, as the result of the lookup is used unchecked.
    const QStringList order { QStringLiteral("Leistungsdatum"), QStringLiteral("Liefer-/Leistungsort"),
        QStringLiteral("Bestellnummer"), QStringLiteral("Vertragsnummer"), QStringLiteral("Angebotsnummer"),
        QStringLiteral("Auftragsnummer"), QStringLiteral("Anhang") };
    for (const QString& title : order) {
        // isHidden() asks for the chip's own state. isVisible() would also be false for every chip
        // while the row itself is hidden, and refresh() could then never show the row again.
        if (!m_chipButtons.value(title)->isHidden())
            titles.append(title);
    }
    return titles;
}

// Gives null for a title without a chip.
QAbstractButton* InvoiceDocumentDataCard::chip(const QString& title) const
{
    return m_chipButtons.value(title);
}
