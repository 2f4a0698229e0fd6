// Helpers shared by the tests: the application object and waiting on the event loop.
#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace TestSupport {

// Widget tests replace the application factory before main runs (see WidgetApplication.cpp).
using ApplicationFactory = std::function<std::unique_ptr<QCoreApplication>(int &, char **)>;
void setApplicationFactory(ApplicationFactory factory);
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);

// Turns the event loop until the condition holds or the time is up; true when it holds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
// Delivers what the event loop already holds (posted events, zero-time timers, deferred deletions)
// and what those hand on, `turns` deep, without reading the clock: after it, a reaction queued
// before the call has run, so that a check that something did not happen holds for the right reason.
void deliverQueued(int turns = 3);
// The keys looked up so far that the German tables lack: dotted keys of the tables' own families
// ("expense.status.paid"), which would show as they are, not a German text used as its own key.
QStringList missedTextKeys();
// Waits until a single shot of `milliseconds` started now has fired: a single shot of the code as
// long that was started before it has fired by then, as timers of one length fire in the order they
// were started, so that a check that its step did nothing follows the step.
void waitPastTimersOf(int milliseconds);
// The same for a QTimer of the code of that kind (a QTimer object is coarse unless set otherwise).
void waitPastTimersOf(int milliseconds, Qt::TimerType type);
// Looks at the condition every `intervalMs` without turning the event loop, until it holds or the
// time is up (as waitUntil, never sooner than a hang would show); true when it holds. For a state
// that no event here announces and that is watched while this thread must handle nothing: another
// process's, a port's, a worker thread's flag.
bool pollUntil(const std::function<bool()> &condition, int timeoutMs = 5000, int intervalMs = 1);

} // namespace TestSupport

#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// Readable values in GoogleTest messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os) { *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']'; }
inline void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << (value.isValid() ? QStringLiteral("%1(%2)").arg(QString::fromLatin1(value.typeName()), value.toString()).toStdString()
                            : std::string("invalid"));
}
