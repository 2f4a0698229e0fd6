// The cards of the client list: the company's clients narrowed by the search as typed and ordered by
// the sort setting, each with the count and sum of its invoices read while the card is drawn and
// again when one of its documents changes; and the selection mode with its bulk deletion plan.
#pragma once

#include "company/CompanyFetchRequest.h"
#include "company/scope/CompanyScope.h"
#include "lists/BulkDeletionPlan.h"
#include "lists/ListSelection.h"
#include "model/Client.h"
#include "partners/ClientInvoiceFigures.h"
#include "partners/ClientListOrder.h"
#include "partners/ClientSearchTexts.h"
#include "partners/ClientSortOrder.h"

#include <QAbstractListModel>
#include <QHash>
#include <QTimer>

#include <vector>

class ObjectContext;
struct ObjectChanges;
struct SavedChanges;
class UserDefaults;

class ClientListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        // Two upper-case letters of a person or firm; empty for a person without names.
        InitialsRole,
        IsCompanyRole,
        // Trimmed of blanks and line breaks; empty when there is none.
        CustomerNumberRole,
        // Postal code, a blank and the city; the one given alone, or nothing for a client without either.
        PlaceRole,
        EmailRole,
        InvoiceCountRole,
        // "3 Rechnungen"; empty without invoices.
        CountTextRole,
        // The sum in the company's currency; empty without invoices.
        TotalTextRole,
        // Absent outside selection mode, else whether the client is selected.
        SelectedRole,
    };
    // `loading`: a long list is read for the first time; `preparingSearch`: a search waits for the
    // texts of clients still being read, and shows nothing meanwhile rather than a part of its result.
    enum class EmptyState { none, noResults, noClients, loading, preparingSearch };
    // A list of more clients than this is read the first time off the interface thread.
    static constexpr qsizetype loadOffThreadAbove = 10000;

    // The order follows `defaults` ("clients.sortOrder"); choosing another one stores it there.
    ClientListModel(ObjectContext& context, const CompanyScope& scope, UserDefaults& defaults, QObject* parent = nullptr);
    ~ClientListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    Client* clientAt(int row) const;
    int rowOf(const Client* client) const;
    // The visible clients in order.
    const QList<Client*>& shownClients() const { return m_shown; }
    // Every live client of the company, whatever the search, newest first.
    const QList<Client*>& liveClients() const { return m_live; }

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    ClientSortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(ClientSortOrder order);
    // The sort menu shows with two or more live clients, also while a search hides some.
    bool showsSortMenu() const { return m_live.size() >= 2; }
    // No result of a search is told while the texts it needs are still being read.
    EmptyState emptyState() const;
    bool isLoading() const { return m_fetch.controller().isLoading(); }

    // The card's figures, read once per card until one of its client's documents changes.
    ClientInvoiceFigures figuresAt(int row) const;
    // Reads the figures of the rows from `first` to `last` that are not known yet with one read of
    // the store, before their cards are drawn.
    void readFigures(int first, int last) const;
    // How many cards' invoices were read, so that benchmarks can tell that only drawn cards read.
    int figureReads() const { return m_figureReads; }
    // How often the store was asked for figures: once for every page of cards coming into view.
    int figureFetches() const { return m_figureFetches; }
    // The search texts, or the order of many clients, are being read for the list.
    bool isReadingSearchTexts() const { return m_texts.isReading(); }
    bool isReadingOrder() const { return m_order.isReading(); }

    // ---- Selection mode ---------------------------------------------------------------------------
    bool isSelecting() const { return m_selecting; }
    // Leaving selection mode empties the selection.
    void setSelecting(bool selecting);
    const ListSelection& selection() const { return m_selection; }
    void toggleSelection(const Client& client);
    // Live clients selected, those hidden by the search included.
    int selectedCount() const;
    bool allVisibleSelected() const;
    bool hasVisibleItems() const { return !m_shown.isEmpty(); }
    // Selects every visible client, or, when all are selected, unselects them; hidden ones stay.
    void toggleAllVisible();
    // The selected live clients in the list's order, hidden ones included.
    QList<Client*> selectedClients() const;
    BulkDeletionPlan makeDeletionPlan() const { return BulkDeletionPlan::forClients(selectedClients()); }

    // The avatar letters: a firm's first two characters, else the first letters of first and last name.
    static QString initials(const Client& client);
    static QString countText(int count);

Q_SIGNALS:
    // Rows or the empty state changed.
    void contentChanged();
    void selectionChanged();

private:
    void fetched();
    void contextChanged(const ObjectChanges& changes);
    void changesMerged(const SavedChanges& changes);
    // A list of more clients than the search texts hold, or with many changed since they were read,
    // has them read again off the interface thread; the search is made again once they are in.
    void readSearchTextsIfMany();
    bool wantsSearchTexts() const;
    void resort();
    void rebuild();
    // The shown clients of the search typed, or none while it waits for their texts.
    void search();

    ObjectContext& m_context;
    UserDefaults& m_defaults;
    CompanyFetchRequest m_fetch;
    QString m_searchText;
    ClientSortOrder m_sortOrder;
    QList<Client*> m_live;
    QList<Client*> m_shown;
    CompanyScope m_scope;
    ClientSearchTexts m_texts;
    static constexpr int textsPauseMs = 2000;
    QTimer m_textsPause;
    // The live clients in the current order; a search keeps this order, so typing never sorts.
    ClientListOrder m_order;
    // The place of each client of `m_live` in the texts read, made for the first search in a list.
    std::vector<qsizetype> m_textPlaces;
    bool m_textPlacesMade = false;
    // The search shown waits for texts still being read.
    bool m_searchWaits = false;
    mutable QHash<const Client*, ClientInvoiceFigures> m_figures;
    mutable int m_figureReads = 0;
    mutable int m_figureFetches = 0;
    bool m_selecting = false;
    ListSelection m_selection;
};
