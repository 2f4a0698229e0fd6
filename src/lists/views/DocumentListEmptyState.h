// The empty state of a document list: a symbol, a title, a message and one button.
#pragma once

#include <QWidget>

class ModernActionButton;
class StyledLabel;
class SymbolView;

class DocumentListEmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentListEmptyState(QWidget *parent = nullptr);

    void show(const QString &symbol, const QString &title, const QString &message, const QString &buttonTitle,
              const QString &buttonSymbol);
    StyledLabel *title() const { return m_title; }
    StyledLabel *message() const { return m_message; }
    ModernActionButton *button() const { return m_button; }

Q_SIGNALS:
    void buttonClicked();

private:
    SymbolView *m_symbol;
    StyledLabel *m_title;
    StyledLabel *m_message;
    ModernActionButton *m_button = nullptr;
    class QVBoxLayout *m_column;
};
