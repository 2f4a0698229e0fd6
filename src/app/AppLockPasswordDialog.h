// The application's own login prompt: the reason, what the login system asks (usually the
// password) and what it says, drawn in a dialog over every window.
#pragma once

#include "app/logic/AppLockPrompter.h"
#include "ui/views/StyledLabel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class AppLockPasswordDialog : public QDialog, public AppLockPrompter
{
    Q_OBJECT

public:
    explicit AppLockPasswordDialog(QWidget* parent = nullptr);
    ~AppLockPasswordDialog() override;

    void ask(const QString& reason, const QString& prompt, bool echo,
             std::function<void(std::optional<QByteArray>)> answer) override;
    void inform(const QString& reason, const QString& text, bool isError) override;
    void refused() override;
    void finish() override;

    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }
    QLabel* messages() const { return m_messages; }
    // The word at the field on an empty or refused password.
    QLabel* fieldError() const { return m_fieldError; }

    void accept() override;
    void reject() override;

private:
    void present(const QString& reason);
    void answer(std::optional<QByteArray> text);
    void showFieldError(const QString& key);

    QLabel* m_reason;
    StyledLabel* m_messages;
    QLabel* m_prompt;
    QLineEdit* m_field;
    QLabel* m_fieldError;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    QStringList m_messageLines;
    std::function<void(std::optional<QByteArray>)> m_answer;
};
