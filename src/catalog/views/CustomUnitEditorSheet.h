// The sheet in which the user creates, changes or deletes one of the company's own units: its name and
// the e-invoice code it stands for. It edits only its own state and hands the result to its handlers;
// the presenter stores the change and closes it.
#pragma once

#include "catalog/CustomUnitList.h"
#include "catalog/EInvoiceUnitCode.h"
#include "ui/views/EditorSheet.h"
#include "ui/views/StoredRecordEditor.h"

#include <functional>
#include <optional>
#include <utility>

class ModernActionButton;
class ModernDropdown;
class ModernTextField;
class QMessageBox;
class FormNoticeBand;
class StoredRecordWatch;
class StyledLabel;

class CustomUnitEditorSheet : public EditorSheet, public StoredRecordEditor
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<void()> onCancel;
        std::function<void(const QString& name, const QString& unitCode)> onSave;
        // Only when an existing unit is edited.
        std::function<void()> onDelete;
        // The unit changed or deleted elsewhere: the input is to become a new unit.
        std::function<void(const QString& name, const QString& unitCode)> onSaveAsNew;
    };

    // `unit` is absent for a new unit; `list` holds every stored unit, removed ones included, for the
    // name check. The name starts as the unit's, the code as its entry of the offered codes ("C62" for
    // a new unit; an entry of its own for a stored code outside the list).
    // `storedUnit`, when given, watches the edited unit in its company: the sheet names a change or
    // deletion elsewhere and offers to save the input as a new unit or discard it.
    CustomUnitEditorSheet(const std::optional<CustomUnit>& unit, CustomUnitList list, Handlers handlers,
        QWidget* parent = nullptr, StoredRecordWatch* storedUnit = nullptr);

    // ---- State ------------------------------------------------------------------------------
    QString name() const;
    void setName(const QString& name);
    const EInvoiceUnitCode& unitCode() const { return m_unitCode; }
    void setUnitCode(const EInvoiceUnitCode& code);

    CustomUnitNameCheck nameCheck() const;
    // The text under the name field; none for an empty or available name.
    std::optional<QString> nameMessage() const;
    // The offered codes; a stored code outside the list first.
    QList<EInvoiceUnitCode> codeChoices() const;
    // "E-Rechnung: 1 AW = 1 Stunde".
    QString mappingText() const;
    // Hands the trimmed name and the code to the save handler while the name is available.
    void save();
    // The name or the code differ from those the sheet opened with.
    bool hasChanges() const override;

    // ---- The stored unit changed or deleted elsewhere (only with its watch) ------------------
    StoredRecordWatch* storedRecordWatch() const override { return m_storedUnit; }
    QString storedRecordKind() const override { return QStringLiteral("unit"); }
    FormNoticeBand* storedRecordBand() const override { return m_noticeBand; }
    void saveInput() override { save(); }
    void saveInputAsNew() override;
    void forgetInput() override;

    // ---- Parts, for the presenters and tests ------------------------------------------------
    QString title() const;
    ModernTextField* nameField() const { return m_nameField; }
    ModernDropdown* codeDropdown() const { return m_codeDropdown; }
    StyledLabel* messageLabel() const { return m_message; }
    StyledLabel* mappingLabel() const { return m_mapping; }
    ModernActionButton* cancelButton() const { return m_cancel; }
    ModernActionButton* saveButton() const { return m_save; }
    // None while a unit is created.
    ModernActionButton* deleteButton() const { return m_delete; }
    // The open delete confirmation, if any.
    QMessageBox* deleteConfirmation() const { return m_confirmation; }
    bool isConfirmingDelete() const { return m_confirmation != nullptr; }

public Q_SLOTS:
    // Escape and the window's close button cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void confirmDelete();

    std::optional<CustomUnit> m_unit;
    CustomUnitList m_list;
    Handlers m_handlers;
    EInvoiceUnitCode m_unitCode;
    bool m_focusedOnce = false;
    // The name and the code as the sheet opened; none until it has filled itself.
    std::optional<std::pair<QString, QString>> m_openedWith;

    StyledLabel* m_title = nullptr;
    ModernTextField* m_nameField = nullptr;
    StyledLabel* m_message = nullptr;
    ModernDropdown* m_codeDropdown = nullptr;
    StyledLabel* m_mapping = nullptr;
    ModernActionButton* m_cancel = nullptr;
    ModernActionButton* m_save = nullptr;
    ModernActionButton* m_delete = nullptr;
    QMessageBox* m_confirmation = nullptr;
    StoredRecordWatch* m_storedUnit = nullptr;
    FormNoticeBand* m_noticeBand = nullptr;
};
