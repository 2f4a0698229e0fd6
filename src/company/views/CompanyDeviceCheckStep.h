// The wizard step that lists the installations using a shared store, marks this one, warns about
// older application versions and asks the user to confirm before a further company is added.
#pragma once

#include "company/DeviceOverview.h"

#include <QWidget>

class ModernToggle;
class ObjectContext;
class QVBoxLayout;
class UserDefaults;

class CompanyDeviceCheckStep : public QWidget
{
    Q_OBJECT

public:
    // Without user defaults the standard ones keep the installation's token.
    CompanyDeviceCheckStep(ObjectContext& viewContext, UserDefaults* defaults, QWidget* parent = nullptr);

    // Reads the devices anew; the wizard calls it each time the step comes on screen.
    void loadDevices();
    const QList<DeviceOverview::Device>& devices() const { return m_devices; }
    bool isConfirmed() const;
    ModernToggle* confirmToggle() const { return m_confirm; }

    // The shown name and the symbol of a platform.
    static QString displayName(const QString& platform);
    static QString symbolName(const QString& platform);
    // An application version below 2.0 (digit runs compared as numbers); an empty version counts.
    static bool isOlderVersion(const QString& appVersion);

Q_SIGNALS:
    void confirmedChanged(bool confirmed);

private:
    QWidget* makeRow(const DeviceOverview::Device& device);

    ObjectContext& m_context;
    UserDefaults* m_defaults;
    QList<DeviceOverview::Device> m_devices;
    QVBoxLayout* m_list = nullptr;
    ModernToggle* m_confirm = nullptr;
};
