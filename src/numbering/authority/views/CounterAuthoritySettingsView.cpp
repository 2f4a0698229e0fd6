// The settings page of the shared counter database.
#include "numbering/authority/views/CounterAuthoritySettingsView.h"

#include "ui/views/ButtonKeys.h"

#include "numbering/authority/AttachedNumberAuthority.h"

#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/PageScrollArea.h"
#include "ui/views/StatusBadge.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Callers in this file pass the German source text and fill placeholders such as %1 on the result,
// so that the text looked up is the fixed one and not one with values in it.
QString localized(const QString& text)
{
    return LocalizedStrings::text(text);
}

// Localizes the text itself, so callers pass the German source. The explicit minimum of 1 by 1
// overrides the label's own minimum size hint, which lets the layout make a column narrower than
// the text would otherwise ask for.
StyledLabel* wrapped(const QString& text, const FontSpec& font, const QColor& color)
{
    auto* label = new StyledLabel(localized(text), font, color);
    label->setWordWrap(true);
    label->setMinimumSize(1, 1);
    return label;
}

const QColor green(0x34, 0xC7, 0x59);
const QColor gray(0x8E, 0x8E, 0x93);

} // namespace

// Builds the widgets first, then connects them, and calls showAttachment() last, because that call
// writes to nearly every widget made here. The view keeps only a reference to attached, which
// therefore has to outlive it.
CounterAuthoritySettingsView::CounterAuthoritySettingsView(AttachedNumberAuthority& attached, QWidget* parent)
    : QWidget(parent)
    , m_attached(attached)
{
    setObjectName(QStringLiteral("counterAuthoritySettings"));
    setWindowTitle(localized(QStringLiteral("Gemeinsame Nummern")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = pageScrollArea();
    outer->addWidget(scroll);
    // The cards stand in a column of at most 640, so that the wrapped texts are measured at the
    // width they get and the page is as tall as its content.
    auto* page = new QWidget;
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(24, 20, 24, 24);
    auto* cards = new QWidget(page);
    cards->setMaximumWidth(640);
    // The stretch factors of 100 and 1 give the cards nearly the whole width until their maximum
    // is reached, and the spacer takes the rest. On a page 1000 wide the margins leave 952, of
    // which the cards get 640 and the spacer 312.
    pageRow->addWidget(cards, 100);
    pageRow->addStretch(1);
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The scroll area takes ownership of the page, which has no parent until here. The page must
    // already have its layout at this point.
    scroll->setWidget(page);

    column->addWidget(new StyledLabel(
        localized(QStringLiteral("Gemeinsame Nummern")), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary()));
    column->addWidget(wrapped(QStringLiteral("Wer auf mehreren Rechnern Rechnungen schreibt, braucht eine gemeinsame "
                                             "Nummernfolge. Eine PostgreSQL-Datenbank vergibt dann jede Belegnummer "
                                             "genau einmal. Ohne sie vergibt Quorvel die Nummern nur auf diesem Rechner."),
        { TextStyle::Subheadline }, DesignTokens::secondary()));

    // The state of the attachment.
    auto* stateCard = new CardContainer(QStringLiteral("Status"), QStringLiteral("number.square"));
    auto* badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(10);
    // Badge, location and state line start empty; setState() fills them together.
    m_badge = new StatusBadge(QString(), gray);
    m_badge->setObjectName(QStringLiteral("counterAuthorityBadge"));
    badgeRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_where = new StyledLabel(QString(), { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary());
    badgeRow->addWidget(m_where, 1, Qt::AlignVCenter);
    stateCard->contentLayout()->addLayout(badgeRow);
    m_stateLine = wrapped(QString(), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_stateLine->setObjectName(QStringLiteral("counterAuthorityStateLine"));
    stateCard->contentLayout()->addWidget(m_stateLine);
    column->addWidget(stateCard);

    // Where the database is.
    auto* connectionCard = new CardContainer(QStringLiteral("Verbindung"), QStringLiteral("desktopcomputer"));
    auto* fields = connectionCard->contentLayout();
    fields->setSpacing(12);
    m_host = new ModernTextField(QStringLiteral("Server"), QStringLiteral("z. B. nummern.example.de"));
    m_port = new ModernTextField(QStringLiteral("Port"), QStringLiteral("5432"));
    // The validator limits what can be typed but still lets the field be empty; attach() then uses
    // 5432, the number shown as the placeholder.
    m_port->lineEdit()->setValidator(new QIntValidator(1, 65535, m_port));
    m_port->setFixedWidth(110);
    auto* hostRow = new QHBoxLayout;
    hostRow->setSpacing(12);
    hostRow->addWidget(m_host, 1);
    hostRow->addWidget(m_port);
    fields->addLayout(hostRow);
    m_database = new ModernTextField(QStringLiteral("Datenbank"), QStringLiteral("z. B. quorvel"));
    m_user = new ModernTextField(QStringLiteral("Benutzer"), QStringLiteral("z. B. buero"));
    auto* accountRow = new QHBoxLayout;
    accountRow->setSpacing(12);
    accountRow->addWidget(m_database, 1);
    accountRow->addWidget(m_user, 1);
    fields->addLayout(accountRow);
    m_password = new ModernTextField(QStringLiteral("Passwort"), QStringLiteral("Passwort des Benutzers"));
    m_password->lineEdit()->setEchoMode(QLineEdit::Password);
    fields->addWidget(m_password);
    // The file used when the field is empty, with the home folder written as "~".
    QString defaultCertificate = CounterDatabase().rootCertificateFile();
    // The trailing slash keeps a neighbouring folder from matching: with the home folder /home/a,
    // the path /home/a/root.crt is shown as ~/root.crt, while /home/ab/root.crt stays as it is.
    const QString home = QDir::homePath() + QLatin1Char('/');
    if (defaultCertificate.startsWith(home))
        defaultCertificate = QStringLiteral("~/") + defaultCertificate.mid(home.size());
    // The shortened path is only placeholder text. An empty field hands an empty caCertificateFile
    // on, not the path with "~".
    m_caCertificate = new ModernTextField(
        QStringLiteral("CA-Zertifikat des Servers"), localized(QStringLiteral("Leer: %1")).arg(defaultCertificate));
    m_chooseCACertificate = new ModernActionButton(
        QStringLiteral("Wählen …"), QStringLiteral("doc.badge.plus"), ModernActionButton::ActionStyle::Secondary);
    m_chooseCACertificate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* certificateRow = new QHBoxLayout;
    certificateRow->setSpacing(12);
    certificateRow->addWidget(m_caCertificate, 1);
    certificateRow->addWidget(m_chooseCACertificate, 0, Qt::AlignBottom);
    fields->addLayout(certificateRow);
    m_caCertificate->setObjectName(QStringLiteral("counterAuthorityCACertificate"));
    m_chooseCACertificate->setObjectName(QStringLiteral("counterAuthorityChooseCACertificate"));
    m_host->setObjectName(QStringLiteral("counterAuthorityHost"));
    m_port->setObjectName(QStringLiteral("counterAuthorityPort"));
    m_database->setObjectName(QStringLiteral("counterAuthorityDatabase"));
    m_user->setObjectName(QStringLiteral("counterAuthorityUser"));
    m_password->setObjectName(QStringLiteral("counterAuthorityPassword"));

    auto* note = new QHBoxLayout;
    note->setSpacing(8);
    note->addWidget(new SymbolView(QStringLiteral("shield.checkered"), { TextStyle::Footnote }, DesignTokens::secondary()),
        0, Qt::AlignTop);
    note->addWidget(wrapped(QStringLiteral("Das Passwort liegt nur im Schlüsselbund dieses Rechners. Zu einem Server "
                                           "außerhalb dieses Rechners verbindet sich Quorvel nur verschlüsselt und "
                                           "nur, wenn sein Zertifikat zum Servernamen passt und von der "
                                           "Zertifizierungsstelle im CA-Zertifikat unterschrieben ist. Diese Datei "
                                           "gibt der Betreiber des Servers mit."),
                        { TextStyle::Footnote }, DesignTokens::secondary()),
        1);
    fields->addLayout(note);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    // The stretch pushes the buttons to the right. All three are in the row, but setBusy() shows
    // either the attach button or the pair for checking and detaching.
    actions->addStretch(1);
    m_check = new ModernActionButton(
        QStringLiteral("Verbindung prüfen"), QStringLiteral("arrow.clockwise"), ModernActionButton::ActionStyle::Secondary);
    m_detach = new ModernActionButton(
        QStringLiteral("Trennen"), QStringLiteral("xmark.circle"), ModernActionButton::ActionStyle::Destructive);
    m_attach = new ModernActionButton(
        QStringLiteral("Verbinden"), QStringLiteral("checkmark.circle.fill"), ModernActionButton::ActionStyle::Primary);
    m_check->setObjectName(QStringLiteral("counterAuthorityCheck"));
    m_detach->setObjectName(QStringLiteral("counterAuthorityDetach"));
    m_attach->setObjectName(QStringLiteral("counterAuthorityAttach"));
    for (QWidget* button : { static_cast<QWidget*>(m_check), static_cast<QWidget*>(m_detach),
             static_cast<QWidget*>(m_attach) }) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        actions->addWidget(button);
    }
    fields->addLayout(actions);
    column->addWidget(connectionCard);
    column->addStretch(1);

    connect(m_attach, &QAbstractButton::clicked, this, &CounterAuthoritySettingsView::attach);
    connect(m_check, &QAbstractButton::clicked, this, &CounterAuthoritySettingsView::check);
    connect(m_detach, &QAbstractButton::clicked, this, &CounterAuthoritySettingsView::requestDetach);
    connect(m_chooseCACertificate, &QAbstractButton::clicked, this, &CounterAuthoritySettingsView::chooseCACertificate);
    ButtonKeys::keepReturn(*m_password->lineEdit());
    // Return in the password field does the same as the attach button, and only while no database
    // is attached; attach() also turns it away while another call is running.
    connect(m_password->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_attached.settings().isAttached())
            attach();
    });
    // While a call is running, its completion sets the final state. Redrawing here in between
    // could replace the "checking" display and clear the password field too early.
    connect(&m_attached, &AttachedNumberAuthority::changed, this, [this] {
        if (!m_busy)
            showAttachment();
    });
    showAttachment();
}

// Returns the text as displayed: localized, and including a note on the password that a detach may
// have appended.
QString CounterAuthoritySettingsView::stateText() const
{
    return m_stateLine->text();
}

// Checks an attached database once, not on each showing. If a call is running when the page
// appears, m_checkedOnce stays false and a later showing makes the check. A successful attach()
// sets the flag too, since the connection has just been proven, and a detach clears it.
void CounterAuthoritySettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first look at the page tells whether an attached database answers.
    if (!m_checkedOnce && m_attached.settings().isAttached() && !m_busy) {
        m_checkedOnce = true;
        check();
    }
}

// Brings fields, state and buttons in line with the stored settings. While attached, a failure
// reported by m_attached wins over the state shown so far; a page that still says "detached" moves
// to "checking"; any other state is kept with its reason. It starts no check itself, so a caller
// that knows the result has to set the state first.
void CounterAuthoritySettingsView::showAttachment()
{
    const bool attached = m_attached.settings().isAttached();
    if (attached) {
        const CounterDatabase database = m_attached.settings().database();
        m_host->setText(database.host);
        m_port->setText(QString::number(database.port));
        m_database->setText(database.database);
        m_user->setText(database.user);
        m_caCertificate->setText(database.caCertificateFile);
        // The typed password is cleared once attached, and the placeholder tells where it is kept
        // instead.
        m_password->setText(QString());
        m_password->lineEdit()->setPlaceholderText(localized(QStringLiteral("Im Schlüsselbund gespeichert")));
        if (!m_attached.failure().isEmpty())
            setState(State::unreachable, m_attached.failure());
        else if (m_state == State::detached)
            setState(State::checking);
        else
            setState(m_state, m_reason);
    } else {
        // The other fields keep their contents, so that after a failed attempt or a detach the
        // entries can be corrected or used again.
        m_password->lineEdit()->setPlaceholderText(localized(QStringLiteral("Passwort des Benutzers")));
        // The reason survives only when the page was already detached, which keeps the message of
        // a failed attach visible through a redraw. Coming from another state, such as
        // unreachable, the old reason concerns a database that is no longer attached and is
        // dropped.
        setState(State::detached, m_state == State::detached ? m_reason : QString());
    }
    // Passing the current value changes nothing about being busy; it reapplies which widgets are
    // visible and enabled, as that also depends on the attachment.
    setBusy(m_busy);
}

// Stores the state with its reason and redraws badge, location and state line from them. The
// reason is displayed only for detached and unreachable. Fields and buttons are not touched, so a
// caller that starts or ends a call also needs setBusy().
void CounterAuthoritySettingsView::setState(State state, const QString& reason)
{
    m_state = state;
    // showAttachment() may pass m_reason itself; assigning a QString to itself is harmless, and
    // reason stays valid for the switch below.
    m_reason = reason;
    const CounterDatabase database = m_attached.settings().database();
    // The database "quorvel" on the host "db" with port 5432 reads "quorvel auf db:5432". Without
    // an attachment the line is empty.
    const QString where = m_attached.settings().isAttached()
        ? localized(QStringLiteral("%1 auf %2:%3")).arg(database.database, database.host).arg(database.port)
        : QString();
    m_where->setText(where);
    switch (state) {
    case State::detached:
        m_badge->setText(localized(QStringLiteral("Nicht verbunden")));
        // A reason in the detached state means that an attempt to attach failed. That turns the
        // badge red and adds that nothing was saved; without a reason, being detached is a normal
        // state and stays gray.
        m_badge->setColor(reason.isEmpty() ? gray : DesignTokens::red());
        m_stateLine->setText(reason.isEmpty()
                ? localized(QStringLiteral("Die Belegnummern werden nur auf diesem Rechner vergeben."))
                : reason + QLatin1Char('\n') + localized(QStringLiteral("Es wurde nichts gespeichert.")));
        break;
    case State::checking:
        m_badge->setText(localized(QStringLiteral("Wird geprüft …")));
        m_badge->setColor(DesignTokens::blue());
        m_stateLine->setText(localized(QStringLiteral("Quorvel verbindet sich mit der Zählerdatenbank.")));
        break;
    case State::reachable:
        m_badge->setText(localized(QStringLiteral("Verbunden")));
        m_badge->setColor(green);
        m_stateLine->setText(localized(
            QStringLiteral("Die Datenbank antwortet. Neue Belegnummern werden dort für alle Rechner vergeben.")));
        break;
    case State::unreachable:
        m_badge->setText(localized(QStringLiteral("Nicht erreichbar")));
        m_badge->setColor(DesignTokens::orange());
        // The database is still attached here, so the text gives the reason first and then what
        // happens to new numbers until it answers again.
        m_stateLine->setText(reason + QLatin1Char('\n')
            + localized(QStringLiteral("Solange sie nicht antwortet, fragt Quorvel beim Ausstellen, ob die Nummer "
                                       "vorläufig auf diesem Rechner vergeben werden soll; sie wird später abgeglichen.")));
        break;
    }
}

// Locks the page during a call and, apart from that, picks the widgets that fit the attachment.
// Connection fields can be edited only while detached and idle, because the values of an attached
// database are changed by detaching first. The attachment is read anew on each call, so calling
// this after it changed swaps the buttons.
void CounterAuthoritySettingsView::setBusy(bool busy)
{
    m_busy = busy;
    const bool attached = m_attached.settings().isAttached();
    for (ModernTextField* field : { m_host, m_port, m_database, m_user, m_password, m_caCertificate })
        field->setEnabled(!attached && !busy);
    m_chooseCACertificate->setEnabled(!attached && !busy);
    m_attach->setVisible(!attached);
    m_attach->setEnabled(!busy);
    m_check->setVisible(attached);
    m_check->setEnabled(!busy);
    m_detach->setVisible(attached);
    m_detach->setEnabled(!busy);
}

// Reads the fields, has m_attached attach the database, and shows the outcome when the completion
// runs. The guard is needed besides the disabled button because the Return key leads here as well.
void CounterAuthoritySettingsView::attach()
{
    if (m_busy || m_attached.settings().isAttached())
        return;
    CounterDatabase database;
    database.host = m_host->text().trimmed();
    // An empty port means 5432, PostgreSQL's usual port.
    database.port = m_port->text().trimmed().isEmpty() ? 5432 : m_port->text().trimmed().toInt();
    database.database = m_database->text().trimmed();
    database.user = m_user->text().trimmed();
    database.caCertificateFile = m_caCertificate->text().trimmed();
    // Incomplete entries end here before the page is locked, so there is nothing to unlock. The
    // detached state with a reason shows the message in red.
    if (!database.isComplete()) {
        setState(State::detached, localized(QStringLiteral("Server, Datenbank und Benutzer müssen angegeben sein.")));
        return;
    }
    // The page is locked before the call, so that a change signalled during it does not redraw the
    // page, and so that a completion running at once would still find the lock to release.
    setBusy(true);
    setState(State::checking);
    // The view may be destroyed before the answer comes. The QPointer is then null and the
    // completion returns without touching it; check() and requestDetach() do the same.
    QPointer<CounterAuthoritySettingsView> self(this);
    // The password is handed over untrimmed, unlike the other entries, since blanks can be part of
    // it.
    m_attached.attach(database, m_password->text(), [self](std::optional<QString> failure) {
        if (!self)
            return;
        self->setBusy(false);
        if (failure) {
            // The fields, including the password, stay filled for another try.
            self->setState(State::detached, *failure);
            return;
        }
        self->m_password->setText(QString());
        self->m_checkedOnce = true;
        // The state has to be set before showAttachment(), which keeps the current one: without
        // this line the page would stay at "checking". If m_attached reports a failure all the
        // same, showAttachment() still turns the page to unreachable.
        self->setState(State::reachable);
        self->showAttachment();
    });
}

// Lets the user pick the certificate file in a window-modal dialog. open() returns at once, the
// path arrives through fileSelected, and cancelling leaves the field as it was. The dialog deletes
// itself on closing.
void CounterAuthoritySettingsView::chooseCACertificate()
{
    auto* panel = new QFileDialog(window(), localized(QStringLiteral("CA-Zertifikat des Servers wählen")));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilters({ localized(QStringLiteral("Zertifikate (*.crt *.pem *.cer)")),
        localized(QStringLiteral("Alle Dateien (*)")) });
    const QString current = m_caCertificate->text().trimmed();
    // The dialog starts in the folder of the file entered so far: /etc/ssl/ca.crt opens /etc/ssl.
    // An empty field starts in the home folder.
    panel->setDirectory(current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath());
    QPointer<CounterAuthoritySettingsView> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString& file) {
        if (self)
            self->m_caCertificate->setText(file);
    });
    panel->open();
}

// Asks the attached database whether it answers and shows the result. It runs from the button and
// from the first showing of the page, and does nothing while another call is running.
void CounterAuthoritySettingsView::check()
{
    if (m_busy || !m_attached.settings().isAttached())
        return;
    setBusy(true);
    setState(State::checking);
    QPointer<CounterAuthoritySettingsView> self(this);
    m_attached.checkConnection([self](std::optional<QString> failure) {
        if (!self)
            return;
        self->setBusy(false);
        // The attachment may be gone by the time the answer comes. A result about the former
        // database would then be misleading, so the page shows the detached state instead.
        if (!self->m_attached.settings().isAttached())
            return self->showAttachment();
        // The result of this check comes first. Even when it succeeds, a failure that m_attached
        // still holds keeps the page at unreachable.
        if (failure)
            self->setState(State::unreachable, *failure);
        else if (!self->m_attached.failure().isEmpty())
            self->setState(State::unreachable, self->m_attached.failure());
        else
            self->setState(State::reachable);
    });
}

// Detaches only after the user confirms, because other machines could then issue the same numbers.
// An alert that is still open blocks a second one.
void CounterAuthoritySettingsView::requestDetach()
{
    if (m_busy || !m_attached.settings().isAttached() || m_confirmation)
        return;
    const QString title = localized(QStringLiteral("Zählerdatenbank trennen?"));
    m_confirmation = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, window());
    m_confirmation->setInformativeText(localized(QStringLiteral("Danach vergibt Quorvel die Belegnummern nur auf "
                                                                "diesem Rechner. Andere Rechner können dann dieselben "
                                                                "Nummern vergeben. Zum erneuten Verbinden wird das "
                                                                "Passwort wieder gebraucht.")));
    m_confirmation->setObjectName(QStringLiteral("counterAuthorityDetachConfirmation"));
    QPushButton* detach = m_confirmation->addButton(localized(QStringLiteral("Trennen")), QMessageBox::DestructiveRole);
    m_confirmation->addButton(localized(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    // The alert is deleted when it closes. The guard at the top relies on m_confirmation being
    // null afterwards, or no further detach could be requested.
    m_confirmation->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CounterAuthoritySettingsView> self(this);
    // Only the destructive button is connected; cancelling just closes the alert and leaves the
    // attachment alone.
    connect(detach, &QAbstractButton::clicked, this, [self] {
        if (!self)
            return;
        self->setBusy(true);
        self->m_attached.detach([self](std::optional<QString> failure) {
            if (!self)
                return;
            self->setBusy(false);
            // With the flag cleared, a database attached later by other means than attach() on
            // this page is checked again when the page is shown.
            self->m_checkedOnce = false;
            self->setState(State::detached);
            self->showAttachment();
            if (failure) {
                // The database is detached; only its password may remain in the keyring.
                self->m_stateLine->setText(self->m_stateLine->text() + QLatin1Char(' ')
                    + localized(QStringLiteral("Das Passwort konnte nicht aus dem Schlüsselbund entfernt werden: %1"))
                          .arg(*failure));
            }
        });
    });
    m_confirmation->open();
}
