// The one company the user works in.
#include "company/ActiveCompany.h"

#include "company/CompanyDirectory.h"

#include "format/CurrencySymbol.h"
#include "model/Entities.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"

// Settles which company the process works in; select() and the observer of a context both end in
// refresh(). A refresh reads the profiles, picks a scope, sets the currency and country of the
// process, and only then stores the new values and emits. The first pass takes its candidate from
// the user defaults, later ones from m_scope. Slots can rely on the currency during every signal
// of a refresh, but the two signals for the company lists arrive while profile() still returns the
// earlier profile.
ActiveCompany& ActiveCompany::shared()
{
    // Created on first use and never deleted, so its destructor does not run during static
    // teardown at exit.
    static ActiveCompany* instance = new ActiveCompany(UserDefaults::standard());
    return *instance;
}

ActiveCompany::ActiveCompany(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{ }

ActiveCompany::~ActiveCompany()
{
    QObject::disconnect(m_observer);
}

void ActiveCompany::refresh(ObjectContext& context)
{
    const QList<CompanyProfile*> all = CompanyDirectory::profiles(true, context);
    QList<CompanyProfile*> active;
    for (CompanyProfile* profile : all) {
        if (!profile->archivedAt())
            active.append(profile);
    }

    // Once loaded, the stored choice is not read again: a process that fell back from an archived
    // company B to A starts later refreshes from A, even after B is restored.
    CompanyScope candidate = m_scope;
    if (!m_hasLoadedStoredChoice) {
        m_hasLoadedStoredChoice = true;
        candidate = CompanyScope::fromStoredValue(m_defaults.stringValue(QString::fromLatin1(storedChoiceKey)))
                        .value_or(CompanyScope::main());
    }

    // A remembered company that is gone or archived gives way to the first active one, for this
    // process only: the remembered text stays.
    CompanyScope selected = CompanyScope::main();
    const auto isCandidate
        = [&](const CompanyProfile* profile) { return CompanyDirectory::scope(*profile) == candidate; };
    // With the main company archived and A and B active, a candidate of main gives A. With no
    // active company at all the result is main, whatever the candidate was.
    if (std::any_of(active.cbegin(), active.cend(), isCandidate))
        selected = candidate;
    else if (!active.isEmpty())
        selected = CompanyDirectory::scope(*active.first());

    CompanyProfile* selectedProfile = nullptr;
    // Searches the archived profiles too: when no company is active, an archived main profile is
    // still found and supplies the country.
    for (CompanyProfile* profile : all) {
        if (CompanyDirectory::scope(*profile) == selected) {
            selectedProfile = profile;
            break;
        }
    }
    if (!selectedProfile && selected.isMain())
        selectedProfile = CompanyProfile::fetchAll(context).value(0, nullptr);

    QList<CompanyEntry> entries;
    for (const CompanyProfile* profile : std::as_const(active))
        entries.append(makeEntry(*profile));
    QList<CompanyEntry> archivedEntries;
    for (const CompanyProfile* profile : all) {
        if (profile->archivedAt())
            archivedEntries.append(makeEntry(*profile));
    }

    // Every amount and country rule of the process follows the active company, on every refresh; first,
    // so that a screen that builds itself anew on the signals below writes the company's own currency.
    const Currency currencyBefore = CurrencyStore::current();
    const CompanyCountry countryBefore = CurrencyStore::companyCountry();
    CurrencyStore::setActiveCompanyCountry(
        selectedProfile ? std::optional<QString>(selectedProfile->country()) : std::nullopt);
    // The provider keeps no value of its own but asks CurrencyStore at each call, so it also
    // follows later switches.
    CurrencySymbol::setProvider(
        [] { return CurrencyStore::current() == Currency::chf ? QStringLiteral("CHF") : QStringLiteral("€"); });

    if (m_companies != entries) {
        m_companies = entries;
        Q_EMIT companiesChanged();
    }
    if (m_archivedCompanies != archivedEntries) {
        m_archivedCompanies = archivedEntries;
        Q_EMIT archivedCompaniesChanged();
    }
    m_menuState.update(entries, selected);
    // Compared by pointer: an edit within the same profile object emits no profileChanged; a new
    // country is told by currencyChanged below.
    const bool profileChanges = m_profile != selectedProfile;
    m_profile = selectedProfile;
    setScope(selected);
    if (profileChanges)
        Q_EMIT profileChanged();
    if (CurrencyStore::current() != currencyBefore || CurrencyStore::companyCountry() != countryBefore)
        Q_EMIT currencyChanged();
}

// The choice is stored before the refresh, so it stays remembered even when the refresh falls back
// to another company, for instance because the chosen one is archived.
void ActiveCompany::select(const CompanyScope& scope, ObjectContext& context)
{
    m_defaults.setValue(QString::fromLatin1(storedChoiceKey), scope.storedValue());
    m_hasLoadedStoredChoice = true;
    // Told once the company's profile and currency are in place: the refresh below announces it.
    m_scope = scope;
    refresh(context);
}

// Compares with the scope last announced, not with m_scope: select() has already overwritten
// m_scope when refresh() gets here, and a comparison with it would swallow the signal of the
// switch.
void ActiveCompany::setScope(const CompanyScope& scope)
{
    m_scope = scope;
    if (m_scopeAnnounced == scope)
        return;
    m_scopeAnnounced = scope;
    Q_EMIT scopeChanged();
}

std::optional<CompanyEntry> ActiveCompany::activeEntry() const
{
    for (const QList<CompanyEntry>* list : { &m_companies, &m_archivedCompanies }) {
        for (const CompanyEntry& entry : *list) {
            if (entry.scope == m_scope)
                return entry;
        }
    }
    return std::nullopt;
}

void ActiveCompany::observe(ObjectContext& context)
{
    // The QPointer turns null when its context is destroyed, so a new context at the same address
    // is not mistaken for the one already observed.
    if (m_observedContext == &context)
        return;
    QObject::disconnect(m_observer);
    m_observedContext = &context;
    QPointer<ObjectContext> observed(&context);
    m_observer
        = connect(&context, &ObjectContext::objectsDidChange, this, [this, observed](const ObjectChanges& changes) {
              if (observed && touchesCompanyProfiles(changes))
                  refresh(*observed);
          });
}

// The receiver is the connection's context object, so Qt drops the connection with it; the
// QPointer covers an object context that goes first. The first update runs before this returns,
// when the caller does not hold the connection yet.
QMetaObject::Connection ActiveCompany::follow(
    QObject* receiver, ObjectContext& context, std::function<void(const CompanyScope&, ObjectContext&)> update)
{
    QPointer<ObjectContext> observed(&context);
    const QMetaObject::Connection connection
        = connect(this, &ActiveCompany::scopeChanged, receiver, [this, observed, update] {
              if (observed)
                  update(m_scope, *observed);
          });
    update(m_scope, context);
    return connection;
}

CompanyEntry ActiveCompany::makeEntry(const CompanyProfile& profile)
{
    CompanyEntry entry;
    entry.scope = CompanyDirectory::scope(profile);
    entry.name = profile.displayName().trimmed();
    // Must come before the monogram, which is made from the name shown. A name of blanks only
    // counts as empty after the trimming.
    if (entry.name.isEmpty())
        entry.name = LocalizedStrings::text(QStringLiteral("company.unnamed"));
    entry.city = profile.city().trimmed();
    entry.monogram = CompanyEntry::makeMonogram(entry.name);
    entry.colorHex = profile.accentColorHex();
    entry.isArchived = profile.archivedAt().has_value();
    return entry;
}

bool ActiveCompany::touchesCompanyProfiles(const ObjectChanges& changes)
{
    // Additional companies are company profiles too.
    return changes.touches(CompanyProfile::entityDescription(), true);
}
