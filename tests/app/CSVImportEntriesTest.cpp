// The CSV import reached from the running window: the client list's "Import" button and the
// catalog's "Importieren…" open the wizard for their kind in a sheet.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/AppWindow.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "catalog/views/CatalogListView.h"
#include "csv_import/views/CSVImportView.h"
#include "partners/views/ClientListView.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Reaches the same wizard from two places, once by clicking a button on the client list and once
// by triggering an action in the catalog's menu. showTab switches the window to a section and
// hands back its list, waitForWizard picks up the wizard that opens, and the test compares the
// kind held by the wizard's model. Both helpers poll the widget tree, and the first wizard has to
// be gone before the second is looked up.
class CSVImportEntries : public AppShellTest
{
protected:
    // The lookup is repeated on each poll because the list may be created only after the tab is
    // selected. A timeout records a failure but does not stop the caller, which has to check for
    // null itself.
    template <typename List> List* showTab(AppWindow* window, AppTab tab)
    {
        window->appState()->select(tab);
        List* list = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            list = window->findChild<List*>();
            return list && list->isVisible();
        }));
        return list;
    }

    // Records no failure of its own: null comes back if no wizard turned up, so the caller asserts
    // on the result.
    static CSVImportView* waitForWizard(QWidget* window)
    {
        CSVImportView* wizard = nullptr;
        TestSupport::waitUntil([&] {
            wizard = window->findChild<CSVImportView*>();
            return wizard && wizard->isVisible();
        });
        return wizard;
    }
};

TEST_F(CSVImportEntries, ClientListAndCatalogOpenTheWizardOfTheirKind)
{
    AppWindow* window = openWindow();
    auto* clients = showTab<ClientListView>(window, AppTab::clients);
    ASSERT_NE(clients, nullptr);
    ASSERT_TRUE(clients->importButton()->isVisible());
    ASSERT_TRUE(clients->importButton()->isEnabled());
    clients->importButton()->click();
    CSVImportView* wizard = waitForWizard(window);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->model().kind(), ImportKind::clients);
    wizard->cancelButton()->click();
    // A wizard for clients still in the tree could be found by the next lookup and fail the check
    // for the catalog kind.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->findChild<CSVImportView*>() == nullptr; }));

    auto* catalog = showTab<CatalogListView>(window, AppTab::catalog);
    ASSERT_NE(catalog, nullptr);
    QAction* import = catalog->exportMenu()->findChild<QAction*>(QStringLiteral("import"));
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isEnabled());
    import->trigger();
    wizard = waitForWizard(window);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->model().kind(), ImportKind::catalog);
    wizard->cancelButton()->click();
}

} // namespace
