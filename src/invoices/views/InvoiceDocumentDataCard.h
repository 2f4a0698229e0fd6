// The body of the "Rechnungsdaten" card: the number (typed or previewed), the invoice date, a
// correction's due date, the service date in one of four ways, a French company's nature of the
// operations, the delivery address, the four references and the chips that add hidden parts.
#pragma once

#include <QHash>
#include <QWidget>

#include "invoices/attachments/AttachmentSource.h"
#include "store/Date.h"

class AddFieldChip;
class QAbstractButton;
class CompanyProfile;
class CustomNumberField;
class DateBinding;
class DeliveryAddressFields;
class InvoiceEditorViewModel;
class ModernDateRow;
class StyledLabel;
class ModernDateRangeFields;
class ModernInfoRow;
class ModernMonthField;
class ModernTextField;
class OperationNaturePicker;
class OptionalFieldSection;
class QFrame;
class QVBoxLayout;
class SegmentedPicker;
class ServiceDaysList;

class InvoiceDocumentDataCard : public QWidget
{
    Q_OBJECT

public:
    // The four references, in the order of their sections and chips.
    enum class Reference { purchaseOrder, contract, quote, orderConfirmation };

    InvoiceDocumentDataCard(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent = nullptr);

    void setCompany(CompanyProfile* company);
    // A reference section is shown exactly while its flag is set; the flags of references that the
    // loaded document carries are set once after the prefill.
    void showLoadedReferences();
    bool showsReference(Reference reference) const { return m_shownReferences.value(reference); }
    void setReferenceShown(Reference reference, bool shown);
    // The first-attachment chip appears while attachments are editable and there is none yet.
    void refresh();

    // ---- Parts ------------------------------------------------------------------------------------
    CustomNumberField* customNumberField() const { return m_customNumber; }
    ModernInfoRow* numberRow() const { return m_numberRow; }
    ModernDateRow* invoiceDateRow() const { return m_invoiceDateRow; }
    ModernDateRow* correctionDueRow() const { return m_correctionDueRow; }
    OptionalFieldSection* deliverySection() const { return m_deliverySection; }
    SegmentedPicker* deliveryModePicker() const { return m_modePicker; }
    ModernDateRow* deliveryDateRow() const { return m_deliveryDateRow; }
    // "Das Leistungsdatum liegt nach dem Rechnungsdatum …", shown while it does.
    StyledLabel* serviceAfterInvoiceHint() const { return m_serviceAfterInvoice; }
    ModernDateRangeFields* periodFields() const { return m_periodFields; }
    ModernMonthField* monthField() const { return m_monthField; }
    ServiceDaysList* serviceDays() const { return m_serviceDays; }
    OperationNaturePicker* operationNaturePicker() const { return m_nature; }
    OptionalFieldSection* deliveryAddressSection() const { return m_addressSection; }
    DeliveryAddressFields* deliveryAddressFields() const { return m_addressFields; }
    OptionalFieldSection* referenceSection(Reference reference) const { return m_referenceSections.value(reference); }
    ModernTextField* referenceField(Reference reference) const { return m_referenceFields.value(reference); }
    // The chips shown now, by title ("Leistungsdatum", "Liefer-/Leistungsort", "Bestellnummer", …,
    // "Anhang").
    QStringList shownChips() const;
    QAbstractButton* chip(const QString& title) const;

Q_SIGNALS:
    // The user picked a source for the first attachment in the chip's menu.
    void attachmentSourceChosen(AttachmentSource source);

private:
    void build();
    void rebuildCorrectionDueRow();
    QString referenceText(Reference reference) const;
    void setReferenceText(Reference reference, const QString& text);

    InvoiceEditorViewModel& m_model;
    CompanyProfile* m_company;
    QVBoxLayout* m_layout = nullptr;
    CustomNumberField* m_customNumber = nullptr;
    ModernInfoRow* m_numberRow = nullptr;
    QFrame* m_numberDivider = nullptr;
    DateBinding* m_invoiceDate = nullptr;
    ModernDateRow* m_invoiceDateRow = nullptr;
    QWidget* m_correctionDue = nullptr;
    QVBoxLayout* m_correctionDueLayout = nullptr;
    DateBinding* m_correctionDueDate = nullptr;
    ModernDateRow* m_correctionDueRow = nullptr;
    Date m_dueShortcutBase;
    OptionalFieldSection* m_deliverySection = nullptr;
    SegmentedPicker* m_modePicker = nullptr;
    DateBinding* m_deliveryDate = nullptr;
    ModernDateRow* m_deliveryDateRow = nullptr;
    StyledLabel* m_serviceAfterInvoice = nullptr;
    DateBinding* m_periodStart = nullptr;
    DateBinding* m_periodEnd = nullptr;
    ModernDateRangeFields* m_periodFields = nullptr;
    ModernMonthField* m_monthField = nullptr;
    ServiceDaysList* m_serviceDays = nullptr;
    OperationNaturePicker* m_nature = nullptr;
    OptionalFieldSection* m_addressSection = nullptr;
    DeliveryAddressFields* m_addressFields = nullptr;
    QHash<Reference, OptionalFieldSection*> m_referenceSections;
    QHash<Reference, ModernTextField*> m_referenceFields;
    QHash<Reference, bool> m_shownReferences;
    QWidget* m_chips = nullptr;
    QHash<QString, QAbstractButton*> m_chipButtons;
};
