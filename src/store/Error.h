// The error value of the store and of every service: domain, code, description and causes.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

// Error domains of this system. The store's own errors carry `Store`; errors of the
// SQLite engine carry `SQLite` with the engine's primary result code.
namespace ErrorDomain {
inline constexpr char SQLite[] = "SQLite";
inline constexpr char POSIX[] = "POSIX";
inline constexpr char Store[] = "Tallwick.Store";
}

// Codes of the store's own errors.
namespace StoreErrorCode {
inline constexpr int ValidationMultipleErrors = 1560;
inline constexpr int DeleteDenied = 1600;
inline constexpr int FileWriteOutOfSpace = 640;
inline constexpr int FileWriteNoPermission = 513;
inline constexpr int FileReadCorrupt = 259;
// A save met a record that another context or process changed or deleted meanwhile.
inline constexpr int MergeConflict = 133020;
// The history after a token was pruned: the reader has missed transactions.
inline constexpr int HistoryTokenExpired = 134301;
inline constexpr int NoStore = 134060;
inline constexpr int IncompatibleVersion = 134100;
inline constexpr int NotAStore = 134110;
inline constexpr int StoreOpen = 134080;
inline constexpr int StoreSave = 134030;
// The store's write lock is held by a long write (an import, a restore) of this or another process.
inline constexpr int StoreBusy = 134031;
// Long work on a context stopped at a batch's end, as its context was asked (its owner went, or the
// program ends); what it saved stays.
inline constexpr int WorkStopped = 134033;
inline constexpr int FetchFailed = 134040;
inline constexpr int ObjectGone = 133000;
inline constexpr int WrongContext = 134020;
}

class Error
{
public:
    Error() = default;
    Error(QString domain, qint64 code, QString description = {});

    // A refusal by one of the system's own rules; its description is shown to the user as it is.
    static Error rule(QString description, QString domain = QStringLiteral("Tallwick.Rule"), qint64 code = 1);
    static Error sqlite(int resultCode, const QString &message);
    static Error store(qint64 code, QString description);

    const QString &domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    const QString &description() const { return m_description; }
    bool isRule() const { return m_isRule; }

    // The error that caused this one, if any.
    const Error *underlying() const { return m_underlying.get(); }
    void setUnderlying(const Error &error);
    // Several errors gathered under one (all refused deletions of one save).
    const QList<Error> &detailedErrors() const { return m_detailed; }
    void setDetailedErrors(QList<Error> errors) { m_detailed = std::move(errors); }
    // The SQLite result code behind a store error, when there was one.
    std::optional<int> sqliteCode() const { return m_sqliteCode; }
    void setSqliteCode(int code) { m_sqliteCode = code; }

    // Domain, code and description with the chain of causes, for logs.
    QString fullDescription() const;

    bool operator==(const Error &other) const;

private:
    QString m_domain;
    qint64 m_code = 0;
    QString m_description;
    bool m_isRule = false;
    std::shared_ptr<const Error> m_underlying;
    QList<Error> m_detailed;
    std::optional<int> m_sqliteCode;
};

Q_DECLARE_METATYPE(Error)
