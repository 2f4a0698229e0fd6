// The reports screen.
#include "reports/views/ReportView.h"

#include "reports/EntityUpdates.h"
#include "reports/ReportCategoryShare.h"
#include "reports/views/ReportCategoryRow.h"
#include "reports/views/ReportFigureRow.h"
#include "reports/views/LiveResults.h"
#include "reports/views/ReportListView.h"
#include "reports/views/ReportStyle.h"
#include "reports/views/RevenueChartView.h"

#include "company/ActiveCompany.h"
#include "company/CompanyFetchRequest.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpenseListSummary.h"
#include "format/DateFormatting.h"
#include "lists/views/RowTintColor.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "model/RecurringInvoice.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/VATRate.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRangeFields.h"
#include "ui/views/PaintedGround.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Shows the report of one period and rebuilds the page's body when something it depends on
// changes. Changes to records, settings, company or period go through scheduleRender, which folds
// them into one render on a later turn of the event loop. render obtains the figures, directly
// from four fetches or through BackgroundReport, and showReport makes the cards from m_report and
// m_forecast. The controls do not update cards themselves: they store a setting or call setPeriod,
// and the change returns as a render. Lists are laid over the report page in m_pages by push and
// taken away by pop.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,40);"));
    return line;
}

QString countOfInvoices(qsizetype count)
{
    return LocalizedStrings::plural(QStringLiteral("report.count.invoices %lld"), double(count));
}

QString countOfReceipts(qsizetype count)
{
    return LocalizedStrings::plural(QStringLiteral("%lld Belege"), double(count));
}

// A white card with a soft outline, for the controls at the top.
void paintControlsCard(QPainter& painter, const QWidget& card)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(card.rect()).adjusted(1, 1, -1, -3), 10, 10);
    painter.fillPath(path, card.palette().base());
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12), 1));
    painter.drawPath(path);
}

} // namespace

// The initialiser of m_period reads the member m_services, not the parameter it was moved from, so
// m_services has to be declared before m_period in the class.
ReportView::ReportView(Services services, ReportGranularity granularity, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_period(ReportPeriod::starting(granularity, m_services.now()))
{
    setObjectName(QStringLiteral("report"));
    const SortDescriptor newestFirst { QStringLiteral("invoiceDate"), false };
    // A large company's documents are not held here: its report is counted on a context of its own.
    if (m_services.build
        && BackgroundReport::hasAtLeast(m_services.viewContext, m_services.activeCompany.scope(), m_services.backgroundFrom)) {
        // The way of counting is chosen once, here. From now on render and showReport ask whether
        // m_background is set, and the four fetches exist only if it is not.
        m_background = std::make_unique<BackgroundReport>(m_services.viewContext);
        followChangesInBackground();
    } else {
        m_invoices = new CompanyFetchRequest(Invoice::entityDescription(), { newestFirst }, BackgroundReport::invoicePredicate(), this);
        m_expenses = new CompanyFetchRequest(Expense::entityDescription(), { newestFirst }, BackgroundReport::expensePredicate(), this);
        m_templates = new CompanyFetchRequest(RecurringInvoice::entityDescription(), BackgroundReport::templateOrder(), std::nullopt, this);
        m_drafts = new CompanyFetchRequest(
            Invoice::entityDescription(), BackgroundReport::draftOrder(), BackgroundReport::draftPredicate(), this);
    }
    // In the background case these four pointers are null and the loop connects nothing;
    // followChangesInBackground has made the connections instead.
    for (CompanyFetchRequest* request : { m_invoices, m_expenses, m_templates, m_drafts }) {
        if (!request)
            continue;
        request->followActiveCompany(m_services.activeCompany, m_services.viewContext);
        connect(request, &CompanyFetchRequest::resultsChanged, this, &ReportView::scheduleRender);
    }
    // A payment booked or an amount edited keeps the fetched objects; the figures follow anyway.
    connect(&m_services.viewContext, &ObjectContext::objectsDidChange, this, [this](const ObjectChanges& changes) {
        for (const EntityDescription* entity : { &Invoice::entityDescription(), &InvoicePayment::entityDescription(),
                 &Expense::entityDescription(), &RecurringInvoice::entityDescription() }) {
            // One entity that matches is enough: the revision goes up once per notification,
            // however many kinds of record it touches.
            if (EntityUpdates::updatesEntity(*entity, changes)) {
                ++m_revision;
                scheduleRender();
                return;
            }
        }
    });
    connect(&m_services.activeCompany, &ActiveCompany::currencyChanged, this, &ReportView::scheduleRender);
    // This is the way back for the amount, basis and tax controls. They only write their setting,
    // and the page is rebuilt from here, also when the setting was changed elsewhere.
    connect(&m_services.defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(dateBasisKey) || key == QLatin1String(showsTaxByRateKey) || key == QLatin1String(showNetAmountsKey))
            scheduleRender();
    });

    // The bindings belong to the view and not to the body, so they survive the rebuilds and each
    // new pair of date fields is attached to the same two.
    m_customStart = new DateBinding(m_period.customStart, this);
    m_customEnd = new DateBinding(m_period.customEnd, this);
    // Only one end is replaced in a copy of the current period, so that setPeriod can compare the
    // whole and ignore a value that changes nothing.
    connect(m_customStart, &DateBinding::valueChanged, this, [this](const Date& value) {
        ReportPeriod next = m_period;
        next.customStart = value;
        setPeriod(next);
    });
    connect(m_customEnd, &DateBinding::valueChanged, this, [this](const Date& value) {
        ReportPeriod next = m_period;
        next.customEnd = value;
        setPeriod(next);
    });

    m_pages = PushedPage::fill(*this);
    const PushedPage::Page reportPage = PushedPage::page(m_pages);
    m_reportPage = reportPage.widget;
    QVBoxLayout* pageLayout = reportPage.column;
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(16, 8, 16, 0);
    toolbar->addStretch(1);
    auto* exportTool = new ModernActionButton(QStringLiteral("report.export.button"), QStringLiteral("square.and.arrow.up"),
        ModernActionButton::ActionStyle::Secondary, m_reportPage);
    exportTool->setObjectName(QStringLiteral("exportToolbarButton"));
    exportTool->setToolTip(text(QStringLiteral("report.export.help")));
    connect(exportTool, &ModernActionButton::clicked, this, &ReportView::openExport);
    toolbar->addWidget(exportTool);
    pageLayout->addLayout(toolbar);
    auto* scroll = new QScrollArea(m_reportPage);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A transparent viewport lets the ground drawn in paintEvent show through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    m_pageColumn = new QVBoxLayout(content);
    m_pageRow = new QHBoxLayout;
    m_pageRow->setContentsMargins(0, 0, 0, 0);
    // These two stretches stay in the row for good. showReport inserts the body between them at
    // position 1, and they share the width beyond the body's maximum.
    m_pageRow->addStretch(0);
    m_pageRow->addStretch(0);
    m_pageColumn->addLayout(m_pageRow, 1);
    scroll->setWidget(content);
    pageLayout->addWidget(scroll, 1);
    m_pages->addWidget(m_reportPage);

    // Renders at once, so that the page is filled when the constructor returns, unless the figures
    // are counted in the background. The view may not have its final size yet; resizeEvent renders
    // again if that changes the compact state.
    render();
}

ReportView::~ReportView() = default;

QString ReportView::currencyCode() const
{
    return ExpenseDisplay::baseCurrencyCode();
}

ReportDateBasis ReportView::basis() const
{
    return ReportDateBasis::fromStored(m_services.defaults.stringValue(QLatin1String(dateBasisKey)));
}

// Worked out anew on each call from the period, the stored basis and the current time, so two
// calls can differ once one of these has changed.
AccountingScope ReportView::scope() const
{
    const auto [start, end] = m_period.interval();
    return AccountingScope::make(start, end, basis(), m_services.now());
}

// m_period is assigned before the bindings are set. If they announce the new value, the handlers
// from the constructor call back into this method with a period equal to m_period, and the first
// test ends it; assigned later, the echo would pass that test.
void ReportView::setPeriod(const ReportPeriod& period)
{
    if (period == m_period)
        return;
    m_period = period;
    m_customStart->setValue(period.customStart);
    m_customEnd->setValue(period.customEnd);
    scheduleRender();
}

void ReportView::chooseGranularity(ReportGranularity granularity)
{
    setPeriod(m_period.switchedTo(granularity, m_services.now()));
}

void ReportView::stepPeriod(int periods)
{
    setPeriod(m_period.shifted(periods));
}

// Collects requests until control returns to the event loop: three settings changed in one handler
// cause one render. The delay also keeps a control alive while its own click is being handled,
// since a render replaces the body that contains it.
void ReportView::scheduleRender()
{
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // render clears the flag, so a timer that fires after render was called directly has
        // nothing left to do.
        if (m_renderScheduled)
            render();
    });
}

// Stands in for the change signals of the fetches, which do not exist in this mode. Edits in the
// view context are noticed through objectsDidChange, stored or merged ones through the lists of
// object IDs. Several of these signals may report the same edit; scheduleRender folds those
// arriving together into one.
void ReportView::followChangesInBackground()
{
    // The forecast is counted with the report: its templates count too.
    const auto counted = [](const EntityDescription* entity) {
        // Entities are compared by address, which relies on entityDescription() returning the same
        // object at each call.
        return entity == &Invoice::entityDescription() || entity == &InvoicePayment::entityDescription()
            || entity == &Expense::entityDescription() || entity == &RecurringInvoice::entityDescription();
    };
    connect(&m_services.viewContext, &ObjectContext::objectsDidChange, this, [this](const ObjectChanges& changes) {
        for (const EntityDescription* entity : { &Invoice::entityDescription(), &InvoicePayment::entityDescription(),
                 &Expense::entityDescription(), &RecurringInvoice::entityDescription() }) {
            if (changes.touches(*entity, false)) {
                scheduleRender();
                return;
            }
        }
    });
    const auto saved = [this, counted](const SavedChanges& changes) {
        // The first counted ID ends the search, as one render covers whatever else the save
        // contains.
        for (const QList<ObjectID>* ids : { &changes.inserted, &changes.updated, &changes.deleted }) {
            if (std::any_of(ids->cbegin(), ids->cend(), [&](const ObjectID& id) { return counted(id.entity()); })) {
                scheduleRender();
                return;
            }
        }
    };
    // Saves of this context and changes merged into it carry the same kind of lists, so one
    // handler serves both.
    connect(&m_services.viewContext, &ObjectContext::didSave, this, saved);
    connect(&m_services.viewContext, &ObjectContext::didMergeChanges, this, saved);
    // Without fetches that follow the active company, a switch of company has to ask for a new
    // count itself.
    connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, this, &ReportView::scheduleRender);
}

// Brings the figures up to date and has them shown. Without a background report both happen before
// it returns; with one it only starts a count or notes that another is due, and showReport runs
// when the result arrives.
void ReportView::render()
{
    // Cleared before the work, so that a change reported during it can schedule a further render
    // instead of being swallowed.
    m_renderScheduled = false;
    const AccountingScope current = scope();
    const CompanyCountry country = CurrencyStore::companyCountry();
    if (m_background) {
        // The page keeps what it shows until the counting arrives. One counting at a time: what changes
        // meanwhile is counted once it is done, so that steady changes cannot keep every count from
        // arriving.
        if (m_background->isReading()) {
            // Remembers a single repeat, however many changes come in during the count.
            m_countAgain = true;
            return;
        }
        m_background->start(m_services.activeCompany.scope(), current, currencyCode(), country, m_services.build,
            m_services.forecast,
            [this, asked = std::pair(m_period, basis()), company = m_services.activeCompany.scope()](
                FinancialReport report, PlannedRecurringInvoice::Forecast forecast) {
                // A count of another period, basis or company is not shown; the one asked for follows.
                const bool current = asked == std::pair(m_period, basis()) && company == m_services.activeCompany.scope();
                // Say March is being counted when the user steps on to April. The render for April
                // finds the count running and sets m_countAgain; March then arrives, no longer
                // matches the period and is dropped, and the scheduled render counts April.
                if (current) {
                    m_report = std::move(report);
                    m_forecast = std::move(forecast);
                    showReport();
                }
                // The exchange stands on the left so that it runs in any case. With the two tests
                // swapped, an outdated result would leave the flag set and cause one count too
                // many.
                if (std::exchange(m_countAgain, false) || !current)
                    scheduleRender();
            });
        return;
    }
    const QList<Invoice*> invoices = liveResults<Invoice>(*m_invoices);
    const QList<Expense*> expenses = liveResults<Expense>(*m_expenses);
    // Without a build function the page is shown with an empty report.
    m_report = m_services.build ? m_services.build(invoices, expenses, current, currencyCode(), country) : FinancialReport {};
    showReport();
}

// Replaces the body with one built from m_report, m_forecast, the settings and the current width.
// It does not count the report itself, so m_report has to be set before the call.
void ReportView::showReport()
{
    const bool net = m_services.defaults.boolValue(QLatin1String(showNetAmountsKey));
    const AccountingScope current = scope();
    const CompanyCountry country = CurrencyStore::companyCountry();
    // In the background case the forecast arrived together with the report, and the templates and
    // drafts read here do not exist.
    if (!m_background) {
        m_forecast = m_services.forecast
            ? m_services.forecast(liveResults<RecurringInvoice>(*m_templates), liveResults<Invoice>(*m_drafts), current, country)
            : PlannedRecurringInvoice::Forecast {};
    }

    // Taking the old body out at once leaves just the two stretches in the row, so that position 1
    // lies between them again. The deletion waits for the event loop, as the body may hold the
    // control whose signal is still being handled.
    if (m_body) {
        m_pageRow->removeWidget(m_body);
        m_body->deleteLater();
    }
    // These lists and pointers refer to children of the old body. Parts such as the chart, the
    // planned card or the date range are not built on each pass, and without the reset they would
    // go on pointing at deleted widgets.
    m_rateLines.clear();
    m_hints.clear();
    m_notes.clear();
    m_categoryRows.clear();
    m_plannedCard = nullptr;
    m_plannedRow = nullptr;
    m_chart = nullptr;
    m_inputTaxButton = nullptr;
    m_dateRange = nullptr;
    m_previous = nullptr;
    m_next = nullptr;

    // Remembered for the whole pass and compared by resizeEvent later. A width of 600 is already
    // wide, and a width of 0 counts as wide too.
    m_compact = width() > 0 && width() < ReportStyle::compactWidth;
    const int padding = m_compact ? 16 : 24;
    m_pageColumn->setContentsMargins(padding, padding, padding, padding);
    m_body = new QWidget(m_pageColumn->parentWidget());
    m_body->setMaximumWidth(860);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(makeControls());
    column->addWidget(makePeriodCard(net));

    // Templates that are still to come justify the card even while it lists nothing, but only
    // until the period has ended. The card can therefore show a count of 0, while a past period
    // without planned items has no card.
    const bool templatesTakePart = m_forecast.hasUpcomingTemplates && m_services.now() < current.end;
    if (!m_forecast.items.isEmpty() || templatesTakePart)
        column->addWidget(makePlannedCard(net));

    // A chart needs at least two months and a period that has begun; a period starting exactly now
    // counts as begun.
    if (m_report.months.size() > 1 && !(m_services.now() < current.start)) {
        m_chart = new RevenueChartView(text(QStringLiteral("Einnahmen und Ausgaben")),
            m_period.label(DateFormatting::currentLocaleIdentifier()), m_report.chartPoints(net), true, 10, m_body);
        m_chart->setSideRoom(CardContainer::shadowMargin);
        column->addWidget(m_chart);
    }
    if (!m_report.categories.isEmpty())
        column->addWidget(makeCategories(net));
    column->addWidget(makeExportCard());
    column->addStretch(1);
    // Centred at most 860 points wide; stretches rather than an alignment, so that wrapped texts get
    // the height their width needs.
    m_pageRow->insertWidget(1, m_body, 1);
}

// Builds the controls anew on each pass and sets them from m_period and the stored settings, so
// they show what the cards below were made from. The handlers only store a choice or hand it to
// the period methods.
QWidget* ReportView::makeControls()
{
    auto* card = new PaintedGround(paintControlsCard, m_body);
    card->setObjectName(QStringLiteral("reportControls"));
    auto* column = new QVBoxLayout(card);
    const int inner = m_compact ? 14 : 18;
    // paintControlsCard ends the card 3 above the widget's bottom but starts it 1 below its top.
    // The 2 extra make up for this, so that the visible padding is the same above and below.
    column->setContentsMargins(inner, inner, inner, inner + 2);
    column->setSpacing(14);

    QStringList granularities;
    for (ReportGranularity granularity : ReportGranularity::allCases())
        granularities.append(granularity.title());
    m_granularity = new SegmentedPicker(granularities, card);
    m_granularity->setObjectName(QStringLiteral("granularity"));
    m_granularity->setAccessibleName(text(QStringLiteral("report.granularity.title")));
    // Uses the granularity's numeric value as the segment index, so its values have to follow the
    // order of allCases(), from which the titles above and the choice below are taken.
    m_granularity->setCurrentIndex(int(m_period.granularity));
    connect(m_granularity, &SegmentedPicker::segmentChosen, this,
        [this](int index) { chooseGranularity(ReportGranularity::allCases().value(index)); });
    m_amountMode = new SegmentedPicker({ text(QStringLiteral("Brutto")), text(QStringLiteral("Netto")) }, card);
    m_amountMode->setObjectName(QStringLiteral("amountMode"));
    m_amountMode->setToolTip(CurrencyStore::companyCountry().localizedText(QStringLiteral("report.amountMode.help")));
    // Index 0 is gross and 1 is net, in the order of the titles; the handler below relies on the
    // same order.
    m_amountMode->setCurrentIndex(m_services.defaults.boolValue(QLatin1String(showNetAmountsKey)) ? 1 : 0);
    connect(m_amountMode, &SegmentedPicker::segmentChosen, this,
        [this](int index) { m_services.defaults.setValue(QLatin1String(showNetAmountsKey), index == 1); });
    // The width both pickers need side by side within the card. With 400 and 180 and an inner
    // margin of 18 that is 400 + 12 + 180 + 36 = 628, and the page margins raise it to 676: a view
    // 650 wide stacks them although it is not compact.
    const int needed = m_granularity->sizeHint().width() + 12 + m_amountMode->sizeHint().width() + 2 * inner;
    if (!m_compact && width() >= needed + 2 * 24) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(m_granularity);
        row->addStretch(1);
        row->addWidget(m_amountMode);
        column->addLayout(row);
    } else {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(10);
        stack->addWidget(m_granularity, 0, Qt::AlignLeft);
        stack->addWidget(m_amountMode, 0, Qt::AlignLeft);
        column->addLayout(stack);
    }

    const QString locale = DateFormatting::currentLocaleIdentifier();
    if (m_period.granularity == ReportGranularity::custom) {
        auto* range = new ModernDateRangeFields(QStringLiteral("Von"), QStringLiteral("Bis"), m_customStart, m_customEnd,
            { DateShortcut::today(), DateShortcut::startOfMonth() }, { DateShortcut::today(), DateShortcut::endOfMonth() }, card);
        range->setObjectName(QStringLiteral("customRange"));
        // The fields take the height of the arrangement the card's width allows.
        const int padding = m_compact ? 16 : 24;
        // Works out the card's inner width before any layout has run. A view 800 wide gives
        // min(860, 752) - 36 = 716; from 908 on the body's maximum applies and it stays at 824.
        const int available = std::min(860, width() - 2 * padding) - 2 * inner;
        // The width asked about is never below the minimum of the fields, so a very narrow view
        // does not yield a height for an impossible width.
        range->setFixedHeight(range->heightForWidth(std::max(available, range->minimumSizeHint().width())));
        column->addWidget(range);
        m_dateRange = range;
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // Both arrow buttons come from here and differ in symbol, label and step: -1 goes to the
        // previous period, 1 to the next.
        auto makeStep = [this, card](const QString& symbol, const QString& labelKey, int step) {
            auto* button = new QToolButton(card);
            // The theme's chevrons in the accent colour, dimmed where the period cannot move on.
            QIcon chevron = SymbolIcon::icon(symbol, DesignTokens::accent());
            chevron.addPixmap(SymbolIcon::pixmap(symbol, 16, DesignTokens::tertiary()), QIcon::Disabled);
            button->setIcon(chevron);
            button->setIconSize(QSize(16, 16));
            button->setAutoRaise(true);
            button->setFixedSize(28, 28);
            button->setAccessibleName(text(labelKey));
            button->setToolTip(text(labelKey));
            connect(button, &QToolButton::clicked, this, [this, step] { stepPeriod(step); });
            return button;
        };
        m_previous = makeStep(QStringLiteral("chevron.left"), QStringLiteral("report.period.previous"), -1);
        m_previous->setObjectName(QStringLiteral("previousPeriod"));
        m_next = makeStep(QStringLiteral("chevron.right"), QStringLiteral("report.period.next"), 1);
        m_next->setObjectName(QStringLiteral("nextPeriod"));
        // Only the way forward has a limit, which depends on the current time; going back is
        // always possible.
        m_next->setEnabled(m_period.canMoveForward(m_services.now()));
        m_periodLabel = new StyledLabel(m_period.label(locale), FontSpec(TextStyle::Title3, QFont::DemiBold), DesignTokens::primary(), card);
        m_periodLabel->setObjectName(QStringLiteral("periodLabel"));
        m_periodLabel->setAlignment(Qt::AlignCenter);
        row->addWidget(m_previous);
        row->addWidget(m_periodLabel, 1);
        row->addWidget(m_next);
        column->addLayout(row);
    }
    column->addWidget(divider(card));

    auto* basisColumn = new QVBoxLayout;
    basisColumn->setSpacing(6);
    QStringList bases;
    for (ReportDateBasis basis : ReportDateBasis::allCases())
        bases.append(basis.title());
    m_basis = new SegmentedPicker(bases, card);
    m_basis->setObjectName(QStringLiteral("basis"));
    m_basis->setAccessibleName(text(QStringLiteral("report.basis.title")));
    // Takes the document basis to be the second entry of allCases(). The handler below turns the
    // index back through that list, so a new order there has to be followed here.
    m_basis->setCurrentIndex(basis() == ReportDateBasis::document ? 1 : 0);
    // Stores the raw value, which basis() reads back. The explanation beneath the picker changes
    // with the render that the stored setting triggers.
    connect(m_basis, &SegmentedPicker::segmentChosen, this, [this](int index) {
        m_services.defaults.setValue(QLatin1String(dateBasisKey), ReportDateBasis::allCases().value(index).rawValue());
    });
    basisColumn->addWidget(m_basis, 0, Qt::AlignLeft);
    auto* explanation = new StyledLabel(basis().explanation(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), card);
    explanation->setWordWrap(true);
    basisColumn->addWidget(explanation);
    column->addLayout(basisColumn);
    return card;
}

// Shows income, expenses and their difference, then the input tax with its optional split by rate,
// and last the hints and notes. The flag decides for both sums at once, so the difference never
// sets a net figure against a gross one.
QWidget* ReportView::makePeriodCard(bool net)
{
    const QString locale = DateFormatting::currentLocaleIdentifier();
    const QString currency = currencyCode();
    auto* card = new CardContainer(m_period.label(locale), QStringLiteral("chart.bar.doc.horizontal"));
    card->setParent(m_body);
    card->setObjectName(QStringLiteral("periodCard"));
    card->setCompact(m_compact);
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(12);

    const double income = net ? m_report.incomeNet : m_report.incomeGross;
    const double spent = net ? m_report.expenseTotals.netCost : m_report.expenseTotals.gross;
    m_incomeRow = new ReportFigureRow(text(QStringLiteral("Einnahmen")), countOfInvoices(m_report.invoices.size()),
        ExpenseAmountFormatter::format(currency, income), RowTintColor::of(RowTint::green), card);
    m_incomeRow->setObjectName(QStringLiteral("incomeRow"));
    // The handler reads m_report and m_navigation at the click and not now, so navigation
    // callbacks set after this card was built still take effect.
    connect(m_incomeRow, &QAbstractButton::clicked, this, [this] {
        push(ReportListView::invoices(text(QStringLiteral("Einnahmen")), m_report.invoices, m_navigation.openInvoice, [this] { pop(); }));
    });
    column->addWidget(m_incomeRow);
    m_expenseRow = new ReportFigureRow(text(QStringLiteral("Ausgaben")), countOfReceipts(m_report.expenses.size()),
        ExpenseAmountFormatter::format(currency, spent), ReportStyle::pink(), card);
    m_expenseRow->setObjectName(QStringLiteral("expenseRow"));
    connect(m_expenseRow, &QAbstractButton::clicked, this, [this] {
        push(ReportListView::expenses(text(QStringLiteral("Ausgaben")), m_report.expenses, m_navigation.openExpense, [this] { pop(); }));
    });
    column->addWidget(m_expenseRow);
    column->addWidget(divider(card));

    auto* differenceRow = new QHBoxLayout;
    differenceRow->addWidget(new StyledLabel(text(QStringLiteral("Einnahmen minus Ausgaben")),
        FontSpec(TextStyle::Body, QFont::DemiBold), DesignTokens::primary(), card), 0, Qt::AlignBaseline);
    differenceRow->addSpacing(12);
    differenceRow->addStretch(1);
    // Rounding comes before the test of the sign. An income of 0.3 against expenses of 0.1 + 0.2
    // gives about -0.00000000000000006 in floating point; rounded to cents that is zero and is not
    // shown in red.
    const double difference = Money::roundedToCents(income - spent);
    m_difference = new StyledLabel(ExpenseAmountFormatter::format(currency, difference), FontSpec(TextStyle::Title3, QFont::Bold, true),
        difference < 0 ? DesignTokens::red() : DesignTokens::primary(), card);
    m_difference->setObjectName(QStringLiteral("difference"));
    differenceRow->addWidget(m_difference, 0, Qt::AlignBaseline);
    column->addLayout(differenceRow);

    // Compared with zero rather than tested for a positive value, so a negative input tax is shown
    // as well.
    if (m_report.expenseTotals.inputTax != 0) {
        const bool expanded = m_services.defaults.boolValue(QLatin1String(showsTaxByRateKey));
        auto* taxRow = new QHBoxLayout;
        m_inputTaxButton = new QPushButton(text(QStringLiteral("report.inputTax")), card);
        m_inputTaxButton->setObjectName(QStringLiteral("inputTax"));
        m_inputTaxButton->setFlat(true);
        m_inputTaxButton->setCursor(Qt::PointingHandCursor);
        m_inputTaxButton->setIcon(SymbolIcon::icon(
            expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), DesignTokens::secondary()));
        connect(m_inputTaxButton, &QPushButton::clicked, this, [this] {
            // Reads the setting again at the click and stores its opposite. The chevron and the
            // lines by rate follow when the page is rendered anew.
            m_services.defaults.setValue(
                QLatin1String(showsTaxByRateKey), !m_services.defaults.boolValue(QLatin1String(showsTaxByRateKey)));
        });
        taxRow->addWidget(m_inputTaxButton);
        taxRow->addStretch(1);
        taxRow->addWidget(new StyledLabel(ExpenseAmountFormatter::format(currency, m_report.expenseTotals.inputTax),
            FontSpec(TextStyle::Subheadline, std::nullopt, true), DesignTokens::secondary(), card));
        column->addLayout(taxRow);
        if (expanded) {
            // The split by rate is summed up from the expenses only while it is unfolded.
            const ExpenseListSummary summary = ExpenseListSummary::of(m_report.expenses, currency, true);
            for (const ExpenseListSummary::RateAmount& rate : summary.inputTaxByRate) {
                auto* line = new QHBoxLayout;
                line->setContentsMargins(22, 0, 0, 0);
                auto* rateLabel = new StyledLabel(VATRate::screenLabel(rate.rate),
                    FontSpec(TextStyle::Caption), DesignTokens::secondary(), card);
                line->addWidget(rateLabel);
                line->addStretch(1);
                line->addWidget(new StyledLabel(ExpenseAmountFormatter::format(currency, rate.amount),
                    FontSpec(TextStyle::Caption, std::nullopt, true), DesignTokens::secondary(), card));
                column->addLayout(line);
                m_rateLines.append(rateLabel);
            }
        }
    }

    // The lambdas for hints and notes append to the card in the order of their calls and keep each
    // label in m_hints or m_notes, which showReport empties before the next pass.
    auto addHint = [this, card, column](const QString& hint) {
        auto* label = new StyledLabel(QStringLiteral("\u26A0 ") + hint, FontSpec(TextStyle::Caption), DesignTokens::orange(), card);
        label->setWordWrap(true);
        column->addWidget(label);
        m_hints.append(label);
    };
    // Each hint appears only with a count above zero, so a report with nothing to point out has
    // none.
    if (m_report.unconvertedCount > 0) {
        addHint(LocalizedStrings::plural(QStringLiteral("expense.summary.unconverted %lld %@"), m_report.unconvertedCount,
            { qlonglong(m_report.unconvertedCount), currency }));
    }
    if (m_report.toReviewCount > 0) {
        addHint(LocalizedStrings::plural(QStringLiteral("report.hint.toReview %lld"), double(m_report.toReviewCount)));
    }
    // Unlike the hints, the notes take their wording from the company's country, and the one on
    // net or gross is present on each pass.
    auto addNote = [this, card, column](const QString& key) {
        auto* note = new StyledLabel(CurrencyStore::companyCountry().localizedText(key), FontSpec(TextStyle::Caption),
            DesignTokens::secondary(), card);
        note->setWordWrap(true);
        column->addWidget(note);
        m_notes.append(note);
    };
    addNote(net ? QStringLiteral("report.note.net") : QStringLiteral("report.note.gross"));
    // The note on the flat rate belongs to the net view alone; in the gross view it stays away
    // even if the report includes such amounts.
    if (net && m_report.includesAgriculturalFlatRate)
        addNote(QStringLiteral("report.note.flatRate"));
    return card;
}

// Shows the forecast as one row with a count and a total. showReport calls this only when there
// are planned items or templates still to come.
QWidget* ReportView::makePlannedCard(bool net)
{
    auto* card = new CardContainer(QStringLiteral("report.planned.title"), QStringLiteral("arrow.triangle.2.circlepath"));
    card->setParent(m_body);
    card->setObjectName(QStringLiteral("plannedCard"));
    card->setCompact(m_compact);
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(12);
    m_plannedRow = new ReportFigureRow(text(QStringLiteral("report.planned.row")), countOfInvoices(m_forecast.items.size()),
        ExpenseAmountFormatter::format(currencyCode(), net ? m_forecast.netTotal : m_forecast.grossTotal), RowTintColor::of(RowTint::teal), card);
    m_plannedRow->setObjectName(QStringLiteral("plannedRow"));
    // Forecast, basis and amount setting are read at the click. The pushed list gets them as they
    // are then and keeps them, as it does not follow later changes.
    connect(m_plannedRow, &QAbstractButton::clicked, this, [this] {
        push(ReportListView::planned(text(QStringLiteral("report.planned.row")), m_forecast.items, basis(),
            m_services.defaults.boolValue(QLatin1String(showNetAmountsKey)), m_navigation.openTemplate, m_navigation.openInvoice,
            [this] { pop(); }));
    });
    column->addWidget(m_plannedRow);
    auto* note = new StyledLabel(text(basis() == ReportDateBasis::document ? QStringLiteral("report.planned.note.document")
                                                                           : QStringLiteral("report.planned.note.payment")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), card);
    note->setWordWrap(true);
    column->addWidget(note);
    m_plannedCard = card;
    return card;
}

// Builds one row per line in the order ReportCategoryShare gives, and afterwards brings their
// count columns to one width.
QWidget* ReportView::makeCategories(bool net)
{
    auto* card = new CardContainer(QStringLiteral("Ausgaben nach Kategorie"), QStringLiteral("square.grid.2x2"));
    card->setParent(m_body);
    card->setObjectName(QStringLiteral("categoriesCard"));
    card->setCompact(m_compact);
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    const QList<ReportCategoryShare::Line> lines = ReportCategoryShare::lines(m_report.categories, net);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ReportCategoryShare::Line& line = lines[i];
        auto* row = new ReportCategoryRow(line.row, line.amount, line.share, currencyCode(), card);
        // The row without a category key is named just "category-".
        row->setObjectName(QStringLiteral("category-") + line.row.key.value_or(QString()));
        // Name and expenses are copied for the handler, because lines ends with this method while
        // the row can be clicked much later.
        const QList<Expense*> rowExpenses = line.row.expenses;
        const QString name = line.row.displayName();
        connect(row, &QAbstractButton::clicked, this, [this, name, rowExpenses] {
            push(ReportListView::expenses(name, rowExpenses, m_navigation.openExpense, [this] { pop(); }));
        });
        column->addWidget(row);
        m_categoryRows.append(row);
        // Dividers stand between rows only: three rows get two of them.
        if (i + 1 < lines.size())
            column->addWidget(divider(card));
    }
    // The width can be set only after the last row exists. With counts 40, 62 and 55 wide each row
    // reserves 62, so their bars end at the same place.
    int countColumn = 0;
    for (const ReportCategoryRow* row : std::as_const(m_categoryRows))
        countColumn = std::max(countColumn, row->countWidth());
    for (ReportCategoryRow* row : std::as_const(m_categoryRows))
        row->setCountColumnWidth(countColumn);
    return card;
}

// The button here is rebuilt with the body, whereas the one in the toolbar is made once in the
// constructor. Both lead to openExport, which lets only one export be open.
QWidget* ReportView::makeExportCard()
{
    auto* card = new CardContainer(QStringLiteral("report.export.title"), QStringLiteral("square.and.arrow.up"));
    card->setParent(m_body);
    card->setCompact(m_compact);
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(12);
    auto* message = new StyledLabel(text(QStringLiteral("report.export.message")), FontSpec(TextStyle::Subheadline),
        DesignTokens::secondary(), card);
    message->setWordWrap(true);
    column->addWidget(message);
    m_exportButton = new QPushButton(text(QStringLiteral("report.export.button")), card);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setDefault(true);
    m_exportButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    connect(m_exportButton, &QPushButton::clicked, this, &ReportView::openExport);
    column->addWidget(m_exportButton, 0, Qt::AlignLeft);
    return card;
}

// Opens the export for the current period unless one is already showing. The presenter gets a
// function to call when it is finished; until it does, further clicks on either button are
// ignored.
void ReportView::openExport()
{
    if (m_showingExport)
        return;
    // Set before the presenter is called: one that finishes at once clears the flag during the
    // call, and setting it afterwards would block the export from then on.
    m_showingExport = true;
    if (m_navigation.presentExport)
        m_navigation.presentExport(m_period.interval(), [this] { m_showingExport = false; });
    else
        m_showingExport = false;
}

// Shows a list over the report and takes the place of one already pushed, so there is never more
// than one. The view becomes its owner here, since the factories are called without a parent.
void ReportView::push(ReportListView* list)
{
    // Position 0 holds the report page and stays; whatever lies behind it is a pushed list.
    // Removing a widget from the stack does not delete it, hence the separate deletion.
    while (m_pages->count() > 1) {
        QWidget* old = m_pages->widget(1);
        m_pages->removeWidget(old);
        old->deleteLater();
    }
    list->setParent(m_pages);
    m_pages->addWidget(list);
    m_pages->setCurrentWidget(list);
}

// Runs from the list's own back button, so the list may only be deleted later, when its click has
// been handled.
void ReportView::pop()
{
    // The report page comes to the front first, so that the stack does not have to pick a new
    // current page while the list is removed.
    m_pages->setCurrentWidget(m_reportPage);
    while (m_pages->count() > 1) {
        QWidget* old = m_pages->widget(1);
        m_pages->removeWidget(old);
        old->deleteLater();
    }
}

ReportListView* ReportView::pushedList() const
{
    // The cast yields null for the report page, so a null result means that no list is open.
    return qobject_cast<ReportListView*>(m_pages->currentWidget());
}

void ReportView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // A faint layer of the text colour over the window colour sets the ground off from the cards.
    painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::primary(), 0.02));
}

// Renders again only when the width crosses the limit of 600: going from 650 to 610 leaves the
// body to its layouts, going from 610 to 590 rebuilds it with compact spacing.
void ReportView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() > 0 && width() < ReportStyle::compactWidth;
    if (compact != m_compact)
        scheduleRender();
}
