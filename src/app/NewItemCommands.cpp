// The new-item commands of the file menu and "Neues Fenster".
#include "app/NewItemCommands.h"

#include "app/logic/AppLockManager.h"
#include "app/AppState.h"
#include "app/FocusedWindowTracker.h"
#include "app/SystemBeep.h"

#include "store/LocalizedStrings.h"
#include "ui/views/SymbolIcon.h"

#include <QAction>
#include <QApplication>

// Creates four actions and keeps the three for new items in step with window focus and the
// application lock. Their triggers all meet in requestNewItem, which checks the conditions again
// and passes the request to the focused window's state. The new-window action calls the given
// function directly.
NewItemCommands::NewItemCommands(
    FocusedWindowTracker& focus, AppLockManager& lock, std::function<void()> openWindow, QObject* parent)
    : QObject(parent)
    , m_focus(focus)
    , m_lock(lock)
    , m_newInvoice(new QAction(LocalizedStrings::text(QStringLiteral("Neue Rechnung")), this))
    , m_newQuote(new QAction(LocalizedStrings::text(QStringLiteral("Neues Angebot")), this))
    , m_newClient(new QAction(LocalizedStrings::text(QStringLiteral("Neuer Kunde")), this))
    , m_newWindow(new QAction(LocalizedStrings::text(QStringLiteral("Neues Fenster")), this))
{
    // The ink is read once, so these icons keep the text colour the palette has at this moment.
    const QColor ink = QApplication::palette().color(QPalette::Text);
    m_newInvoice->setIcon(SymbolIcon::icon(QStringLiteral("doc.badge.plus"), ink));
    m_newQuote->setIcon(SymbolIcon::icon(QStringLiteral("doc.text.magnifyingglass"), ink));
    m_newClient->setIcon(SymbolIcon::icon(QStringLiteral("person.badge.plus"), ink));
    m_newWindow->setIcon(SymbolIcon::icon(QStringLiteral("macwindow.badge.plus"), ink));
    m_newInvoice->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_newQuote->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    m_newClient->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    connect(m_newInvoice, &QAction::triggered, this, [this] { requestNewItem(NewItem::invoice); });
    connect(m_newQuote, &QAction::triggered, this, [this] { requestNewItem(NewItem::quote); });
    connect(m_newClient, &QAction::triggered, this, [this] { requestNewItem(NewItem::client); });
    // Neither focus nor lock is tested on this path. The function must not be empty, as calling it
    // would then throw.
    connect(m_newWindow, &QAction::triggered, this, [openWindow = std::move(openWindow)] { openWindow(); });
    connect(&focus, &FocusedWindowTracker::focusChanged, this, &NewItemCommands::updateEnabled);
    connect(&lock, &AppLockManager::lockedChanged, this, &NewItemCommands::updateEnabled);
    // The signals report later changes only, so the starting state is set by hand.
    updateEnabled();
}

NewItemCommands::~NewItemCommands() = default;

void NewItemCommands::requestNewItem(NewItem item)
{
    AppState* state = m_focus.focusedAppState();
    // The order matters: the null test guards the last call, and a lock or an open sheet ends the
    // chain before the state receives any request.
    if (!state || m_lock.isLocked() || m_focus.keyWindowShowsSheet() || !state->requestNewItem(item))
        SystemBeep::shared().beep();
}

void NewItemCommands::updateEnabled()
{
    // An open sheet is not considered here, so an action can be enabled and its request still end
    // in a beep.
    const bool enabled = m_focus.focusedAppState() != nullptr && !m_lock.isLocked();
    for (QAction* action : { m_newInvoice, m_newQuote, m_newClient })
        action->setEnabled(enabled);
}
