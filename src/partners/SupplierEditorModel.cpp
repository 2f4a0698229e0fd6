// The supplier editor's state, checks, duplicate search and save.
#include "partners/SupplierEditorModel.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/StoredRecordWatch.h"
#include "model/Supplier.h"
#include "partners/PreciseDuplicateSearchTimer.h"
#include "tax/CompanyCountry.h"
#include "tax/TextTrimming.h"

// Holds the input of a supplier form between filling and saving, and looks for duplicates while
// the user types. load() must come first: it fills the form and takes the snapshot that
// hasChanges() compares with. Edits to the name or an identifier restart a pause, after which
// runDuplicateSearch() reads the current texts. save() writes the form into the stored supplier or
// a new one, and rolls the context back if the store refuses. Clearing the existing supplier turns
// an edit into a new entry for all these steps.
SupplierEditorModel::IdentifierLabels SupplierEditorModel::identifierLabels(const QString& companyCountry)
{
    const CompanyCountry country = CompanyCountry::fromStored(companyCountry);
    QString placeholder;
    switch (country) {
    case CompanyCountry::germany:
        placeholder = QStringLiteral("12/345/67890");
        break;
    case CompanyCountry::austria:
        placeholder = QStringLiteral("12-3456789");
        break;
    case CompanyCountry::switzerland:
        placeholder = QStringLiteral("CHE-123.456.788");
        break;
    case CompanyCountry::france:
        placeholder = QStringLiteral("1234567890123");
        break;
    case CompanyCountry::luxembourg:
        placeholder = QStringLiteral("20192400123");
        break;
    case CompanyCountry::netherlands:
        placeholder = QStringLiteral("123456789B01");
        break;
    }
    return {country.vatIDLabel(), country.taxNumberLabel(), placeholder};
}

SupplierEditorModel::SupplierEditorModel(ObjectContext& context, const CompanyScope& scope,
    const QString& companyCountry, Supplier* existingSupplier, std::optional<SupplierDraft> draft,
    std::unique_ptr<DuplicateSearchTimer> timer, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_scope(scope)
    , m_companyCountry(companyCountry)
    , m_existing(existingSupplier)
    , m_storedRecord(new StoredRecordWatch(this))
    , m_draft(std::move(draft))
    , m_timer(timer ? std::move(timer) : std::make_unique<PreciseDuplicateSearchTimer>())
{
    m_storedRecord->watch(existingSupplier);
}

SupplierEditorModel::~SupplierEditorModel()
{
    // The pending callback captures this, so it is cancelled before the members it uses go away.
    cancelDuplicateSearch();
}

QString SupplierEditorModel::title() const
{
    return LocalizedStrings::text(isNew() ? QStringLiteral("Neuer Lieferant") : QStringLiteral("Lieferant bearbeiten"));
}

QString SupplierEditorModel::homeCountry() const
{
    return m_companyCountry.isEmpty() ? QStringLiteral("DE") : m_companyCountry;
}

void SupplierEditorModel::load()
{
    if (m_loadedSnapshot)
        return;
    // A draft is used only when there is no existing supplier.
    m_form = m_existing ? SupplierForm::fromSupplier(*m_existing) : SupplierForm::fromDraft(m_draft, m_companyCountry);
    // Taken from the filled form, not from the supplier, so reformatting done while filling, such
    // as the IBAN's display form, doesn't count as a user change.
    m_loadedSnapshot = m_form.snapshot();
    Q_EMIT formChanged();
    restartDuplicateSearch();
}

void SupplierEditorModel::setText(QString SupplierForm::*field, const QString& text)
{
    // Setting the same text again is silent, so a widget that writes its text back on
    // formChanged() causes no loop and no new pause.
    if (m_form.*field == text)
        return;
    m_form.*field = text;
    Q_EMIT formChanged();
    if (field == &SupplierForm::name || field == &SupplierForm::vatID || field == &SupplierForm::taxNumber
        || field == &SupplierForm::iban)
        restartDuplicateSearch();
}

void SupplierEditorModel::setForm(const SupplierForm& form)
{
    // Must be worked out before m_form is overwritten below; afterwards both sides would be equal
    // and the search would not restart.
    const bool identityChanged = form.name != m_form.name || form.vatID != m_form.vatID
        || form.taxNumber != m_form.taxNumber || form.iban != m_form.iban;
    if (form == m_form)
        return;
    m_form = form;
    Q_EMIT formChanged();
    if (identityChanged)
        restartDuplicateSearch();
}

bool SupplierEditorModel::hasChanges() const
{
    // False before load(). The texts are compared, not the act of typing, so input typed and then
    // undone counts as unchanged.
    return m_loadedSnapshot && *m_loadedSnapshot != m_form.snapshot();
}

QString SupplierEditorModel::duplicateDescription() const
{
    if (!m_duplicate)
        return {};
    // Only %1 is replaced here, by the matched key; %@ stays in the key and is filled with the
    // supplier's name by the next call.
    const QString key = QStringLiteral("supplier.duplicate.%1 %@").arg(SupplierMatcher::rawValue(m_duplicate->key));
    return LocalizedStrings::format(key, {TextTrimming::trimmed(m_duplicate->supplier->name())});
}

void SupplierEditorModel::restartDuplicateSearch()
{
    // The callback keeps the number it was started with. Two quick edits raise it to 1 and then 2;
    // if the first callback still fires, 1 differs from 2 and it returns without searching.
    const quint64 generation = ++m_searchGeneration;
    m_timer->start(duplicateSearchPause, [this, generation] {
        if (generation != m_searchGeneration)
            return;
        runDuplicateSearch();
    });
}

void SupplierEditorModel::cancelDuplicateSearch()
{
    ++m_searchGeneration;
    m_timer->cancel();
}

void SupplierEditorModel::runDuplicateSearch()
{
    // The texts are read now, after the pause, never when the pause began.
    const SupplierMatcher::Identity identity{m_form.name, m_form.vatID, m_form.taxNumber, m_form.iban};
    // An edited supplier is checked within its own company, which may differ from the editor's
    // scope; a new or detached one within the scope.
    const CompanyScope company = m_existing ? CompanyScope::fromCompanyID(m_existing->companyID()) : m_scope;
    const std::optional<SupplierMatcher::Match> found = SupplierMatcher::findMatch(identity, company, m_context, m_existing);
    // The key counts as well as the supplier: if the same supplier is now found by another key,
    // the description changes and must be announced.
    const bool changed = found.has_value() != m_duplicate.has_value()
        || (found && (found->supplier != m_duplicate->supplier || found->key != m_duplicate->key));
    m_duplicate = found;
    if (changed)
        Q_EMIT duplicateChanged();
}

// The company is set on insertion only; editing leaves it alone. A new supplier is not kept in
// m_existing, so after a rollback the model is still a new entry and the next save inserts again.
Supplier* SupplierEditorModel::applyToSupplier()
{
    Supplier* supplier = m_existing;
    if (!supplier) {
        supplier = m_context.insert<Supplier>();
        supplier->setCompanyID(m_scope.companyID());
    }
    m_form.applyTo(*supplier);
    return supplier;
}

void SupplierEditorModel::detachFromStoredSupplier()
{
    if (!m_existing)
        return;
    m_existing = nullptr;
    m_storedRecord->watch(nullptr);
    // No text changed, but isNew() and with it the title did.
    Q_EMIT formChanged();
}

void SupplierEditorModel::acceptInputAsLoaded()
{
    // Without the test, a call before load() would set a snapshot, and load() would then take the
    // form for filled and skip it.
    if (m_loadedSnapshot)
        m_loadedSnapshot = m_form.snapshot();
    Q_EMIT formChanged();
}

// The fields are not checked here; canSave() is the question to ask beforehand.
bool SupplierEditorModel::save()
{
    if (m_existing && m_storedRecord->isDeletedElsewhere()) {
        // Writing into a supplier deleted elsewhere would write nothing; the input waits for the user's word.
        reportSaveFailure(Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.supplier"))),
            QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
        return false;
    }
    // Must precede applyToSupplier(), so that rolling back also undoes the insertion and the
    // written fields.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    Supplier* supplier = applyToSupplier();
    // A named local, so it lasts through the save and until this method returns, the saved()
    // signal included; a temporary would end before the save begins.
    const StoredRecordWatch::OwnSave own(*m_storedRecord);
    const Status status = m_context.saveIfChanged();
    if (!status.ok()) {
        m_context.rollBack(snapshot);
        reportSaveFailure(status.error(), QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
        return false;
    }
    Q_EMIT saved(supplier);
    return true;
}
