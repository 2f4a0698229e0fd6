// The log categories shared by the store and the save path.
#include "store/LogCategories.h"

Q_LOGGING_CATEGORY(lcStore, "com.vorlix.Tallwick.Datenbestand")
Q_LOGGING_CATEGORY(lcSave, "com.vorlix.Tallwick.Speichern")
