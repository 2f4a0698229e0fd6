// Creates an own unit on the spot for the line that asked for it: while a request is set, the own-unit
// editor is shown for a new unit; a successful save hands the new name back and closes it, a failed one
// keeps it open with the input.
#pragma once

#include "catalog/UnitCreationRequest.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class CompanyProfile;
class CustomUnitEditorSheet;
class ObjectContext;
class QWidget;

class UnitCreationSheet : public QObject
{
    Q_OBJECT

public:
    using OnCreated = std::function<void(const UnitCreationRequest& request, const QString& name)>;

    // `host` is the view whose window the sheet is modal to.
    UnitCreationSheet(QWidget* host, ObjectContext& context, OnCreated onCreated);
    ~UnitCreationSheet() override;

    // The active company's profile; none before it has one (saving then does nothing).
    void setProfile(CompanyProfile* profile) { m_profile = profile; }

    const std::optional<UnitCreationRequest>& request() const { return m_request; }
    // Setting a request opens the sheet for it; clearing it closes the sheet.
    void setRequest(const std::optional<UnitCreationRequest>& request);
    CustomUnitEditorSheet* sheet() const { return m_sheet; }

    // The save action of the sheet.
    void createUnit(const QString& name, const QString& unitCode);

private:
    void closeSheet();

    QWidget* m_host;
    ObjectContext& m_context;
    OnCreated m_onCreated;
    CompanyProfile* m_profile = nullptr;
    std::optional<UnitCreationRequest> m_request;
    QPointer<CustomUnitEditorSheet> m_sheet;
};
