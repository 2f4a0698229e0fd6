// The supplier editor without its widgets: the form filled once, the unsaved-change test, the field
// checks, the delayed duplicate search, the watch on the stored supplier and the save with its
// rollback.
#pragma once

#include "company/scope/CompanyScope.h"
#include "model/Supplier.h"
#include "model/SupplierDraft.h"
#include "partners/DuplicateSearchTimer.h"
#include "partners/SupplierForm.h"
#include "receipts/SupplierMatcher.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class ObjectContext;
class StoredRecordWatch;
class Supplier;

class SupplierEditorModel : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds duplicateSearchPause{300};

    // The captions of the identifier fields follow the company's country, not the supplier's.
    struct IdentifierLabels
    {
        QString vatIDLabel;
        QString taxNumberLabel;
        QString taxNumberPlaceholder;
    };
    // The company profile's country code (any case); empty or unknown counts as Germany.
    static IdentifierLabels identifierLabels(const QString& companyCountry);

    // Without `existingSupplier` a new supplier of `scope` is made from `draft`. `companyCountry` is
    // the company profile's country, empty without a profile. Without a timer the pause runs on the
    // event loop.
    SupplierEditorModel(ObjectContext& context, const CompanyScope& scope, const QString& companyCountry,
        Supplier* existingSupplier = nullptr, std::optional<SupplierDraft> draft = std::nullopt,
        std::unique_ptr<DuplicateSearchTimer> timer = nullptr, QObject* parent = nullptr);
    ~SupplierEditorModel() override;

    bool isNew() const { return m_existing == nullptr; }
    Supplier* existingSupplier() const { return m_existing; }
    // "Neuer Lieferant" or "Lieferant bearbeiten".
    QString title() const;
    const CompanyScope& scope() const { return m_scope; }
    // The company's country as the form's home country: the profile's, "DE" without one.
    QString homeCountry() const;
    IdentifierLabels identifierLabels() const { return identifierLabels(m_companyCountry); }

    // Fills the form the first time and takes the snapshot that later input is compared with; later
    // calls change nothing. Starts the duplicate search.
    void load();
    bool isLoaded() const { return m_loadedSnapshot.has_value(); }

    const SupplierForm& form() const { return m_form; }
    // One field typed; a change of the name or an identifier restarts the duplicate search's pause.
    void setText(QString SupplierForm::*field, const QString& text);
    void setForm(const SupplierForm& form);

    // The input differs from what the form was filled with.
    bool hasChanges() const;
    QStringList fieldIssues() const { return m_form.fieldIssues(); }
    FieldRefusals refusals() const { return m_form.refusals(); }
    bool canSave() const { return fieldIssues().isEmpty(); }

    // The result of the latest finished duplicate search.
    const std::optional<SupplierMatcher::Match>& duplicate() const { return m_duplicate; }
    // The note's line naming the found supplier by the key that matched; empty without a duplicate.
    QString duplicateDescription() const;
    // Starts the pause again; the search runs after it with the texts as they are then.
    void restartDuplicateSearch();
    // Drops a pending search (the screen goes away); a search that was due never writes its result.
    void cancelDuplicateSearch();
    // The search itself, at once.
    void runDuplicateSearch();

    // Whether the edited supplier was changed or deleted in another window or process meanwhile.
    StoredRecordWatch& storedRecord() const { return *m_storedRecord; }
    // The input becomes a new supplier on the next save: the stored one (deleted or changed
    // elsewhere) is left as it is.
    void detachFromStoredSupplier();
    // The input counts as unchanged from now on: the user chose to discard it.
    void acceptInputAsLoaded();

    // Writes the form into the edited supplier or a newly inserted one; does not save.
    Supplier* applyToSupplier();
    // Writes and saves. On failure the context returns to where it was, the failure is logged and
    // shown ("Speichern fehlgeschlagen"), the form keeps the input and false is returned. A supplier
    // deleted elsewhere is not written: the save is refused with the input kept.
    bool save();

Q_SIGNALS:
    void formChanged();
    void duplicateChanged();
    // After a successful save.
    void saved(Supplier* supplier);

private:
    ObjectContext& m_context;
    CompanyScope m_scope;
    QString m_companyCountry;
    Supplier* m_existing;
    StoredRecordWatch* m_storedRecord;
    std::optional<SupplierDraft> m_draft;
    std::unique_ptr<DuplicateSearchTimer> m_timer;
    SupplierForm m_form;
    std::optional<QMap<QString, QString>> m_loadedSnapshot;
    std::optional<SupplierMatcher::Match> m_duplicate;
    // Raised by every restart and cancel: a search started for older input never writes.
    quint64 m_searchGeneration = 0;
};
