// The shared services a window works with: the store, the active company and the user defaults.
// The application passes the process-wide ones; tests pass their own.
#pragma once

class ActiveCompany;
class PersistenceController;
class UserDefaults;

struct AppServices
{
    PersistenceController& persistence;
    ActiveCompany& activeCompany;
    UserDefaults& defaults;

    static AppServices shared();
};
