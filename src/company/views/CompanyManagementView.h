// The company management: the companies that are not archived with the add row, the archived ones in
// a section of their own, and a note; a row opens the company's own screen, from which its profile
// form can be opened. The screens stack like a navigation with a back button; "Fertig" closes.
#pragma once

#include "company/CompanyEntry.h"
#include "company/views/CompanyDetailManagementView.h"
#include "company/views/CompanyProfileView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ActiveCompany;
class CompanyRowLabel;
#include "company/CompanySheetPresenter.h"
class ObjectContext;
class QPushButton;
class QStackedWidget;
class SettingsCard;
class StyledLabel;

class CompanyManagementView : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::function<void()> onClose;
        // The profile form of a company was opened; the caller attaches its unsaved-input guard and
        // gets the action that leaves the form.
        std::function<void(CompanyProfileView* form, std::function<void()> leave)> onProfileOpened;
    };

    CompanyManagementView(ObjectContext& viewContext, ActiveCompany& activeCompany, CompanySheetPresenter* sheets,
        Options options, QWidget* parent = nullptr);
    ~CompanyManagementView() override;

    // ---- Navigation ---------------------------------------------------------------------------------
    CompanyDetailManagementView* openDetail(const CompanyEntry& entry);
    CompanyProfileView* openProfile(const CompanyEntry& entry);
    // One screen back; refused while the profile form holds unsaved input.
    bool goBack();
    int depth() const;
    CompanyDetailManagementView* detailView() const { return m_detail; }
    CompanyProfileView* profileView() const { return m_profile; }

    // ---- What the list shows ------------------------------------------------------------------------
    QString titleText() const;
    QList<CompanyRowLabel*> activeRows() const { return m_activeRows; }
    QList<CompanyRowLabel*> archivedRows() const { return m_archivedRows; }
    bool showsArchivedSection() const;
    SettingsCard* activeCard() const { return m_activeCard; }
    SettingsCard* archivedCard() const { return m_archivedCard; }
    QPushButton* doneButton() const { return m_done; }
    QPushButton* backButton() const { return m_back; }

private:
    void rebuildList();
    void push(QWidget* screen, const QString& title);
    void updateBar();

    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    QPointer<CompanySheetPresenter> m_sheets;
    Options m_options;

    QPushButton* m_back = nullptr;
    StyledLabel* m_title = nullptr;
    QPushButton* m_done = nullptr;
    QStackedWidget* m_stack = nullptr;
    QStringList m_titles;
    SettingsCard* m_activeCard = nullptr;
    QWidget* m_archivedSection = nullptr;
    SettingsCard* m_archivedCard = nullptr;
    QList<CompanyRowLabel*> m_activeRows;
    QList<CompanyRowLabel*> m_archivedRows;
    QPointer<CompanyDetailManagementView> m_detail;
    QPointer<CompanyProfileView> m_profile;
};
