// The import wizard in a sheet over a list; "Abbrechen", "Fertig" and closing the sheet end it.
#pragma once

#include "csv_import/ImportKind.h"

class CompanyProfile;
class CSVImportView;
class PersistentContainer;
class QWidget;

namespace CSVImportSheet {

// Shows the sheet on the anchor's window and returns its wizard.
CSVImportView* present(ImportKind kind, const CompanyProfile* profile, PersistentContainer& container, QWidget* anchor);

} // namespace CSVImportSheet
