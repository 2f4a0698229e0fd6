// The root of every main and additional window.
#include "app/MainWindowRoot.h"

#include "app/AppState.h"
#include "app/CompanySheetsHost.h"
#include "app/ContentView.h"

// Attaches the company sheets host and then evaluates the window, while the accessors go from
// content to state to registry and pass on null from any step.
MainWindowRoot::MainWindowRoot(const AppServices& services, QWidget* parent)
    : WindowRoot(services, parent)
{
    new CompanySheetsHost(this);
    // Runs here because a virtual call during the base constructor would not reach this class's
    // makeContent.
    evaluate();
}

MainWindowRoot::~MainWindowRoot() = default;

ContentView* MainWindowRoot::contentView() const
{
    return qobject_cast<ContentView*>(content());
}

AppState* MainWindowRoot::appState() const
{
    ContentView* view = contentView();
    return view ? &view->appState() : nullptr;
}

UnsavedChangesRegistry* MainWindowRoot::unsavedChanges() const
{
    AppState* state = appState();
    return state ? &state->unsavedChanges() : nullptr;
}

QWidget* MainWindowRoot::makeContent()
{
    return new ContentView(services(), this);
}
