// The export screen for the tax adviser.
#include "export/accountant/views/AccountingExportView.h"

#include "company/ActiveCompany.h"
#include "company/CompanyFetchRequest.h"
#include "company/CurrentCompanyProfile.h"
#include "company/views/CompanyContextLine.h"
#include "expenses/ExpenseNoticeTexts.h"
#include "expenses/views/ExpenseHintText.h"
#include "export/TemporaryFolders.h"
#include "export/views/ExportService.h"
#include "format/ByteCountText.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/QuarterInterval.h"
#include "reports/BackgroundReport.h"
#include "reports/ReportCalendar.h"
#include "reports/ReportPeriod.h"
#include "reports/views/LiveResults.h"
#include "store/BackgroundReading.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DismissBridge.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRangeFields.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/QuickPickChip.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/HouseProgressBar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Caps the column of cards, not the screen: build() centres the column and gives the rest of the
// width to both sides. At the sheet's opening width of 720 the two paddings of 24 leave at most
// 672, so the cap is first felt in a wider window.
constexpr int maximumColumnWidth = 700;
// Below this width the screen takes the compact size class's padding.
constexpr int compactWidth = 500;

QFrame* divider()
{
    // Created without a parent, as are the labels of wrapped() and the columns of figure(). The
    // layout the caller adds it to gives it its owner.
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,40);"));
    return line;
}

StyledLabel* wrapped(const QString& text, const FontSpec& font, const QColor& color)
{
    auto* label = new StyledLabel(text, font, color);
    label->setWordWrap(true);
    return label;
}

// The day before the interval's end, its start when that cannot be formed.
Date lastDay(const std::pair<Date, Date>& interval)
{
    // Intervals here exclude their end while the date fields show an included last day. 1 January
    // to 1 April therefore becomes 31 March in the "Bis" field.
    return ReportCalendar::addingDays(interval.second, -1).value_or(interval.first);
}

// A figure of the preview: the number over its label, optionally with a detail below.
QWidget* figure(StyledLabel*& number, const QString& labelKey, StyledLabel** detail = nullptr)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Handed back through the reference so that the caller can keep the label and fill it later.
    // The "0" is a placeholder until updateState() writes the first figure.
    number = new StyledLabel(QStringLiteral("0"), FontSpec(TextStyle::Title3, QFont::Bold, true), DesignTokens::primary());
    layout->addWidget(number);
    layout->addWidget(new StyledLabel(text(labelKey), FontSpec(TextStyle::Caption), DesignTokens::secondary()));
    // The detail label is created on request; without it the column ends with the caption and the
    // caller's pointer is untouched.
    if (detail) {
        *detail = new StyledLabel(QString(), FontSpec(TextStyle::Caption2), DesignTokens::tertiary());
        layout->addWidget(*detail);
    }
    layout->addStretch(1);
    return column;
}

// The veil over the screen while a run works, with the panel centred on it.
class ProgressVeil : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // 255 * 0.08 is 20.4, cut to an alpha of 20: the screen stays readable beneath the veil.
        painter.fillRect(rect(), QColor(0, 0, 0, int(255 * 0.08)));
    }
};

} // namespace

AccountingExportView::AccountingExportView(
    Services services, std::optional<Interval> initialInterval, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_onClose(std::move(onClose))
    , m_profile(new CurrentCompanyProfile(this))
    , m_invoices(nullptr)
    , m_expenses(nullptr)
{
    // The order in this constructor matters. The date bindings must exist before build(), which
    // hands them to the range fields, and build() must be done before refreshPreview(), which
    // writes to labels, buttons and the hint layout without checking them for null.
    setObjectName(QStringLiteral("accountingExport"));
    m_profile->followActiveCompany(m_services.activeCompany, m_services.viewContext);
    // A large company's records are not held here: building them would hold the window for most of
    // a second, and the preview of each input again. Its preview is read from the store instead.
    if (m_services.viewContext.store()
        && BackgroundReport::hasAtLeast(m_services.viewContext, m_services.activeCompany.scope(), m_services.backgroundFrom)) {
        // Whether m_reading is set decides for the life of the screen how the preview is made. In
        // this branch m_invoices and m_expenses stay null, so code that uses them must test
        // m_reading first, as refreshPreview() does.
        m_reading = std::make_unique<BackgroundReading>(m_services.viewContext.store(), QStringLiteral("Steuerberater-Vorschau"));
    } else {
        m_invoices = new CompanyFetchRequest(Invoice::entityDescription(), {}, AccountingExportTask::invoiceCondition(), this);
        m_expenses = new CompanyFetchRequest(Expense::entityDescription(), {}, AccountingExportTask::expenseCondition(), this);
        m_invoices->followActiveCompany(m_services.activeCompany, m_services.viewContext);
        m_expenses->followActiveCompany(m_services.activeCompany, m_services.viewContext);
    }

    const Date now = m_services.now();
    // A range handed in by the caller wins, then the quarter at offset -1 from now, then today
    // alone when no quarter can be formed.
    Interval initial;
    if (initialInterval) {
        initial = *initialInterval;
    } else if (const std::optional<Interval> quarter = quarterInterval(now, -1)) {
        initial = *quarter;
    } else {
        const Date today = ReportCalendar::startOfDay(now).value_or(now);
        // The end is exclusive like that of the other intervals, which is why it lies beyond the
        // day itself; lastDay() takes a day off again for the field.
        initial = { today, today.addingSeconds(86400) };
    }
    m_start = new DateBinding(initial.first, this);
    m_end = new DateBinding(lastDay(initial), this);
    build();
    // Connected after build(), so a change of date finds the widgets that the refresh writes to.
    connect(m_start, &DateBinding::valueChanged, this, &AccountingExportView::inputsChanged);
    connect(m_end, &DateBinding::valueChanged, this, &AccountingExportView::inputsChanged);
    // The texts that name the company's country and currency follow its profile.
    connect(m_profile, &CurrentCompanyProfile::profileChanged, this, &AccountingExportView::refreshPreview);
    // Fills the figures, hints, captions and button states, which build() leaves empty or at their
    // defaults.
    refreshPreview();
}

AccountingExportView::~AccountingExportView()
{
    // The run's thread ends before its folder goes.
    m_task.reset();
    // Also covers a view that goes while the save dialog is still open: the callback in handOff()
    // then finds its view gone and returns without removing the folder.
    removeExportFolder();
}

SheetDialog* AccountingExportView::presentSheet(
    Services services, std::optional<Interval> initialInterval, std::function<void()> closed, QWidget* window)
{
    // The sheet deletes itself on closing, so the returned pointer must not be kept beyond that
    // without a guard.
    auto* sheet = new SheetDialog(window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setObjectName(QStringLiteral("accountingExportSheet"));
    sheet->setWindowTitle(text(QStringLiteral("report.export.title")));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The empty function stands for onClose: the view's close() then goes through DismissBridge
    // instead of calling back.
    auto* view = new AccountingExportView(std::move(services), initialInterval, {}, sheet);
    layout->addWidget(view);
    // While the file is being handed over the sheet cannot go away.
    connect(view, &AccountingExportView::phaseChanged, sheet,
        [sheet, view] { sheet->setInteractiveDismissDisabled(view->phase() == Phase::sharing); });
    // However the sheet goes, a run under way is cancelled.
    connect(sheet, &QDialog::finished, view, [view, closed](int) {
        // Cancelling comes before the caller's callback, so the run has already been told to stop
        // when the caller reacts to the closed sheet.
        view->cancelExport();
        if (closed)
            closed();
    });
    sheet->setMinimumSize(minimumSheetSize);
    sheet->resize(720, 820);
    sheet->present();
    return sheet;
}

// ---- Layout ---------------------------------------------------------------------------------------

void AccountingExportView::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 4);
    m_closeButton = new QPushButton(text(QStringLiteral("Schließen")));
    m_closeButton->setObjectName(QStringLiteral("accountingExportClose"));
    // The secondary style every sheet's "Abbrechen" wears.
    m_closeButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    // Push buttons in a dialog are auto-default unless told otherwise, so Return pressed in
    // another field could trigger this one and close the sheet.
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, &AccountingExportView::close);
    bar->addWidget(m_closeButton);
    bar->addStretch(1);
    bar->addWidget(new StyledLabel(text(QStringLiteral("report.export.title")), FontSpec(TextStyle::Headline),
        DesignTokens::primary()));
    bar->addStretch(1);
    // An empty space as wide as the close button balances it on the right, so the title sits in
    // the middle of the bar and not in the middle of what the button leaves over.
    bar->addSpacing(m_closeButton->sizeHint().width());
    outer->addLayout(bar);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the scroll area. With the horizontal scroll bar switched
    // off, long texts have to wrap, which is why the explanations and captions are made with
    // wrapped().
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("accountingExportContent"));
    auto* centring = new QHBoxLayout(m_content);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(maximumColumnWidth);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    // The column has stretch 1 and the sides 0, so it takes the full width until it reaches its
    // maximum; what remains beyond that goes to both sides equally.
    centring->addStretch(0);
    centring->addWidget(columnWidget, 1);
    centring->addStretch(0);
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll, 1);

    m_companyLine = new CompanyContextLine(m_services.activeCompany);
    m_column->addWidget(m_companyLine);
    m_column->addWidget(buildPeriodCard());
    m_column->addWidget(buildContentCard());
    m_column->addWidget(buildPreviewCard());
    m_column->addWidget(buildLockCard());
    m_column->addWidget(buildExportCard());
    m_column->addStretch(1);

    // The panel is a child of the view and belongs to no layout. It lies over the cards, and
    // resizeEvent() and updateState() have to give it its geometry.
    m_progressPanel = buildProgressPanel();
    m_progressPanel->hide();
}

QWidget* AccountingExportView::buildPeriodCard()
{
    auto* card = new CardContainer(QStringLiteral("Zeitraum"), QStringLiteral("calendar"));
    card->setObjectName(QStringLiteral("accountingExportPeriod"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(14);

    // On a narrow screen the chips that no longer fit go on to a further row.
    auto* chipRow = new QWidget;
    chipRow->setObjectName(QStringLiteral("accountingExportPresets"));
    auto* chips = new CustomLayout(ChipFlowLayout(6), chipRow);
    for (const ExpensePeriod period : { ExpensePeriod::lastMonth, ExpensePeriod::lastQuarter, ExpensePeriod::thisYear,
             ExpensePeriod::lastYear }) {
        auto* chip = new QuickPickChip(period.title(), false);
        // The period is captured by value because the loop variable is gone by the time the chip
        // is clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, period] { applyPreset(period); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    content->addWidget(chipRow);

    // The fields work directly on the two bindings. An edit therefore reaches inputsChanged()
    // through valueChanged, without a connection to the fields themselves.
    auto* range = new ModernDateRangeFields(QStringLiteral("Von"), QStringLiteral("Bis"), m_start, m_end,
        { DateShortcut::today(), DateShortcut::startOfMonth() }, { DateShortcut::today(), DateShortcut::endOfMonth() });
    range->setObjectName(QStringLiteral("accountingExportDates"));
    // The fields take the height of the arrangement their width allows (side by side or stacked).
    range->setFixedHeight(range->sizeHint().height());
    // A change of width can turn side by side into stacked, so the height fixed above is worked
    // out again in eventFilter(). That filter compares with m_dateRange, so events arriving before
    // the member is set are passed over.
    range->installEventFilter(this);
    m_dateRange = range;
    content->addWidget(range);
    return card;
}

QWidget* AccountingExportView::buildContentCard()
{
    auto* card = new CardContainer(QStringLiteral("export.content.title"), QStringLiteral("doc.on.doc"));
    card->setObjectName(QStringLiteral("accountingExportContentCard"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(12);
    QStringList titles;
    for (const ReportDateBasis basis : ReportDateBasis::allCases())
        titles.append(basis.title());
    // A segment's index is the basis's position in allCases(). The titles are filled in that
    // order, and both the initial index and the chosen one are translated by it, so segments must
    // not be sorted or left out separately.
    m_basisPicker = new SegmentedPicker(titles);
    m_basisPicker->setObjectName(QStringLiteral("accountingExportBasis"));
    m_basisPicker->setAccessibleName(text(QStringLiteral("report.basis.title")));
    m_basisPicker->setCurrentIndex(int(ReportDateBasis::allCases().indexOf(m_basis)));
    connect(m_basisPicker, &SegmentedPicker::segmentChosen, this,
        [this](int index) { setBasis(ReportDateBasis::allCases().value(index)); });
    content->addWidget(m_basisPicker);
    m_basisExplanation = wrapped(m_basis.explanation(), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    content->addWidget(m_basisExplanation);
    content->addWidget(divider());
    m_incomeToggle = new ModernToggle(QStringLiteral("export.includesIncome"), QString(), QString(), m_includesIncome);
    m_incomeToggle->setObjectName(QStringLiteral("accountingExportIncome"));
    // The toggle's signal leads to the setter, and the setter sets the toggle again. The setter's
    // test for an unchanged value ends that circle; the other two toggles work the same way.
    connect(m_incomeToggle, &ModernToggle::isOnChanged, this, &AccountingExportView::setIncludesIncome);
    content->addWidget(m_incomeToggle);
    m_expensesToggle = new ModernToggle(QStringLiteral("export.includesExpenses"), QString(), QString(), m_includesExpenses);
    m_expensesToggle->setObjectName(QStringLiteral("accountingExportExpenses"));
    connect(m_expensesToggle, &ModernToggle::isOnChanged, this, &AccountingExportView::setIncludesExpenses);
    content->addWidget(m_expensesToggle);
    return card;
}

QWidget* AccountingExportView::buildPreviewCard()
{
    auto* card = new CardContainer(QStringLiteral("export.preview.title"), QStringLiteral("checkmark.seal"));
    card->setObjectName(QStringLiteral("accountingExportPreview"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(12);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    StyledLabel* number = nullptr;
    figures->addWidget(figure(number, QStringLiteral("export.preview.invoices")), 1);
    // Each call of figure() puts a new label into `number`, so it must be appended before the next
    // call. The order invoices, expenses, originals is the index order updateState() relies on.
    m_figureNumbers.append(number);
    figures->addWidget(figure(number, QStringLiteral("export.preview.expenses")), 1);
    m_figureNumbers.append(number);
    figures->addWidget(figure(number, QStringLiteral("export.preview.originals"), &m_originalsDetail), 1);
    m_figureNumbers.append(number);
    content->addLayout(figures);
    // This layout belongs to rebuildHints(), which empties it completely before refilling it. A
    // widget placed here by other code would be deleted at the next refresh.
    m_hints = new QVBoxLayout;
    m_hints->setSpacing(6);
    content->addLayout(m_hints);
    return card;
}

QWidget* AccountingExportView::buildLockCard()
{
    // Kept as a member because updateState() hides the whole card while expenses are left out of
    // the export.
    m_lockCard = new CardContainer(QStringLiteral("export.lock.title"), QStringLiteral("lock"));
    m_lockCard->setObjectName(QStringLiteral("accountingExportLock"));
    QVBoxLayout* content = m_lockCard->contentLayout();
    content->setSpacing(10);
    m_lockToggle = new ModernToggle(QStringLiteral("export.lock.toggle"), QString(), QString(), m_locksExpenses);
    m_lockToggle->setObjectName(QStringLiteral("accountingExportLockToggle"));
    connect(m_lockToggle, &ModernToggle::isOnChanged, this, &AccountingExportView::setLocksExpenses);
    content->addWidget(m_lockToggle);
    // Left empty here: the text depends on the company's country, and the profile may change while
    // the screen is open. updateState() sets it anew each time it runs.
    m_lockExplanation = wrapped(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    content->addWidget(m_lockExplanation);
    m_lockStatus = wrapped(QString(), FontSpec(TextStyle::Caption, QFont::Medium), DesignTokens::secondary());
    m_lockStatus->setObjectName(QStringLiteral("accountingExportLockStatus"));
    content->addWidget(m_lockStatus);
    return m_lockCard;
}

QWidget* AccountingExportView::buildExportCard()
{
    auto* card = new CardContainer(QStringLiteral("Export"), QStringLiteral("square.and.arrow.up"));
    card->setObjectName(QStringLiteral("accountingExportActions"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(12);
    m_archiveButton = new ModernActionButton(QStringLiteral("export.archive.button"), QStringLiteral("doc.zipper"),
        ModernActionButton::ActionStyle::Primary);
    m_archiveButton->setObjectName(QStringLiteral("accountingExportArchive"));
    m_archiveButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both buttons go through requestExport() and not straight to startExport(), since the
    // question about locking has to be answered before a run begins.
    connect(m_archiveButton, &QAbstractButton::clicked, this, [this] { requestExport(Format::archive); });
    content->addWidget(m_archiveButton);
    m_archiveCaption = wrapped(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    // Makes the caption, which contains the file name, selectable so that the name can be copied.
    m_archiveCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content->addWidget(m_archiveCaption);
    m_journalButton = new ModernActionButton(QStringLiteral("export.journal.button"), QStringLiteral("tablecells"),
        ModernActionButton::ActionStyle::Secondary);
    m_journalButton->setObjectName(QStringLiteral("accountingExportJournal"));
    m_journalButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_journalButton, &QAbstractButton::clicked, this, [this] { requestExport(Format::journal); });
    content->addWidget(m_journalButton);
    m_journalCaption = wrapped(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary());
    m_journalCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content->addWidget(m_journalCaption);
    // Holds at most one line, the result of the latest run, which showResultLine() replaces at
    // each change of phase.
    m_resultHolder = new QVBoxLayout;
    m_resultHolder->setContentsMargins(0, 0, 0, 0);
    content->addLayout(m_resultHolder);
    return card;
}

QWidget* AccountingExportView::buildProgressPanel()
{
    auto* veil = new ProgressVeil(this);
    veil->setObjectName(QStringLiteral("accountingExportProgress"));
    auto* centre = new QVBoxLayout(veil);
    auto* panel = new RoundedBox(14);
    panel->setFill(palette().color(QPalette::Window));
    panel->setBorder(DesignTokens::withOpacity(DesignTokens::secondary(), 0.2));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* title = new StyledLabel(text(QStringLiteral("export.progress.title")), FontSpec(TextStyle::Headline),
        DesignTokens::primary());
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    m_progressBar = new QProgressBar;
    // The bar counts in thousandths because it takes whole numbers while progress arrives as a
    // fraction: 0.4567 is shown as 456.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setFixedWidth(240);
    HouseProgressBar::style(m_progressBar);
    column->addWidget(m_progressBar, 0, Qt::AlignHCenter);
    // This button sits on the veil and not in m_content, which is disabled during a run; inside
    // the content it could not be clicked when it is needed.
    m_progressCancel = new QPushButton(text(QStringLiteral("Abbrechen")));
    m_progressCancel->setObjectName(QStringLiteral("accountingExportCancel"));
    m_progressCancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    m_progressCancel->setAutoDefault(false);
    connect(m_progressCancel, &QPushButton::clicked, this, &AccountingExportView::cancelExport);
    column->addWidget(m_progressCancel, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    centre->addWidget(panel, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    return veil;
}

void AccountingExportView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The limit itself counts as wide: at 499 the padding is 16 and the cards are compact, at 500
    // the padding is 24 and they are not.
    const int padding = width() < compactWidth ? 16 : 24;
    m_content->layout()->setContentsMargins(padding, padding, padding, padding);
    // findChildren() searches all levels, so it reaches the cards although they sit in the column
    // widget and not directly in the content.
    for (auto* card : m_content->findChildren<CardContainer*>())
        card->setCompact(width() < compactWidth);
    m_progressPanel->setGeometry(rect());
}

bool AccountingExportView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dateRange && event->type() == QEvent::Resize) {
        // Setting the height sends another resize event to the same widget. Its width is
        // unchanged, so the same height comes out and the comparison below stops the repetition. A
        // result of 0 or less means there is no height for this width, and the old one stays.
        const int height = m_dateRange->heightForWidth(m_dateRange->width());
        if (height > 0 && height != m_dateRange->height())
            m_dateRange->setFixedHeight(height);
    }
    // The event is passed on in every case, so the range fields still handle their own resize.
    return QWidget::eventFilter(watched, event);
}

void AccountingExportView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Nothing in this class is connected to changes of the invoices or expenses themselves, so the
    // figures are formed again whenever the screen appears. The current time, which goes into the
    // scope, is taken afresh as well.
    refreshPreview();
}

void AccountingExportView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A run does not go on behind a hidden screen. Its outcome still arrives later and runEnded()
    // then returns the phase to idle.
    cancelExport();
}

// ---- Inputs ---------------------------------------------------------------------------------------

Date AccountingExportView::startDate() const
{
    return m_start->value();
}

Date AccountingExportView::endDate() const
{
    // The last day included, as shown in the field. Calculations need the exclusive end, which
    // exportInterval() supplies.
    return m_end->value();
}

void AccountingExportView::setDates(const Date& start, const Date& end)
{
    // Without the flag each setValue() would start its own refresh, the first with a mixed range:
    // going from the first quarter to the third, it would run from 1 July to 31 March.
    // inputsChanged() ignores both signals, and the call at the end refreshes once with the
    // finished pair.
    m_settingDates = true;
    m_start->setValue(start);
    m_end->setValue(end);
    m_settingDates = false;
    inputsChanged();
}

void AccountingExportView::setBasis(ReportDateBasis basis)
{
    // Ends the circle between picker and setter, and spares a refresh when the chosen segment is
    // chosen again.
    if (basis == m_basis)
        return;
    m_basis = basis;
    // Needed when the basis is set from code; after a click the picker already stands there.
    m_basisPicker->setCurrentIndex(int(ReportDateBasis::allCases().indexOf(basis)));
    m_basisExplanation->setText(basis.explanation());
    inputsChanged();
}

void AccountingExportView::setIncludesIncome(bool includes)
{
    if (includes == m_includesIncome)
        return;
    m_includesIncome = includes;
    m_incomeToggle->setOn(includes);
    inputsChanged();
}

void AccountingExportView::setIncludesExpenses(bool includes)
{
    if (includes == m_includesExpenses)
        return;
    // Beyond the figures this choice decides on other parts through updateState() and
    // rebuildHints(): without expenses the lock card is hidden, the archive button disabled and
    // the expense hints left out.
    m_includesExpenses = includes;
    m_expensesToggle->setOn(includes);
    inputsChanged();
}

void AccountingExportView::setLocksExpenses(bool locks)
{
    if (locks == m_locksExpenses)
        return;
    m_locksExpenses = locks;
    m_lockToggle->setOn(locks);
    // The preview stays; only the status line follows the choice.
    updateState();
}

void AccountingExportView::applyPreset(ExpensePeriod period)
{
    // In May, last month is the interval 1 April to 1 May, which gives 1 April and 30 April for
    // the fields. When the period yields no interval the dates stay as they are.
    const std::optional<Interval> interval = period.dateInterval(m_services.now());
    if (!interval)
        return;
    setDates(interval->first, lastDay(*interval));
}

void AccountingExportView::inputsChanged()
{
    if (m_settingDates)
        return;
    refreshPreview();
}

// ---- Derived --------------------------------------------------------------------------------------

AccountingExportView::Interval AccountingExportView::exportInterval() const
{
    // The two days pass through a custom ReportPeriod, which turns them into an interval. The
    // preview, the file names and the run all take their interval from here, so they cannot
    // disagree about the period.
    ReportPeriod period;
    period.granularity = ReportGranularity::custom;
    period.anchor = startDate();
    period.customStart = startDate();
    period.customEnd = endDate();
    return period.interval();
}

AccountingExportView::PreviewInputs AccountingExportView::previewInputs() const
{
    const auto [start, end] = exportInterval();
    // A copy of everything on this screen that shapes the figures, including the company.
    // startPreviewReading() compares such copies to notice an outdated result, so a new input that
    // changes the figures must be added here and to the comparison.
    return { start, end, m_basis, m_includesIncome, m_includesExpenses, currencyCode(), m_services.activeCompany.scope() };
}

void AccountingExportView::refreshPreview()
{
    const PreviewInputs inputs = previewInputs();
    if (m_reading) {
        readPreview(inputs);
        return;
    }
    const AccountingScope scope = AccountingScope::make(inputs.start, inputs.end, m_basis, m_services.now());
    // The records are already held by the fetch requests, so the preview is worked out on the spot
    // and isReadingPreview() stays false in this mode.
    m_preview = AccountingExporter::preview(liveResults<Invoice>(*m_invoices), liveResults<Expense>(*m_expenses), scope,
        m_includesIncome, m_includesExpenses, currencyCode());
    rebuildHints();
    updateState();
}

bool AccountingExportView::isReadingPreview() const
{
    // False without m_reading; code that asks this need not know which of the two ways is in use.
    return m_reading && m_reading->isReading();
}

void AccountingExportView::readPreview(const PreviewInputs& inputs)
{
    // One reading at a time: inputs changed meanwhile are read once it is done, so that a quick run
    // of changes reads twice rather than once per change.
    if (!m_reading->isReading())
        startPreviewReading(inputs);
    // Redrawn straight away and not just when the result arrives: while the reading runs, the
    // figures are blanked, the export buttons disabled and the hourglass hint stands alone.
    rebuildHints();
    updateState();
}

void AccountingExportView::startPreviewReading(const PreviewInputs& inputs)
{
    // The time is taken here and copied into the reading together with the inputs. The reading
    // function works on the context passed to it and must not touch the view, its services or its
    // objects; the second function is the one that updates the view.
    const Date now = m_services.now();
    m_reading->start<std::optional<AccountingExportPreview>>(
        [inputs, now](ObjectContext& context) -> std::optional<AccountingExportPreview> {
            const AccountingScope scope = AccountingScope::make(inputs.start, inputs.end, inputs.basis, now);
            Result<AccountingExportPreview> read = AccountingExportTask::preview(
                context, inputs.company, scope, inputs.includesIncome, inputs.includesExpenses, inputs.currencyCode);
            if (!read) {
                qWarning("[Steuerberater-Export] Vorschau nicht lesbar: %s", qPrintable(read.error().fullDescription()));
                // An unreadable store ends as an empty preview. Its counts are 0, so both export
                // buttons stay disabled.
                return std::nullopt;
            }
            return read.value();
        },
        [this, inputs](std::optional<AccountingExportPreview> read) {
            if (!(inputs == previewInputs())) {
                // The result belongs to inputs no longer on show and is dropped. If the dates
                // change three times during one reading, the next takes the third range and skips
                // the two before it. The screen needs no redraw here, as it still shows the
                // reading state.
                startPreviewReading(previewInputs());
                return;
            }
            m_preview = read.value_or(AccountingExportPreview {});
            rebuildHints();
            updateState();
        });
}

bool AccountingExportView::usesSwissFranc() const
{
    // The country in the company's profile decides, in either letter case; the currency setting is
    // asked just as long as there is no profile.
    if (const CompanyProfile* profile = m_profile->profile())
        return profile->country().toUpper() == QLatin1String("CH");
    return CurrencyStore::current() == Currency::chf;
}

CompanyCountry AccountingExportView::companyCountry() const
{
    const CompanyProfile* profile = m_profile->profile();
    return CompanyProfile::countryOf(profile);
}

QString AccountingExportView::outputFileName(const QString& baseKey, const QString& extension) const
{
    const auto [start, end] = exportInterval();
    // The extension is passed with its dot and appended unchanged. The name carries the same
    // period as the export, with its days taken in the system's time zone.
    return AccountingExporter::fileName(text(baseKey), start, end, QTimeZone::systemTimeZone()) + extension;
}

QString AccountingExportView::archiveFileName() const
{
    return outputFileName(QStringLiteral("export.fileName.archive"), QStringLiteral(".zip"));
}

QString AccountingExportView::journalFileName() const
{
    return outputFileName(QStringLiteral("export.fileName.journal"), QStringLiteral(".csv"));
}

QString AccountingExportView::lockStatusText() const
{
    // The two sentences are independent. With locking on, the first appears even for a count of 0;
    // with locking off and 3 expenses locked already, the second stands alone.
    QStringList parts;
    if (m_locksExpenses)
        parts.append(LocalizedStrings::plural(QStringLiteral("export.lock.count %lld"), m_preview.lockableCount));
    if (m_preview.alreadyLockedCount >= 1)
        parts.append(LocalizedStrings::plural(QStringLiteral("export.lock.already %lld"), m_preview.alreadyLockedCount));
    return parts.join(QLatin1Char(' '));
}

QStringList AccountingExportView::hintTexts() const
{
    QStringList texts;
    for (int index = 0; index < m_hints->count(); ++index) {
        // Read back from the layout in the order shown, so the list matches the screen at this
        // moment, including the hint about a running reading.
        if (auto* hint = qobject_cast<ExpenseHintText*>(m_hints->itemAt(index)->widget()))
            texts.append(hint->label()->text());
    }
    return texts;
}

void AccountingExportView::rebuildHints()
{
    // takeAt() takes the item out of the layout but deletes neither it nor its widget, so both are
    // deleted here, the widget first because it is reached through the item.
    while (QLayoutItem* item = m_hints->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AccountingExportPreview& p = m_preview;
    const auto add = [this](const QString& hint, const QString& symbol, const QColor& color) {
        m_hints->addWidget(new ExpenseHintText(hint, symbol, color));
    };
    // m_preview still holds the previous figures at this point, so no hint may be drawn from it
    // until the reading is done.
    if (isReadingPreview()) {
        add(text(QStringLiteral("export.preview.reading")), QStringLiteral("hourglass"), DesignTokens::secondary());
        return;
    }
    if (p.invoiceCount == 0 && p.expenseCount == 0)
        add(text(QStringLiteral("export.preview.empty")), QStringLiteral("info.circle"), DesignTokens::secondary());
    // The hints below concern expenses alone. There is no return after the hint for an empty
    // period, so expense hints can follow it.
    if (!m_includesExpenses)
        return;
    if (p.toReviewCount == 1)
        add(text(QStringLiteral("export.hint.toReview.one")), QStringLiteral("tray.full"), DesignTokens::orange());
    else if (p.toReviewCount >= 2)
        add(LocalizedStrings::plural(QStringLiteral("export.hint.toReview %lld"), p.toReviewCount),
            QStringLiteral("tray.full"), DesignTokens::orange());
    // The count is passed twice: once to choose the plural form, once together with the currency
    // to fill the two placeholders of the text.
    if (p.unconvertedCount >= 1)
        add(LocalizedStrings::plural(QStringLiteral("export.hint.unconverted %lld %@"), p.unconvertedCount,
                { qlonglong(p.unconvertedCount), currencyCode() }),
            QStringLiteral("exclamationmark.triangle"), DesignTokens::orange());
    // 12 expenses with 9 originals give 3 without. One has its own text, and 0 gives no hint.
    const int withoutOriginal = p.expenseCount - p.originalCount;
    if (withoutOriginal == 1)
        add(text(QStringLiteral("export.hint.withoutOriginal.one")), QStringLiteral("info.circle"), DesignTokens::secondary());
    else if (withoutOriginal >= 2)
        add(LocalizedStrings::plural(QStringLiteral("export.hint.withoutOriginal %lld"), withoutOriginal),
            QStringLiteral("info.circle"), DesignTokens::secondary());
}

void AccountingExportView::updateState()
{
    // Derives what the controls show from the preview, the choices and the phase, and changes none
    // of these. It can be called as often as needed, and must be called after one of them changes.
    const AccountingExportPreview& p = m_preview;
    // Figures of other inputs than those on show are not shown while the new ones are read.
    const auto figure = [this](int value) { return isReadingPreview() ? QString() : QString::number(value); };
    m_figureNumbers[0]->setText(figure(p.invoiceCount));
    m_figureNumbers[1]->setText(figure(p.expenseCount));
    m_figureNumbers[2]->setText(figure(p.originalCount));
    m_originalsDetail->setVisible(p.originalCount >= 1 && !isReadingPreview());
    m_originalsDetail->setText(p.originalCount >= 1 ? ByteCountText::fileStyle(p.originalBytes) : QString());

    m_lockCard->setVisible(m_includesExpenses);
    m_lockExplanation->setText(ExpenseLockTexts::exportExplanation(companyCountry()));
    // With no expense in the period there is nothing to say about locking, although the card with
    // its toggle stays visible.
    m_lockStatus->setVisible(p.expenseCount >= 1 && !isReadingPreview());
    m_lockStatus->setText(lockStatusText());

    // The lock question counts on the preview: no run starts before it is known.
    const bool anything = !isReadingPreview() && (p.invoiceCount > 0 || p.expenseCount > 0);
    // The archive requires expenses to be included, while the journal can be written for income
    // alone.
    m_archiveButton->setEnabled(m_includesExpenses && anything);
    m_journalButton->setEnabled(anything);
    m_archiveCaption->setText(LocalizedStrings::format(QStringLiteral("export.archive.caption %@"), { archiveFileName() }));
    m_journalCaption->setText(LocalizedStrings::format(QStringLiteral("export.journal.caption %@"), { journalFileName() }));

    const bool running = m_phase == Phase::working || m_phase == Phase::sharing;
    // Disables the content and not the whole view, so that the close button and the cancel button
    // on the veil can still work during a run.
    m_content->setEnabled(!running);
    // Closing during the work is allowed, because close() cancels the run. During the hand-over
    // the file must stay until the save dialog is answered.
    m_closeButton->setEnabled(m_phase != Phase::sharing);
    m_progressPanel->setVisible(m_phase == Phase::working);
    if (m_phase == Phase::working) {
        m_progressPanel->setGeometry(rect());
        // Brings the veil above its siblings, whatever order they were created in.
        m_progressPanel->raise();
    }
    m_progressBar->setValue(int(m_progress * 1000));
}

// ---- Run ------------------------------------------------------------------------------------------

void AccountingExportView::setPhase(Phase phase, double fraction, const QString& message)
{
    // The phase, fraction and message are set before the screen is redrawn from them, and the
    // signal comes last so that listeners, such as the sheet with its lock on dismissal, find the
    // new state. Progress reports pass through here too, so phaseChanged can come many times
    // within one phase.
    m_phase = phase;
    m_progress = phase == Phase::working ? fraction : 0;
    m_message = message;
    showResultLine();
    updateState();
    Q_EMIT phaseChanged();
}

void AccountingExportView::showResultLine()
{
    // A result from an earlier run goes as soon as the phase changes, so an old success never
    // stands beside a new run.
    if (m_resultLine) {
        m_resultHolder->removeWidget(m_resultLine);
        delete m_resultLine;
        m_resultLine = nullptr;
    }
    if (m_phase == Phase::failed || m_phase == Phase::finished) {
        const bool failed = m_phase == Phase::failed;
        auto* line = new ExpenseHintText(m_message,
            failed ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.circle.fill"),
            failed ? DesignTokens::red() : DesignTokens::green());
        line->setObjectName(QStringLiteral("accountingExportResult"));
        line->label()->setFont(ScaledFont::font(FontSpec(TextStyle::Subheadline)));
        // The line is also the context object of the timer below. If a change of phase deletes it
        // before the timer fires, the scrolling is dropped with it.
        m_resultLine = line;
        m_resultHolder->addWidget(line);
        // The line sits at the end of the screen: it is scrolled into view once it is laid out.
        QTimer::singleShot(0, line, [this, line] { m_scroll->ensureWidgetVisible(line); });
    }
}

void AccountingExportView::requestExport(Format format)
{
    if (m_phase == Phase::working || m_phase == Phase::sharing)
        return;
    // Asked only when the run would lock something; otherwise it starts at once, locking nothing.
    if (!m_includesExpenses || !m_locksExpenses || m_preview.lockableCount < 1) {
        startExport(format, false);
        return;
    }
    // Remembers which button was pressed while the question is open. The answer takes the value
    // out again, so one question can start at most one run.
    m_lockQuestion = format;
    auto* box = new HouseAlert(QMessageBox::Question, text(QStringLiteral("export.lock.confirm.title")),
        ExpenseLockTexts::exportConfirmMessage(m_preview.lockableCount, companyCountry()), QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("accountingExportLockConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Locking and skipping share the accept role, so the answer is told apart by the clicked
    // button and not by the role or the result code.
    QPushButton* lock = box->addButton(text(QStringLiteral("export.lock.confirm.lock")), QMessageBox::AcceptRole);
    lock->setObjectName(QStringLiteral("lock"));
    QPushButton* skip = box->addButton(text(QStringLiteral("export.lock.confirm.skip")), QMessageBox::AcceptRole);
    skip->setObjectName(QStringLiteral("skip"));
    QPushButton* cancel = box->addButton(text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Return locks and Escape cancels the export altogether; skipping the lock takes a deliberate
    // click.
    box->setDefaultButton(lock);
    box->setEscapeButton(cancel);
    m_confirmation = box;
    // The box deletes itself on closing, so the callback checks through the guarded pointer before
    // asking it for the clicked button.
    QPointer<QMessageBox> held(box);
    connect(box, &QMessageBox::finished, this, [this, held, lock, skip] {
        const std::optional<Format> pending = std::exchange(m_lockQuestion, std::nullopt);
        m_confirmation = nullptr;
        // With the box gone, or closed without a button, this is null, which matches neither
        // button below and so starts nothing, just like cancelling.
        QAbstractButton* chosen = held ? held->clickedButton() : nullptr;
        if (!pending || (chosen != lock && chosen != skip))
            return;
        startExport(*pending, chosen == lock);
    });
    box->open();
}

void AccountingExportView::startExport(Format format, bool lock)
{
    // Tested again here because this is reached later than requestExport() when the lock question
    // was asked in between.
    if (m_phase == Phase::working || m_phase == Phase::sharing)
        return;
    PersistentStore* store = m_services.viewContext.store();
    if (!store || !m_services.viewContext.hasLoadedStore())
        return;
    const auto [start, end] = exportInterval();
    // The run gets copies of the inputs, so changes on the screen do not reach it. The decision to
    // lock is not among them: the task writes the file, and locking follows in handOff() once it
    // is saved.
    AccountingExportRequest request;
    request.start = start;
    request.end = end;
    request.basis = m_basis;
    request.includesIncome = m_includesIncome;
    request.includesExpenses = m_includesExpenses;
    request.format = format;
    request.currencyCode = currencyCode();
    request.country = companyCountry();
    request.now = m_services.now();
    const bool locks = lock && m_includesExpenses;

    // The task of the previous run is kept until this point. It must go before its folder is
    // removed, in the same order as in the destructor.
    m_task.reset();
    removeExportFolder();
    const Result<QString> folder = TemporaryFolders::makeExportFolder(QDateTime::currentDateTime(), m_services.temporaryFolder);
    if (!folder) {
        // Nothing is left to clean up: the previous folder has been removed and m_exportFolder is
        // empty.
        setPhase(Phase::failed, 0, folder.error().description());
        return;
    }
    m_exportFolder = folder.value();
    // Set before the task starts, because updateProgress() ignores reports outside the working
    // phase.
    setPhase(Phase::working, 0);
    m_task = std::make_unique<AccountingExportTask>(store, m_services.activeCompany.scope(), request, m_exportFolder);
    // The raw pointer serves as an identity: the callback compares it with the current task and
    // does not follow it, so an outcome of a replaced run is ignored.
    AccountingExportTask* task = m_task.get();
    task->start([this](double fraction) { updateProgress(fraction); },
        [this, task, locks](const AccountingExportTask::Outcome& outcome) {
            // A later run replaced this one.
            if (m_task.get() != task)
                return;
            runEnded(outcome, locks);
        });
}

void AccountingExportView::updateProgress(double fraction)
{
    // A late report never revives a run that has ended.
    if (m_phase == Phase::working)
        setPhase(Phase::working, fraction);
}

void AccountingExportView::runEnded(const AccountingExportTask::Outcome& outcome, bool lock)
{
    // Cancelling wins over the outcome. A run that finished just as it was cancelled reports
    // success, but the task knows of the request, and its file is discarded without a message.
    if (outcome.cancelled || (m_task && m_task->isCancelled())) {
        removeExportFolder();
        setPhase(Phase::idle);
        return;
    }
    if (outcome.failure || !outcome.run) {
        removeExportFolder();
        // An outcome with neither a run nor a failure text still needs a message, so the general
        // one stands in.
        setPhase(Phase::failed, 0, outcome.failure.value_or(text(QStringLiteral("export.error.cannotCreateFile"))));
        return;
    }
    handOff(*outcome.run, lock);
}

void AccountingExportView::handOff(const AccountingExportRun& run, bool lock)
{
    // Entered before the dialog opens, so that the sheet cannot be dismissed and the close button
    // is disabled while the file is being saved.
    setPhase(Phase::sharing);
    const QString filter = run.isArchive ? text(QStringLiteral("export.filter.archive"))
                                         : text(QStringLiteral("export.filter.journal"));
    // The answer may come after the view has gone, so the callback holds it weakly. It captures
    // the run by value for the same reason, as the outcome it came from need not last that long.
    QPointer<AccountingExportView> self(this);
    ExportService::saveFile(run.filePath, filter, this, [self, run, lock](bool written) {
        if (!self)
            return;
        // The file in the temporary folder is no longer needed once the dialog has ended, whether
        // it was saved or not; a further attempt writes it again.
        self->removeExportFolder();
        if (!written) {
            // Not saved (cancelled, or the copy failed and was told): nothing is locked.
            self->setPhase(Phase::idle);
            return;
        }
        int locked = 0;
        // Locking waits until the file is saved, so no expense is locked for an export the user
        // does not have. If the locking fails, the saved file remains and the message tells of the
        // failure.
        if (lock) {
            if (const std::optional<QString> failure = self->lockExported(run.expenseIDs, locked)) {
                self->setPhase(Phase::failed, 0,
                    LocalizedStrings::format(QStringLiteral("export.lock.failed %@"), { *failure }));
                return;
            }
        }
        QStringList message { text(QStringLiteral("export.finished")) };
        if (locked > 0)
            message.append(LocalizedStrings::plural(QStringLiteral("export.finished.locked %lld"), locked));
        if (!run.missingOriginals.isEmpty()) {
            QStringList names;
            // Cuts the path down to its last part, the file name: "a/b/receipt.pdf" becomes
            // "receipt.pdf".
            for (const QString& path : run.missingOriginals)
                names.append(path.section(QLatin1Char('/'), -1));
            message.append(LocalizedStrings::plural(QStringLiteral("export.finished.missingOriginals %lld %@"),
                run.missingOriginals.size(), { qlonglong(run.missingOriginals.size()), names.join(QStringLiteral(", ")) }));
        }
        self->setPhase(Phase::finished, 0, message.join(QLatin1Char(' ')));
        // The locked expenses change the counts in the lock card. The result line stays, since a
        // refresh does not touch it.
        if (locked > 0)
            self->refreshPreview();
    });
}

std::optional<QString> AccountingExportView::lockExported(const QList<ObjectID>& expenseIDs, int& locked)
{
    ObjectContext& context = m_services.viewContext;
    // Taken before the first expense is changed, so that a failed save can be rolled back to this
    // point.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    const Date now = m_services.now();
    QList<Expense*> toLock;
    for (const ObjectID& id : expenseIDs) {
        // An id whose object cannot be fetched any more is passed over and does not stop the
        // others from being locked.
        const Result<ManagedObject*> object = context.existingObject(id);
        auto* expense = object ? ManagedObject::as<Expense>(object.value()) : nullptr;
        // An unreviewed expense is not locked, nor one locked already (in the store or here).
        if (expense && !expense->isDeleted() && !expense->needsReview() && !expense->isLocked())
            toLock.append(expense);
    }
    // The expenses are collected first and then locked with one and the same time, so a single
    // export leaves a single lock time.
    for (Expense* expense : std::as_const(toLock))
        expense->lock(now);
    if (const Status saved = context.saveIfChanged(); !saved) {
        context.rollBack(snapshot);
        return saved.error().description();
    }
    // Set on success alone; after a failure the caller's 0 stands. The number can be lower than
    // that of the exported expenses: of 10 with 2 locked already and 1 unreviewed, 7 are counted.
    locked = int(toLock.size());
    return std::nullopt;
}

void AccountingExportView::removeExportFolder()
{
    // An empty path means that there is no folder. Clearing it after the removal lets the end of a
    // run, the next start and the destructor all call this without tracking who came first.
    if (m_exportFolder.isEmpty())
        return;
    TemporaryFolders::removeExportFolder(m_exportFolder, m_services.temporaryFolder);
    m_exportFolder.clear();
}

void AccountingExportView::cancelExport()
{
    // This only asks the task to stop. The phase stays at working until the outcome arrives and
    // runEnded() removes the folder.
    if (m_task)
        m_task->cancel();
}

void AccountingExportView::close()
{
    // The same rule as the disabled close button, kept here as well for calls that do not come
    // from the button.
    if (m_phase == Phase::sharing)
        return;
    cancelExport();
    // A host that passed a callback decides itself what closing means; without one, as in
    // presentSheet(), the surrounding window is dismissed.
    if (m_onClose)
        m_onClose();
    else
        DismissBridge::dismiss(this);
}
