// The root of a window: its content while the store is loaded, the store-failure screen otherwise.
// A successful retry replaces the failure screen by the content without reopening the window.
#pragma once

#include "app/AppServices.h"
#include "company/CompanySheetPresenter.h"

#include <QWidget>

#include <functional>

class AppState;
class QStackedLayout;
class UnsavedChangesRegistry;

class WindowRoot : public QWidget
{
    Q_OBJECT

public:
    ~WindowRoot() override;

    // The content, or none while the failure screen shows.
    QWidget* content() const { return m_content; }
    QWidget* failureScreen() const { return m_failureScreen; }
    bool showsFailureScreen() const { return m_failureScreen != nullptr; }
    const AppServices& services() const { return m_services; }
    // Which company sheet the window shows; the company menu reaches it through the focused window.
    CompanySheetPresenter& companySheets() { return m_companySheets; }

    // The window's subtitle: the active company's name while the user keeps at least two, else empty.
    QString subtitle() const;

    virtual AppState* appState() const { return nullptr; }
    virtual UnsavedChangesRegistry* unsavedChanges() const = 0;

Q_SIGNALS:
    void contentChanged();
    void subtitleChanged();
    void appStateChanged();

protected:
    WindowRoot(const AppServices& services, QWidget* parent);
    // Builds the screen shown while the store is loaded; called again after a successful retry.
    virtual QWidget* makeContent() = 0;
    // Shows the screen that matches the load state; subclasses call it once they are built.
    void evaluate();

private:
    AppServices m_services;
    CompanySheetPresenter m_companySheets;
    QStackedLayout* m_stack;
    QWidget* m_content = nullptr;
    QWidget* m_failureScreen = nullptr;
};
