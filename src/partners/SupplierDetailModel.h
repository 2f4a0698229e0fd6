// What the supplier detail shows of one supplier: header figures, address, contact, identifiers with
// the labels of its company's country, defaults for new expenses, note and the expense rows, and its
// move to the trash. Recomputed whenever the supplier or one of its expenses changes.
#pragma once

#include "partners/PartnerInfoRow.h"
#include "partners/SupplierExpenseFigures.h"
#include "partners/SupplierTrashing.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class CompanyProfile;
class Expense;
class ObjectContext;
struct ObjectChanges;
class Supplier;

class SupplierDetailModel : public QObject
{
    Q_OBJECT

public:
    using InfoRow = PartnerInfoRow;
    struct ExpenseRow
    {
        Expense* expense = nullptr;
        // The supplier's invoice number, else the internal number, else "Ohne Nummer".
        QString number;
        // The category's name, else the document kind's (an unknown kind reads as an invoice).
        QString kind;
        QString amount;
        // Numeric German date: "05.03.2026".
        QString date;
        // False for the last row shown.
        bool hasDivider = true;
    };
    // What the "Löschen" button leads to.
    enum class TrashRequest { refused, confirm };

    static constexpr int collapsedExpenseCount = 8;

    // `currentProfile` is the window's company profile, reused when it is the supplier's company.
    SupplierDetailModel(Supplier& supplier, CompanyProfile* currentProfile, QObject* parent = nullptr);

    Supplier* supplier() const;
    // Deleted, detached or in the trash: the screen closes itself.
    bool isGone() const;

    QString title() const;
    QString badge() const;
    QString cityLine() const;

    SupplierExpenseFigures figures() const;
    QString countText() const;
    // Only with at least one expense.
    std::optional<QString> totalText() const;
    // Only while something is open.
    std::optional<QString> openText() const;

    // The country the supplier's company sits in; "DE" without a company profile.
    QString ownCountry() const;
    // None when the supplier has no address beyond its name.
    std::optional<QString> address() const;
    QList<InfoRow> contactRows() const;
    QList<InfoRow> taxAndBankRows() const;
    QList<InfoRow> defaultRows() const;
    std::optional<QString> note() const;

    // Newest invoice date first, at one date the later created first.
    QList<Expense*> expenses() const;
    QList<ExpenseRow> expenseRows() const;
    bool showsAllExpenses() const { return m_showsAllExpenses; }
    // Once set it stays for the life of the screen.
    void showAllExpenses();
    // "Ausgaben (12)"; "Ausgaben" without expenses.
    QString expensesTitle() const;
    // "Alle 9 anzeigen" while rows are held back.
    std::optional<QString> showAllText() const;

    TrashRequest requestTrash() const;
    QString trashConfirmationMessage() const;
    // After the confirmation: refuses when an expense appeared meanwhile.
    SupplierTrashing::Outcome confirmTrash();

    static ExpenseRow rowFor(Expense& expense, const QString& currencyCode);

Q_SIGNALS:
    // The supplier or one of its expenses changed: everything is to be drawn again.
    void changed();

private:
    void contextChanged(const ObjectChanges& changes);
    CompanyProfile* companyProfile() const;

    Supplier* m_supplier;
    ObjectContext* m_context;
    CompanyProfile* m_currentProfile;
    bool m_showsAllExpenses = false;
};
