// The lock card of the settings.
#include "app/AppLockSettingsCard.h"

#include "app/logic/AppLockManager.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Draws one settings row for the application lock and turns a flick of its switch into a request
// to AppLockManager. The switch acts as a display: request() first sets it back to the manager's
// state, and the manager's answer or its enabledChanged signal then moves it. Those programmatic
// moves run under a QSignalBlocker, so they do not come back as new requests. If enabling fails
// because no login password can be used, an alert opens and, where a settings program is known,
// offers to start it. The manager may answer late, so the callbacks hold the card through a
// QPointer.
constexpr int tileSize = 36;
}

AppLockSettingsCard::AppLockSettingsCard(AppLockManager& lock, QWidget* parent)
    : SettingsCard(parent)
    , m_lock(lock)
{
    setObjectName(QStringLiteral("appLockSettingsCard"));
    m_row = new QWidget(this);
    auto* row = new QHBoxLayout(m_row);
    // The tile is drawn by the card in the row's leading margin.
    row->setContentsMargins(16 + tileSize + 14, 14, 16, 14);
    row->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new StyledLabel(LocalizedStrings::text(QStringLiteral("appLock.title")), { TextStyle::Body, QFont::Medium },
        DesignTokens::primary());
    auto* subtitle = new StyledLabel(LocalizedStrings::text(QStringLiteral("appLock.subtitle.mac")),
        { TextStyle::Subheadline }, DesignTokens::secondary());
    subtitle->setWordWrap(true);
    // An explicit minimum replaces the label's own, so a long subtitle wraps in a narrow card
    // instead of forcing the card wider.
    subtitle->setMinimumSize(1, 1);
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    m_toggle = new ModernToggle(QString(), QString(), QString(), lock.isEnabled(), m_row);
    // The toggle is built with empty texts because the row draws its own labels, so a screen
    // reader gets its name from here.
    m_toggle->setAccessibleName(title->text());
    m_toggle->setFixedWidth(m_toggle->sizeHint().width());
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    // 36 for the tile plus 28 makes 64, which leaves the tile 14 points above and below, the same
    // as the row's margins.
    m_row->setMinimumHeight(tileSize + 28);
    addRow(m_row);

    connect(m_toggle, &ModernToggle::isOnChanged, this, &AppLockSettingsCard::request);
    connect(&lock, &AppLockManager::enabledChanged, this, [this](bool enabled) {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setOn(enabled);
        // The repaint runs symbol() again, so the tile picks up the manager's current biometry
        // label.
        update();
    });
}

QString AppLockSettingsCard::symbol()
{
    const std::optional<QString> biometry = m_lock.biometryLabel();
    // An empty optional equals no string, so without biometry both comparisons fail and the plain
    // lock is drawn.
    if (biometry == QStringLiteral("Face ID"))
        return QStringLiteral("faceid");
    if (biometry == QStringLiteral("Touch ID"))
        return QStringLiteral("touchid");
    return QStringLiteral("lock.fill");
}

// Example: the lock is off and the user flicks the switch on. The switch goes back to off,
// enable() starts the login check, and showState turns the switch on only if the manager then
// reports the lock as enabled.
void AppLockSettingsCard::request(bool on)
{
    if (on == m_lock.isEnabled())
        return;
    {
        // The switch shows the lock's own state until the login check has answered.
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setOn(m_lock.isEnabled());
    }
    QPointer<AppLockSettingsCard> self(this);
    const auto showState = [self] {
        if (!self)
            return;
        const QSignalBlocker quiet(self->m_toggle);
        self->m_toggle->setOn(self->m_lock.isEnabled());
    };
    if (on) {
        // The switch is corrected before an alert opens, so it never shows a wrong state behind
        // the alert. Results other than the two tested below only reset the switch.
        m_lock.enable([self, showState](AppLockEnableResult result) {
            showState();
            if (self && (result == AppLockEnableResult::passcodeNotSet || result == AppLockEnableResult::unavailable))
                self->showNoPasscodeAlert();
        });
    } else {
        // The result is not needed, because showState reads the outcome from the manager itself.
        m_lock.disable([showState](bool) { showState(); });
    }
}

// An empty program makes the next alert leave out its settings button. With a program given, the
// function must be callable, since the button's handler calls it directly.
void AppLockSettingsCard::setAccountSettings(std::optional<AccountSettings::Program> program,
    std::function<bool(const AccountSettings::Program&)> open)
{
    m_accountSettings = std::move(program);
    m_openAccountSettings = std::move(open);
}

void AppLockSettingsCard::showNoPasscodeAlert()
{
    // One alert at a time: repeated failed attempts do not stack further ones.
    if (m_alert)
        return;
    const QString title = LocalizedStrings::text(QStringLiteral("appLock.noPasscode.title"));
    const bool offered = m_accountSettings.has_value();
    auto* alert = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, window());
    alert->setInformativeText(LocalizedStrings::text(
        offered ? QStringLiteral("appLock.noPasscode.message") : QStringLiteral("appLock.noPasscode.message.elsewhere")));
    alert->setObjectName(QStringLiteral("appLockNoPasscodeAlert"));
    QPushButton* settings = offered
        ? alert->addButton(LocalizedStrings::text(QStringLiteral("appLock.noPasscode.openSettings")), QMessageBox::AcceptRole)
        : nullptr;
    QPushButton* ok = alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    // Return opens the settings where they are offered, while Escape is always OK and so never
    // starts a program.
    alert->setDefaultButton(settings ? settings : ok);
    alert->setEscapeButton(ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert = alert;
    QPointer<AppLockSettingsCard> self(this);
    // The pointer is only compared here, never dereferenced. The comparison matters when a
    // successor alert is already stored: the old one's destruction must not clear it.
    connect(alert, &QObject::destroyed, this, [self, alert] {
        if (self && self->m_alert == alert)
            self->m_alert = nullptr;
    });
    if (settings) {
        connect(settings, &QAbstractButton::clicked, this, [self, alert] {
            if (!self || self->m_openAccountSettings(*self->m_accountSettings))
                return;
            // The program would not start: the alert comes again and says where the settings are.
            if (self->m_alert == alert)
                self->m_alert = nullptr;
            // Without a program the next alert has no settings button, so a failed start leads to
            // one more alert and not to a loop.
            self->m_accountSettings.reset();
            self->showNoPasscodeAlert();
        });
    }
    // open() returns at once, so the manager's callback that led here is not held up until the
    // user answers.
    alert->open();
}

QColor AppLockSettingsCard::tileColor()
{
    return DesignTokens::blue();
}

void AppLockSettingsCard::paintEvent(QPaintEvent* event)
{
    // The base class paints first; the tile would otherwise disappear under the card's background.
    SettingsCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect row = m_row->geometry();
    // The tile spans 16 to 52 within the row and the texts start at 66, the margin set in the
    // constructor. In a 64-point row the top offset is (64 - 36) / 2 = 14.
    const QRectF tile(row.x() + 16, row.y() + (row.height() - tileSize) / 2.0, tileSize, tileSize);
    QPainterPath path;
    path.addRoundedRect(tile, 9, 9);
    const QColor color = tileColor();
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, DesignTokens::withOpacity(color, 0.8));
    painter.fillPath(path, gradient);
    const int edge = 18;
    const QPixmap pixmap = SymbolIcon::pixmap(symbol(), edge, Qt::white, devicePixelRatioF());
    painter.drawPixmap(QPointF(tile.center().x() - edge / 2.0, tile.center().y() - edge / 2.0), pixmap);
}
