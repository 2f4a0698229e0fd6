// The content of the "Quittung" card of a paid invoice: which payments the receipt confirms, the
// preview, export and mail of the receipt (made on first use, reused while the payments stay the
// same), and the receipts made earlier for other payments, marked "ersetzt" and only viewable.
#pragma once

#include "einvoice/archive/DocumentArchiveList.h"
#include "quotes/ReceiptPayment.h"

#include "store/Result.h"

#include <QWidget>

#include <functional>
#include <optional>

class CompanyProfile;
class Invoice;
class InvoiceActionEntryRow;
class InvoiceActionsHost;
class ObjectContext;
class QAbstractButton;
class StyledLabel;

class InvoiceActionsReceiptSection : public QWidget
{
    Q_OBJECT

public:
    // The receipt service the card works with, installed by the application.
    struct Service
    {
        std::function<bool(const Invoice&)> canCreateReceipt;
        std::function<ReceiptPayment(const Invoice&)> payments;
        std::function<QString(const ReceiptPayment&)> contentFingerprint;
        // The receipt of the current payments, reused or newly drawn and saved; none when the save
        // failed (the service has alerted then); an error with the user's text when refused.
        std::function<Result<std::optional<DocumentArchiveList::Entry>>(Invoice&, const CompanyProfile&, ObjectContext&)>
            create;
        std::function<QString(const Invoice&)> fileName;
        // Subject and body of the receipt mail.
        std::function<std::pair<QString, QString>(const Invoice&, const Date&, const CompanyProfile*, double)> mailText;
    };
    // A service missing a part is no service: the card stays away rather than fail on a click.
    static bool isComplete(const Service& service);

    // The card is shown: the host has a service and it allows a receipt for the invoice.
    static bool offersReceipt(const InvoiceActionsHost& host);

    explicit InvoiceActionsReceiptSection(InvoiceActionsHost& host, QWidget* parent = nullptr);

    // "Zahlung vom 03.04.2024 · Überweisung".
    static QString paymentLine(const ReceiptPayment& payment);
    // The archive entries of earlier payment states, newest first; none when the archive is unreadable.
    static std::optional<QList<DocumentArchiveList::Entry>> earlierReceipts(const Invoice& invoice, const QString& fingerprint);

    // The three actions.
    void createAndPreview();
    void createAndExport();
    void createAndMail();
    void previewEarlier(const DocumentArchiveList::Entry& entry);

    StyledLabel* unreadableNotice() const { return m_unreadable; }
    StyledLabel* amountLabel() const { return m_amount; }
    StyledLabel* paymentLabel() const { return m_paymentLine; }
    InvoiceActionEntryRow* previewEntry() const { return m_preview; }
    InvoiceActionEntryRow* exportEntry() const { return m_export; }
    InvoiceActionEntryRow* mailEntry() const { return m_mail; }
    QAbstractButton* earlierToggle() const { return m_earlierToggle; }
    const QList<QAbstractButton*>& earlierButtons() const { return m_earlierButtons; }

private:
    std::optional<DocumentArchiveList::Entry> createOrReuse();
    static void mail(InvoiceActionsHost& host, const DocumentArchiveList::Entry& entry);

    InvoiceActionsHost& m_host;
    StyledLabel* m_unreadable = nullptr;
    StyledLabel* m_amount = nullptr;
    StyledLabel* m_paymentLine = nullptr;
    InvoiceActionEntryRow* m_preview = nullptr;
    InvoiceActionEntryRow* m_export = nullptr;
    InvoiceActionEntryRow* m_mail = nullptr;
    QAbstractButton* m_earlierToggle = nullptr;
    QWidget* m_earlierList = nullptr;
    QList<QAbstractButton*> m_earlierButtons;
};
