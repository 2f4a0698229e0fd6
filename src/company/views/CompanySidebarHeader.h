// The sidebar's company header: the active company's monogram and name, and a menu that switches to
// another company (asking first while input is unsaved anywhere) or adds and manages companies.
// It shows only while the user keeps at least two companies.
#pragma once

#include <QPointer>
#include <QToolButton>

class ActiveCompany;
class CompanyMonogram;
class CompanySheetPresenter;
class CompanySwitchPrompt;
class ObjectContext;
class QMenu;
class StyledLabel;

class CompanySidebarHeader : public QToolButton
{
    Q_OBJECT

public:
    // `sheets` is the window's company sheet presenter; without it the menu offers only the switch.
    CompanySidebarHeader(ObjectContext& viewContext, ActiveCompany& activeCompany, CompanySheetPresenter* sheets,
        QWidget* parent = nullptr);

    // Whether the header is wanted: at least two companies that are not archived.
    static bool isWanted(const ActiveCompany& activeCompany);

    CompanyMonogram* monogram() const { return m_monogram; }
    QString nameText() const;
    CompanySwitchPrompt* switchPrompt() const { return m_prompt; }
    // The menu with the companies, filled anew each time it opens.
    QMenu* companyMenu() const { return m_menu; }
    void fillMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ActiveCompany& m_activeCompany;
    QPointer<CompanySheetPresenter> m_sheets;
    CompanySwitchPrompt* m_prompt;
    CompanyMonogram* m_monogram;
    StyledLabel* m_name;
    QMenu* m_menu;
};
