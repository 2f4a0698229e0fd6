// The rows of the client picker: the company's clients narrowed by the search as typed and ordered
// by the client list's sort setting, or the no-result row.
#pragma once

#include "company/CompanyFetchRequest.h"
#include "company/scope/CompanyScope.h"
#include "model/Client.h"
#include "partners/ClientSortOrder.h"

#include <QAbstractListModel>
#include <QHash>

#include <optional>

class ObjectContext;
struct ObjectChanges;
class UserDefaults;

class ClientPickerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Kinds and roles are numbered as the picker rows' painting reads them (supplier picker alike).
    enum class RowKind { client = 1, noResults = 2 };
    enum Role {
        KindRole = Qt::UserRole + 1,
        // The display name as it is, untrimmed.
        NameRole,
        // "K-001 · 10115 Berlin", or postal code and city alone.
        DetailRole,
        // The row's client is the chosen one (compared by `id`).
        SelectedRole,
    };

    // The order follows `defaults` ("clients.sortOrder") and changes as soon as the setting does.
    ClientPickerModel(ObjectContext& context, const CompanyScope& scope, UserDefaults& defaults,
        QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    RowKind kindAt(int row) const;
    // Null for the no-result row.
    Client* clientAt(int row) const;

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    Client* selection() const { return m_selection; }
    void setSelection(Client* client);
    ClientSortOrder sortOrder() const { return m_sortOrder; }

    // The company has a client or something was searched: the list and the search field show;
    // otherwise the empty state.
    bool showsList() const;
    // The listed clients in order.
    const QList<Client*>& shownClients() const { return m_shown; }

    // The line under a client's name: the trimmed customer number and a middle dot before postal
    // code and city when there is a number.
    static QString detailLine(const Client& client);

Q_SIGNALS:
    // Rows, the empty state or the selection changed.
    void contentChanged();

private:
    void fetched();
    // Drops what was prepared for the changed clients; the next delivery prepares it again.
    void forget(const ObjectChanges& changes);
    void prepare(const Client* client);
    void rebuild();
    void settingChanged(const QString& key);

    ObjectContext& m_context;
    UserDefaults& m_defaults;
    CompanyFetchRequest m_fetch;
    QString m_searchText;
    Client* m_selection = nullptr;
    ClientSortOrder m_sortOrder;
    QList<Client*> m_live;
    // The sort keys and searched texts of the live clients, made once per client and kept until it
    // changes, not per keystroke.
    QHash<const Client*, ClientSortOrder::Key> m_keys;
    QHash<const Client*, Client::SearchTexts> m_searchTexts;
    QList<Client*> m_shown;
};
