// The early generation of a template's next invoice from the list or the detail: the confirmation
// naming the day of the invoice and what follows, the generation, and what the user must learn of
// its outcome (made elsewhere, stayed a draft although it should have been issued, a failed save).
#pragma once

#include "store/Date.h"
#include "store/ObjectID.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Invoice;
class ObjectContext;
class RecurringInvoice;
class RecurrenceClaiming;
class RecurringInvoiceScheduler;

class EarlyRecurringGeneration : public QObject
{
    Q_OBJECT

public:
    // `host` carries the dialogs; `now` is the clock.
    EarlyRecurringGeneration(ObjectContext& context, QWidget* host, std::function<Date()> now = &Date::now);

    // The schedulers it runs; the application's own unless a test gives one.
    void setSchedulerFactory(std::function<RecurringInvoiceScheduler(ObjectContext&)> factory);

    // "Nächste Rechnung vom 22.07.2025 jetzt erstellen?"; empty when nothing may be brought forward.
    static QString confirmTitle(const RecurringInvoice& recurring, const Date& now);
    // Which invoice follows (or that it was the last one), then whether the invoice is issued or a draft.
    static QString confirmMessage(const RecurringInvoice& recurring, const Date& now);

    // Asks for confirmation; nothing while a generation works.
    void request(RecurringInvoice& recurring);
    // The confirmation's action.
    void generate(RecurringInvoice& recurring);
    bool isWorking() const { return m_working; }
    // The confirmation or notice that shows.
    QMessageBox* openDialog() const { return m_dialog; }

Q_SIGNALS:
    void workingChanged(bool working);
    void created(Invoice* invoice);

private:
    // Asks the claim ahead, away from the window's thread, then generates with its answer.
    void prepare(const ObjectID& target);
    void attempt(const ObjectID& target, int retries, std::shared_ptr<RecurrenceClaiming> claims, bool prepared);
    void finish();
    void showNotice(const QString& title, const QString& message, QMessageBox::Icon icon);

    ObjectContext& m_context;
    QPointer<QWidget> m_host;
    std::function<Date()> m_now;
    std::function<RecurringInvoiceScheduler(ObjectContext&)> m_factory;
    QPointer<QMessageBox> m_dialog;
    bool m_working = false;
};
