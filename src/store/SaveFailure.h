// The classified failure of a save, its user text, its log line and its alert.
#pragma once

#include "store/ChangeSnapshot.h"
#include "store/Error.h"

#include <QString>

#include <functional>

class ObjectContext;

class SaveFailure
{
public:
    enum class Cause {
        // A rule of the system refused the change; the text is the rule's own description.
        Rule,
        // Any other failure; the text is the error domain, a blank and the code.
        Other,
        StoreUnavailable,
        DiskFull,
        // Another writer (an import, a restore, of this or another process) holds the store.
        StoreBusy,
    };

    SaveFailure(Cause cause, QString text = {}) : m_cause(cause), m_text(std::move(text)) {}

    // Classifies any error: a full volume anywhere in the error and four levels of its causes,
    // else a store held by another writer, else the first rule refusal among them, else the top
    // error's domain and code.
    static SaveFailure fromError(const Error &error);

    Cause cause() const { return m_cause; }
    const QString &text() const { return m_text; }
    // The user text; for Other it names the code without the domain.
    QString errorDescription() const;
    // The failure as an error value; fromError() gives it back unchanged.
    Error toError() const;

    bool operator==(const SaveFailure &other) const { return m_cause == other.m_cause && m_text == other.m_text; }

private:
    Cause m_cause;
    QString m_text;
};

// Logs "<what> nicht gespeichert: <error>" under the category "Speichern".
void logSaveFailure(const Error &error, const QString &what);

// The alert message: the failure's text and, after a blank, whether the change was undone
// (list and detail actions) or the input kept (editors).
enum class AfterSaveFailure { Reverted, InputKept };
QString saveFailureMessage(const Error &error, AfterSaveFailure after);

// Shows the alert on the main thread; returns at once. Without a presenter, or without a
// visible window, the failure only reaches the log.
void presentSaveFailureAlert(const QString &title, const QString &message);
// The application installs the presenter that draws the alert.
void setSaveFailureAlertPresenter(std::function<void(const QString &title, const QString &message)> presenter);

// The whole idiom for an action of the user after a failed save (after the rollback):
// log, then alert with the title "Speichern fehlgeschlagen".
void reportSaveFailure(const Error &error, const QString &what, AfterSaveFailure after);

// Saves what the context holds; when that fails, rolls the context back to `before` and reports
// the failure as an undone action named `what`. Returns whether the save went through.
bool saveOrRollBack(ObjectContext &context, const ChangeSnapshot &before, const QString &what);

// Takes a snapshot, applies `change` and saves as saveOrRollBack() does.
bool changeAndSave(ObjectContext &context, const std::function<void()> &change, const QString &what);
