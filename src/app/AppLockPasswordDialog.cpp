// The login prompt of the application lock.
#include "app/AppLockPasswordDialog.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

AppLockPasswordDialog::AppLockPasswordDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("appLockPasswordDialog"));
    // Input to this dialog passes while the application is locked.
    setProperty("appLockPrompt", true);
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    m_reason = new StyledLabel(QString(), { TextStyle::Headline }, DesignTokens::primary(), this);
    m_reason->setWordWrap(true);
    column->addWidget(m_reason);
    m_messages = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary(), this);
    m_messages->setWordWrap(true);
    m_messages->hide();
    column->addWidget(m_messages);
    m_prompt = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary(), this);
    column->addWidget(m_prompt);
    m_field = new QLineEdit(this);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setMinimumWidth(300);
    m_field->setStyleSheet(FieldFrame::lineEditStyleSheet());
    column->addWidget(m_field);
    m_fieldError = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::red(), this);
    m_fieldError->setObjectName(QStringLiteral("appLockFieldError"));
    m_fieldError->setWordWrap(true);
    m_fieldError->hide();
    column->addWidget(m_fieldError);
    // The word stays until the user types again, so it is read before it goes.
    connect(m_field, &QLineEdit::textEdited, m_fieldError, &QWidget::hide);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(LocalizedStrings::text(QStringLiteral("appLock.prompt.cancel")), this);
    m_confirm = new QPushButton(LocalizedStrings::text(QStringLiteral("appLock.prompt.confirm")), this);
    m_confirm->setDefault(true);
    m_cancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    m_confirm->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addSpacing(6);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &AppLockPasswordDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &AppLockPasswordDialog::accept);
}

AppLockPasswordDialog::~AppLockPasswordDialog()
{
    // A question still open is cancelled, so the login check does not wait for ever.
    answer(std::nullopt);
}

void AppLockPasswordDialog::present(const QString& reason)
{
    m_reason->setText(reason);
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            adjustSize();
            QRect frame(QPoint(), sizeHint());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        show();
    }
    raise();
    activateWindow();
}

void AppLockPasswordDialog::ask(const QString& reason, const QString& prompt, bool echo,
                                std::function<void(std::optional<QByteArray>)> answerCallback)
{
    // Only one question at a time: an earlier one still open is cancelled.
    answer(std::nullopt);
    m_answer = std::move(answerCallback);
    QString label = prompt;
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    if (label.isEmpty() || label.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
        label = LocalizedStrings::text(QStringLiteral("appLock.prompt.password"));
    m_prompt->setText(label);
    m_prompt->show();
    m_field->setEchoMode(echo ? QLineEdit::Normal : QLineEdit::Password);
    m_field->clear();
    m_field->show();
    m_field->setEnabled(true);
    m_confirm->setEnabled(true);
    m_confirm->setText(LocalizedStrings::text(QStringLiteral("appLock.prompt.confirm")));
    present(reason);
    m_field->setFocus(Qt::OtherFocusReason);
}

void AppLockPasswordDialog::inform(const QString& reason, const QString& text, bool isError)
{
    if (text.isEmpty())
        return;
    m_messageLines << text;
    m_messages->setText(m_messageLines.join(QLatin1Char('\n')));
    // What went wrong is read at once, in the colour of the field's own error; a notice stays quiet.
    m_messages->setColor(isError ? DesignTokens::red() : DesignTokens::secondary());
    m_messages->show();
    if (!m_answer) {
        // A message without a question (a fingerprint reader waiting, say): nothing to type.
        m_prompt->hide();
        m_field->hide();
        m_confirm->setEnabled(false);
    }
    present(reason);
}

void AppLockPasswordDialog::refused()
{
    // The field opens again only once the login system asks anew: typing before that would go
    // nowhere, and Return would be lost without a word.
    if (!m_answer) {
        m_fieldError->setText(LocalizedStrings::text(QStringLiteral("appLock.prompt.wrongPassword")));
        m_fieldError->show();
        m_field->clear();
        return;
    }
    showFieldError(QStringLiteral("appLock.prompt.wrongPassword"));
}

void AppLockPasswordDialog::showFieldError(const QString& key)
{
    m_fieldError->setText(LocalizedStrings::text(key));
    m_fieldError->show();
    m_field->clear();
    m_field->setEnabled(true);
    m_field->setFocus(Qt::OtherFocusReason);
}

void AppLockPasswordDialog::finish()
{
    answer(std::nullopt);
    m_messageLines.clear();
    m_messages->clear();
    m_messages->hide();
    m_fieldError->clear();
    m_fieldError->hide();
    m_field->clear();
    hide();
}

void AppLockPasswordDialog::accept()
{
    if (!m_answer)
        return;
    // An empty password is never right for an account the lock can be switched on for; saying so
    // here spares the user the login system's delay on a refusal.
    if (m_field->text().isEmpty()) {
        showFieldError(QStringLiteral("appLock.prompt.emptyPassword"));
        return;
    }
    QByteArray typed = m_field->text().toUtf8();
    m_field->clear();
    answer(std::move(typed));
    // The login system checks now; the dialog stays until it answers or asks again.
    m_field->setEnabled(false);
    m_confirm->setEnabled(false);
    m_confirm->setText(LocalizedStrings::text(QStringLiteral("appLock.prompt.checking")));
}

void AppLockPasswordDialog::reject()
{
    m_field->clear();
    m_fieldError->hide();
    answer(std::nullopt);
    hide();
}

void AppLockPasswordDialog::answer(std::optional<QByteArray> text)
{
    std::function<void(std::optional<QByteArray>)> pending = std::move(m_answer);
    m_answer = nullptr;
    if (pending)
        pending(std::move(text));
    else if (text && !text->isEmpty())
        std::memset(text->data(), 0, static_cast<size_t>(text->size()));
}
