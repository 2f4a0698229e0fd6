// Receipt import, navigation between the sidebar sections and the text-size steps.
#include "app/AppMenuCommands.h"

#include "app/AppState.h"
#include "app/AppWindow.h"
#include "app/FocusedWindowTracker.h"
#include "app/SidebarView.h"
#include "app/SystemBeep.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/AppTextSize.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/SymbolIcon.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

// Builds the actions for receipt import, search, section navigation and text size, and keeps the
// text-size pair enabled only as far as a further step is possible. Navigation and search look up
// their window when triggered, not when built, so one set of actions serves whichever window is in
// front. Import is handed to the callback given here, which must be callable. Text-size steps
// write to the user defaults, whose change signal then leads to updateEnabled(). The tracker and
// the defaults are held by reference and must outlive this object.
AppMenuCommands::AppMenuCommands(
    FocusedWindowTracker& focus, UserDefaults& defaults, std::function<void()> importReceipts, QObject* parent)
    : QObject(parent)
    , m_focus(focus)
    , m_defaults(defaults)
    , m_importReceipts(new QAction(LocalizedStrings::text(QStringLiteral("Beleg importieren …")), this))
    , m_find(new QAction(LocalizedStrings::text(QStringLiteral("Suchen")), this))
    , m_increase(new QAction(LocalizedStrings::text(QStringLiteral("textSize.increase")), this))
    , m_decrease(new QAction(LocalizedStrings::text(QStringLiteral("textSize.decrease")), this))
{
    const QColor ink = QApplication::palette().color(QPalette::Text);
    m_importReceipts->setIcon(SymbolIcon::icon(QStringLiteral("tray.and.arrow.down"), ink));
    m_increase->setIcon(SymbolIcon::icon(QStringLiteral("textformat.size.larger"), ink));
    m_decrease->setIcon(SymbolIcon::icon(QStringLiteral("textformat.size.smaller"), ink));
    m_importReceipts->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    connect(m_importReceipts, &QAction::triggered, this,
        [importReceipts = std::move(importReceipts)] { importReceipts(); });

    m_find->setIcon(SymbolIcon::icon(QStringLiteral("magnifyingglass"), ink));
    m_find->setShortcut(QKeySequence::Find);
    connect(m_find, &QAction::triggered, this, &AppMenuCommands::focusSearch);

    // One key for each entry of navigationSections(), in the same order: index 0 gets Ctrl+1 and
    // index 9 gets Ctrl+0. The list must not grow beyond this array, since the loop below indexes
    // it without a check.
    static constexpr Qt::Key keys[] = { Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7,
        Qt::Key_8, Qt::Key_9, Qt::Key_0 };
    for (qsizetype index = 0; index < navigationSections().size(); ++index) {
        const AppTab tab = navigationSections().at(index);
        auto* action = new QAction(SymbolIcon::icon(tab.symbol(), ink), tab.title(), this);
        action->setShortcut(QKeySequence(Qt::CTRL | keys[index]));
        action->setData(int(AppTab::Value(tab)));
        // The tab is captured by value, because the loop variable is gone by the time the action
        // is triggered.
        connect(action, &QAction::triggered, this, [this, tab] { navigate(tab); });
        m_navigation.append(action);
    }

    // Plus often needs Shift: Ctrl+= is the same key.
    m_increase->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) });
    m_decrease->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(m_increase, &QAction::triggered, this, [this] { AppTextSize::increase(m_defaults); });
    connect(m_decrease, &QAction::triggered, this, [this] { AppTextSize::decrease(m_defaults); });
    // A text size changed elsewhere, through the same defaults object, arrives here too, so the
    // actions do not depend on who changed it.
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(AppTextSize::defaultsKey))
            updateEnabled();
    });
    // The signal reports changes only, so the stored size has to be applied once at the start.
    updateEnabled();
}

AppMenuCommands::~AppMenuCommands() = default;

// The order decides the shortcuts as well as the order of the actions: moving an entry changes the
// digit users press for it.
const QList<AppTab>& AppMenuCommands::navigationSections()
{
    static const QList<AppTab> sections = { AppTab::dashboard, AppTab::invoices, AppTab::quotes, AppTab::clients,
        AppTab::catalog, AppTab::recurring, AppTab::datevExport, AppTab::expenses, AppTab::suppliers, AppTab::report };
    return sections;
}

// The section changes only if no sheet is open in the key window and no editor has unsaved
// changes. Both cases beep, so the user notices the refusal; without a focused window state
// nothing happens at all.
void AppMenuCommands::navigate(AppTab tab)
{
    if (m_focus.keyWindowShowsSheet()) {
        SystemBeep::shared().beep();
        return;
    }
    AppState* state = m_focus.focusedAppState();
    if (!state)
        return;
    // One editor with unsaved changes is enough to refuse, so a shortcut pressed by mistake does
    // not lead away from an unfinished entry.
    if (!state->unsavedChanges().editorIDs().isEmpty()) {
        SystemBeep::shared().beep();
        return;
    }
    // The selection comes before the focus request below, so that the focus is meant for the new
    // section's screen and not the one being left.
    state->select(tab);
    // The keys brought the user to the section: its content has the focus, not the sidebar.
    if (AppWindow* window = m_focus.keyWindow()) {
        if (auto* sidebar = window->findChild<SidebarView*>())
            sidebar->focusScreenOnceShown();
    }
}

// The first search field that is both visible and enabled gets the focus. If there is no active
// window, or none of its fields qualifies, the beep at the end answers the shortcut.
void AppMenuCommands::focusSearch()
{
    QWidget* window = QApplication::activeWindow();
    if (window) {
        // The search of the screen shown: a list's own, not one of a screen below a detail.
        for (LegacySheetSearchField* search : window->findChildren<LegacySheetSearchField*>()) {
            // isVisible() is false as soon as any parent is hidden, which rules out fields on
            // pages that exist but are not shown.
            if (search->isVisible() && search->lineEdit()->isEnabled()) {
                search->lineEdit()->setFocus(Qt::ShortcutFocusReason);
                // The old search text is selected, so typing replaces it at once.
                search->lineEdit()->selectAll();
                return;
            }
        }
    }
    SystemBeep::shared().beep();
}

void AppMenuCommands::updateEnabled()
{
    // The stored value is read afresh each time. At the largest size only the smaller step stays
    // enabled, and at the smallest only the larger one.
    const int raw = AppTextSize::storedRawValue(m_defaults);
    m_increase->setEnabled(AppTextSize::canIncrease(raw));
    m_decrease->setEnabled(AppTextSize::canDecrease(raw));
    // "Beleg importieren …" follows the application lock (AppMenus).
}
