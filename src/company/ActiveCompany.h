// The one company the user works in, remembered across launches, with the entries of all companies
// and the currency and country it sets for the whole process.
#pragma once

#include "company/CompanyEntry.h"
#include "company/CompanyMenuState.h"
#include "company/scope/CompanyScope.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class CompanyProfile;
class ObjectContext;
class UserDefaults;
struct ObjectChanges;

class ActiveCompany : public QObject
{
    Q_OBJECT

public:
    // The user-default key of the remembered choice: "main" or the upper-case UUID of a company.
    static constexpr char storedChoiceKey[] = "company.active";

    // The instance of the application, on the standard user defaults.
    static ActiveCompany& shared();
    explicit ActiveCompany(UserDefaults& defaults, QObject* parent = nullptr);
    ~ActiveCompany() override;

    const CompanyScope& scope() const { return m_scope; }
    CompanyProfile* profile() const { return m_profile; }
    // The companies that are not archived, main company first.
    const QList<CompanyEntry>& companies() const { return m_companies; }
    const QList<CompanyEntry>& archivedCompanies() const { return m_archivedCompanies; }
    CompanyMenuState& menuState() { return m_menuState; }
    UserDefaults& defaults() const { return m_defaults; }
    // Whether the remembered choice was read or written in this process.
    bool hasLoadedStoredChoice() const { return m_hasLoadedStoredChoice; }

    // Reads the companies again and re-establishes every value: the remembered company, or the first
    // active one when it is gone or archived (for this process only), and the currency and country.
    void refresh(ObjectContext& context);
    // Switches the active company and remembers the choice. Callers decide beforehand whether the
    // switch may happen (unsaved input).
    void select(const CompanyScope& scope, ObjectContext& context);
    void setScope(const CompanyScope& scope);
    // The entry of the active company among the active companies, else among the archived ones.
    std::optional<CompanyEntry> activeEntry() const;
    // Refreshes whenever company profiles change in the context; one context at a time.
    void observe(ObjectContext& context);
    // Calls `update` with the active company now and after every switch, while the receiver and the
    // context exist: how a window's queries work in the active company.
    QMetaObject::Connection follow(QObject* receiver, ObjectContext& context,
        std::function<void(const CompanyScope& scope, ObjectContext& context)> update);

    static CompanyEntry makeEntry(const CompanyProfile& profile);
    static bool touchesCompanyProfiles(const ObjectChanges& changes);

Q_SIGNALS:
    void scopeChanged();
    void profileChanged();
    // The currency or country every amount of the process is written in changed with a refresh: on
    // the first reading after a start, on a switch, or when the company's country was edited.
    void currencyChanged();
    void companiesChanged();
    void archivedCompaniesChanged();

private:
    CompanyScope m_scope;
    // What scopeChanged last told: a switch sets the scope first and tells it once the profile and the
    // currency follow it.
    CompanyScope m_scopeAnnounced;
    CompanyProfile* m_profile = nullptr;
    QList<CompanyEntry> m_companies;
    QList<CompanyEntry> m_archivedCompanies;
    CompanyMenuState m_menuState;
    UserDefaults& m_defaults;
    bool m_hasLoadedStoredChoice = false;
    QMetaObject::Connection m_observer;
    QPointer<ObjectContext> m_observedContext;
};
