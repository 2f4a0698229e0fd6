// The receipt intake of one window.
#include "receipts/views/ReceiptIntakeHost.h"

#include "receipts/views/ReceiptDropOverlay.h"
#include "receipts/views/ReceiptProgressBadge.h"

#include "app/logic/AppLockManager.h"
#include "model/Expense.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/intake/ReceiptBatchNumbering.h"
#include "store/LocalizedStrings.h"
#include "ui/RatingPromptWatcher.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ReviewRequestBridge.h"
#include "ui/views/SheetDialog.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

// Dynamic property names set on the content widget. receiverID() and of() look for them while
// climbing the parents, so setter and readers must use the same constants.
const char receiverProperty[] = "receiptReceiverID";
const char hostProperty[] = "receiptIntakeHost";

QString hostText(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

} // namespace

// The host is a child of the content widget and lives as long as it does. The state decides what
// is to be shown; this class feeds it window and drag events and turns its signals into alerts,
// sheets and the badge.
ReceiptIntakeHost::ReceiptIntakeHost(QWidget* content, Services services)
    : QObject(content)
    , m_content(content)
    , m_services(std::move(services))
    , m_overlay(new ReceiptDropOverlay(QStringLiteral("Beleg hier ablegen"), QStringLiteral("receipt.drop.hint"), content))
    , m_badge(new ReceiptProgressBadge(content))
    , m_ratingBridge(new ReviewRequestBridge(content))
{
    // The state reaches the window only through these callbacks. Those that capture `this` rely on
    // the state being a child of the host, which keeps it from outliving the host.
    ReceiptIntakeState::Services state;
    state.context = &m_services.viewContext;
    state.storedDigests = m_services.storedDigests;
    state.createExpenses = m_services.createExpenses;
    ObjectContext* context = &m_services.viewContext;
    // The numbers of the new expenses go to the counter database the application is attached to.
    state.assignNumbers = [context](const QList<ObjectID>& expenses) {
        ReceiptBatchNumbering::assign(*context, expenses, AttachedNumberAuthority::currentNumberAuthority());
    };
    state.windowShowsSheet = [this] { return windowShowsSheet(); };
    state.bringForward = [this] { bringForward(); };
    m_state = new ReceiptIntakeState(m_services.inbox, std::move(state), m_services.scheduler, this);
    // Set on the content, not on the window: a widget outside the content's subtree finds neither
    // receiver nor host by climbing its parents.
    content->setProperty(receiverProperty, m_state->receiverID());
    content->setProperty(hostProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    content->setAcceptDrops(true);
    content->installEventFilter(this);
    m_ratingBridge->hide();
    // lockedChanged reports changes only, so a window created while the application is locked
    // needs the present value here.
    m_state->setLocked(m_services.lock.isLocked());
    connect(&m_services.lock, &AppLockManager::lockedChanged, this, [this](bool locked) {
        m_state->setLocked(locked);
        if (locked)
            setDropTargeted(false);
    });
    connect(m_state, &ReceiptIntakeState::presentationChanged, this, &ReceiptIntakeHost::present);
    connect(m_state, &ReceiptIntakeState::progressTextChanged, this, [this] { m_badge->setText(m_state->progressText()); });
    // A rating request for this window waits until it shows nothing of the intake and no sheet.
    m_rating = new RatingPromptWatcher(
        m_state->receiverID(),
        [this] { return m_state->isBusy() || m_state->isBlocked() || m_state->isLocked() || windowShowsSheet(); },
        [this] { m_ratingBridge->setTrigger(true); }, this);
}

// What is on screen goes first, with its connections cut, so that closing an alert here isn't
// taken for the user's answer and passed to the state.
ReceiptIntakeHost::~ReceiptIntakeHost()
{
    closeShown();
    // The window goes: deliveries for it go to another window. A window only hidden (minimised, or
    // covered while the application is locked) keeps its receiver.
    m_state->windowDisappeared();
}

// The nearest ancestor carrying the property wins, the widget itself included. parentWidget() also
// leads from a dialog to its owner, so a dialog parented inside the content finds the same
// receiver. A null widget gives none.
std::optional<QUuid> ReceiptIntakeHost::receiverID(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant id = w->property(receiverProperty);
        if (id.isValid())
            return id.toUuid();
    }
    return std::nullopt;
}

ReceiptIntakeHost* ReceiptIntakeHost::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant host = w->property(hostProperty);
        if (host.isValid())
            return qobject_cast<ReceiptIntakeHost*>(host.value<QObject*>());
    }
    return nullptr;
}

// Asks for the company's identity afresh and keeps it in the host, so a later drop of picture data
// uses it too. Without an identity service the last stored one counts, and without a host an empty
// identity.
ReceiptFileLoader::Reading ReceiptIntakeHost::reading(const QWidget* widget)
{
    ReceiptIntakeHost* host = widget ? of(widget) : nullptr;
    if (host && host->m_services.identity)
        host->m_identity = host->m_services.identity();
    return ReceiptFileLoader::Reading::forIdentity(host ? host->m_identity : ReceiptRecognition::OwnIdentity {});
}

// False means that nothing was requested, because the widget belongs to no intake window or the
// list is empty; the caller can then choose another way.
bool ReceiptIntakeHost::requestReview(const QWidget* from, const QList<Expense*>& expenses)
{
    ReceiptIntakeHost* host = from ? of(from) : nullptr;
    if (!host || expenses.isEmpty())
        return false;
    // The request carries object IDs instead of pointers, so it doesn't depend on the expense
    // objects staying alive until the review opens.
    QList<ObjectID> ids;
    for (const Expense* expense : expenses)
        ids.append(expense->objectID());
    host->state().requestReview(ids);
    return true;
}

// The state is told first; then a running drag loses its overlay. Unblocking doesn't bring the
// overlay back, which takes a new drag entering the window.
void ReceiptIntakeHost::setBlocked(bool blocked)
{
    m_state->setBlocked(blocked);
    if (blocked)
        setDropTargeted(false);
}

// Covers more than SheetDialog: an application-modal window blocks this window wherever it
// belongs, while a window-modal one counts only if its parent lies in this window. The host's own
// alerts aren't left out of the search.
bool ReceiptIntakeHost::windowShowsSheet() const
{
    const QWidget* window = m_content->window();
    if (SheetDialog::hasSheet(window))
        return true;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Hidden and non-modal windows, such as a second main window, don't keep the user from
        // this one.
        if (top == window || !top->isVisible() || top->windowModality() == Qt::NonModal)
            continue;
        if (top->windowModality() == Qt::ApplicationModal)
            return true;
        if (top->parentWidget() && top->parentWidget()->window() == window)
            return true;
    }
    return false;
}

void ReceiptIntakeHost::bringForward()
{
    QWidget* window = m_content->window();
    // Clears just the minimised bit, so a window that was maximised before comes back maximised.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    // Where the window system keeps the focus elsewhere, the window asks for attention.
    if (!window->isActiveWindow())
        QApplication::alert(window);
}

void ReceiptIntakeHost::refreshIdentity()
{
    if (m_services.identity)
        m_identity = m_services.identity();
    // The closure holds a copy and not the host, so the inbox can call it after this window is
    // gone. It also means that a changed identity reaches the inbox only at the next refresh, on
    // showing or activating the window.
    const ReceiptRecognition::OwnIdentity identity = m_identity;
    // Files the inbox reads by path are read for this window's company.
    m_services.inbox.setReading([identity] { return ReceiptFileLoader::Reading::forIdentity(identity); });
}

// ---- Window and drag events --------------------------------------------------------------------------

bool ReceiptIntakeHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_content)
        return QObject::eventFilter(watched, event);
    // Returning true keeps the event from the content widget. The drag cases do so, while showing
    // and activation are only observed and go on to the widget.
    switch (event->type()) {
    case QEvent::Show:
        refreshIdentity();
        m_state->windowAppeared(m_content->isActiveWindow());
        m_badge->setText(m_state->progressText());
        break;
    case QEvent::WindowActivate:
        // Activation can reach a content widget that is not visible; that must not count as the
        // window having appeared.
        if (m_content->isVisible()) {
            refreshIdentity();
            m_state->windowAppeared(true);
        }
        break;
    case QEvent::DragEnter:
        return dragEntered(static_cast<QDropEvent*>(event));
    case QEvent::DragMove:
        // Moves are accepted only after dragEntered took the drag. Once locking or blocking clears
        // the flag, they go on to the content widget unaccepted.
        if (m_dropTargeted) {
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::DragLeave:
        setDropTargeted(false);
        return true;
    case QEvent::Drop:
        return dropped(static_cast<QDropEvent*>(event));
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Takes the base class QDropEvent, from which the drag enter event derives. Local files or receipt
// data suffice; other drags are ignored but still consumed, so the content widget doesn't see
// them.
bool ReceiptIntakeHost::dragEntered(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const bool receipt = data
        && (!ReceiptFileLoader::localFiles(data->urls()).isEmpty() || ReceiptFileLoader::preferredReceiptType(*data));
    // Locked or blocked: the drag is refused and no overlay shows.
    if (!receipt || !m_state->acceptsFiles()) {
        event->ignore();
        return true;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
    return true;
}

bool ReceiptIntakeHost::dropped(QDropEvent* event)
{
    // The overlay goes before anything is checked, so it disappears for a refused drop too.
    setDropTargeted(false);
    const QMimeData* data = event->mimeData();
    // Checked again although dragEntered did so, because the window can become locked or blocked
    // while the drag hovers over it.
    if (!data || !m_state->acceptsFiles()) {
        event->ignore();
        return true;
    }
    const QStringList paths = ReceiptFileLoader::localFiles(data->urls());
    bool taken = false;
    // Files go before embedded data: a drop that offers a file path and picture data at once is
    // received once, by its path.
    if (!paths.isEmpty()) {
        taken = m_state->receive(paths, ReceiptOrigin::drop);
    } else if (ReceiptFileLoader::preferredReceiptType(*data)) {
        // Picture or PDF data without a file: read off the interface thread from a copy of the drop.
        auto copy = std::make_shared<QMimeData>();
        for (const QString& format : data->formats())
            copy->setData(format, data->data(format));
        // Built here on the interface thread, so the worker needs no access to the host. The mime
        // data is copied for a like reason: the event's own data is valid only while the drop is
        // being handled.
        const ReceiptFileLoader::Reading reading = ReceiptFileLoader::Reading::forIdentity(m_identity);
        taken = m_state->receive(
            [copy, reading](std::function<void(ReceiptFileLoader::LoadResult)> finish) {
                QThreadPool::globalInstance()->start(
                    [copy, reading, finish] { finish(ReceiptFileLoader::load(*copy, reading)); });
            },
            ReceiptOrigin::drop);
    }
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
    return true;
}

void ReceiptIntakeHost::setDropTargeted(bool targeted)
{
    // A wish to show is turned down while the state takes no files; a wish to hide always passes.
    // The comparison below then keeps repeated calls from starting another fade.
    targeted = targeted && m_state->acceptsFiles();
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
    m_overlay->setShown(targeted);
}

// ---- Presentations -----------------------------------------------------------------------------------

void ReceiptIntakeHost::closeShown()
{
    m_shownID = {};
    if (QMessageBox* alert = std::exchange(m_alert, nullptr)) {
        // Without this, close() would emit finished and the handler would run as if the user had
        // dismissed the alert, for example cancelling a confirmation that was merely being
        // replaced.
        alert->disconnect(this);
        alert->close();
        alert->deleteLater();
    }
    if (SheetDialog* sheet = std::exchange(m_sheet, nullptr)) {
        sheet->disconnect(this);
        sheet->reject();
    }
}

// At most one presentation stands at a time, so an earlier alert or sheet is closed first. The ID
// is stored so that present() recognises what is already on screen.
void ReceiptIntakeHost::showAlert(QMessageBox* alert, QUuid id)
{
    closeShown();
    m_shownID = id;
    m_alert = alert;
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // Lines of failures and counts read better at a comfortable width; the house look stays.
    alert->setStyleSheet(
        alert->styleSheet() + QStringLiteral(" QLabel#qt_msgbox_informativelabel { min-width: 340px; }"));
    // open() returns at once; the answer comes through the finished handler that present()
    // connected beforehand.
    alert->open();
}

void ReceiptIntakeHost::showSheet(QWidget* content, QUuid id)
{
    closeShown();
    m_shownID = id;
    auto* sheet = new SheetDialog(m_content->window());
    sheet->setObjectName(QStringLiteral("receiptIntakeSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Escape and the close box do nothing: the sheet closes only through its flow.
    sheet->setInteractiveDismissDisabled(true);
    sheet->setMinimumSize(sheetMinimumSize);
    sheet->resize(sheetIdealSize);
    sheet->setWindowTitle(content->windowTitle());
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the sheet the parent of the content, so the flow is deleted together with
    // the sheet.
    layout->addWidget(content);
    m_sheet = sheet;
    sheet->present();
}

// Called by the finished handlers before they tell the state anything. The state's answer may lead
// straight to another present(), which must not find the closing alert still recorded as shown.
void ReceiptIntakeHost::forgetAlert()
{
    m_alert = nullptr;
    m_shownID = {};
}

// Builds the callback that a flow calls when it is done. The member pointer selects which part of
// the state is closed, closeCapture or closeReview, so both flows share the same steps.
std::function<void()> ReceiptIntakeHost::sheetFinisher(void (ReceiptIntakeState::*close)())
{
    // The flow may finish after the host is gone with its window.
    QPointer<ReceiptIntakeHost> self(this);
    return [self, close] {
        if (!self)
            return;
        // The sheet is accepted and forgotten before the state is told, so that a following
        // presentation isn't opened on top of it or mistaken for it.
        if (SheetDialog* sheet = std::exchange(self->m_sheet, nullptr)) {
            sheet->disconnect(self);
            sheet->accept();
        }
        self->m_shownID = {};
        (self->m_state->*close)();
    };
}

// Runs on each presentationChanged and shows the first thing that is set, in this order: failure
// report, confirmation, result, capture, review. What stands further back waits for a later
// signal.
void ReceiptIntakeHost::present()
{
    ReceiptIntakeState& s = *m_state;
    if (const auto& report = s.failureReport()) {
        // The signal can come again for the same report; the matching ID keeps the open alert
        // instead of closing and rebuilding it. The other branches do the same.
        if (m_shownID == report->id)
            return;
        auto* alert = new HouseAlert(QMessageBox::Warning, report->title(), report->title(), QMessageBox::NoButton,
            m_content->window());
        alert->setObjectName(QStringLiteral("failureReport"));
        alert->setInformativeText(report->message());
        alert->addButton(hostText("OK"), QMessageBox::RejectRole);
        // Connected before showAlert() opens the alert. There is a single button, so any way of
        // closing it acknowledges the report.
        connect(alert, &QMessageBox::finished, this, [this] {
            forgetAlert();
            m_state->closeFailureReport();
        });
        showAlert(alert, report->id);
        return;
    }
    if (const auto& confirmation = s.batchConfirmation()) {
        if (m_shownID == confirmation->id)
            return;
        auto* alert = new HouseAlert(QMessageBox::Question, confirmation->title(), confirmation->title(),
            QMessageBox::NoButton, m_content->window());
        alert->setObjectName(QStringLiteral("batchConfirmation"));
        alert->setInformativeText(ReceiptBatchConfirmation::message());
        // Stays null when the confirmation offers no title for this choice. The alert then has two
        // buttons, and the default moves from "onlyNew" to "all".
        QPushButton* onlyNew = nullptr;
        if (!confirmation->onlyNewTitle().isEmpty()) {
            onlyNew = alert->addButton(confirmation->onlyNewTitle(), QMessageBox::AcceptRole);
            onlyNew->setObjectName(QStringLiteral("onlyNew"));
        }
        QPushButton* all = alert->addButton(hostText("Alle übernehmen"), QMessageBox::AcceptRole);
        all->setObjectName(QStringLiteral("all"));
        alert->addButton(hostText("Abbrechen"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
        alert->setDefaultButton(onlyNew ? onlyNew : all);
        connect(alert, &QMessageBox::finished, this, [this, alert, onlyNew, all] {
            // Two buttons share the accept role, so the role can't tell the choices apart and the
            // clicked button is compared instead. Escape or a missing button ends in the last
            // branch and cancels.
            QAbstractButton* clicked = alert->clickedButton();
            forgetAlert();
            if (onlyNew && clicked == onlyNew)
                m_state->importOnlyNew();
            else if (clicked == all)
                m_state->importAll();
            else
                m_state->cancelConfirmation();
        });
        showAlert(alert, confirmation->id);
        return;
    }
    if (const auto& result = s.batchResult()) {
        if (m_shownID == result->id)
            return;
        auto* alert = new HouseAlert(QMessageBox::Information, result->title(), result->title(), QMessageBox::NoButton,
            m_content->window());
        alert->setObjectName(QStringLiteral("batchResult"));
        alert->setInformativeText(result->message());
        // Stays null when nothing was created, as there is nothing to review. With three created
        // expenses the alert offers reviewing now or later, with reviewing as the default.
        QPushButton* review = nullptr;
        if (result->created.isEmpty()) {
            alert->addButton(hostText("OK"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("ok"));
        } else {
            review = alert->addButton(hostText("Jetzt prüfen"), QMessageBox::AcceptRole);
            review->setObjectName(QStringLiteral("reviewNow"));
            alert->addButton(hostText("Später"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("later"));
            alert->setDefaultButton(review);
        }
        connect(alert, &QMessageBox::finished, this, [this, alert, review] {
            // The null check comes first: without a review button, a null clickedButton() would
            // otherwise compare equal and start a review.
            const bool reviewing = review && alert->clickedButton() == review;
            forgetAlert();
            if (reviewing)
                m_state->reviewNow();
            else
                m_state->closeResult();
        });
        showAlert(alert, result->id);
        return;
    }
    if (const auto& file = s.captureFile()) {
        if (m_shownID == file->id)
            return;
        // The flow receives its finisher on creation, before the sheet exists. That works because
        // the finisher looks up the host's sheet when it is called.
        QWidget* flow = m_services.captureFlow(*file, sheetFinisher(&ReceiptIntakeState::closeCapture));
        showSheet(flow, file->id);
        return;
    }
    if (const auto& request = s.reviewRequest()) {
        if (m_shownID == request->id)
            return;
        auto* flow = new ExpenseReviewFlow(m_services.viewContext, request->expenseIDs, request->recognitions, m_services.reviewEditor,
            sheetFinisher(&ReceiptIntakeState::closeReview));
        showSheet(flow, request->id);
        return;
    }
    // Nothing to show (free, importing or in the pause between two presentations).
    if (m_alert || m_sheet)
        closeShown();
}
