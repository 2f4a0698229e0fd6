// Opens the editor of a new client of the window's company as a sheet, with the unsaved-changes
// guard that asks before typed input is thrown away.
#pragma once

class ActiveCompany;
class CompanyProfile;
class ObjectContext;
class QWidget;

namespace ClientEditorSheet {

// Shows the sheet on the window of `anchor` and returns at once. `profile` may be null.
void presentNewClient(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, const CompanyProfile* profile);

} // namespace ClientEditorSheet
