// The settings page of the shared counter database: where it is, whether it is attached and
// answers, and the actions to attach, check and detach it.
#pragma once

#include <QPointer>
#include <QWidget>

class AttachedNumberAuthority;
class ModernActionButton;
class ModernTextField;
class QMessageBox;
class StatusBadge;
class StyledLabel;

class CounterAuthoritySettingsView : public QWidget
{
    Q_OBJECT

public:
    enum class State { detached, checking, reachable, unreachable };

    explicit CounterAuthoritySettingsView(AttachedNumberAuthority& attached, QWidget* parent = nullptr);

    State state() const { return m_state; }
    // The sentence under the state badge: what the state means, or why the database does not answer.
    QString stateText() const;

    ModernTextField* hostField() const { return m_host; }
    ModernTextField* portField() const { return m_port; }
    ModernTextField* databaseField() const { return m_database; }
    ModernTextField* userField() const { return m_user; }
    ModernTextField* passwordField() const { return m_password; }
    // The file of the certificate authority the server's certificate is checked against.
    ModernTextField* caCertificateField() const { return m_caCertificate; }

    // Lets the user pick the CA certificate file (a window-modal open panel).
    void chooseCACertificate();

    // Attaches the database of the fields after one successful connection.
    void attach();
    // Asks first, then detaches.
    void requestDetach();
    // Connects once to the attached database and shows the answer.
    void check();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showAttachment();
    void setState(State state, const QString& reason = {});
    void setBusy(bool busy);

    AttachedNumberAuthority& m_attached;
    State m_state = State::detached;
    QString m_reason;
    bool m_busy = false;
    bool m_checkedOnce = false;

    StatusBadge* m_badge;
    StyledLabel* m_stateLine;
    StyledLabel* m_where;
    ModernTextField* m_host;
    ModernTextField* m_port;
    ModernTextField* m_database;
    ModernTextField* m_user;
    ModernTextField* m_password;
    ModernTextField* m_caCertificate;
    ModernActionButton* m_chooseCACertificate;
    ModernActionButton* m_attach;
    ModernActionButton* m_check;
    ModernActionButton* m_detach;
    QPointer<QMessageBox> m_confirmation;
};
