// The entry screen of all settings: a centred column of cards (the companies while the user keeps
// several, the settings rows, the application lock and the about card with version, system and the
// legal pages). Each row pushes its screen onto the view's own navigation; a screen whose editor
// holds unsaved input asks before going back.
#pragma once

#include "app/AppServices.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class CompanySheetPresenter;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class SettingsActionRow;
class SettingsCard;

class SettingsView : public QWidget
{
    Q_OBJECT

public:
    // One row of the settings rows card and the screen it opens.
    struct Row
    {
        QString name;
        QString icon;
        QColor iconColor;
        QString title;
        QString subtitle;
        // Builds the destination; none while that screen does not exist (the row is not shown).
        std::function<QWidget*()> destination;
    };

    SettingsView(const AppServices& services, CompanySheetPresenter* companySheets, QWidget* parent = nullptr);
    ~SettingsView() override;

    // The rows, top to bottom.
    QList<Row> rowTable();
    // The drawn rows of the rows card by name.
    SettingsActionRow* row(const QString& name) const;
    SettingsCard* rowsCard() const { return m_rowsCard; }
    QWidget* companyCard() const { return m_companyCard; }
    SettingsCard* aboutCard() const { return m_aboutCard; }
    QLabel* versionLabel() const { return m_version; }
    QLabel* systemLabel() const { return m_system; }

    // The screen on top: the root column or a pushed destination.
    QWidget* currentScreen() const;
    void push(QWidget* screen, const QString& title);
    // Back to the root, asking first while an editor of the screen holds unsaved input.
    void popToRoot();

    // The user keeps more than one company or has archived one.
    static bool managesSeveralCompanies(const ActiveCompany& activeCompany);
    // "Version 1.4 (27)": the application's version, "1.0" when it has none, with the build number.
    static QString versionText();

private:
    void rebuildRows();
    void updateCompanyCard();
    SettingsCard* buildAboutCard();

    AppServices m_services;
    QPointer<CompanySheetPresenter> m_companySheets;
    QStackedWidget* m_stack;
    QScrollArea* m_root;
    QVBoxLayout* m_column;
    QWidget* m_companyCard = nullptr;
    SettingsCard* m_rowsCard;
    SettingsCard* m_aboutCard = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_system = nullptr;
    QList<SettingsActionRow*> m_rows;
};
