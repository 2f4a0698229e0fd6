// The screen of one recurring template: what every generated invoice carries and when the next one
// comes (client, schedule, texts, lines, the gross per interval), the invoices made so far, and the
// actions edit, delete and generate the next invoice early. It follows the template's invoices as
// they are generated, issued or trashed while it shows.
#pragma once

#include "store/Date.h"
#include "store/ObjectID.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class CardContainer;
class EarlyRecurringGeneration;
class Invoice;
class ModernActionButton;
class ObjectContext;
struct ObjectChanges;
class QScrollArea;
class RecurringInvoice;
class StyledLabel;

class RecurringInvoiceDetailView : public QWidget
{
    Q_OBJECT

public:
    RecurringInvoiceDetailView(ObjectContext& context, RecurringInvoice& recurring,
        std::function<Date()> now = &Date::now, QWidget* parent = nullptr);

    // Who opens the template editor and a generated invoice; without them those actions are not offered.
    void setEditHandler(std::function<void(RecurringInvoice*)> edit);
    void setInvoiceHandler(std::function<void(Invoice*)> open);

    RecurringInvoice* recurring() const;
    EarlyRecurringGeneration& early() const { return *m_early; }
    ModernActionButton* deleteButton() const { return m_delete; }
    ModernActionButton* editButton() const { return m_edit; }
    // The early-generation entry of the schedule card, while it is offered.
    QWidget* earlyEntry() const { return m_earlyEntry; }
    QMessageBox* openAlert() const { return m_alert; }
    // The card with the given title, none when it is not shown.
    CardContainer* card(const QString& title) const;
    // All texts shown, for the tests.
    QStringList shownTexts() const;

    void requestDelete();
    // The confirmation's action: the screen closes at once, the template goes 0.3 s later.
    void confirmDelete();
    void rebuild();

Q_SIGNALS:
    // The template is gone or deleted: the screen is to be left.
    void closeRequested();

private:
    void contextChanged(const ObjectChanges& changes);
    QWidget* buildHeader(RecurringInvoice& recurring);
    CardContainer* buildClientCard(RecurringInvoice& recurring);
    CardContainer* buildScheduleCard(RecurringInvoice& recurring);
    CardContainer* buildLinesCard(RecurringInvoice& recurring);
    CardContainer* buildInvoicesCard(RecurringInvoice& recurring);
    QWidget* buildEarlyEntry(RecurringInvoice& recurring, const Date& early);

    ObjectContext& m_context;
    ObjectID m_id;
    std::function<Date()> m_now;
    EarlyRecurringGeneration* m_early;
    StyledLabel* m_title;
    ModernActionButton* m_delete;
    ModernActionButton* m_edit;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QWidget* m_earlyEntry = nullptr;
    QPointer<QMessageBox> m_alert;
    std::function<void(RecurringInvoice*)> m_editHandler;
    std::function<void(Invoice*)> m_invoiceHandler;
    bool m_rebuildQueued = false;
    bool m_closing = false;
};
