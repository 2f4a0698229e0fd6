// The root of the settings window: the settings screen with a registry of its own, or the
// store-failure screen.
#pragma once

#include "ui/views/UnsavedChangesRegistry.h"
#include "app/WindowRoot.h"

class SettingsWindowRoot : public WindowRoot
{
    Q_OBJECT

public:
    explicit SettingsWindowRoot(const AppServices& services, QWidget* parent = nullptr);
    ~SettingsWindowRoot() override;

    UnsavedChangesRegistry* unsavedChanges() const override { return &m_unsavedChanges; }

protected:
    QWidget* makeContent() override;

private:
    mutable UnsavedChangesRegistry m_unsavedChanges;
};
