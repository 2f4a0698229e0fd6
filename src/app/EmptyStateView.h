// The placeholder a list or report shows when it has nothing to show: a large symbol, a title, a
// message and, when both a title and an action are given, one prominent button.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class SymbolView;
class QVBoxLayout;

class EmptyStateView : public QWidget
{
    Q_OBJECT

public:
    // The horizontal size class of the place the view sits in.
    enum class SizeClass { Unknown, Compact, Regular };

    // Titles and the message are keys of the string tables (a German text serves as its own key).
    EmptyStateView(const QString& icon, const QString& titleKey, const QString& messageKey,
        const std::optional<QString>& actionTitleKey = std::nullopt, std::function<void()> action = {},
        QWidget* parent = nullptr);

    SizeClass sizeClass() const { return m_sizeClass; }
    void setSizeClass(SizeClass sizeClass);

    // Point size of the symbol and padding around the column for a size class.
    static double symbolPointSize(SizeClass sizeClass) { return sizeClass == SizeClass::Compact ? 40 : 56; }
    static int padding(SizeClass sizeClass) { return sizeClass == SizeClass::Compact ? 24 : 40; }
    static constexpr int spacing = 20;

    SymbolView* symbolView() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    // None unless both the button title and the action were given.
    QPushButton* actionButton() const { return m_button; }

private:
    void applySizeClass();

    QString m_icon;
    SizeClass m_sizeClass = SizeClass::Unknown;
    QVBoxLayout* m_layout;
    SymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_button = nullptr;
};
