// Creates an own unit on the spot for the line that asked for it.
#include "catalog/views/UnitCreationSheet.h"

#include "catalog/CustomUnitService.h"
#include "catalog/views/CustomUnitEditorSheet.h"

#include "model/CompanyProfile.h"
#include "store/SaveFailure.h"

UnitCreationSheet::UnitCreationSheet(QWidget* host, ObjectContext& context, OnCreated onCreated)
    : QObject(host)
    , m_host(host)
    , m_context(context)
    , m_onCreated(std::move(onCreated))
{ }

UnitCreationSheet::~UnitCreationSheet()
{
    // The open sheet's handlers capture `this`. Closing it here keeps a click on save or cancel
    // from reaching a destroyed object.
    closeSheet();
}

void UnitCreationSheet::setRequest(const std::optional<UnitCreationRequest>& request)
{
    // Setting the request that is already set returns before closeSheet(), so an open sheet keeps
    // what the user typed.
    if (m_request == request)
        return;
    closeSheet();
    m_request = request;
    if (!request)
        return;
    // Without a profile the sheet still opens, over an empty list.
    const CustomUnitList list = m_profile ? CustomUnitList::of(*m_profile) : CustomUnitList {};
    CustomUnitEditorSheet::Handlers handlers;
    handlers.onCancel = [this] { setRequest(std::nullopt); };
    handlers.onSave = [this](const QString& name, const QString& code) { createUnit(name, code); };
    m_sheet = new CustomUnitEditorSheet(std::nullopt, list, std::move(handlers), m_host ? m_host->window() : nullptr);
    m_sheet->setMinimumSize(460, 400);
    m_sheet->resize(520, 460);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

void UnitCreationSheet::createUnit(const QString& name, const QString& unitCode)
{
    if (!m_profile || !m_request)
        return;
    const Result<QString> created = CustomUnitService::create(name, unitCode, *m_profile, m_context);
    if (!created) {
        // The context is back where it was; the sheet keeps the input for another try.
        reportSaveFailure(created.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return;
    }
    // A copy, because the callback may call setRequest() and change m_request while it still reads
    // its argument.
    const UnitCreationRequest request = *m_request;
    if (m_onCreated)
        m_onCreated(request, created.value());
    setRequest(std::nullopt);
}

void UnitCreationSheet::closeSheet()
{
    if (m_sheet) {
        CustomUnitEditorSheet* sheet = m_sheet;
        // Forgotten before it is hidden, so nothing that runs during hide() finds it through
        // sheet(). deleteLater() is needed because this can run inside the sheet's own save or
        // cancel handler, which must return before the sheet is destroyed.
        m_sheet = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
}
