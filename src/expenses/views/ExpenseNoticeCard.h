// A prominent note on an expense screen: a symbol in the note's colour beside a title, a message and
// an optional action, on a faint fill of that colour with a thin outline.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class StyledLabel;

class ExpenseNoticeCard : public QWidget
{
    Q_OBJECT

public:
    // Texts are shown as given. Without `actionTitle` no button is made.
    ExpenseNoticeCard(const QString& icon, const QColor& color, const QString& title, const QString& message,
        const std::optional<QString>& actionTitle = std::nullopt, std::function<void()> action = {},
        QWidget* parent = nullptr);

    StyledLabel* title() const { return m_title; }
    StyledLabel* message() const { return m_message; }
    QPushButton* actionButton() const { return m_action; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    StyledLabel* m_title;
    StyledLabel* m_message;
    QPushButton* m_action = nullptr;
};
