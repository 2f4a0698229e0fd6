// Performs an action once per view, shortly (0.45 s) after the view is first shown; a view that
// disappears before then never performs it, not even when it is shown again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

class InitialActionModifier : public QObject
{
    Q_OBJECT

public:
    static constexpr int delayMs = 450;

    // Lives as a child of the view. Without an action nothing happens until one is given.
    InitialActionModifier(QWidget* view, std::function<void()> action = {});

    // An action over a value: none when the value is none.
    template <typename T>
    static InitialActionModifier* attach(
        QWidget* view, const std::optional<T>& value, std::function<void(const T&)> perform)
    {
        return new InitialActionModifier(view, bind(value, std::move(perform)));
    }
    template <typename T>
    static std::function<void()> bind(const std::optional<T>& value, std::function<void(const T&)> perform)
    {
        if (!value)
            return {};
        return [v = *value, perform = std::move(perform)] { perform(v); };
    }

    // The action the view is shown with from now on (a re-evaluated view with another value).
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool didRun() const { return m_didRun; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void viewShown();

    QPointer<QWidget> m_view;
    std::function<void()> m_action;
    bool m_didRun = false;
    QTimer m_wait;
};
