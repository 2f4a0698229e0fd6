// The shared services a window works with.
#include "app/AppServices.h"

#include "company/ActiveCompany.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

AppServices AppServices::shared()
{
    return { PersistenceController::shared(), ActiveCompany::shared(), UserDefaults::standard() };
}
