// The root of the settings window: the settings screen with a registry of its own, or the
// store-failure screen. Its title names the active company while the user keeps several.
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
    // The active company's name with at least two companies, else empty.
    QString subtitle() const;

Q_SIGNALS:
    void subtitleChanged();

protected:
    QWidget* makeContent() override;

private:
    mutable UnsavedChangesRegistry m_unsavedChanges;
};
