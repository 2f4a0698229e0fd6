// The log messages a test reads back, from every thread, while it lives: those of one category, or
// those that begin with a prefix. One at a time.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Installs a Qt message handler for its lifetime and puts the previous one back at the end. The
// handler is a plain function without an object, so filter and lines live in one static state,
// guarded by a mutex because any thread may log. Matching messages are kept and none is passed on
// to the previous handler.
class CapturedLog
{
public:
    struct Filter
    {
        QString category;
        QString prefix;
    };

    explicit CapturedLog(Filter filter)
    {
        // Filter and lines are replaced before the handler goes in, so its first message already
        // meets the new filter and an empty list.
        QMutexLocker locker(&state().mutex);
        state().filter = std::move(filter);
        state().lines.clear();
        m_previous = qInstallMessageHandler(handler);
    }
    ~CapturedLog() { qInstallMessageHandler(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    static QStringList lines()
    {
        QMutexLocker locker(&state().mutex);
        return state().lines;
    }

private:
    struct State
    {
        QMutex mutex;
        Filter filter;
        QStringList lines;
    };
    static State& state()
    {
        static State instance;
        return instance;
    }
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        QMutexLocker locker(&state().mutex);
        const Filter& filter = state().filter;
        // An empty filter field matches nothing, rather than everything as startsWith would with
        // an empty prefix.
        const bool ofCategory = !filter.category.isEmpty() && context.category
            && QLatin1String(context.category) == filter.category;
        const bool withPrefix = !filter.prefix.isEmpty() && message.startsWith(filter.prefix);
        if (ofCategory || withPrefix)
            state().lines.append(message);
    }

    QtMessageHandler m_previous = nullptr;
};
