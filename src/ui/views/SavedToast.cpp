// The saved confirmation of the settings screens.
#include "ui/views/SavedToast.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

SavedToast::SavedToast(QWidget* host)
    : QWidget(host)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("savedToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    // Room for the shadow around the capsule.
    row->setContentsMargins(18 + 6, 12 + 2, 18 + 6, 12 + 8);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), { TextStyle::Body }, DesignTokens::green()));
    m_text = new StyledLabel(QString(), { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
    row->addWidget(m_text);
    m_timer->setSingleShot(true);
    m_timer->setInterval(visibleMs);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    host->installEventFilter(this);
    hide();
}

void SavedToast::showMessage(const QString& message)
{
    m_text->setText(message);
    place();
    show();
    raise();
    m_timer->start();
}

QString SavedToast::message() const
{
    return m_text->text();
}

bool SavedToast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void SavedToast::place()
{
    adjustSize();
    // The capsule sits 8 points below the top edge; the margin above it is the shadow's.
    move((parentWidget()->width() - width()) / 2, 8 - 2);
}

void SavedToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(6, 2, -6, -8);
    QPainterPath path;
    path.addRoundedRect(capsule, 10, 10);
    // A soft shadow 4 points below, black at 10 %.
    for (int i = 1; i <= 4; ++i) {
        QPainterPath shadow;
        shadow.addRoundedRect(capsule.translated(0, 4).adjusted(-i, -i, i, i), 10 + i, 10 + i);
        painter.fillPath(shadow, DesignTokens::shadow(26 / (i + 1)));
    }
    painter.fillPath(path, DesignTokens::floatingFill(245));
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(path);
}
