// The feedback root screen and the stand-alone report form.
#include "Pellaro/views/PellaroView.h"

#include "Pellaro/APIClient.h"
#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/FeedbackStore.h"
#include "Pellaro/Pellaro.h"
#include "Pellaro/PellaroStrings.h"
#include "Pellaro/UserIdentifier.h"
#include "Pellaro/views/FeedbackListView.h"
#include "Pellaro/views/PellaroControls.h"
#include "Pellaro/views/StatusBadge.h"
#include "Pellaro/views/SubmitFeedbackView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The warning symbol of the desktop's icon theme, the style's own where the theme has none.
QLabel* warningSymbol(QWidget* parent)
{
    auto* symbol = new QLabel(parent);
    // FeedbackReportForm finds this label through findChild with this exact object name, so a
    // rename here alone would leave its m_symbol null.
    symbol->setObjectName(QStringLiteral("feedbackNotConfiguredSymbol"));
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(PellaroLook::unavailableSymbol(PellaroLook::secondaryTextColour(parent), parent->devicePixelRatioF()));
    symbol->setAccessibleName(QString());
    return symbol;
}

QLabel* notConfiguredNote(QWidget* parent)
{
    auto* note = new QLabel(PellaroStrings::text("fw.error.not_configured"), parent);
    // This name is a lookup key as well: FeedbackReportForm fetches the label by it and later
    // writes the confirmation into it.
    note->setObjectName(QStringLiteral("feedbackNotConfigured"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    QFont font = note->font();
    // The size is a factor of the label's own font, so the note grows with the desktop's text
    // size: 10 pt becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setWeight(QFont::DemiBold);
    note->setFont(font);
    return note;
}

// The symbol above the note, both centred in the free room.
QWidget* notConfiguredPanel(QWidget* parent)
{
    // The panel starts without a parent because setWidget below hands it to the scroll area, which
    // then owns and deletes it.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("feedbackNotConfiguredPanel"));
    auto* column = new QVBoxLayout(panel);
    column->addStretch(1);
    column->addWidget(warningSymbol(panel));
    // The note says in the user's words what this means and who sets it up, then, quieter, what the
    // one who sets it up needs. They wrap at a readable width however wide the window is.
    auto* texts = new QWidget(panel);
    texts->setMaximumWidth(460);
    auto* lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(notConfiguredNote(texts));
    auto* user = new QLabel(PellaroStrings::text("fw.not_configured.user"), texts);
    user->setObjectName(QStringLiteral("feedbackNotConfiguredUser"));
    user->setAlignment(Qt::AlignCenter);
    user->setWordWrap(true);
    lines->addWidget(user);
    auto* how = new QLabel(PellaroStrings::text("fw.not_configured.how"), texts);
    how->setObjectName(QStringLiteral("feedbackNotConfiguredHow"));
    how->setAlignment(Qt::AlignCenter);
    how->setWordWrap(true);
    // Selectable, so that the setup hint can be copied out of the window.
    how->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette quieter = how->palette();
    // A QLabel paints its text with the WindowText role, so changing that one role is enough to
    // quieten it.
    quieter.setColor(QPalette::WindowText, PellaroLook::secondaryTextColour(panel));
    how->setPalette(quieter);
    QFont small = how->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    how->setFont(small);
    lines->addWidget(how);
    auto* centred = new QHBoxLayout;
    // The stretches 1, 4 and 1 give the texts about two thirds of the width: some 400 of 600
    // pixels. From about 690 on, the maximum of 460 holds and the rest goes to both sides.
    centred->addStretch(1);
    centred->addWidget(texts, 4);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    // In a small window at a large text the note scrolls rather than being squeezed.
    auto* scroller = new QScrollArea(parent);
    scroller->setObjectName(QStringLiteral("feedbackNotConfiguredScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Lets the panel grow to the size of the viewport. Without it the panel would stay at its size
    // hint and the stretches would have nothing to centre in.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(panel);
    scroller->viewport()->setAutoFillBackground(false);
    // Must stay after setWidget, which switches the panel's background filling on. With both fills
    // off, the background of the page behind shows through.
    panel->setAutoFillBackground(false);
    return scroller;
}

// Neither Escape nor the window's close ends the sheet while its entry is on the way, nor before
// the user agreed to give up what they typed.
class ComposeSheet : public QDialog
{
public:
    using QDialog::QDialog;
    // Set by compose after the form is built. While it is null the sheet closes without a
    // question, and the QPointer turns null by itself if the form is deleted first.
    QPointer<SubmitFeedbackView> form;
    // QDialog leads Escape and its close event through reject, and compose connects the form's
    // cancelled signal to it as well, so this one override covers these ways out. A dialog that is
    // still visible after reject ignores its close event, which is what keeps the sheet open. A
    // successful sending leaves through accept and meets no question.
    void reject() override
    {
        if (form && form->isSending())
            return;
        if (form) {
            // The lambda has to call the base class. Once the discard is confirmed askToDiscard
            // runs its argument at once, so calling this override again would recurse without end.
            form->askToDiscard([this] { QDialog::reject(); });
            return;
        }
        QDialog::reject();
    }
};

} // namespace

// Builds only the placeholder page. The store and the main page come from start, which the first
// show event triggers, so until then m_store, m_main, m_tabBar, m_list and m_newEntry are null.
PellaroView::PellaroView(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("pellaroView"));
    setWindowTitle(PellaroStrings::text("fw.title"));
    setMinimumSize(420, 400);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);
    m_placeholder = notConfiguredPanel(m_stack);
    // The first page added to a QStackedWidget becomes its current one, so the placeholder shows
    // until start switches to m_main.
    m_stack->addWidget(m_placeholder);
}

PellaroView::~PellaroView() = default;

// True once the store exists, so it is still false while start waits for the identifier, even with
// a configuration installed.
bool PellaroView::isConfiguredState() const
{
    return m_store != nullptr;
}

// Runs again each time the view is shown. With no configuration start gives up without a trace, so
// a configuration installed later is picked up at the next show.
void PellaroView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    start();
}

// Empty until start has created the store. buildMain relies on the store being there when it fills
// the tab bar from this list.
QList<FeedbackKind> PellaroView::tabs() const
{
    return m_store ? m_store->configuration().enabledKinds() : QList<FeedbackKind>();
}

QString PellaroView::tabTitle(FeedbackKind kind) const
{
    const QString base = PellaroStrings::text(kind == FeedbackKind::bug ? "fw.tab.bugs" : "fw.tab.wishes");
    // The selected kind goes unmarked because its list is already in front of the user. Since the
    // title depends on m_selectedKind, a change of selection has to be followed by updateTabs.
    if (kind == m_selectedKind || !m_store)
        return base;
    return m_store->responses().unreadItems(kind).isEmpty() ? base : base + QStringLiteral(" •");
}

void PellaroView::start()
{
    if (m_store || m_starting)
        return;
    const std::optional<PellaroConfiguration> configuration = Pellaro::configuration();
    if (!configuration)
        return;
    // Covers the wait for the identifier, when m_store is still null. Without it a second show
    // event in that time would ask again and end in a second store and a second main page.
    m_starting = true;
    // The identifier may wait for the keyring to be unlocked; the placeholder shows meanwhile.
    UserIdentifier::shared().identifier(configuration->apiKey, this, [this, configuration](const QString& id) {
        FeedbackResponseTracker& tracker = FeedbackResponseTracker::shared();
        m_store = new FeedbackStore(*configuration, tracker, APIClient(*configuration), id, this);
        // The first enabled kind with unread answers opens first. With bug and wish enabled and
        // news only under bug, the view starts on bug instead of the default wish.
        for (FeedbackKind kind : configuration->enabledKinds()) {
            if (!tracker.unreadItems(kind).isEmpty()) {
                m_selectedKind = kind;
                break;
            }
        }
        const QList<FeedbackKind> kinds = configuration->enabledKinds();
        // Without unread answers the default wish may be a kind the configuration leaves out. If
        // only bug is enabled, front() makes bug the selection; an empty list leaves the default
        // as it is.
        if (!kinds.isEmpty() && !kinds.contains(m_selectedKind))
            m_selectedKind = kinds.front();
        // The order matters: buildMain dereferences m_store and hands m_selectedKind to the list,
        // so both must be settled before, and m_main exists only after it.
        buildMain();
        m_stack->setCurrentWidget(m_main);
        m_store->load(m_selectedKind, true);
    });
}

void PellaroView::buildMain()
{
    m_main = new QWidget(m_stack);
    auto* centre = new QHBoxLayout(m_main);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    centre->addStretch(1);
    auto* holder = new QWidget(m_main);
    holder->setMaximumWidth(760);
    holder->setLayout(column);
    // With stretches of 1, 100 and 1 the holder takes nearly the whole width of a narrow window:
    // about 500 of 510 pixels. Past its maximum of 760 the surplus goes to the two sides and the
    // column stays centred.
    centre->addWidget(holder, 100);
    centre->addStretch(1);

    m_tabBar = new QTabBar(holder);
    m_tabBar->setObjectName(QStringLiteral("feedbackTabs"));
    m_tabBar->setExpanding(true);
    m_tabBar->setDocumentMode(true);
    PellaroLook::setSegmented(m_tabBar);
    // Each tab carries its kind as tab data, so the handler below and updateTabs read the kind
    // from there and don't depend on the order of the tabs.
    for (FeedbackKind kind : tabs())
        m_tabBar->setTabData(m_tabBar->addTab(tabTitle(kind)), int(kind));
    // A single kind needs no choice, so the bar is hidden, yet it is still filled and updateTabs
    // can treat it like any other.
    m_tabBar->setVisible(tabs().size() >= 2);
    // In line with the search field under it.
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(12, 8, 12, 0);
    tabRow->addWidget(m_tabBar);
    column->addLayout(tabRow);
    // Connected only after the tabs are in: adding the first one makes it current and emits
    // currentChanged before its tab data is set. An index of -1 means that there is no current
    // tab.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            setSelectedKind(FeedbackKind(m_tabBar->tabData(index).toInt()));
    });

    m_list = new FeedbackListView(m_selectedKind, *m_store, holder);
    column->addWidget(m_list, 1);

    auto* bottom = new QWidget(holder);
    bottom->setObjectName(QStringLiteral("feedbackBottomBar"));
    bottom->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(bottom);
    m_newEntry = new QPushButton(bottom);
    m_newEntry->setObjectName(QStringLiteral("feedbackNewEntry"));
    PellaroLook::setPrimary(m_newEntry, PellaroLook::accent(m_store->configuration().accentColor, this));
    bar->addWidget(m_newEntry, 1);
    column->addWidget(bottom);
    connect(m_newEntry, &QPushButton::clicked, this, &PellaroView::compose);

    // Child widgets inherit the Highlight role from the page, so selections in them take the
    // accent too. Without a configured accent the desktop's own highlight stays.
    if (const std::optional<QColor> accent = m_store->configuration().accentColor) {
        QPalette tint = m_main->palette();
        tint.setColor(QPalette::Highlight, *accent);
        m_main->setPalette(tint);
    }
    connect(&m_store->responses(), &FeedbackResponseTracker::changed, this, &PellaroView::updateTabs);
    m_stack->addWidget(m_main);
    // Needed even though the tabs have just been titled: the bar still stands on its first tab
    // whatever m_selectedKind is, and the new-entry button has no text yet.
    updateTabs();
}

// Reached from a click on a tab and from callers in code. Before start has finished a call has no
// effect, and the kind already selected causes no reload.
void PellaroView::setSelectedKind(FeedbackKind kind)
{
    if (!m_store || m_selectedKind == kind)
        return;
    m_selectedKind = kind;
    m_list->setKind(kind);
    updateTabs();
    // A tab loaded once keeps its rows on screen while it reloads.
    m_store->load(kind, m_store->items(kind).isEmpty());
}

void PellaroView::updateTabs()
{
    if (!m_tabBar)
        return;
    // setCurrentIndex would otherwise emit currentChanged and come back into setSelectedKind in
    // the middle of this loop.
    const QSignalBlocker blocker(m_tabBar);
    for (int index = 0; index < m_tabBar->count(); ++index) {
        const FeedbackKind kind = FeedbackKind(m_tabBar->tabData(index).toInt());
        m_tabBar->setTabText(index, tabTitle(kind));
        if (kind == m_selectedKind)
            m_tabBar->setCurrentIndex(index);
    }
    const bool bug = m_selectedKind == FeedbackKind::bug;
    m_newEntry->setText((bug ? QStringLiteral("🐞  ") : QStringLiteral("💡  ")) + PellaroStrings::text(bug ? "fw.new.bug" : "fw.new.wish"));
}

void PellaroView::compose()
{
    // m_sheet is set while a sheet is open, so a second click on the button doesn't stack another
    // one on top.
    if (!m_store || m_sheet)
        return;
    m_pendingConfirmation.reset();
    auto* sheet = new ComposeSheet(window());
    sheet->setObjectName(QStringLiteral("feedbackComposeSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setMinimumSize(520, 560);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SubmitFeedbackView(m_selectedKind, *m_store, {}, {}, sheet);
    sheet->setWindowTitle(form->windowTitleText());
    layout->addWidget(form);
    connect(form, &SubmitFeedbackView::cancelled, sheet, &QDialog::reject);
    // The text is stored before accept, because accept emits finished and sheetClosed reads it
    // there. After a cancelled sheet it is still unset and no alert follows.
    connect(form, &SubmitFeedbackView::submitted, sheet, [this, sheet](const QString& confirmation) {
        m_pendingConfirmation = confirmation;
        sheet->accept();
    });
    connect(sheet, &QDialog::finished, this, &PellaroView::sheetClosed);
    sheet->form = form;
    m_sheet = sheet;
    m_form = form;
    sheet->open();
}

void PellaroView::sheetClosed()
{
    // A finished sheet is gone for the user even while its deletion is still queued.
    m_sheet.clear();
    if (!m_pendingConfirmation)
        return;
    // Copied out first, since the reset on the next line destroys the stored string.
    const QString text = *m_pendingConfirmation;
    m_pendingConfirmation.reset();
    // The alert comes up only once the sheet has gone.
    auto* alert = new QMessageBox(QMessageBox::Information, PellaroStrings::text("fw.title"), text, QMessageBox::NoButton, this);
    alert->setObjectName(QStringLiteral("feedbackConfirmation"));
    alert->addButton(PellaroStrings::text("fw.ok"), QMessageBox::RejectRole);
    PellaroLook::setAlert(alert, PellaroLook::accent(m_store ? m_store->configuration().accentColor : std::nullopt, this));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert = alert;
    alert->open();
}

FeedbackReportForm::FeedbackReportForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("feedbackReportForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_notePanel = notConfiguredPanel(this);
    m_symbol = m_notePanel->findChild<QLabel*>(QStringLiteral("feedbackNotConfiguredSymbol"));
    m_note = m_notePanel->findChild<QLabel*>(QStringLiteral("feedbackNotConfigured"));
    layout->addWidget(m_notePanel);
    // Read once, in the constructor. Without a configuration the note stays for the lifetime of
    // this form, unlike in PellaroView, which tries again on every show.
    const std::optional<PellaroConfiguration> configuration = Pellaro::configuration();
    if (!configuration)
        return;
    UserIdentifier::shared().identifier(configuration->apiKey, this, [this, layout, configuration](const QString& id) {
        m_store = new FeedbackStore(*configuration, FeedbackResponseTracker::shared(), APIClient(*configuration), id, this);
        m_form = new SubmitFeedbackView(FeedbackKind::bug, *m_store, {}, {}, this);
        m_note->hide();
        m_symbol->hide();
        m_notePanel->hide();
        layout->addWidget(m_form, 1);
        // Closes only a window that holds the form. When the form is itself the top-level window,
        // window() returns this and cancelling leaves it open.
        connect(m_form, &SubmitFeedbackView::cancelled, this, [this] {
            if (window() != this)
                window()->close();
        });
        connect(m_form, &SubmitFeedbackView::submitted, this, [this](const QString& confirmation) {
            m_form->hide();
            m_note->setText(confirmation);
            m_note->show();
            m_notePanel->show();
        });
    });
}

void FeedbackReportForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The host is looked up on show because the form may be placed in a window, or moved to
    // another, after its construction. The filter leaves the former host first, so only the
    // current one is watched; m_host is null if that former window is already gone.
    if (window() != this && m_host != window()) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = window();
        m_host->installEventFilter(this);
    }
}

bool FeedbackReportForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    // Everything but a close or Escape on the host passes through untouched, and so do those two
    // when the form has nothing to lose.
    if (watched != m_host || !m_form || !(event->type() == QEvent::Close || escape) || !m_form->needsDiscardQuestion())
        return QWidget::eventFilter(watched, event);
    // Returning true alone would not keep the window open: a close event starts out accepted, and
    // QWidget::close goes by that flag.
    event->ignore();
    // During a sending the close is dropped without a question. Otherwise close runs again after
    // the user's consent and passes this filter a second time; by then needsDiscardQuestion
    // returns false, so the window closes. The QPointer is copied into the lambda because the host
    // may be gone before the queued call runs.
    if (!m_form->isSending())
        m_form->askToDiscard([host = m_host] {
            if (host)
                host->close();
        });
    return true;
}
