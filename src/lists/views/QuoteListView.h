// The quotes section of a window: the company's quotes as painted row cards with status chips, the
// period chip, the search and the empty states; the row menus with answers, conversion, document
// actions, duplication and the move to the trash; and the routes for new quotes.
#pragma once

#include "lists/DocumentMenuAction.h"
#include "lists/views/DocumentListFrame.h"
#include "lists/views/DocumentListNavigation.h"
#include "model/QuoteStatus.h"

class ModernActionButton;
class Quote;
class QuoteListController;
class QuoteRowDelegate;

class QuoteListView : public DocumentListFrame
{
    Q_OBJECT

public:
    QuoteListView(ObjectContext &context, const CompanyScope &scope, QWidget *parent = nullptr);
    ~QuoteListView() override;

    void setNavigation(QuoteListNavigation navigation) { m_navigation = std::move(navigation); }

    QuoteListController &controller() const { return *m_controller; }
    QuoteRowDelegate *delegate() const { return m_delegate; }
    FilterChip *statusChip(QuoteStatus status) const { return DocumentListFrame::statusChip(status.rawValue()); }
    ModernActionButton *newQuoteButton() const { return m_newQuote; }

    QMenu *contextMenu(int row) override;
    void startNewQuote();
    // A new quote for the client of this company with the id; a plain new quote when there is none.
    void startNewQuote(const std::optional<QUuid> &clientID);
    void resetFilters() override;
    void openQuote(const QUuid &id, std::optional<DocumentMenuAction> action = std::nullopt);

protected:
    void startFirstDocument() override { startNewQuote(); }
    bool hasAnyDocuments() const override;
    void openRow(int row) override;

private:
    void refresh();
    void pushEditor(QWidget *editor);
    // The editor's report of a saved quote: the list shows that quote once the editor is gone.
    std::function<void(const QUuid &)> openWhenSaved();

    QuoteListNavigation m_navigation;
    QuoteListController *m_controller;
    QuoteRowDelegate *m_delegate;
    ModernActionButton *m_newQuote;
};
