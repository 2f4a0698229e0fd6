// What the client detail shows of one client: the header's identity and figures, the address with
// the client's own company's country as home, contacts, taxation and payment term, its latest
// invoices and quotes with their status badges, and its recurring templates. Recomputed whenever the
// client, one of its documents or one of its templates changes.
#pragma once

#include "lists/RowTint.h"
#include "model/Client.h"
#include "partners/PartnerInfoRow.h"
#include "store/ObjectID.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;
class ObjectContext;
struct ObjectChanges;
class Quote;
class RecurringInvoice;

class ClientDetailModel : public QObject
{
    Q_OBJECT

public:
    using InfoRow = PartnerInfoRow;
    struct ContactEntry
    {
        // The contact's name, or "Weiterer Kontakt" shown in the secondary colour.
        QString name;
        bool hasName = true;
        QList<InfoRow> rows;
        // Only for a contact with an e-mail address: "Bekommt (keine) Belege per Mail".
        std::optional<QString> mailNote;
        bool receivesDocuments = false;
        bool dividerAbove = true;
    };
    struct DocumentRow
    {
        Invoice* invoice = nullptr;
        Quote* quote = nullptr;
        QString number;
        QString status;
        RowTint tint = RowTint::gray;
        QString amount;
        // Invoices only: "05.03.2026".
        QString date;
    };
    struct TemplateRow
    {
        RecurringInvoice* recurring = nullptr;
        QString name;
        bool isActive = false;
        QString amount;
        // "Monatlich · Nächste: 24.02.2026", the interval alone for an inactive template.
        QString schedule;
    };

    static constexpr int listedInvoices = 8;
    static constexpr int listedQuotes = 5;

    // `currentProfile` is the window's company profile, reused when it is the client's company.
    ClientDetailModel(Client& client, CompanyProfile* currentProfile, QObject* parent = nullptr);

    Client* client() const;
    // Deleted or detached: the screen closes itself.
    bool isGone() const;

    // ---- Header -------------------------------------------------------------------------------
    QString title() const;
    bool isCompany() const;
    // A person's first letters of first and last name, upper-cased; companies show a symbol instead.
    QString initials() const;
    // As stored; none when empty.
    std::optional<QString> customerNumber() const;
    // "Unternehmen" or "Privatperson".
    QString kindText() const;
    // Every invoice document outside the trash, drafts included: the header's "Rechnungen" and the
    // title of the documents card below it count the same rows.
    int invoiceCount() const;
    int quoteCount() const;
    // What the issued documents come to, each amount once; none without issued documents.
    std::optional<QString> totalText() const;

    // ---- Left column --------------------------------------------------------------------------
    // The client's own company profile; null without one.
    CompanyProfile* companyProfile() const;
    // The country code of the client's own company ("DE" without one or for an unknown country).
    QString homeCountry() const;
    QString addressText() const;
    QList<InfoRow> contactRows() const;
    // Neither e-mail nor phone nor a further contact.
    bool hasNoContactData() const;
    QList<ContactEntry> contacts() const;
    // "USt-IdNr." and "Besteuerung" as they apply; empty when the tax card shows nothing.
    QList<InfoRow> taxRows() const;
    // "30 Tage", the stored term limited to 0…365; none without a stored term.
    std::optional<QString> paymentTermText() const;

    // ---- Right column -------------------------------------------------------------------------
    QString invoicesTitle() const;
    QString quotesTitle() const;
    // The newest active invoices and quotes, at most 8 and 5.
    QList<DocumentRow> invoiceRows() const;
    QList<DocumentRow> quoteRows() const;
    QList<TemplateRow> templateRows() const;
    QString templatesTitle() const;
    // No active invoice, no active quote and no template.
    bool showsNoDocuments() const;

    static DocumentRow rowFor(Invoice& invoice);
    static DocumentRow rowFor(Quote& quote);
    static TemplateRow rowFor(RecurringInvoice& recurring);

Q_SIGNALS:
    // The client, one of its documents or templates changed, or the client is gone.
    void changed();

private:
    void contextChanged(const ObjectChanges& changes);

    Client* m_client;
    ObjectContext* m_context;
    CompanyProfile* m_currentProfile;
};
