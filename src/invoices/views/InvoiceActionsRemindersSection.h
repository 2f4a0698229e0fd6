// The content of the "Mahnung" card: "Mahnung erstellen", which opens the reminder sheet, and the
// reminders written so far (by level, then date), each with its amount and buttons to mail or
// export its letter. The letter is the one stored with the reminder; one is drawn and stored only
// when none is.
#pragma once

#include <QList>
#include <QWidget>

class InvoiceActionEntryRow;
class InvoiceActionsHost;
class QAbstractButton;
class Reminder;
class ReminderSheet;

class InvoiceActionsRemindersSection : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceActionsRemindersSection(InvoiceActionsHost& host, QWidget* parent = nullptr);

    InvoiceActionEntryRow* createEntry() const { return m_create; }
    const QList<QWidget*>& rows() const { return m_rows; }
    // One per row; null where the desktop has no mail program.
    const QList<QAbstractButton*>& mailButtons() const { return m_mailButtons; }
    const QList<QAbstractButton*>& exportButtons() const { return m_exportButtons; }
    int dividerCount() const { return m_dividers; }

    // Opens the reminder sheet for the host's invoice; what it leaves runs 0.3 s after it closed.
    // The host's own step unless a screen that outlives the column takes it over.
    static ReminderSheet* presentSheet(InvoiceActionsHost& host);
    // The step after the sheet closed: the new reminder's letter to the export step, or the message.
    static void afterSheetClosed(InvoiceActionsHost& host, ReminderSheet& sheet);

    static void mailReminder(InvoiceActionsHost& host, Reminder& reminder);
    static void exportReminder(InvoiceActionsHost& host, Reminder& reminder);

private:
    QWidget* buildRow(Reminder& reminder);

    InvoiceActionsHost& m_host;
    InvoiceActionEntryRow* m_create = nullptr;
    QList<QWidget*> m_rows;
    QList<QAbstractButton*> m_mailButtons;
    QList<QAbstractButton*> m_exportButtons;
    int m_dividers = 0;
};
