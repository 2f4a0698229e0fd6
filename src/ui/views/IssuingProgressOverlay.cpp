// A small floating notice over a document's screen while that document is being issued.
#include "ui/views/IssuingProgressOverlay.h"

#include "ui/views/ActivityIndicator.h"
#include "ui/views/AnimatedProgress.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"
#include "ui/IssuingStateSource.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

IssuingProgressOverlay::IssuingProgressOverlay(
    const ManagedObject* document, QWidget* parent, IssuingStateSource* source)
    : QWidget(parent)
    , m_document(document)
    , m_source(source ? source : IssuingStateSource::shared())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The notice sits in a holder that fades, so that the notice itself can carry its shadow.
    m_holder = new QWidget(this);
    m_opacity = new QGraphicsOpacityEffect(m_holder);
    m_opacity->setOpacity(0);
    m_holder->setGraphicsEffect(m_opacity);
    auto* holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(8, 8, 8, 8);
    m_notice = new RoundedBox(0);
    holderLayout->addWidget(m_notice);
    m_notice->setCapsule(true);
    m_notice->setFill(palette().color(QPalette::Window));
    m_notice->setBorder(DesignTokens::withOpacity(DesignTokens::primary(), 0.12), 1);
    auto* row = new QHBoxLayout(m_notice);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    row->addWidget(new ActivityIndicator);
    row->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("issue.inProgress")),
        { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary()));
    m_cancel = new QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    // One line of one size: the offer to cancel reads as part of the notice.
    AppScaledFontModifier::apply(m_cancel, { TextStyle::Subheadline, QFont::Medium });
    m_cancel->hide();
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_source && m_source->canCancelIssuing(m_document))
            m_source->cancelIssuing(m_document);
    });
    auto* shadow = new QGraphicsDropShadowEffect(m_notice);
    shadow->setColor(DesignTokens::shadow(31));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    m_notice->setGraphicsEffect(shadow);
    m_notice->setAccessibleName(LocalizedStrings::text(QStringLiteral("issue.inProgress")));
    m_holder->hide();

    m_appearance = new AnimatedProgress(false, this);
    connect(m_appearance, &AnimatedProgress::valueChanged, this, [this] {
        placeNotice();
        if (!m_noticeVisible && m_appearance->value() == 0)
            m_holder->hide();
    });
    m_delay.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the notice must never appear before the quarter second.
    m_delay.setTimerType(Qt::PreciseTimer);
    m_delay.setInterval(showDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] { setNoticeVisible(true); });

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    if (m_source)
        connect(m_source, &IssuingStateSource::issuingChanged, this, &IssuingProgressOverlay::issuingDidChange);
    raise();
    issuingDidChange();
}

IssuingProgressOverlay::~IssuingProgressOverlay() = default;

void IssuingProgressOverlay::issuingDidChange()
{
    const bool issuing = m_source && m_source->isIssuing(m_document);
    if (issuing == m_issuing)
        return;
    m_issuing = issuing;
    // Every change cancels the waiting one; a cancelled wait shows nothing.
    m_delay.stop();
    if (issuing)
        m_delay.start();
    else
        setNoticeVisible(false);
}

void IssuingProgressOverlay::setNoticeVisible(bool visible)
{
    if (visible == m_noticeVisible)
        return;
    m_noticeVisible = visible;
    // Whether giving up is possible is asked when the notice appears: by then a quick issuing is over.
    m_cancel->setVisible(visible && m_source && m_source->canCancelIssuing(m_document));
    if (visible) {
        m_holder->show();
        m_holder->adjustSize();
        m_appearance->animateTo(true, SpringAnimation { 0.3, 1.0 });
    } else {
        m_appearance->animateTo(false, SpringAnimation { 0.2 / 1.5, 1.0 });
    }
    placeNotice();
}

void IssuingProgressOverlay::placeNotice()
{
    // The notice moves in from the bottom edge and fades with its appearance.
    const QSize size = m_holder->sizeHint();
    const double shown = m_appearance->value();
    // The holder's 8-point margin for the shadow counts towards the padding below.
    const int restingY = height() - (bottomPadding - 8) - size.height();
    const int y = int(restingY + (1 - shown) * (bottomPadding + size.height()));
    m_holder->setGeometry((width() - size.width()) / 2, y, size.width(), size.height());
    m_opacity->setOpacity(shown);
    updateMouseArea();
}

void IssuingProgressOverlay::updateMouseArea()
{
    const bool takesClicks = m_noticeVisible && !m_cancel->isHidden();
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesClicks);
    if (takesClicks)
        setMask(QRegion(m_holder->geometry()));
    else
        clearMask();
}

bool IssuingProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeNotice();
    }
    return QWidget::eventFilter(watched, event);
}
