// The invoices section of a window: the company's invoices as painted row cards with status chips,
// the period chip, the switch for cancelled cases, the search, the duplicate-number banner and the
// empty states; the row menus with mark paid and unpaid, duplication, deletion of drafts and the
// cancellation with its confirmation and number-uncertainty dialog; and the routes into the list.
#pragma once

#include "company/scope/CompanyScope.h"
#include "lists/DocumentMenuAction.h"
#include "lists/views/DocumentListNavigation.h"
#include "numbering/vocabulary/DocumentStatus.h"

#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CompanyProfile;
class DocumentListEmptyState;
class DocumentRowsModel;
class FilterChip;
class Invoice;
class InvoiceListController;
class InvoiceRowDelegate;
class LegacySheetSearchField;
class ModernActionButton;
class NumberAuthority;
class ObjectContext;
class PeriodChip;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class UserDefaults;

class InvoiceListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int compactWidth = 600;

    // `profile` gives the window's company profile at the moment it is needed.
    InvoiceListView(ObjectContext &context, const CompanyScope &scope, std::function<CompanyProfile *()> profile,
                    UserDefaults &defaults, QWidget *parent = nullptr);
    ~InvoiceListView() override;

    void setNavigation(InvoiceListNavigation navigation) { m_navigation = std::move(navigation); }
    // The counter store the application attached, if any; cancellations claim their numbers there.
    void setNumberAuthority(std::shared_ptr<NumberAuthority> authority) { m_authority = std::move(authority); }
    // Whether the row menus offer mail (asked once per run unless a test sets it).
    void setCanMail(bool canMail) { m_canMail = canMail; }

    InvoiceListController &controller() const { return *m_controller; }
    DocumentRowsModel &rows() const { return *m_rows; }
    QListView *list() const { return m_list; }
    InvoiceRowDelegate *delegate() const { return m_delegate; }
    LegacySheetSearchField *searchField() const { return m_search; }
    FilterChip *allChip() const { return m_allChip; }
    FilterChip *statusChip(DocumentStatus status) const { return m_statusChips.value(status); }
    PeriodChip *periodChip() const { return m_periodChip; }
    QPushButton *cancelledSwitch() const { return m_cancelledSwitch; }
    QWidget *duplicateBanner() const { return m_banner; }
    QLabel *duplicateBannerText() const { return m_bannerText; }
    DocumentListEmptyState *emptyState() const { return m_empty; }
    QToolButton *newDocumentButton() const { return m_newDocument; }
    ModernActionButton *datevButton() const { return m_datev; }
    QMessageBox *openAlert() const { return m_alert; }
    // The pushed page (detail, capture flow or the not-found placeholder), while one shows.
    QWidget *pushedPage() const { return m_pushedScreen; }

    // The row's context menu, built for the invoice as it is now.
    QMenu *contextMenu(int row);
    void startNewDocument(DocumentType type);
    void resetFilters();
    // The detail of the invoice with the id, with the action; "Rechnung nicht gefunden" when the
    // store has no such invoice.
    void openInvoice(const QUuid &id, std::optional<DocumentMenuAction> action = std::nullopt);
    // A new invoice for the client of this company with the id; a standard new invoice when there is
    // none (an unknown id, or a client of another company).
    void startNewInvoice(const std::optional<QUuid> &clientID);
    void popToList();

    // The row actions.
    void markPaid(Invoice &invoice);
    // Asks first: every booked payment of the invoice is removed.
    void requestMarkUnpaid(Invoice &invoice);
    void duplicate(Invoice &invoice);
    void moveToTrash(Invoice &invoice);
    // Shows the confirmation for an issued, cancellable invoice without credit notes or corrections.
    void requestCancellation(Invoice &invoice);
    // Issues the cancellation (force: with a locally taken number that waits for confirmation).
    void issueCancellation(Invoice &invoice, bool force);

    int successFeedback() const { return m_successFeedback; }
    int cancellationWarnings() const { return m_cancellationWarnings; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void push(QWidget *page);
    void showError(const QString &message);
    void showUncertainty(Invoice &invoice);
    QMessageBox *presentAlert(QMessageBox *box);

    ObjectContext &m_context;
    CompanyScope m_scope;
    std::function<CompanyProfile *()> m_profile;
    InvoiceListNavigation m_navigation;
    std::shared_ptr<NumberAuthority> m_authority;
    bool m_canMail;
    InvoiceListController *m_controller;
    DocumentRowsModel *m_rows;
    QStackedWidget *m_pages;
    QWidget *m_listPage;
    QStackedWidget *m_content;
    QListView *m_list;
    InvoiceRowDelegate *m_delegate;
    DocumentListEmptyState *m_empty;
    LegacySheetSearchField *m_search;
    FilterChip *m_allChip;
    QMap<DocumentStatus::Value, FilterChip *> m_statusChips;
    PeriodChip *m_periodChip;
    QPushButton *m_cancelledSwitch;
    QWidget *m_banner;
    QLabel *m_bannerText;
    QToolButton *m_newDocument;
    ModernActionButton *m_datev;
    QPointer<QMessageBox> m_alert;
    QWidget *m_pushedPage = nullptr;
    QWidget *m_pushedScreen = nullptr;
    int m_successFeedback = 0;
    int m_cancellationWarnings = 0;
};
