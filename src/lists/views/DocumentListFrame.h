// The frame every document list screen shares: a page stack with the list page (title, search,
// the filter bar of status chips and period chip, the rows or the empty state) and the pages pushed
// over it; rows switch to their compact cards in narrow windows. A kind of document adds its own
// header buttons, bar switches, banners, row menus and routes.
#pragma once

#include "company/scope/CompanyScope.h"
#include "lists/views/FilterChip.h"
#include "model/ExpensePeriod.h"
#include "ui/views/CardListView.h"

#include <QMap>
#include <QMenu>
#include <QWidget>

#include <functional>
#include <optional>

class Client;
class CustomLayout;
class DocumentListEmptyState;
class DocumentRowDelegate;
class DocumentRowsModel;
class LegacySheetSearchField;
class ManagedObject;
class ObjectContext;
class PeriodChip;
class QHBoxLayout;
class QLayout;
class QStackedWidget;
class QVBoxLayout;

class DocumentListFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int compactWidth = 600;

    ~DocumentListFrame() override;

    // Whether the row menus offer mail (asked once per run unless a test sets it).
    void setCanMail(bool canMail) { m_canMail = canMail; }

    DocumentRowsModel &rows() const { return *m_rows; }
    CardListView *list() const { return m_list; }
    LegacySheetSearchField *searchField() const { return m_search; }
    FilterChip *allChip() const { return m_allChip; }
    PeriodChip *periodChip() const { return m_periodChip; }
    DocumentListEmptyState *emptyState() const { return m_empty; }
    // The pushed page (detail, editor, capture flow or the not-found placeholder), while one shows.
    QWidget *pushedPage() const { return m_pushedScreen; }

    // The row's context menu, built for the document as it is now.
    virtual QMenu *contextMenu(int row) = 0;
    virtual void resetFilters() = 0;
    void popToList();

protected:
    struct EmptyTexts
    {
        // Shown while the company has no document of the kind at all.
        QString symbol;
        QString title;
        QString message;
        QString button;
        // Shown while filters or the search hide every document.
        QString noMatchTitle;
    };

    // `title` names the list and the back button of pushed pages.
    DocumentListFrame(ObjectContext &context, const CompanyScope &scope, const QString &title, QWidget *parent);

    // The construction steps, in the order the list page shows them.
    // Title and search; the kind adds its buttons to the returned row.
    QHBoxLayout *addHeader(const QString &searchPrompt);
    // "Alle", one chip per status, the divider and the period chip; the kind adds its switches to
    // the returned row. The chips, the period and the search act on the controller.
    template <typename Controller, typename Label>
    QLayout *addFilterBar(Controller &controller, int bottomMargin, Label label);
    // A row of its own between the filter bar and the rows.
    void addAboveRows(QLayout *row);
    // The rows painted by `delegate`, and the empty state in their place.
    void addRows(const QString &objectName, DocumentRowDelegate *delegate);

    // The chips, the period and the search as the controller's filter and result have them.
    template <typename Controller>
    void showFilter(const Controller &controller);
    // The rows, or the empty state that fits: none at all, or none through the filters.
    void showRowsOrEmpty(bool hasRows, bool anyDocuments, const EmptyTexts &texts);

    // A row menu of `entries` in their order: a divider's separator, else the entry's action with its
    // symbol and title (red where it destroys), which `wire(entry, action)` names and connects.
    template <typename Entry, typename Wire>
    static void addMenuEntries(QMenu *menu, const QList<Entry> &entries, Wire wire);

    FilterChip *statusChip(const QString &rawValue) const { return m_statusChips.value(rawValue); }
    void push(QWidget *screen);
    // The placeholder pushed for a document the store no longer has.
    void pushNotFound(const QString &objectName, const QString &symbol, const QString &title);
    // The company's client with the id; null for none, an unknown id or another company's client,
    // whose data must never land on this company's document.
    Client *companyClient(const std::optional<QUuid> &clientID) const;

    // The empty state's button: a first document while there is none.
    virtual void startFirstDocument() = 0;
    virtual bool hasAnyDocuments() const = 0;
    virtual void openRow(int row) = 0;

    void resizeEvent(QResizeEvent *event) override;

    ObjectContext &m_context;
    CompanyScope m_scope;
    bool m_canMail;

private:
    QLayout *beginFilterBar(int bottomMargin, std::function<void()> allChipTapped);
    void addStatusChip(const QString &rawValue, const QString &label, std::function<void()> tapped);
    void endFilterBar();
    void setFilterHandlers(std::function<void(ExpensePeriod)> periodChosen,
                           std::function<void(const QString &)> searchTyped);
    void showChips(int allCount, bool noStatus);
    void showPeriodAndSearch(ExpensePeriod period, const QString &searchText);
    void setRows(QList<ManagedObject *> rows);
    static QAction *addMenuAction(QMenu *menu, const QString &symbol, const QString &title, bool destructive);

    QString m_title;
    DocumentRowsModel *m_rows;
    QStackedWidget *m_pages;
    QWidget *m_listPage;
    QVBoxLayout *m_column;
    QWidget *m_bar = nullptr;
    CustomLayout *m_chips = nullptr;
    QStackedWidget *m_content = nullptr;
    CardListView *m_list = nullptr;
    DocumentRowDelegate *m_delegate = nullptr;
    DocumentListEmptyState *m_empty = nullptr;
    LegacySheetSearchField *m_search = nullptr;
    FilterChip *m_allChip = nullptr;
    QMap<QString, FilterChip *> m_statusChips;
    PeriodChip *m_periodChip = nullptr;
    QWidget *m_pushedPage = nullptr;
    QWidget *m_pushedScreen = nullptr;
};

template <typename Controller, typename Label>
QLayout *DocumentListFrame::addFilterBar(Controller &controller, int bottomMargin, Label label)
{
    QLayout *chips = beginFilterBar(bottomMargin, [&controller] {
        if (controller.filter().status)
            controller.toggleStatus(*controller.filter().status);
    });
    for (const auto status : Controller::Status::allCases())
        addStatusChip(status.rawValue(), label(status), [&controller, status] { controller.toggleStatus(status); });
    endFilterBar();
    setFilterHandlers([&controller](ExpensePeriod period) { controller.setPeriod(period); },
                      [&controller](const QString &text) { controller.setSearchText(text); });
    return chips;
}

template <typename Entry, typename Wire>
void DocumentListFrame::addMenuEntries(QMenu *menu, const QList<Entry> &entries, Wire wire)
{
    for (const Entry &entry : entries) {
        if (entry.kind == Entry::Kind::divider)
            menu->addSeparator();
        else
            wire(entry, addMenuAction(menu, entry.symbol, entry.title, entry.destructive));
    }
}

template <typename Controller>
void DocumentListFrame::showFilter(const Controller &controller)
{
    const auto &result = controller.result();
    const auto &filter = controller.filter();
    setRows(QList<ManagedObject *>(result.rows.cbegin(), result.rows.cend()));
    showChips(result.allCount, !filter.status);
    for (const auto status : Controller::Status::allCases()) {
        FilterChip *chip = statusChip(status.rawValue());
        chip->setVisible(result.visibleChips.contains(status));
        chip->setCount(result.chipCounts.value(status, 0));
        chip->setSelected(filter.status == status);
    }
    showPeriodAndSearch(filter.period, filter.searchText);
}
