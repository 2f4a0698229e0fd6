// The screen of one client: header with its document figures, cards with address, contacts,
// taxation and payment term, the actions that start a new invoice, quote or recurring invoice for
// the client, its recurring templates and its latest invoices and quotes; editing in place and the
// final deletion after a confirmation.
#pragma once

#include "partners/views/PartnerDetailFrame.h"

#include <functional>

class Client;
class ClientDetailModel;
class ClientEditorView;
class CompanyProfile;
class Invoice;
class ModernActionButton;
class ObjectContext;
class Quote;
class RecurringInvoice;

// Where the client detail leads: the new-document flows for the client and the details of its
// documents, handed in by the application. Each returns the screen to push over the client detail,
// or null when it shows itself (a sheet) or nothing. An action without its entry is shown disabled,
// a row without one only shows.
struct ClientDocumentHandlers
{
    // Started in the client's own company with the client already chosen.
    std::function<QWidget*(Client&)> newInvoice;
    std::function<QWidget*(Client&)> newQuote;
    std::function<QWidget*(Client&)> newRecurring;
    std::function<QWidget*(Invoice&)> invoiceDetail;
    std::function<QWidget*(Quote&)> quoteDetail;
    std::function<QWidget*(RecurringInvoice&)> recurringDetail;
};

class ClientDetailView : public PartnerDetailFrame
{
    Q_OBJECT

public:
    // `currentProfile` is the window's company profile, reused when it is the client's company.
    ClientDetailView(ObjectContext& context, Client& client, CompanyProfile* currentProfile, QWidget* parent = nullptr);

    ClientDetailModel& model() const { return *m_model; }
    void setDocumentHandlers(ClientDocumentHandlers handlers);

    ModernActionButton* deleteButton() const { return removeButton(); }
    ClientEditorView* editor() const;
    // Every text shown in the content, for tests and checks.
    QStringList shownTexts() const;

    // "Löschen": the confirmation, offering the deletion only while nothing blocks it.
    void requestDeletion();
    void showEditor() override;

Q_SIGNALS:
    // A flow or a document's detail is to be shown over this screen.
    void pushRequested(QWidget* screen);

protected:
    bool isGone() const override;
    void rebuild(bool toTop) override;
    void requestRemoval() override { requestDeletion(); }

private:
    QWidget* buildHeader();
    QWidget* buildActionsCard();
    QWidget* buildTemplatesCard();
    QWidget* buildDocumentsCard(bool invoices);
    QWidget* buildEmptyDocumentsCard();
    void present(QWidget* screen);

    CompanyProfile* m_currentProfile;
    ClientDetailModel* m_model;
    ClientDocumentHandlers m_handlers;
};
