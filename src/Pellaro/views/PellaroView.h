// The feedback package's one screen: tabs for wishes and bug reports with marks where another tab
// has news, the list of the chosen kind, a button for a new entry and the confirmation once sent.
// It takes everything from the configuration the host installed.
#pragma once

#include "Pellaro/FeedbackItem.h"
#include "Pellaro/views/SubmitFeedbackView.h"

#include <QDialog>
#include <QMessageBox>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class FeedbackListView;
class FeedbackStore;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

class PellaroView : public QWidget
{
    Q_OBJECT

public:
    explicit PellaroView(QWidget* parent = nullptr);
    ~PellaroView() override;

    FeedbackStore* store() const { return m_store; }
    FeedbackKind selectedKind() const { return m_selectedKind; }
    void setSelectedKind(FeedbackKind kind);
    QList<FeedbackKind> tabs() const;
    // The tab's text, with " •" where another tab than the selected one holds unread answers.
    QString tabTitle(FeedbackKind kind) const;

    bool isConfiguredState() const;
    QTabBar* tabBar() const { return m_tabBar; }
    FeedbackListView* list() const { return m_list; }
    QPushButton* newEntryButton() const { return m_newEntry; }
    QDialog* composeSheet() const { return m_sheet; }
    SubmitFeedbackView* composeForm() const { return m_form; }
    QMessageBox* confirmationAlert() const { return m_alert; }

    void compose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void buildMain();
    void updateTabs();
    void sheetClosed();

    FeedbackStore* m_store = nullptr;
    bool m_starting = false;
    FeedbackKind m_selectedKind = FeedbackKind::wish;
    std::optional<QString> m_pendingConfirmation;
    QStackedWidget* m_stack;
    QWidget* m_placeholder;
    QWidget* m_main = nullptr;
    QTabBar* m_tabBar = nullptr;
    FeedbackListView* m_list = nullptr;
    QPushButton* m_newEntry = nullptr;
    QPointer<QDialog> m_sheet;
    QPointer<SubmitFeedbackView> m_form;
    QPointer<QMessageBox> m_alert;
};

// The bug-report form on its own, for a host that offers "report a problem" outside the feedback
// screen; it shows the not-configured note when the package has no configuration. Cancelling closes
// the window that hosts it; a sent report leaves its confirmation in place of the form. Closing that
// window or pressing Escape asks first when typed text would be lost.
class FeedbackReportForm : public QWidget
{
    Q_OBJECT

public:
    explicit FeedbackReportForm(QWidget* parent = nullptr);
    SubmitFeedbackView* form() const { return m_form; }
    QLabel* note() const { return m_note; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_host;
    FeedbackStore* m_store = nullptr;
    QPointer<SubmitFeedbackView> m_form;
    // The warning symbol and the note above the form, on a panel of their own.
    QWidget* m_notePanel;
    QLabel* m_symbol;
    QLabel* m_note;
};
