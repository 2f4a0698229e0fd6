// The one member of the backup coding that the manifest names. The fuzz target decodes manifests and
// never asks whether one is of master data only; should it ever, it stops at once instead of
// reaching the entities' descriptions.
#include "backup/BackupCoding.h"

#include <cstdlib>

const QSet<QString>& BackupCoding::masterDataEntities()
{
    std::abort();
}
