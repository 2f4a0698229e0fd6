// The receipt intake of one window, wrapped around the window's whole content: it gives the window
// its receiver with the receipt inbox, takes files and picture data dropped on the window (unless the
// application is locked or the window blocked), shows the drop overlay and the progress badge, and
// presents what the intake's state asks for: the failure report, the capture sheet of one file, the
// batch confirmation and result, and the review sheet. A store-rating request waits until the window
// is free of all of it.
#pragma once

#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptRecognition.h"
#include "receipts/intake/ReceiptIntakeState.h"
#include "receipts/views/ExpenseReviewFlow.h"
#include "ui/views/SheetDialog.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AppLockManager;
class Expense;
class ObjectContext;
class RatingPromptWatcher;
class ReceiptDropOverlay;
class ReceiptProgressBadge;
class ReviewRequestBridge;

class ReceiptIntakeHost : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        ReceiptInbox& inbox;
        AppLockManager& lock;
        ObjectContext& viewContext;
        // The identity of the window's company (and the names of all companies) for recognition.
        std::function<ReceiptRecognition::OwnIdentity()> identity;
        // The capture flow of one received file in a sheet; `close` ends it.
        std::function<QWidget*(const PendingOriginal& file, std::function<void()> close)> captureFlow;
        // The window's expense editor, for the review.
        ExpenseReviewFlow::EditorFactory reviewEditor;
        // The batch's stored-digest lookup and expense creation.
        std::function<QSet<QString>(const QSet<QString>& digests)> storedDigests;
        std::function<void(const QList<PendingOriginal>& files, std::function<void(qint64)> progress,
            std::function<void(ReceiptIntakeState::BatchOutcome)> done)>
            createExpenses;
        // Replaces the timers of the state (tests).
        ReceiptIntakeState::Scheduler scheduler;
    };

    // Sheets of the intake have at least this size and open at the ideal one.
    static constexpr QSize sheetMinimumSize { 960, 700 };
    static constexpr QSize sheetIdealSize { 1100, 780 };

    ReceiptIntakeHost(QWidget* content, Services services);
    ~ReceiptIntakeHost() override;

    // The receiver of the window the widget is shown in: the one its intake host registered; none
    // outside a host. Screens that start an import hand it to the inbox as preferred receiver.
    static std::optional<QUuid> receiverID(const QWidget* widget);
    // The intake host of the window the widget is shown in; none outside a host.
    static ReceiptIntakeHost* of(const QWidget* widget);
    // How files picked in the widget's window are read: for its company's identity, with recognition
    // as the setting says; outside a host without an identity.
    static ReceiptFileLoader::Reading reading(const QWidget* widget);
    // A screen's request to review expenses: the review sheet of the widget's window opens for them
    // after the pause. False outside a host or without expenses.
    static bool requestReview(const QWidget* from, const QList<Expense*>& expenses);

    ReceiptIntakeState& state() const { return *m_state; }
    void setBlocked(bool blocked);

    // Whether the window shows a sheet or a modal dialog, of the intake or any other part.
    bool windowShowsSheet() const;
    // Restores the window when minimised, raises and activates it; where the window system refuses
    // the focus, the window asks for attention.
    void bringForward();

    // ---- Parts (tests) ---------------------------------------------------------------------------
    ReceiptDropOverlay* overlay() const { return m_overlay; }
    ReceiptProgressBadge* badge() const { return m_badge; }
    // The report, confirmation or result shown now.
    QMessageBox* alert() const { return m_alert; }
    // The capture or review sheet shown now.
    SheetDialog* sheet() const { return m_sheet; }
    ReviewRequestBridge* ratingBridge() const { return m_ratingBridge; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dragEntered(QDropEvent* event);
    bool dropped(QDropEvent* event);
    void setDropTargeted(bool targeted);
    void present();
    void showAlert(QMessageBox* alert, QUuid id);
    void showSheet(QWidget* content, QUuid id);
    void closeShown();
    // An alert has finished: nothing is shown.
    void forgetAlert();
    // What a capture or review flow calls when it is done: the sheet closes and the state hears `close`.
    std::function<void()> sheetFinisher(void (ReceiptIntakeState::*close)());
    void refreshIdentity();

    QWidget* m_content;
    Services m_services;
    ReceiptIntakeState* m_state;
    ReceiptDropOverlay* m_overlay;
    ReceiptProgressBadge* m_badge;
    ReviewRequestBridge* m_ratingBridge;
    RatingPromptWatcher* m_rating = nullptr;
    ReceiptRecognition::OwnIdentity m_identity;
    bool m_dropTargeted = false;
    QPointer<QMessageBox> m_alert;
    QPointer<SheetDialog> m_sheet;
    // The presentation the alert or sheet shows.
    QUuid m_shownID;
};
