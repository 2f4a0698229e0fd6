// The start screen of every window.
#include "reports/views/DashboardView.h"

#include "reports/DashboardGreeting.h"
#include "reports/DashboardShareComputation.h"
#include "reports/RecentInvoiceRowContent.h"
#include "reports/views/RecentDocumentRow.h"
#include "reports/views/KPICardView.h"
#include "expenses/views/ReceiptCaptureMenuItems.h"
#include "reports/views/RecurringDuplicateBanner.h"
#include "expenses/views/ExpenseReviewBanner.h"
#include "ui/views/VisibilityWatch.h"
#include "reports/views/ReportStyle.h"
#include "reports/views/RevenueChartView.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/views/OtherCompaniesBanner.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/views/ExpenseColors.h"
#include "format/DateFormatting.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/RowTintColor.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "store/BackgroundReading.h"
#include "store/Error.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "ui/AppFontScale.h"
#include "ui/DateFieldText.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/MenuActionButton.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/ScrollPage.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QApplication>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// A rounded card with a soft outline holding rows one below the other.
class RowsCard : public QWidget
{
public:
    explicit RowsCard(QWidget* parent)
        : QWidget(parent)
    {
        m_rows = new QVBoxLayout(this);
        m_rows->setContentsMargins(0, 6, 0, 6);
        m_rows->setSpacing(2);
    }
    QVBoxLayout* rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Half a pixel inwards puts the middle of the one-pixel outline on pixel centres, so it
        // stays sharp and is not cut off at the edge: a card 100 wide gets a path from 0.5 to
        // 99.5.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        painter.fillPath(path, palette().base());
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::primary(), 0.06), 1));
        painter.drawPath(path);
    }

private:
    QVBoxLayout* m_rows;
};

// A section title with an optional caption or link on the right.
QHBoxLayout* sectionHeader(const QString& title, QWidget* trailing, QWidget* parent)
{
    // The row has no parent yet; the caller's addLayout takes it over. A null trailing widget is
    // left out, which the invoice section relies on when it has no invoices to count.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new StyledLabel(title, FontSpec(TextStyle::Body, QFont::DemiBold), DesignTokens::primary(), parent));
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
    return row;
}

} // namespace

// Builds the lasting frame once (toolbar, scroll area, banner of other companies) and connects the
// sources of change. Everything below is the body, which each showing of figures replaces as a
// whole. Signals about records and settings never rebuild directly: they go through
// scheduleRefresh, and those about saved data or settings through readAgainFromStore, which also
// notes that the store has something new. The closing rebuild makes the first body and therefore
// needs the page and its column.
DashboardView::DashboardView(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("dashboard"));
    // Any change of the records the screen reads: made here, saved here, or merged from elsewhere.
    connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, this, [this] {
        // Minus one means not counted. The new scope may hold far more or fewer records, and
        // computeShares chooses by this number between computing at once and reading in the
        // background.
        m_recordCount = -1;
        readAgainFromStore();
    });
    // Screens are built before the window's first reading of the active company: figures read in
    // the currency of the start are read again in the company's own.
    connect(&m_services.activeCompany, &ActiveCompany::currencyChanged, this, &DashboardView::readAgainFromStore);
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, &DashboardView::applySizeClass);
    // Unsaved changes count on top of the saved shares: the figures and lists are read again.
    connect(&m_services.viewContext, &ObjectContext::objectsDidChange, this, [this](const ObjectChanges& changes) {
        // One touched entity is enough. Unsaved changes ask for a refresh only and leave
        // m_storeChanged alone, because a reading from the saved records could not show them
        // anyway.
        for (const EntityDescription* entity : readEntities()) {
            if (changes.touches(*entity)) {
                scheduleRefresh();
                return;
            }
        }
    });
    // An object ID knows its entity, so deleted records are recognised too, without loading
    // anything. Saves that touch none of the entities read here cause no reading.
    const auto touchesReadings = [](const SavedChanges& changes) {
        for (const QList<ObjectID>* ids : { &changes.inserted, &changes.updated, &changes.deleted }) {
            for (const ObjectID& id : *ids) {
                if (readEntities().contains(id.entity()))
                    return true;
            }
        }
        return false;
    };
    // The window's own saves are read without the one-second limit that applies to merged ones
    // below.
    connect(&m_services.viewContext, &ObjectContext::didSave, this, [this, touchesReadings](const SavedChanges& changes) {
        if (touchesReadings(changes))
            readAgainFromStore();
    });
    // Saves of other contexts that follow each other closely (a background run numbering expenses
    // commits several a second) give one reading a second at most: the first at once, the last
    // once the second is over.
    connect(&m_services.viewContext, &ObjectContext::didMergeChanges, this, [this, touchesReadings](const SavedChanges& changes) {
        if (!touchesReadings(changes))
            return;
        // An invalid clock means that no merged save has been read yet. With saves at 0, 300 and
        // 700 ms and an interval of 1000 ms, the first is read at once, the second sets a timer
        // for the remaining 700 ms, and the third finds that timer waiting.
        if (!m_mergedClock.isValid() || m_mergedClock.elapsed() >= mergedReadingIntervalMs) {
            m_mergedClock.start();
            readAgainFromStore();
            return;
        }
        // Sets the flag and tells in one step whether a timer is already waiting. That one timer
        // covers the later saves as well, since it reads the store as it is when it fires.
        if (std::exchange(m_mergedWaiting, true))
            return;
        QTimer::singleShot(int(mergedReadingIntervalMs - m_mergedClock.elapsed()), this, [this] {
            m_mergedWaiting = false;
            m_mergedClock.start();
            readAgainFromStore();
        });
    });
    // The gross and net picker and the dismissal of a duplicate only write their setting; new
    // figures come through this signal. A setting that figuresRequest starts to use has to be
    // added to this condition, or changing it leaves the old figures on screen.
    connect(&m_services.defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(showNetAmountsKey) || key == QLatin1String(showCancelledKey)
            || key == QLatin1String(RecurringDuplicate::dismissedKey))
            readAgainFromStore();
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(16, 8, 16, 0);
    toolbar->addStretch(1);
    m_captureButton = new MenuActionButton(
        QStringLiteral("Beleg erfassen"), QStringLiteral("plus"), ModernActionButton::ActionStyle::Secondary, this);
    m_captureButton->setObjectName(QStringLiteral("captureReceipt"));
    m_captureButton->setToolTip(text(QStringLiteral("dashboard.captureExpense.help")));
    auto* menu = new QMenu(m_captureButton);
    MenuPickerBox::applyMenuStyle(menu);
    // The same entries as the expense list's menu; picked files and photos go to this window's inbox.
    ReceiptCaptureMenuItems::add(
        *menu,
        [this](ExpenseEmptyState::Source source) {
            // The callbacks are looked up when an entry is chosen, not when the menu is built:
            // setNavigation runs only after the constructor. The figure cards and rows below do
            // the same.
            if (source == ExpenseEmptyState::Source::files)
                openFilePicker();
            else if (m_navigation.choosePhotos)
                m_navigation.choosePhotos();
        },
        [this] {
            if (m_navigation.captureManually)
                m_navigation.captureManually();
        });
    m_captureButton->setMenu(menu);
    toolbar->addWidget(m_captureButton);
    outer->addLayout(toolbar);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_page = new ScrollPage;
    m_page->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_page);
    m_column->setSpacing(0);
    // The storage-full banner of the receipt intake stands first once the host gives it.
    m_otherCompanies = new OtherCompaniesBanner(m_services.viewContext, m_page);
    m_column->addWidget(m_otherCompanies);
    // The page already has its layout here. Qt wants it set before the widget is handed to the
    // scroll area, which also becomes the page's owner.
    m_scroll->setWidget(m_page);
    outer->addWidget(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The grid's width follows the viewport, which is laid out after this screen's own resize.
    m_scroll->viewport()->installEventFilter(this);

    rebuild();
}

void DashboardView::setNavigation(Navigation navigation)
{
    // The callbacks are replaced on every call, but a storage banner that exists is kept, even if
    // the new navigation brings another maker.
    m_navigation = std::move(navigation);
    if (m_storageBanner || !m_navigation.storageBanner)
        return;
    // The banner decides itself whether it shows; its frame, which keeps the room below it, goes
    // with it.
    auto* frame = new QWidget(m_page);
    frame->setObjectName(QStringLiteral("storageBannerFrame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, isCompact() ? 16 : 20);
    m_storageBanner = m_navigation.storageBanner(frame);
    // The maker may give no banner. The frame then goes at once, so that its margin leaves no gap,
    // and a later call can try again.
    if (!m_storageBanner) {
        delete frame;
        return;
    }
    column->addWidget(m_storageBanner);
    // Index 0 puts the frame above the banner of other companies. It lies outside the body and so
    // survives every rebuild.
    m_column->insertWidget(0, frame);
    // isHidden asks for the banner's own state. isVisible would also be false whenever the frame
    // around it is hidden, and a frame hidden once could then never come back.
    new VisibilityWatch(m_storageBanner, [frame, banner = m_storageBanner] { frame->setVisible(!banner->isHidden()); });
    frame->setVisible(!m_storageBanner->isHidden());
}

// Defined here and not in the header because the owned background readings can only be deleted
// where their full type is known.
DashboardView::~DashboardView() = default;

bool DashboardView::isReading() const
{
    // Two independent jobs count: the reading from the records and the computation of the shares,
    // which starts when that reading is done. Between the two there can still be a scheduled
    // refresh that this does not report.
    return (m_reading && m_reading->isReading()) || (m_completing && m_completing->isReading());
}

QString DashboardView::greeting() const
{
    return DashboardGreeting::at(m_services.now());
}

bool DashboardView::isCompact() const
{
    // A width of 0, before any layout, counts as wide; a width equal to compactWidth does too.
    return width() > 0 && width() < ReportStyle::compactWidth;
}

void DashboardView::scheduleRefresh()
{
    // However many signals arrive before the event loop comes round, they share one timer and one
    // rebuild.
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // A rebuild called directly in the meantime has cleared the flag, and the timer then has
        // nothing left to do.
        if (m_refreshScheduled)
            rebuild();
    });
}

void DashboardView::readAgainFromStore()
{
    // The flag outlasts the refresh. It is cleared only when readFromRecords starts, so
    // computeShares can tell a saved change from an unsaved one while background work is running.
    m_storeChanged = true;
    scheduleRefresh();
}

void DashboardView::refresh()
{
    // Rebuilds before returning instead of waiting for the event loop; a refresh already scheduled
    // is thereby settled.
    rebuild();
}

const QList<const EntityDescription*>& DashboardView::readEntities()
{
    // The list decides which changes and saves lead to a new reading. If the figures come to
    // depend on another entity, it belongs here, or the screen keeps old numbers after that entity
    // changes.
    static const QList<const EntityDescription*> entities { &Invoice::entityDescription(),
        &InvoicePayment::entityDescription(), &InvoiceLineItem::entityDescription(), &Expense::entityDescription(),
        &Quote::entityDescription(), &RecurringInvoice::entityDescription() };
    return entities;
}

DashboardFigures::Request DashboardView::figuresRequest() const
{
    // All inputs are gathered once into a value that is copied into the background work. The
    // reading and the showing thus use the same moment, scope and settings even when these change
    // in between.
    DashboardFigures::Request request;
    request.scope = m_services.activeCompany.scope();
    request.net = m_services.defaults.boolValue(QLatin1String(showNetAmountsKey));
    request.currencyCode = ExpenseDisplay::baseCurrencyCode();
    request.country = CurrencyStore::companyCountry();
    request.now = m_services.now();
    request.showCancelled = m_services.defaults.boolValue(QLatin1String(showCancelledKey));
    request.duplicatesSince = RecurringDuplicate::reportingStart(m_services.defaults, request.now);
    request.dismissedDuplicates = RecurringDuplicate::dismissed(m_services.defaults);
    return request;
}

void DashboardView::rebuild()
{
    // Cleared before the work, so that a change signalled during the rebuild can schedule the next
    // one.
    m_refreshScheduled = false;
    const DashboardFigures::Request request = figuresRequest();
    ObjectContext& context = m_services.viewContext;
    // Read here, from the company's shares, with this window's unsaved changes on top.
    Result<std::optional<DashboardFigures>> read = DashboardFigures::read(context, request);
    // A reading without error and without figures means that shares are missing; they are computed
    // if there is a store. An error does not lead there: it is logged, and the screen shows
    // default figures instead of keeping the former ones.
    if (read && !read.value() && context.store()) {
        computeShares(request);
        return;
    }
    if (!read)
        qWarning("[Dashboard] Lesen fehlgeschlagen: %s", qPrintable(read.error().fullDescription()));
    showFigures(read && read.value() ? *read.value() : DashboardFigures(), request);
}

void DashboardView::computeShares(const DashboardFigures::Request& request)
{
    // A saved change or another setting during the reading from the records is read once it is
    // done; unsaved changes count only once the shares are there.
    if (m_reading && m_reading->isReading()) {
        // The reading under way is not restarted. Its result handler looks at m_readAgain and
        // schedules the refresh that picks up the change.
        m_readAgain = m_readAgain || m_storeChanged;
        return;
    }
    ObjectContext& context = m_services.viewContext;
    // Read before the window knew the company's country (the first reading after a start or a
    // switch), the shares of another country are missing: the reading that follows the change of
    // country finds the company's own, and nothing is computed for the wrong one.
    if (CompanyProfile::countryOf(CompanyDirectory::profile(request.scope, context)) != request.country) {
        // The placeholder appears only while there is no body at all. Later on the former figures
        // stay visible until new ones arrive.
        if (!m_body)
            showReading();
        return;
    }
    // While the computation runs, every save is read again from the rows written so far and the
    // records after them.
    if (m_completing && m_completing->isReading()) {
        // Without a saved change there is nothing new to read, and the figures on screen stay. The
        // end of a successful computation rebuilds in any case.
        if (m_storeChanged)
            readFromRecords(request);
        return;
    }
    // Counted once per scope; each showing of figures then brings its own number. A failed count
    // is taken as 0 and so leads to the computation at once. A count equal to the threshold
    // already goes to the background.
    if (m_recordCount < 0) {
        const Result<int> counted = DashboardFigures::countRecords(context, request.scope, m_services.sharesOffThreadFrom);
        m_recordCount = counted ? counted.value() : 0;
    }
    if (m_recordCount >= m_services.sharesOffThreadFrom) {
        readFromRecords(request);
        return;
    }
    // Few records: their shares are computed at once, on a context of their own that is waited for.
    const Status completed = DashboardShareComputation::completeOnOwnContext(*context.store(), request.scope);
    if (!completed)
        qWarning("[Dashboard] Anteile nicht berechnet: %s", qPrintable(completed.error().fullDescription()));
    // The shares were written on another context, so the figures are read once more here, with the
    // unsaved changes. If the computation failed, the reading is skipped; the empty result is no
    // error, so only the computation's failure is logged.
    const Result<std::optional<DashboardFigures>> read
        = completed ? DashboardFigures::read(context, request) : Result<std::optional<DashboardFigures>>(std::nullopt);
    if (!read)
        qWarning("[Dashboard] Lesen fehlgeschlagen: %s", qPrintable(read.error().fullDescription()));
    showFigures(read && read.value() ? *read.value() : DashboardFigures(), request);
}

void DashboardView::readFromRecords(const DashboardFigures::Request& request)
{
    if (!m_body)
        showReading();
    // Made on first need and then reused, so a window with few records never creates it.
    if (!m_reading)
        m_reading = std::make_unique<BackgroundReading>(m_services.viewContext.store(), QStringLiteral("dashboard"));
    // Both flags are cleared before the start. A save that arrives during the reading sets them
    // anew and is not lost.
    m_readAgain = false;
    m_storeChanged = false;
    // Measures the reading for the pause after it: one of 300 ms is followed by about 300 ms, one
    // of 4 seconds by the upper limit of mergedReadingIntervalMs.
    m_readingClock.start();
    m_reading->start<std::optional<DashboardFigures>>(
        [request](ObjectContext& reader) {
            // This part captures the copied request and not the view. It has to keep to the
            // reader's context, because the window's objects and context belong to the window's
            // thread.
            std::optional<DashboardFigures> figures;
            // Every part of the reading sees one state of the store.
            const bool oneState = reader.beginReadTransaction().ok();
            Result<DashboardFigures> read = DashboardFigures::readFromRecords(reader, request);
            // Ended only if it was begun. If the transaction cannot start, the reading goes on
            // without it and merely loses the guarantee of one state.
            if (oneState)
                reader.endReadTransaction();
            // A stopped reading is no failure and is not logged. Like a failed one it hands over
            // no figures, and the screen keeps what it shows.
            if (read)
                figures = std::move(read).value();
            else if (read.error().code() != StoreErrorCode::WorkStopped)
                qWarning("[Dashboard] Lesen fehlgeschlagen: %s", qPrintable(read.error().fullDescription()));
            return figures;
        },
        // The records as saved, until the shares are there; this window's unsaved changes count
        // from then on. A reading overtaken by the completed shares or by another company shows
        // nothing: the reading that follows those does.
        [this, request, completedBefore = m_sharesCompleted](std::optional<DashboardFigures> figures) {
            // The number of completed computations was captured at the start. If it was 0 then and
            // is 1 now, a rebuild from the finished shares has already happened, and these older
            // figures must not replace its result.
            const bool current
                = completedBefore == m_sharesCompleted && request.scope == m_services.activeCompany.scope();
            if (figures && current)
                showFigures(*figures, request);
            // Runs even when the reading brought no figures: the finished shares are what ends the
            // detour through the records, and their rebuild then fills the screen.
            if (current)
                completeShares(request.scope);
            // Saves that follow each other closely (a background run numbering expenses) give a
            // pause between the readings as long as the last one took, a second at most.
            if (std::exchange(m_readAgain, false))
                QTimer::singleShot(int(std::min<qint64>(m_readingClock.elapsed(), mergedReadingIntervalMs)), this,
                    &DashboardView::scheduleRefresh);
        });
}

void DashboardView::completeShares(const CompanyScope& scope)
{
    // Each current reading from the records ends up here, so this keeps it to one computation at a
    // time. A run for a company the user has left is not broken off; the rebuild after its success
    // finds the new company's shares missing and starts again from there.
    if (m_completing && m_completing->isReading())
        return;
    if (!m_completing)
        m_completing = std::make_unique<BackgroundReading>(m_services.viewContext.store(), QStringLiteral("dashboardShares"));
    m_completing->start<bool>(
        [scope, afterBatch = m_services.afterShareBatch](ObjectContext& own) {
            // The callback was copied out of the services at the start, so this work reads no
            // member of the view.
            const Status completed = DashboardShareComputation::complete(own, scope, afterBatch);
            if (!completed && completed.error().code() != StoreErrorCode::WorkStopped)
                qWarning("[Dashboard] Anteile nicht berechnet: %s", qPrintable(completed.error().fullDescription()));
            return completed.ok();
        },
        // The figures are summed from them from now on; a failed computation is tried again with
        // the next reading.
        [this](bool completed) {
            if (!completed)
                return;
            // Raised before the rebuild, so that a reading from the records still under way is
            // recognised as overtaken when it arrives.
            ++m_sharesCompleted;
            rebuild();
        });
}

// Builds the whole body from top to bottom. Parts with nothing to show are left out, and the
// members pointing to them stay null as replaceBody left them; the invoices always get a section.
// The metrics are kept in a member because arranging the grid on a later resize needs them when
// the figures themselves are gone.
void DashboardView::showFigures(const DashboardFigures& figures, const DashboardFigures::Request& request)
{
    ++m_computations;
    m_readingsFromRecords += figures.fromRecords ? 1 : 0;
    m_recordCount = int(figures.recordCount);
    m_metrics = figures.metrics;
    ObjectContext& context = m_services.viewContext;
    replaceBody();
    QVBoxLayout* body = qobject_cast<QVBoxLayout*>(m_body->layout());
    const bool compact = isCompact();
    const int small = compact ? 16 : 20;
    const int large = compact ? 20 : 28;

    // Review banner.
    // The queue's records are read when the review starts: it may hold very many.
    if (figures.reviewQueueCount > 0) {
        // The expense list's own banner, with its count and "Prüfen".
        auto* banner = new ExpenseReviewBanner(
            [this, scope = request.scope] {
                // Asks for the scope of the figures on screen, so that the queue belongs to the
                // company whose count the banner shows.
                const Result<QList<Expense*>> queue = DashboardFigures::reviewQueue(m_services.viewContext, scope);
                if (queue)
                    startReview(queue.value());
                else
                    qWarning("[Dashboard] Lesen fehlgeschlagen: %s", qPrintable(queue.error().fullDescription()));
            },
            m_body);
        banner->setObjectName(QStringLiteral("reviewBanner"));
        banner->setCount(int(figures.reviewQueueCount));
        body->addWidget(banner);
        body->addSpacing(small);
        m_reviewBanner = banner;
    }

    // Recurring duplicates.
    QList<RecurringDuplicate> reports;
    // The figures carry IDs, since they may have been read on another context; the objects are
    // fetched here from the window's own. A group from which no report can be made gets no banner.
    for (const QList<ObjectID>& group : figures.duplicates) {
        if (const std::optional<RecurringDuplicate> report
            = RecurringDuplicate::make(BackgroundReading::liveObjectsOf<Invoice>(context, group)))
            reports.append(*report);
    }
    for (const RecurringDuplicate& report : reports) {
        // The report is captured by value, because the button is pressed long after this list is
        // gone.
        auto* banner = new RecurringDuplicateBanner(report, m_navigation.openInvoice,
            [this, report] { dismissDuplicate(report); }, m_body);
        body->addWidget(banner);
        body->addSpacing(small);
        m_duplicateBanners.append(banner);
    }

    body->addWidget(makeHeader());
    body->addSpacing(large);

    // Figure cards.
    m_gridArranged = false;
    m_gridHost = new QWidget(m_body);
    m_gridHost->setObjectName(QStringLiteral("figureGrid"));
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(16);
    // The cards below are filled by position, so the order of these fields matters. Leaving out
    // the last ones gives an amount in currency without a detail line; an empty open leaves the
    // card without a click action.
    struct Card
    {
        QString title;
        QString icon;
        double value;
        QColor color;
        std::function<void()> open;
        bool currency = true;
        std::optional<QString> detail = std::nullopt;
    };
    auto report = [this](ReportGranularity granularity) {
        // The granularity is copied into the inner function, which is called by a click after the
        // outer one has returned.
        return [this, granularity] {
            if (m_navigation.openReport)
                m_navigation.openReport(granularity);
        };
    };
    auto openExpenses = [this] {
        if (m_navigation.openExpenseList)
            m_navigation.openExpenseList(ExpenseListFilter { ExpensePeriod::all, ExpenseStatusFilter::open, std::nullopt, QString() });
    };
    QList<Card> cards { { text(QStringLiteral("Umsatz (Monat)")), QStringLiteral("eurosign.circle.fill"), m_metrics.revenueThisMonth,
                            RowTintColor::of(RowTint::green), report(ReportGranularity::month) },
        { text(QStringLiteral("Umsatz (Jahr)")), QStringLiteral("chart.bar.fill"), m_metrics.revenueThisYear,
            RowTintColor::of(RowTint::blue), report(ReportGranularity::year) } };
    // The cards fill the grid in the order of this list. There are 8 with expenses and 4 without,
    // so neither two nor four columns leave a gap in the last row; another card would change that.
    if (m_metrics.hasExpenses) {
        cards.append({ text(QStringLiteral("Ausgaben (Monat)")), QStringLiteral("tray.and.arrow.down.fill"),
            m_metrics.expensesThisMonth, ReportStyle::pink(), report(ReportGranularity::month) });
        cards.append({ text(QStringLiteral("Ausgaben (Jahr)")), QStringLiteral("chart.bar.xaxis"), m_metrics.expensesThisYear,
            RowTintColor::of(RowTint::red), report(ReportGranularity::year) });
        // Subtracting binary fractions leaves residues: 0.3 minus 0.1 gives 0.19999999999999998,
        // which rounding turns back into 0.2.
        cards.append({ text(QStringLiteral("Einnahmen minus Ausgaben (Jahr)")), QStringLiteral("plusminus.circle.fill"),
            Money::roundedToCents(m_metrics.revenueThisYear - m_metrics.expensesThisYear), RowTintColor::of(RowTint::teal),
            report(ReportGranularity::year) });
        std::optional<QString> overdue;
        if (m_metrics.overduePayableCount > 0)
            overdue = LocalizedStrings::plural(QStringLiteral("dashboard.overduePayables %lld"), m_metrics.overduePayableCount);
        cards.append({ text(QStringLiteral("Offene Ausgaben")), QStringLiteral("calendar.badge.exclamationmark"),
            m_metrics.openPayables, RowTintColor::of(RowTint::indigo), openExpenses, true, overdue });
    }
    cards.append({ text(QStringLiteral("Ausstehend")), QStringLiteral("clock.fill"), m_metrics.outstandingReceivables,
        RowTintColor::of(RowTint::orange), {} });
    // A number of quotes and not an amount: the last value turns the currency off. It is converted
    // because all cards carry their value as a double.
    cards.append({ text(QStringLiteral("Offene Angebote")), QStringLiteral("doc.text.magnifyingglass"),
        double(m_metrics.openQuoteCount), RowTintColor::of(RowTint::purple), {}, false });
    for (const Card& card : cards) {
        auto* face = new KPICardView(card.title, card.value, card.icon, card.color, card.currency, card.detail,
            RowTintColor::of(RowTint::red), bool(card.open), m_gridHost);
        if (card.open)
            connect(face, &QAbstractButton::clicked, this, card.open);
        m_cards.append(face);
    }
    // The cards have to be complete by now, as their number is part of the check whether the grid
    // is already arranged.
    layoutGrid();
    body->addWidget(m_gridHost);
    // The hint stands close beneath the cards it refers to, 10 instead of the large gap, which
    // then follows the hint.
    m_gridBottom = m_metrics.unconvertedExpenseCount > 0 ? 10 : large;
    body->addSpacing(m_gridBottom);

    if (m_metrics.unconvertedExpenseCount > 0) {
        m_conversionHint = new StyledLabel(QStringLiteral("\u26A0 ")
                + LocalizedStrings::plural(QStringLiteral("expense.summary.unconverted %lld %@"), m_metrics.unconvertedExpenseCount,
                    { qlonglong(m_metrics.unconvertedExpenseCount), request.currencyCode }),
            FontSpec(TextStyle::Caption), DesignTokens::orange(), m_body);
        m_conversionHint->setObjectName(QStringLiteral("conversionHint"));
        m_conversionHint->setWordWrap(true);
        m_conversionHint->setContentsMargins(4, 0, 4, 0);
        body->addWidget(m_conversionHint);
        body->addSpacing(large);
    }

    // A chart without a single amount is left out. Income and expenses are tested separately, so a
    // month with 500 in and 500 out counts although its balance is 0, and so does a negative
    // amount.
    const bool anyMonth = std::any_of(m_metrics.months.cbegin(), m_metrics.months.cend(),
        [](const IncomeExpensePoint& point) { return point.income != 0 || point.expenses != 0; });
    if (anyMonth) {
        m_chart = new RevenueChartView(
            text(m_metrics.hasExpenses ? QStringLiteral("Einnahmen und Ausgaben") : QStringLiteral("Umsatzentwicklung")),
            text(QStringLiteral("Letzte 6 Monate")), m_metrics.months, m_metrics.hasExpenses, 10, m_body);
        body->addWidget(m_chart);
        body->addSpacing(large);
    }

    if (figures.openExpenseCount > 0) {
        body->addWidget(makeOpenExpenses(
            BackgroundReading::liveObjectsOf<Expense>(context, figures.firstOpenExpenses), figures.openExpenseCount));
        body->addSpacing(large);
    }
    body->addWidget(makeRecentInvoices(
        BackgroundReading::liveObjectsOf<Invoice>(context, figures.firstRecentInvoices), figures.recentInvoiceCount));
    body->addStretch(1);
    // The new cards and rows do not know the width class or text size yet, and no resize event
    // follows a rebuild to tell them.
    applySizeClass();
}

void DashboardView::replaceBody()
{
    if (m_body) {
        // Hidden at once: until its deletion is processed it would still show beneath the new body.
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    // These point into the old body, which lives on until the event loop deletes it. Emptied now,
    // they keep a resize in between from reaching widgets that are about to go.
    m_cards.clear();
    m_expenseRows.clear();
    m_invoiceRows.clear();
    m_duplicateBanners.clear();
    m_chart = nullptr;
    m_reviewBanner = nullptr;
    m_conversionHint = nullptr;
    m_showAllLink = nullptr;
    m_invoiceCount = nullptr;
    m_emptyInvoices = nullptr;

    const int padding = isCompact() ? 16 : 24;
    m_column->setContentsMargins(padding, padding, padding, padding);

    m_body = new QWidget(m_page);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    // Without a grid layoutGrid returns at once. That matters for the placeholder, which has no
    // cards, and for events that arrive before the new grid exists.
    m_gridHost = nullptr;
    m_grid = nullptr;
    m_amountMode = nullptr;
    // The stretch gives the body all height the banners above leave over.
    m_column->addWidget(m_body, 1);
}

// Until the first reading is done: the greeting and a line that the figures follow.
void DashboardView::showReading()
{
    // Creates m_body, which is why callers that check for a missing body show the placeholder only
    // once.
    replaceBody();
    auto* body = qobject_cast<QVBoxLayout*>(m_body->layout());
    body->addWidget(makeHeader());
    body->addSpacing(isCompact() ? 20 : 28);
    auto* reading = new StyledLabel(text(QStringLiteral("dashboard.reading")), FontSpec(TextStyle::Body),
        DesignTokens::secondary(), m_body);
    reading->setObjectName(QStringLiteral("readingFigures"));
    reading->setContentsMargins(4, 0, 4, 0);
    body->addWidget(reading);
    body->addStretch(1);
}

// Needs the new m_body as parent, so replaceBody comes first. The placeholder uses the header too,
// and the choice between gross and net thus works while the figures are still being read.
QWidget* DashboardView::makeHeader()
{
    auto* header = new QWidget(m_body);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* greeting = new StyledLabel(this->greeting(), FontSpec(TextStyle::Title2, QFont::Bold), DesignTokens::primary(), header);
    greeting->setObjectName(QStringLiteral("greeting"));
    auto* date = new StyledLabel(DateFieldText::fullDate(m_services.now(), DateFormatting::currentLocaleIdentifier()),
        FontSpec(TextStyle::Body), DesignTokens::secondary(), header);
    date->setObjectName(QStringLiteral("today"));
    texts->addWidget(greeting);
    texts->addWidget(date);
    row->addLayout(texts);
    row->addStretch(1);
    m_amountMode = new SegmentedPicker({ text(QStringLiteral("Brutto")), text(QStringLiteral("Netto")) }, header);
    m_amountMode->setObjectName(QStringLiteral("amountMode"));
    m_amountMode->setToolTip(CurrencyStore::companyCountry().localizedText(QStringLiteral("dashboard.amountMode.help")));
    // The stored choice is set before the connection is made, so showing it cannot write the
    // setting back and set off another reading.
    m_amountMode->setCurrentIndex(m_services.defaults.boolValue(QLatin1String(showNetAmountsKey)) ? 1 : 0);
    connect(m_amountMode, &SegmentedPicker::segmentChosen, this,
        [this](int index) { m_services.defaults.setValue(QLatin1String(showNetAmountsKey), index == 1); });
    row->addWidget(m_amountMode, 0, Qt::AlignVCenter);
    return header;
}

// The list holds only the first records, while the count covers all open expenses; the two may
// differ, and the link text depends on that.
QWidget* DashboardView::makeOpenExpenses(const QList<Expense*>& first, qsizetype count)
{
    auto* section = new QWidget(m_body);
    section->setObjectName(QStringLiteral("openExpenses"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_showAllLink = new QLabel(section);
    m_showAllLink->setObjectName(QStringLiteral("showAllExpenses"));
    // If the count equals openExpensesShown, every open expense can be in the list and the link
    // has its plain wording. From one more on it names the total.
    const QString linkText = count <= DashboardFigures::openExpensesShown
        ? text(QStringLiteral("Alle anzeigen"))
        : LocalizedStrings::plural(QStringLiteral("dashboard.showAll %lld"), double(qlonglong(count)));
    // A plain button's look: the accent colour, no underline.
    m_showAllLink->setText(QStringLiteral("<a href=\"#\" style=\"color: %2; text-decoration: none;\">%1</a>")
            .arg(linkText.toHtmlEscaped(), DesignTokens::accent().name()));
    m_showAllLink->setFont(ScaledFont::font(FontSpec(TextStyle::Caption, QFont::Medium)));
    // The target # leads nowhere; it only makes the label report the click. The filter is the same
    // as that of the card for open expenses, so both ways open the same list.
    connect(m_showAllLink, &QLabel::linkActivated, this, [this] {
        if (m_navigation.openExpenseList)
            m_navigation.openExpenseList(ExpenseListFilter { ExpensePeriod::all, ExpenseStatusFilter::open, std::nullopt, QString() });
    });
    column->addLayout(sectionHeader(text(QStringLiteral("Offene Ausgaben")), m_showAllLink, section));
    auto* card = new RowsCard(section);
    const QString currency = ExpenseDisplay::baseCurrencyCode();
    // One moment for all rows, so that two rows built around midnight are not judged by different
    // days.
    const Date now = m_services.now();
    for (Expense* expense : first) {
        auto* row = new OpenExpenseRow(expense, currency, card);
        row->refresh(now);
        connect(row, &QAbstractButton::clicked, this, [this, expense] {
            if (m_navigation.openExpense)
                m_navigation.openExpense(expense);
        });
        card->rows()->addWidget(row);
        m_expenseRows.append(row);
    }
    column->addWidget(card);
    return section;
}

QWidget* DashboardView::makeRecentInvoices(const QList<Invoice*>& first, qsizetype count)
{
    auto* section = new QWidget(m_body);
    section->setObjectName(QStringLiteral("recentInvoices"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Without invoices the label is not made and m_invoiceCount stays null from replaceBody, which
    // sectionHeader takes as no caption.
    if (count > 0) {
        m_invoiceCount = new StyledLabel(LocalizedStrings::plural(QStringLiteral("%lld %@"), double(qlonglong(count)),
                                             { qlonglong(count), text(QStringLiteral("gesamt")) }),
            FontSpec(TextStyle::Caption, QFont::Medium), DesignTokens::secondary(), section);
        m_invoiceCount->setObjectName(QStringLiteral("invoiceCount"));
    }
    column->addLayout(sectionHeader(text(QStringLiteral("Letzte Rechnungen")), m_invoiceCount, section));
    // Returns before the card is built, since an empty one would still paint its outline.
    if (count == 0) {
        auto* empty = new DocumentListEmptyState(section);
        empty->show(QStringLiteral("doc.text"), text(QStringLiteral("Noch keine Rechnungen")),
            text(QStringLiteral("Erstellen Sie Ihre erste Rechnung")), QString(), QString());
        empty->setObjectName(QStringLiteral("noInvoices"));
        column->addWidget(empty);
        m_emptyInvoices = empty;
        return section;
    }
    auto* card = new RowsCard(section);
    const Date now = m_services.now();
    for (Invoice* invoice : first) {
        const std::optional<RecentInvoiceRowContent> content = RecentInvoiceRowContent::of(*invoice, now);
        // An invoice without row content is skipped. The card can then hold fewer rows than the
        // list, while the count above still includes that invoice.
        if (!content)
            continue;
        auto* row = new RecentDocumentRow(card);
        row->setContent(content->title, content->subtitle, CurrencyStore::format(content->amount), content->statusText,
            RowTintColor::of(content->statusTint), DateFormatting::recentDocumentDateStyle().format(content->date));
        connect(row, &QAbstractButton::clicked, this, [this, invoice] {
            if (m_navigation.openInvoice)
                m_navigation.openInvoice(invoice);
        });
        card->rows()->addWidget(row);
        m_invoiceRows.append(row);
    }
    column->addWidget(card);
    return section;
}

void DashboardView::layoutGrid()
{
    if (!m_grid)
        return;
    // The viewport's width already leaves out a scroll bar that takes up room. A viewport of 1000
    // with margins of 24 on both sides gives 952 for the cards.
    const int available = m_scroll->viewport()->width() - m_column->contentsMargins().left() - m_column->contentsMargins().right();
    const double kpiWidth = available;
    // Four columns need both enough width and the expense cards. The four cards without expenses
    // stay two by two even in a wide window.
    const int columns = m_metrics.hasExpenses && kpiWidth >= fourColumnWidth ? 4 : 2;
    // Called on every resize, so an arrangement that still fits is left alone. The column number
    // survives a rebuild and says nothing about a fresh grid; the number of placed cards and the
    // flag show whether that one has been filled.
    if (columns == m_columns && m_grid->count() == m_cards.size() && m_gridArranged)
        return;
    m_columns = columns;
    m_gridArranged = true;
    // Takes the cards out of the layout without deleting them, so they can get new cells. For
    // cards not yet placed it does nothing.
    for (KPICardView* card : m_cards)
        m_grid->removeWidget(card);
    // Row by row from the left: the card with index 5 goes to row 1, column 1 with four columns,
    // and to row 2, column 1 with two.
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], i / columns, i % columns);
    // Runs over all four columns even when two are used. After a change from four to two, the
    // empty ones would otherwise keep their stretch and take up half the width.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    KPICardView::shareRows(m_cards, columns);
}

// A narrow dashboard takes the compact cards, and with a text size above the standard one the
// stacked rows.
void DashboardView::applySizeClass()
{
    const bool compact = isCompact();
    for (KPICardView* card : std::as_const(m_cards))
        card->setCompact(compact);
    const bool stacked = RecentDocumentRow::usesStackedLayout(compact, AppFontScale::shared().factor());
    // The rows of open expenses are document rows too, so both lists switch together and never
    // show different layouts.
    for (const QList<RecentDocumentRow*>* rows : { &m_expenseRows, &m_invoiceRows }) {
        for (RecentDocumentRow* row : *rows)
            row->setStacked(stacked);
    }
}

void DashboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the arrangement and the sizes follow the width; the figures stay as computed.
    layoutGrid();
    applySizeClass();
}

bool DashboardView::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event is passed on, and the scroll area still handles its own resize.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    return QWidget::eventFilter(watched, event);
}

void DashboardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The second fill is nearly transparent and needs the window colour beneath it. Both show
    // through the page, because page and viewport do not fill their own background.
    painter.fillRect(rect(), palette().window());
    painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::primary(), 0.02));
}

bool DashboardView::requestCapture()
{
    // Taking the route may make the window build its sections anew: the picker opens on the
    // dashboard the window shows when the delay is over.
    QPointer<QWidget> window = this->window();
    QPointer<DashboardView> self(this);
    // The timer hangs on the window and not on this dashboard: if the section is replaced during
    // the delay, the call would otherwise be dropped together with it. Both pointers become null
    // on deletion and are checked when the delay is over.
    QTimer::singleShot(captureDelayMs, window ? window.data() : this, [window, self] {
        if (window) {
            // The newest visible one: a replaced section may linger until its deletion is processed.
            const QList<DashboardView*> dashboards = window->findChildren<DashboardView*>();
            for (auto it = dashboards.crbegin(); it != dashboards.crend(); ++it) {
                if ((*it)->isVisible()) {
                    (*it)->openFilePicker();
                    // Leaves the whole callback, so one request opens one picker at most.
                    return;
                }
            }
        }
        // Reached when the window is gone or shows no visible dashboard. This one then opens the
        // picker itself if it still exists.
        if (self)
            self->openFilePicker();
    });
    // Reports the request as taken before the delay is over; whether a picker opens is not known
    // yet.
    return true;
}

void DashboardView::openFilePicker()
{
    // One picker at a time. This relies on the pointer becoming null when the closed dialog
    // deletes itself; otherwise no second one could be opened.
    if (m_filePicker)
        return;
    auto* picker = new QFileDialog(this, text(QStringLiteral("Beleg erfassen")));
    picker->setObjectName(QStringLiteral("receiptFilePicker"));
    picker->setFileMode(QFileDialog::ExistingFiles);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    FileDialogPlacement::place(*picker, QStringLiteral("receipt"));
    // Cancelling emits no selection, so the receiver is called only with files the user confirmed,
    // possibly several at once.
    connect(picker, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        if (m_navigation.receiveFiles)
            m_navigation.receiveFiles(files);
    });
    m_filePicker = picker;
    // Returns at once and blocks only this window. The files arrive later through the signal
    // above, so nothing after this call may count on a choice.
    picker->open();
}

void DashboardView::startReview(const QList<Expense*>& queue)
{
    if (m_navigation.startReview)
        m_navigation.startReview(queue);
}

void DashboardView::dismissDuplicate(const RecurringDuplicate& duplicate)
{
    // The banner is not removed here; it goes with the next rebuild, whose request leaves out
    // dismissed duplicates. Should the written setting signal a change as well, both requests
    // still fall into one rebuild.
    RecurringDuplicate::dismiss(duplicate.id(), m_services.defaults);
    scheduleRefresh();
}
