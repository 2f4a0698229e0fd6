// The two-column layout of a main or additional window: the list of sections on the left, the
// screen of the selected section on the right. A change of section waits for the user's decision
// while an editor of the window holds unsaved input.
#pragma once

#include "app/AppServices.h"
#include "app/logic/AppTab.h"
#include "app/ScreenFactory.h"
#include "expenses/ExpenseListFilter.h"
#include "datev/views/DatevExportView.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;
class ClientListView;
class CompanySheetPresenter;
class CompanySidebarHeader;
class CurrentCompanyProfile;
class Invoice;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QVBoxLayout;

class SidebarView : public QWidget
{
    Q_OBJECT

public:
    SidebarView(const AppServices& services, AppState& appState, QWidget* parent = nullptr);
    ~SidebarView() override;

    // Selects the section, or leaves it pending for the confirmation while editors hold input.
    void requestSection(AppTab tab);
    // The user chose to discard: the pending section is selected.
    void confirmPendingSection();
    // Once the section's screen is shown, its first control takes the focus unless the screen gave
    // it to one of its own (a list's search field): a shortcut leads into the section's content.
    void focusScreenOnceShown();

    QListWidget& list() const { return *m_list; }
    // The row of a section; none for the group headers.
    QListWidgetItem* row(AppTab tab) const;
    // The screen the detail column shows; rebuilt with every new navigation identity.
    QWidget* screen() const { return m_screen; }
    // Builds this window's detail and editor screens.
    const ScreenFactory& screens() const { return m_screens; }
    // The active company with the company switch; hidden with a single company.
    CompanySidebarHeader* companyHeader() const { return m_companyHeader; }
    // The confirmation of a pending section change while it is shown.
    QMessageBox* sectionAlert() const { return m_sectionAlert; }

private:
    void buildRows();
    void syncSelection();
    void rebuildScreen();
    void updateDatevRow();
    void updateHeaderFonts();
    // The column is at least as wide as its widest row at the current text size.
    void fitColumnToRows();
    void showSectionAlert();
    void listRowChanged(int row);
    // One builder per section; a section without its own screen shows its title.
    QWidget* makeScreen(AppTab tab, QWidget* parent);
    QWidget* makeDashboard(QWidget* parent);
    QWidget* makeReport(QWidget* parent);
    QWidget* makeSupplierList(QWidget* parent);
    QWidget* makeClientList(QWidget* parent);
    // Every screen reached from a client opens over the client list, wired as in its own section.
    void connectClientDocuments(ClientListView* clients);
    QWidget* makeTrash(QWidget* parent);
    QWidget* makeFeedback(QWidget* parent);
    QWidget* makeSettings(QWidget* parent);
    QWidget* makeInvoiceList(QWidget* parent);
    QWidget* makeQuoteList(QWidget* parent);
    QWidget* makeCatalogList(QWidget* parent);
    QWidget* makeRecurringScreen(QWidget* parent);
    QWidget* makeExpenseList(QWidget* parent);
    QWidget* makeDatevExport(QWidget* parent);
    DatevExportView::Services datevExportServices() const;
    QWidget* makePlaceholder(AppTab tab, QWidget* parent);
    void rebuildOnCompanyChange(QObject* screen);
    // The company sheets of the window this sidebar sits in.
    CompanySheetPresenter* companySheets() const;

    AppServices m_services;
    AppState& m_appState;
    CurrentCompanyProfile* m_profile;
    ScreenFactory m_screens;
    CompanySidebarHeader* m_companyHeader = nullptr;
    QListWidget* m_list;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_detailLayout;
    QWidget* m_screen = nullptr;
    QList<QListWidgetItem*> m_headers;
    QPointer<QMessageBox> m_sectionAlert;
    bool m_syncing = false;
    // The filter the next expense list starts from (the dashboard's open expenses); the default after it.
    ExpenseListFilter m_nextExpenseFilter;
};
