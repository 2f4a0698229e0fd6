// The root of every main and additional window: the window content, or the store-failure screen.
#pragma once

#include "app/WindowRoot.h"

class ContentView;

class MainWindowRoot : public WindowRoot
{
    Q_OBJECT

public:
    explicit MainWindowRoot(const AppServices& services, QWidget* parent = nullptr);
    ~MainWindowRoot() override;

    ContentView* contentView() const;
    AppState* appState() const override;
    UnsavedChangesRegistry* unsavedChanges() const override;

protected:
    QWidget* makeContent() override;
};
