// The invoices section of a window: the company's invoices as painted row cards with status chips,
// the period chip, the switch for cancelled cases, the search, the duplicate-number banner and the
// empty states; the row menus with mark paid and unpaid, duplication, deletion of drafts and the
// cancellation with its confirmation and number-uncertainty dialog; and the routes into the list.
#pragma once

#include "lists/DocumentMenuAction.h"
#include "lists/views/DocumentListFrame.h"
#include "lists/views/DocumentListNavigation.h"
#include "numbering/vocabulary/DocumentStatus.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>

class CompanyProfile;
class Invoice;
class InvoiceListController;
class InvoiceRowDelegate;
class ModernActionButton;
class NumberAuthority;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QToolButton;
class UserDefaults;

class InvoiceListView : public DocumentListFrame
{
    Q_OBJECT

public:
    // `profile` gives the window's company profile at the moment it is needed.
    InvoiceListView(ObjectContext &context, const CompanyScope &scope, std::function<CompanyProfile *()> profile,
                    UserDefaults &defaults, QWidget *parent = nullptr);
    ~InvoiceListView() override;

    void setNavigation(InvoiceListNavigation navigation) { m_navigation = std::move(navigation); }
    // The counter store the application attached, if any; cancellations claim their numbers there.
    void setNumberAuthority(std::shared_ptr<NumberAuthority> authority) { m_authority = std::move(authority); }
    InvoiceListController &controller() const { return *m_controller; }
    InvoiceRowDelegate *delegate() const { return m_delegate; }
    FilterChip *statusChip(DocumentStatus status) const { return DocumentListFrame::statusChip(status.rawValue()); }
    QPushButton *cancelledSwitch() const { return m_cancelledSwitch; }
    QWidget *duplicateBanner() const { return m_banner; }
    QLabel *duplicateBannerText() const { return m_bannerText; }
    QToolButton *newDocumentButton() const { return m_newDocument; }
    ModernActionButton *datevButton() const { return m_datev; }
    QMessageBox *openAlert() const { return m_alert; }

    // The row's context menu, built for the invoice as it is now.
    QMenu *contextMenu(int row) override;
    void startNewDocument(DocumentType type);
    void resetFilters() override;
    // The detail of the invoice with the id, with the action; "Rechnung nicht gefunden" when the
    // store has no such invoice.
    void openInvoice(const QUuid &id, std::optional<DocumentMenuAction> action = std::nullopt);
    // A new invoice for the client of this company with the id; a standard new invoice when there is
    // none (an unknown id, or a client of another company).
    void startNewInvoice(const std::optional<QUuid> &clientID);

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
    void startFirstDocument() override { startNewDocument(DocumentType::standard); }
    bool hasAnyDocuments() const override;
    void openRow(int row) override;

private:
    // The construction steps beyond the shared frame.
    void addToolbar(QHBoxLayout *header);
    void addCancelledSwitch(QLayout *chips);
    void addDuplicateBanner();
    void refresh();
    void showCancelledSwitch();
    void showError(const QString &message);
    void showUncertainty(Invoice &invoice);
    // A warning with a destructive confirmation and "Abbrechen"; once confirmed, `confirmed` acts on
    // the invoice with the id as the store has it then.
    void confirmOnInvoice(const QUuid &id, const QString &title, const QString &message, const QString &objectName,
                          const QString &confirmTitle, std::function<void(Invoice &)> confirmed);
    QMessageBox *presentAlert(QMessageBox *box);

    std::function<CompanyProfile *()> m_profile;
    InvoiceListNavigation m_navigation;
    std::shared_ptr<NumberAuthority> m_authority;
    InvoiceListController *m_controller;
    InvoiceRowDelegate *m_delegate;
    QPushButton *m_cancelledSwitch;
    QWidget *m_banner;
    QLabel *m_bannerText;
    QToolButton *m_newDocument;
    ModernActionButton *m_datev;
    QPointer<QMessageBox> m_alert;
    int m_successFeedback = 0;
    int m_cancellationWarnings = 0;
};
