// The settings screen "Einheiten": the active company's own units in stored order, to reorder, change,
// delete and create through the editor sheet, and the fixed units every company has. Every change is
// saved at once; the screen reads the stored list anew whenever the profile changes.
#pragma once

#include "catalog/CustomUnit.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class ActiveCompany;
class CompanyProfile;
class CurrentCompanyProfile;
class CustomUnitEditorSheet;
class ItemMoveButtons;
class ObjectContext;
class QAbstractButton;
class QVBoxLayout;
class StoredRecordWatch;

class UnitSettingsView : public QWidget
{
    Q_OBJECT

public:
    // The request that keeps the editor sheet open: a new id for every opening, so that the sheet
    // starts from the stored unit each time.
    struct CustomUnitEditing
    {
        QUuid id = QUuid::createUuid();
        // None to create a unit.
        std::optional<CustomUnit> unit;
    };

    static constexpr int maximumContentWidth = 900;

    UnitSettingsView(ObjectContext& context, ActiveCompany& activeCompany, QWidget* parent = nullptr);
    ~UnitSettingsView() override;

    CompanyProfile* profile() const;

    // ---- Operations -------------------------------------------------------------------------
    void startCreating();
    void startEditing(const CustomUnit& unit);
    // The sheet's save handler: creates or changes the unit; closes the sheet on success, keeps it
    // with the input and shows the failure otherwise.
    void saveUnit(const QString& name, const QString& code);
    void deleteEditedUnit();
    // The edited unit changed or deleted elsewhere: the input becomes a new unit.
    void saveUnitAsNew(const QString& name, const QString& code);
    void moveUnit(const CustomUnit& unit, bool up);

    // ---- What the screen shows, for tests -------------------------------------------------
    const std::optional<CustomUnitEditing>& editing() const { return m_editing; }
    CustomUnitEditorSheet* sheet() const;
    // The listed units, in order (removed ones are not listed).
    QList<CustomUnit> listedUnits() const { return m_listed; }
    QAbstractButton* rowButton(int row) const { return m_rowButtons.value(row); }
    ItemMoveButtons* moveButtons(int row) const { return m_moveButtons.value(row); }
    QAbstractButton* addButton() const { return m_addButton; }
    // The chip texts of the fixed units.
    QStringList fixedUnitChips() const { return m_chips; }
    // The visible texts below the navigation title, top to bottom, for checks of what is said.
    QStringList visibleTexts() const;

private:
    void scheduleRebuild();
    void rebuild();
    void setEditing(const std::optional<CustomUnitEditing>& editing);
    QWidget* makeCustomUnitsCard(const CustomUnit::Stored& stored);
    QWidget* makeFixedUnitsCard();

    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    CurrentCompanyProfile* m_currentProfile;
    QWidget* m_page = nullptr;
    // The rebuilt part of the page, below its title.
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    bool m_rebuildPending = false;

    std::optional<CustomUnitEditing> m_editing;
    QPointer<CustomUnitEditorSheet> m_sheet;
    // The edited unit's fate in other windows and processes.
    StoredRecordWatch* m_storedUnit;
    QList<CustomUnit> m_listed;
    QList<QAbstractButton*> m_rowButtons;
    QList<ItemMoveButtons*> m_moveButtons;
    QAbstractButton* m_addButton = nullptr;
    QStringList m_chips;
};
