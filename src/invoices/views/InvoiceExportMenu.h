// The "Dokumente" group of the invoice detail: every way to get the document out (preview, save,
// print, mail, delivery note) and, behind "Weitere Exportformate", the plain or hybrid PDF and the
// four e-invoice XML files, then the archive line. The rows only call the export actions.
#pragma once

#include "invoices/views/InvoiceExportHost.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Invoice;
class InvoiceDetailEntryRow;
class InvoiceExportActions;
class QVBoxLayout;

class InvoiceExportMenu : public QWidget
{
    Q_OBJECT

public:
    // What decides which rows show.
    struct State
    {
        bool companyIsSwiss = false;
        bool hybridPreference = true;
        bool mailAvailable = false;
        bool hasArchivedDeliveryNotes = false;
        bool allowsDeliveryNote = false;
        std::optional<QString> deliveryNoteHint;
        std::optional<QString> archiveStatusText;
        QString archiveStatusSymbol;
        bool showMoreFormats = false;
    };

    struct Row
    {
        // "preview", "save", "print", "mail", "deliveryNote", "deliveryNoteHint", "more", "plainPDF",
        // "hybridPDF", "zugferd", "factur-x", "xrechnung", "peppol", "archive".
        QString id {};
        QString title {};
        QString subtitle {};
        QString symbol {};
        QColor tint {};
        bool operator==(const Row&) const = default;
    };

    // The rows in order for a state.
    static QList<Row> rows(const State& state);

    // The delivery-note rules of an invoice: whether one may be made, and the hint otherwise. The
    // screen's host gives those of the delivery-note service; without them an issued, uncancelled
    // ordinary invoice allows one and no hint shows.
    using DeliveryNoteRules = InvoiceExportHost::DeliveryNoteRules;
    static std::pair<bool, std::optional<QString>> deliveryNoteRules(Invoice& invoice, const DeliveryNoteRules& rules);

    InvoiceExportMenu(InvoiceExportActions& actions, QWidget* parent = nullptr);

    // Reads the state from the invoice again and rebuilds the rows.
    void refresh();
    const State& state() const { return m_state; }
    // Opens or closes the further formats as "Weitere Exportformate" does, without announcing it.
    void setMoreFormatsShown(bool shown);
    // The row widget of an id; none when the row is not shown.
    QWidget* rowWidget(const QString& id) const;
    QStringList shownRowIds() const;

Q_SIGNALS:
    // The user opened or closed the further formats.
    void moreFormatsToggled(bool shown);

private:
    State readState() const;
    void rebuild();
    void trigger(const QString& id);

    InvoiceExportActions& m_actions;
    State m_state;
    QVBoxLayout* m_column;
    QList<std::pair<QString, QWidget*>> m_rows;
};
