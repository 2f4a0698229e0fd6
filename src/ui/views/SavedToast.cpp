// The saved confirmation of the settings screens.
#include "ui/views/SavedToast.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include "store/LocalizedStrings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <utility>

// Floats a short notice over the top of a host widget: a plain confirmation, or one with a button
// that takes a step back. Both show methods set up the same widgets, then place, show and raise
// the toast and start the single-shot timer that hides it. The step to take back waits in m_action
// until the button, the undo shortcut, the timer or a plain message clears it. An event filter on
// the host keeps a visible toast centred.
SavedToast::SavedToast(QWidget* host)
    : QWidget(host)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("savedToast"));
    // Clicks pass through to the host below until showUndoable needs its button to receive them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    // Room for the shadow around the capsule.
    row->setContentsMargins(18 + 6, 12 + 2, 18 + 6, 12 + 8);
    row->setSpacing(8);
    m_symbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), { TextStyle::Body }, DesignTokens::green());
    row->addWidget(m_symbol);
    m_text = new StyledLabel(QString(), { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
    row->addWidget(m_text);
    m_actionButton = new QPushButton(this);
    m_actionButton->setObjectName(QStringLiteral("toastAction"));
    m_actionButton->setFlat(true);
    m_actionButton->setCursor(Qt::PointingHandCursor);
    m_actionButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; font-weight: 600; border: none; padding: 0 4px; }")
            .arg(DesignTokens::accent().name()));
    m_actionButton->hide();
    connect(m_actionButton, &QPushButton::clicked, this, &SavedToast::runAction);
    row->addWidget(m_actionButton);
    m_timer->setSingleShot(true);
    m_timer->setInterval(visibleMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        hide();
        // A step taken back no longer after the notice went: Strg+Z is free again.
        m_action = nullptr;
        if (m_undoKey)
            m_undoKey->setEnabled(false);
    });
    host->installEventFilter(this);
    // Hidden explicitly, so that showing the host later does not show the toast along with it.
    hide();
}

void SavedToast::showMessage(const QString& message)
{
    m_symbol->setSymbol(QStringLiteral("checkmark.circle.fill"));
    m_symbol->setColor(DesignTokens::green());
    m_actionButton->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // A plain message replaces a pending undo: its action is dropped and the shortcut no longer
    // fires.
    m_action = nullptr;
    if (m_undoKey)
        m_undoKey->setEnabled(false);
    m_text->setText(message);
    // Set each time, because showUndoable may have left the longer interval on the shared timer.
    m_timer->setInterval(visibleMs);
    place();
    show();
    raise();
    m_timer->start();
}

// A second call while the toast is up replaces the earlier action, which can then no longer be run
// from here, and starts the 8 seconds again.
void SavedToast::showUndoable(const QString& message, const QString& actionTitle, std::function<void()> action)
{
    m_symbol->setSymbol(QStringLiteral("trash"));
    m_symbol->setColor(DesignTokens::secondary());
    m_actionButton->setText(actionTitle);
    m_actionButton->setToolTip(LocalizedStrings::format(QStringLiteral("toast.undo.tip %@"), { actionTitle }));
    m_actionButton->show();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_action = std::move(action);
    // Made on first use and then only enabled or disabled. The host is its parent, so the window
    // context covers the host's window.
    if (!m_undoKey) {
        m_undoKey = new QShortcut(QKeySequence::Undo, parentWidget());
        m_undoKey->setContext(Qt::WindowShortcut);
        connect(m_undoKey, &QShortcut::activated, this, &SavedToast::runAction);
    }
    m_undoKey->setEnabled(true);
    m_text->setText(message);
    m_timer->setInterval(undoableMs);
    place();
    show();
    raise();
    m_timer->start();
}

void SavedToast::runAction()
{
    // Emptied before the action runs, so a second press finds nothing to run. The local copy also
    // keeps the callable alive if the action sets a new one through showUndoable.
    const std::function<void()> action = std::exchange(m_action, nullptr);
    m_timer->stop();
    hide();
    if (m_undoKey)
        m_undoKey->setEnabled(false);
    // Runs last, so a toast that the action shows again is not hidden afterwards.
    if (action)
        action();
}

void SavedToast::tellTrashed(QWidget* list, const QString& name, std::function<void()> takeBack)
{
    // A list without a parent is its own host; a null list gives a null host, for which nothing is
    // shown.
    QWidget* host = list && list->parentWidget() ? list->parentWidget() : list;
    if (SavedToast* toast = undoableOver(host))
        toast->showUndoable(LocalizedStrings::format(QStringLiteral("trash.moved %@"), { name }),
            LocalizedStrings::text(QStringLiteral("Rückgängig")), std::move(takeBack));
}

SavedToast* SavedToast::undoableOver(QWidget* host)
{
    if (!host)
        return nullptr;
    // Direct children only, so a toast belonging to a widget nested in the host is not taken for
    // this one.
    for (SavedToast* toast : host->findChildren<SavedToast*>(Qt::FindDirectChildrenOnly)) {
        if (toast->objectName() == QLatin1String("undoToast"))
            return toast;
    }
    auto* toast = new SavedToast(host);
    // Replaces the constructor's name, so the search above finds this toast next time and passes
    // over a plain one on the same host.
    toast->setObjectName(QStringLiteral("undoToast"));
    return toast;
}

QString SavedToast::message() const
{
    return m_text->text();
}

bool SavedToast::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden toast needs no move, since both show methods place it first.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void SavedToast::place()
{
    // Sized to the new text first, because centring uses the width: 200 wide in a host of 600
    // gives x = 200.
    adjustSize();
    // The capsule sits 8 points below the top edge; the margin above it is the shadow's.
    move((parentWidget()->width() - width()) / 2, 8 - 2);
}

void SavedToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Takes off the extra 6, 2 and 8 of the constructor's margins, leaving the content 18 from the
    // capsule's sides and 12 from its top and bottom. Change these numbers together.
    const QRectF capsule = QRectF(rect()).adjusted(6, 2, -6, -8);
    QPainterPath path;
    path.addRoundedRect(capsule, 10, 10);
    // A soft shadow 4 points below, black at 10 %.
    for (int i = 1; i <= 4; ++i) {
        QPainterPath shadow;
        shadow.addRoundedRect(capsule.translated(0, 4).adjusted(-i, -i, i, i), 10 + i, 10 + i);
        // Integer division gives 13, 8, 6 and 5 as the layers grow. The widest reaches 4 + 4 = 8
        // below the capsule, exactly the room left there.
        painter.fillPath(shadow, DesignTokens::shadow(26 / (i + 1)));
    }
    painter.fillPath(path, DesignTokens::floatingFill(245));
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(path);
}
