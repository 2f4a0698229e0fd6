// The lock screen.
#include "app/AppLockScreenView.h"

#include "app/logic/AppLockManager.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The 84-point badge with the white lock on the accent gradient.
class LockBadge : public QWidget
{
public:
    // The badge's size is fixed here, and the 21-point corners and 40-point symbol in paintEvent
    // are chosen against these 84 points, so change them together.
    explicit LockBadge(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(84, 84);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(rect());
        QPainterPath path;
        path.addRoundedRect(tile, 21, 21);
        painter.fillPath(path, DesignTokens::accentGradient(tile));
        const int edge = 40;
        // The pixmap is requested for the screen's pixel ratio, so the symbol stays sharp on
        // scaled displays while its layout size remains 40 points.
        const QPixmap symbol = SymbolIcon::pixmap(QStringLiteral("lock.fill"), edge, Qt::white, devicePixelRatioF());
        // Half the edge is taken off the centre: 42 - 20 = 22, which leaves 22 points free on each
        // side of the symbol.
        painter.drawPixmap(QPointF(tile.center().x() - edge / 2.0, tile.center().y() - edge / 2.0), symbol);
    }
};

} // namespace

// Both modes get the badge and the title. Only the lock screen adds the subtitle and the unlock
// button, so m_unlock stays null in the curtain mode and callers of unlockButton() must check for
// that.
AppLockScreenView::AppLockScreenView(Mode mode, AppLockManager& lock, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_lock(lock)
{
    setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which keeps the content
    // vertically centred.
    column->addStretch(1);
    m_badge = new LockBadge(this);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto* title = new StyledLabel(QStringLiteral("Quorvel"), { TextStyle::Title2, QFont::DemiBold }, DesignTokens::primary());
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    if (mode == Mode::lockScreen) {
        auto* subtitle = new StyledLabel(LocalizedStrings::text(QStringLiteral("appLock.locked.subtitle")),
            { TextStyle::Subheadline }, DesignTokens::secondary());
        subtitle->setAlignment(Qt::AlignHCenter);
        subtitle->setWordWrap(true);
        // A fixed width lets the layout give the wrapped lines their full height.
        subtitle->setFixedWidth(320);
        subtitle->setMinimumHeight(subtitle->heightForWidth(320));
        column->addWidget(subtitle, 0, Qt::AlignHCenter);
        column->addSpacing(16);
        m_unlock = new QPushButton(LocalizedStrings::text(QStringLiteral("appLock.unlock")), this);
        m_unlock->setObjectName(QStringLiteral("appLockUnlockButton"));
        m_unlock->setDefault(true);
        m_unlock->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
        AppScaledFontModifier::apply(m_unlock, { TextStyle::Body, QFont::Medium });
        m_unlock->setMinimumHeight(32);
        // The size hint depends on the style sheet and the font, so it is read only after both are
        // set.
        m_unlock->setMinimumWidth(m_unlock->sizeHint().width() + 24);
        // The signal connected below reports changes only, so a login check that is already
        // running has to be read here.
        m_unlock->setEnabled(!lock.isAuthenticating());
        connect(&lock, &AppLockManager::authenticatingChanged, m_unlock,
                [this](bool authenticating) { m_unlock->setEnabled(!authenticating); });
        connect(m_unlock, &QPushButton::clicked, this, [this] { m_lock.unlock(); });
        column->addWidget(m_unlock, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

void AppLockScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The view paints its own background because automatic filling is switched off. Without this
    // fill, whatever lies beneath would show around the badge and the text.
    painter.fillRect(rect(), palette().window());
}
