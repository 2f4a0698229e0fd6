// The settings' data-import screen: one sentence on what can be imported and an entry each for
// clients and catalog items; an entry opens a fresh import wizard over the hub, "Fertig" returns.
#pragma once

#include "csv_import/ImportKind.h"
#include "csv_import/views/CSVImportView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ActiveCompany;
class CompanyProfile;
class PersistentContainer;
class QAbstractButton;
class QStackedWidget;

class DataImportHubView : public QWidget
{
    Q_OBJECT

public:
    // The profile is asked for each time an entry is followed (none while the company has none).
    DataImportHubView(PersistentContainer& container, ActiveCompany& activeCompany,
        std::function<CompanyProfile*()> profile, QWidget* parent = nullptr);

    QAbstractButton* entry(ImportKind kind) const;
    // The wizard on top of the hub, none while the hub itself shows.
    CSVImportView* wizard() const { return m_wizard; }
    QWidget* companyLine() const { return m_companyLine; }
    void openWizard(ImportKind kind);

private:
    void closeWizard();

    PersistentContainer& m_container;
    std::function<CompanyProfile*()> m_profile;
    QStackedWidget* m_stack;
    QWidget* m_hub;
    QWidget* m_companyLine = nullptr;
    QAbstractButton* m_clients;
    QAbstractButton* m_catalog;
    QPointer<CSVImportView> m_wizard;
};
