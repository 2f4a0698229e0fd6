// The reminders of an invoice as the detail lists them, and the mail that sends one reminder
// letter: subject, body and recipients in the invoice's document language, the letter named after
// the reminder number.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Invoice;
class Reminder;

namespace ReminderMail {

struct Draft
{
    QStringList recipients;
    QString subject;
    QString body;
    QString attachmentName;
};

// By level, and within a level by reminder date (the invoice's order of date, then level, kept).
QList<Reminder*> listed(const Invoice& invoice);

// The letter's file name: the reminder number and ".pdf".
QString fileName(const Reminder& reminder);

// The mail of the reminder; the screen's invoice stands in where the reminder has none.
Draft draft(const Reminder& reminder, const Invoice& fallbackInvoice);

} // namespace ReminderMail
