// The quotes section of a window: the company's quotes as painted row cards with status chips, the
// period chip, the search and the empty states; the row menus with answers, conversion, document
// actions, duplication and the move to the trash; and the routes for new quotes.
#pragma once

#include "company/scope/CompanyScope.h"
#include "lists/DocumentMenuAction.h"
#include "lists/views/DocumentListNavigation.h"
#include "model/QuoteStatus.h"

#include <QMap>
#include <QWidget>

class DocumentListEmptyState;
class DocumentRowsModel;
class FilterChip;
class LegacySheetSearchField;
class ModernActionButton;
class ObjectContext;
class PeriodChip;
class QListView;
class QMenu;
class QStackedWidget;
class Quote;
class QuoteListController;
class QuoteRowDelegate;

class QuoteListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int compactWidth = 600;

    QuoteListView(ObjectContext &context, const CompanyScope &scope, QWidget *parent = nullptr);
    ~QuoteListView() override;

    void setNavigation(QuoteListNavigation navigation) { m_navigation = std::move(navigation); }
    void setCanMail(bool canMail) { m_canMail = canMail; }

    QuoteListController &controller() const { return *m_controller; }
    DocumentRowsModel &rows() const { return *m_rows; }
    QListView *list() const { return m_list; }
    QuoteRowDelegate *delegate() const { return m_delegate; }
    LegacySheetSearchField *searchField() const { return m_search; }
    FilterChip *allChip() const { return m_allChip; }
    FilterChip *statusChip(QuoteStatus status) const { return m_statusChips.value(status); }
    PeriodChip *periodChip() const { return m_periodChip; }
    DocumentListEmptyState *emptyState() const { return m_empty; }
    ModernActionButton *newQuoteButton() const { return m_newQuote; }
    QWidget *pushedPage() const { return m_pushedScreen; }

    QMenu *contextMenu(int row);
    void startNewQuote();
    // A new quote for the client of this company with the id; a plain new quote when there is none.
    void startNewQuote(const std::optional<QUuid> &clientID);
    void resetFilters();
    void openQuote(const QUuid &id, std::optional<DocumentMenuAction> action = std::nullopt);
    void popToList();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void push(QWidget *page);
    void pushEditor(QWidget *editor);

    ObjectContext &m_context;
    CompanyScope m_scope;
    QuoteListNavigation m_navigation;
    bool m_canMail;
    QuoteListController *m_controller;
    DocumentRowsModel *m_rows;
    QStackedWidget *m_pages;
    QWidget *m_listPage;
    QStackedWidget *m_content;
    QListView *m_list;
    QuoteRowDelegate *m_delegate;
    DocumentListEmptyState *m_empty;
    LegacySheetSearchField *m_search;
    FilterChip *m_allChip;
    QMap<QuoteStatus::Value, FilterChip *> m_statusChips;
    PeriodChip *m_periodChip;
    ModernActionButton *m_newQuote;
    QWidget *m_pushedPage = nullptr;
    QWidget *m_pushedScreen = nullptr;
};
