// The expense editor's spine: inputs and modes, the company it works for, loading, the change test,
// the two panes, the toolbar, saving, the supplier sheets and the rate prompt. The sections of the
// form are built in ExpenseEditorSections.cpp, the original in ExpenseEditorOriginal.cpp, the notices
// in ExpenseEditorNotices.cpp and the background tasks in ExpenseEditorTasks.cpp.
#include "expenses/editor_views/ExpenseEditorView.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "expenses/ExpenseEditorRules.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/ExpenseOriginalSource.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseOriginalBadge.h"
#include "expenses/views/ExpenseOriginalPreview.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierPickerView.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "ui/views/CancelToolbarButton.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/FittingScrollArea.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/WidgetDiscard.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using LocalizedStrings::text;

namespace {

constexpr int formMaximumWidth = 760;
// The narrowest form whose fields show whole, and the narrowest original beside it.
constexpr int formLeastWidth = 280;
constexpr int originalPaneLeastWidth = 200;

// Gives the internal number of a saved expense later, on the main thread, whether or not the editor
// is still open.
void numberLater(ObjectContext& context, const QUuid& id)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [&context, id] {
        Expense* expense = Expense::fetch(id, context);
        if (!expense || !expense->internalNumber().value_or(QString()).isEmpty())
            return;
        const DocumentIssuing issuing(context, true, AttachedNumberAuthority::currentNumberAuthority());
        issuing.assignInternalNumber(*expense, [](bool) { });
    });
}

// What the file told, under the original: as tall as it is, unless the pane would leave the preview
// above it less than the preview needs for its own header and a part of its page; only then it scrolls.
class OriginalNoticesScroll : public FittingScrollArea
{
public:
    OriginalNoticesScroll(QWidget* notices, QWidget* pane, const QWidget* above)
        : FittingScrollArea(notices, pane)
        , m_above(above)
    {
        setObjectName(QStringLiteral("originalNoticesScroll"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        pane->installEventFilter(this);
    }
    QSize sizeHint() const override { return { QScrollArea::sizeHint().width(), shownHeight() }; }
    QSize minimumSizeHint() const override { return { 0, shownHeight() }; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A pane of another height leaves another room.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            updateGeometry();
        return FittingScrollArea::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        FittingScrollArea::resizeEvent(event);
        // Its height follows its width.
        if (event->oldSize().width() != event->size().width())
            updateGeometry();
    }

private:
    int shownHeight() const
    {
        const int room = parentWidget()->height() - m_above->minimumSizeHint().height();
        return std::max(0, std::min(pageHeight(width()), room));
    }

    const QWidget* m_above;
};

} // namespace

ExpenseEditorView::ExpenseEditorView(ObjectContext& context, Environment environment, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_environment(environment)
    , m_inputs(std::move(inputs))
    , m_form(new ExpenseFormModel(this))
{
    // The totals and previews of the editor rest on its boxes alone.
    TypedInputCheck::setForm(this);
    TypedInputCheck::onMarksChanged(this, [this] { refresh(); });
    setObjectName(QStringLiteral("expenseEditor"));
    setAcceptDrops(true);
    // A new expense of a duplicate or a supplier belongs to their company from the start, so that the
    // first picture of the screen already shows that company.
    if (!m_inputs.existingExpense) {
        if (m_inputs.duplicateSource)
            m_chosenScope = CompanyScope::fromCompanyID(m_inputs.duplicateSource->companyID());
        else if (m_inputs.prefilledSupplier)
            m_chosenScope = CompanyScope::fromCompanyID(m_inputs.prefilledSupplier->companyID());
    }
    buildScreen();
    // Every change of the form redraws what depends on it.
    const QMetaObject* meta = m_form->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfMethod("refreshFromForm()"));
    for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        if (method.methodType() == QMetaMethod::Signal)
            connect(m_form, method, this, slot);
    }
}

ExpenseEditorView::~ExpenseEditorView()
{
    qDeleteAll(m_blocks);
}

// ---- Derived values ------------------------------------------------------------------------------

QString ExpenseEditorView::title() const
{
    if (m_inputs.existingExpense && m_inputs.review)
        return text(QStringLiteral("Beleg prüfen"));
    if (m_inputs.existingExpense)
        return text(QStringLiteral("Ausgabe bearbeiten"));
    return text(QStringLiteral("Neue Ausgabe"));
}

CompanyScope ExpenseEditorView::companyScope() const
{
    if (m_inputs.existingExpense)
        return CompanyScope::fromCompanyID(m_inputs.existingExpense->companyID());
    if (m_chosenScope)
        return *m_chosenScope;
    if (m_environment.currentProfile && m_environment.currentProfile->isValid())
        return CompanyDirectory::scope(*m_environment.currentProfile);
    return CompanyScope::main();
}

CompanyProfile* ExpenseEditorView::companyProfile() const
{
    CompanyProfile* current = m_environment.currentProfile && m_environment.currentProfile->isValid()
        ? m_environment.currentProfile
        : nullptr;
    if (m_inputs.existingExpense)
        return CompanyDirectory::profile(*m_inputs.existingExpense, current, m_context);
    if (!m_chosenScope)
        return current;
    if (current && CompanyDirectory::scope(*current) == *m_chosenScope)
        return current;
    return CompanyDirectory::profile(*m_chosenScope, m_context);
}

CompanyCountry ExpenseEditorView::companyCountry() const
{
    const CompanyProfile* profile = companyProfile();
    return CompanyProfile::countryOf(profile);
}

bool ExpenseEditorView::hasChanges() const
{
    if (!m_loadedSnapshot)
        return false;
    if (!(m_form->snapshot() == *m_loadedSnapshot))
        return true;
    // A refused text leaves the expense as loaded, but it is what the user typed.
    if (TypedInputCheck::holdsTypedRefusal(this))
        return true;
    return !m_loadedScope || !(*m_loadedScope == companyScope());
}

int ExpenseEditorView::paneWidth() const
{
    const int besideForm = width() - 1 - 2 * 24 - formLeastWidth - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(originalPaneLeastWidth, std::min(originalPaneWidth(width()), besideForm));
}

int ExpenseEditorView::formWidth() const
{
    return width() - paneWidth() - 1 - 2 * 24;
}

int ExpenseEditorView::originalPaneWidth(int availableWidth)
{
    return ExpenseDetailView::originalPaneWidth(availableWidth);
}

bool ExpenseEditorView::showsSellerName() const
{
    return m_form->supplier() && (m_showSellerName || !m_form->sellerName().isEmpty());
}

bool ExpenseEditorView::showsPrecedingNumber() const
{
    return m_showPrecedingNumber || !m_form->precedingInvoiceNumber().isEmpty()
        || m_form->documentKind() == ExpenseDocumentKind::creditNote;
}

bool ExpenseEditorView::showsForeignCurrency() const
{
    return m_showForeignCurrency || m_form->isForeignCurrency();
}

bool ExpenseEditorView::showsBankDetails() const
{
    return m_showBankDetails || !m_form->supplierIBAN().isEmpty() || !m_form->supplierBIC().isEmpty()
        || !m_form->paymentReference().isEmpty();
}

// ---- Loading and the change test -------------------------------------------------------------------

bool ExpenseEditorView::focusNextPrevChild(bool next)
{
    return ReadingOrder::step(this, next) || QWidget::focusNextPrevChild(next);
}

void ExpenseEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The editor opens ready for typing in its first field, not on the toolbar.
    if (!m_didLoad)
        ReadingOrder::focusFirstFieldOnOpen(m_formColumn);
    load();
}

void ExpenseEditorView::load()
{
    if (m_didLoad)
        return;
    m_didLoad = true;
    m_loadingForm = true;
    takeIdentity();
    m_form->loadCompanyDefaults(companyProfile());
    if (m_inputs.existingExpense)
        m_form->load(*m_inputs.existingExpense);
    else if (m_inputs.duplicateSource)
        m_form->loadCopy(*m_inputs.duplicateSource);
    else if (m_inputs.prefilledSupplier)
        m_form->setSupplier(m_inputs.prefilledSupplier);
    m_loadingForm = false;
    if (m_inputs.incomingFile) {
        // The file and what was read from it are input not yet saved: leaving asks, as after typing.
        rebase();
        m_loadingForm = true;
        takeFile(*m_inputs.incomingFile);
        m_loadingForm = false;
        updateHasChanges();
    } else {
        rebase();
    }
    refresh();
}

void ExpenseEditorView::rebase()
{
    m_loadedSnapshot = m_form->snapshot();
    m_loadedScope = companyScope();
    updateHasChanges();
}

void ExpenseEditorView::takeIdentity()
{
    // Each editor keeps its company's identity; recognitions it starts are handed this one.
    m_ownIdentity = ExpenseEditorRules::ownIdentity(CompanyDirectory::profile(companyScope(), m_context));
}

void ExpenseEditorView::updateHasChanges()
{
    const bool changed = hasChanges();
    if (changed == m_lastHasChanges)
        return;
    m_lastHasChanges = changed;
    Q_EMIT hasChangesChanged(changed);
}

// ---- Screen ----------------------------------------------------------------------------------------

void ExpenseEditorView::buildScreen()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(24, 12, 24, 12);
    toolbar->setSpacing(12);
    m_title = new StyledLabel(title(), { TextStyle::Title3, QFont::Bold }, DesignTokens::primary(), this);
    m_title->setObjectName(QStringLiteral("title"));
    toolbar->addWidget(m_title);
    toolbar->addStretch(1);
    m_cancel = new CancelToolbarButton(this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { UnsavedChangesGuard::requestCancel(this); });
    toolbar->addWidget(m_cancel);
    m_save = new SaveToolbarButton(true, this);
    m_save->setObjectName(QStringLiteral("save"));
    connect(m_save, &SaveToolbarButton::saveRequested, this, &ExpenseEditorView::requestSave);
    toolbar->addWidget(m_save);
    outer->addLayout(toolbar);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(DesignTokens::border().name(QColor::HexArgb)));
    outer->addWidget(rule);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    m_pane = buildOriginalPane();
    panes->addWidget(m_pane);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(DesignTokens::border().name(QColor::HexArgb)));
    panes->addWidget(line);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(24, 24, 24, 24);
    m_formColumn = new QWidget(content);
    m_formColumn->setMaximumWidth(formMaximumWidth);
    centring->addStretch(0);
    centring->addWidget(m_formColumn, 1);
    centring->addStretch(0);
    auto* column = new QVBoxLayout(m_formColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    scroll->setWidget(content);
    // Above the form only: the original beside it stays where it is when the band opens.
    auto* formSide = new QVBoxLayout;
    formSide->setContentsMargins(0, 0, 0, 0);
    formSide->setSpacing(0);
    m_noticeBand = new FormNoticeBand(*scroll, 24, formMaximumWidth, this);
    formSide->addWidget(m_noticeBand);
    formSide->addWidget(scroll, 1);
    panes->addLayout(formSide, 1);
    outer->addLayout(panes, 1);

    buildReviewHeader(column);
    buildCompanyRow(column);
    m_banner = new MissingFieldsBanner({}, m_formColumn);
    m_banner->setObjectName(QStringLiteral("missingFields"));
    column->addWidget(m_banner);
    m_noticeBand->addWhenLate(m_banner, &MissingFieldsBanner::appearing);
    // They come up a moment after the number is typed or the supplier chosen: in the band, which
    // moves no field.
    m_noticeBand->add(addBlock(
        column, QStringLiteral("duplicateNotices"), [this] { return duplicatesKey(); },
        [this](QVBoxLayout* block) { buildDuplicateNotices(block); }));
    buildLockedNotice(column);
    buildDocumentSection(column);
    buildAmountsSection(column);
    buildPaymentSection(column);
    buildNotesSection(column);
    column->addStretch(1);
    // A save refused for a field takes the user to the block that holds it, and to a box there that
    // refuses its text with the line that says why.
    const std::pair<const char*, const char*> fieldBlocks[] = {
        { "supplierBlock", "Lieferant oder Verkäufer" },
        { "vatLines", "Betrag" },
        { "notesBlock", "Begründung des Eigenbelegs" },
        { "foreignCurrencyBlock", "Währung" },
        { "serviceBlock", "Leistungszeitraum" },
        { "bankBlock", "IBAN" },
    };
    for (const auto& [block, field] : fieldBlocks)
        MissingFieldsBanner::setFieldBox(findChild<QWidget*>(QLatin1String(block)), QString::fromUtf8(field));

    // Fades in over the editor while files that it would take are dragged over it.
    auto* highlight = new RoundedBox(12, this);
    highlight->setObjectName(QStringLiteral("dropHighlight"));
    highlight->setFill(DesignTokens::withOpacity(DesignTokens::accent(), 0.08));
    highlight->setBorder(DesignTokens::accent(), 2);
    highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    highlight->hide();
    m_dropHighlight = highlight;
}

QWidget* ExpenseEditorView::buildOriginalPane()
{
    auto* pane = new RoundedBox(0, this);
    pane->setObjectName(QStringLiteral("originalPane"));
    pane->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.03));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* original = addBlock(
        column, QStringLiteral("original"), [this] { return originalCardKey(); },
        [this](QVBoxLayout* block) {
            block->setSpacing(0);
            buildOriginalCard(block);
        });
    column->setStretchFactor(original, 1);
    // What the file told comes with the file, and the reading of a stored one a moment after the
    // editor opened: under the original, where it takes room from the preview and none from the form
    // beside it, so that no field moves while the user aims at one.
    m_originalNotices = new QWidget;
    m_originalNotices->setObjectName(QStringLiteral("originalNotices"));
    auto* notices = new QVBoxLayout(m_originalNotices);
    notices->setContentsMargins(12, 12, 12, 12);
    notices->setSpacing(12);
    buildFileNotices(notices);
    m_originalNoticesScroll = new OriginalNoticesScroll(m_originalNotices, pane, original);
    column->addWidget(m_originalNoticesScroll);
    return pane;
}

QWidget* ExpenseEditorView::addBlock(QVBoxLayout* column, const QString& name, std::function<QString()> key,
    std::function<void(QVBoxLayout*)> build)
{
    auto* block = new Block;
    block->host = new QWidget;
    block->host->setObjectName(name);
    auto* layout = new QVBoxLayout(block->host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    block->key = std::move(key);
    block->build = std::move(build);
    column->addWidget(block->host);
    m_blocks.append(block);
    return block->host;
}

void ExpenseEditorView::onRefresh(std::function<void()> update)
{
    if (m_building)
        m_building->updaters.append(std::move(update));
}

CardContainer* ExpenseEditorView::card(const QString& titleText) const
{
    for (CardContainer* container : m_cards) {
        if (container->objectName() == titleText && container->isVisibleTo(const_cast<ExpenseEditorView*>(this)))
            return container;
    }
    return nullptr;
}

QWidget* ExpenseEditorView::part(const QString& objectName) const
{
    return findChild<QWidget*>(objectName);
}

void ExpenseEditorView::refresh()
{
    if (m_refreshing) {
        // A change made while the screen follows the form: one more pass picks it up.
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        refreshOnce();
        // The background tasks follow the keys of what is shown now.
        followTasks();
    } while (m_refreshAgain);
    m_refreshing = false;
    updateHasChanges();
}

void ExpenseEditorView::refreshOnce()
{
    m_title->setText(title());
    const FieldRefusals refusals = m_form->refusals();
    m_banner->setRefusals(refusals);
    m_banner->setVisible(!refusals.isEmpty());
    m_save->setDisabledState(!refusals.isEmpty() || m_isLoadingFile);
    m_cancel->setVisible(m_inputs.showsCancelButton || hasChanges());
    for (Block* block : std::as_const(m_blocks)) {
        const QString key = block->key();
        if (key != block->builtKey || !block->built) {
            block->built = true;
            block->builtKey = key;
            block->updaters.clear();
            QLayout* layout = block->host->layout();
            while (QLayoutItem* item = layout->takeAt(0))
                delete item;
            // What the block showed goes at once from the screen and later from memory: a signal of
            // one of its widgets may still be on the way.
            const QObjectList shown = block->host->children();
            for (QObject* child : shown) {
                if (child == layout)
                    continue;
                if (auto* widget = qobject_cast<QWidget*>(child)) {
                    WidgetDiscard::later(widget);
                } else {
                    child->setParent(nullptr);
                    child->deleteLater();
                }
            }
            m_building = block;
            block->build(static_cast<QVBoxLayout*>(layout));
            m_building = nullptr;
            // The new widgets show at once, not only once the event loop turns.
            for (QWidget* child : block->host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                    child->show();
            }
            block->host->setVisible(layout->count() > 0);
        }
        for (const std::function<void()>& update : std::as_const(block->updaters))
            update();
    }
    // Its margins take no room from the preview while the file tells nothing.
    const QList<QWidget*> told = m_originalNotices->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    m_originalNoticesScroll->setVisible(
        std::any_of(told.cbegin(), told.cend(), [](const QWidget* block) { return !block->isHidden(); }));
}

void ExpenseEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pane->setFixedWidth(paneWidth());
    const bool compact = width() < compactWidth;
    for (CardContainer* container : std::as_const(m_cards))
        container->setCompact(compact);
    Q_UNUSED(event);
    // The parts that follow the width are rebuilt when their arrangement changes.
    if (m_didLoad)
        refresh();
}

// ---- Saving ----------------------------------------------------------------------------------------

void ExpenseEditorView::save()
{
    const Result<Expense*> saved = m_form->save(m_context, companyProfile());
    if (!saved) {
        logSaveFailure(saved.error(), QStringLiteral("Aktion"));
        m_saveError = saveFailureMessage(saved.error(), AfterSaveFailure::InputKept);
        HouseAlert* alert = HouseAlert::headed(
            QMessageBox::Warning, text(QStringLiteral("Speichern fehlgeschlagen")), *m_saveError, window());
        alert->setObjectName(QStringLiteral("saveFailedAlert"));
        alert->addButton(text(QStringLiteral("OK")), QMessageBox::RejectRole);
        connect(alert, &QMessageBox::finished, this, [this] { m_saveError.reset(); });
        showAlert(alert);
        refresh();
        return;
    }
    Expense* expense = saved.value();
    const QUuid id = expense->id();
    if (expense->internalNumber().value_or(QString()).isEmpty())
        numberLater(m_context, id);
    if (m_inputs.onSave)
        m_inputs.onSave(id);
    if (m_inputs.review) {
        refresh();
        return;
    }
    // The saved state is no unsaved input: the guard lets the editor go.
    if (UnsavedChangesGuard* guard = UnsavedChangesGuard::of(this))
        guard->release();
    close();
}

StoredRecordWatch* ExpenseEditorView::storedRecordWatch() const
{
    return &m_form->storedRecord();
}

void ExpenseEditorView::saveInputAsNew()
{
    m_form->detachFromStoredExpense();
    save();
}

void ExpenseEditorView::cancel()
{
    close();
}

void ExpenseEditorView::close()
{
    if (m_inputs.onDismiss) {
        m_inputs.onDismiss();
        return;
    }
    if (QWidget* host = window(); host != this)
        host->close();
}

void ExpenseEditorView::showAlert(QMessageBox* alert)
{
    if (m_alert)
        m_alert->deleteLater();
    m_alert = alert;
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void ExpenseEditorView::setLoadingFile(bool loading)
{
    m_isLoadingFile = loading;
    refresh();
}

// ---- Company ---------------------------------------------------------------------------------------

void ExpenseEditorView::chooseCompany(const CompanyScope& scope)
{
    if (m_inputs.existingExpense || m_form->existingExpense() || scope == companyScope())
        return;
    m_chosenScope = scope;
    takeIdentity();
    m_form->applyCompany(companyProfile());
    refresh();
}

// ---- Supplier sheets -----------------------------------------------------------------------------

void ExpenseEditorView::showSupplierPicker()
{
    std::optional<SupplierDraft> draft = m_form->newSupplierDraft();
    if (!draft)
        draft = m_form->eInvoiceSeller();
    if (!draft && !m_form->sellerName().trimmed().isEmpty()) {
        SupplierDraft typed;
        typed.name = m_form->sellerName().trimmed();
        if (!m_form->supplierIBAN().isEmpty())
            typed.iban = m_form->supplierIBAN();
        if (!m_form->supplierBIC().isEmpty())
            typed.bic = m_form->supplierBIC();
        draft = typed;
    }
    CompanyProfile* profile = companyProfile();
    auto* sheet = new SheetDialog(window());
    sheet->setObjectName(QStringLiteral("supplierPickerSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(SupplierPickerView::minimumSheetSize);
    sheet->resize(520, 560);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new SupplierPickerView(m_context, companyScope(), profile ? profile->country() : QString(),
        m_form->supplier(), draft, sheet);
    layout->addWidget(picker);
    connect(picker, &SupplierPickerView::selectionChanged, this, [this](Supplier* supplier) {
        m_form->setSupplier(supplier);
    });
    m_supplierSheet = sheet;
    sheet->present();
}

void ExpenseEditorView::showNewSupplier()
{
    std::optional<SupplierDraft> draft = m_form->newSupplierDraft();
    if (!draft)
        draft = m_form->eInvoiceSeller();
    CompanyProfile* profile = companyProfile();
    SheetDialog* sheet = SheetDialog::forScreen(window(), QStringLiteral("newSupplierSheet"),
        SupplierPickerView::editorSheetMinimumSize, SupplierPickerView::editorSheetMinimumSize);
    QLayout* layout = sheet->layout();
    SupplierEditorView::Inputs inputs;
    inputs.draft = draft;
    inputs.onDismiss = sheet->acceptor();
    QPointer<ExpenseEditorView> self(this);
    inputs.onSaved = [self](Supplier* supplier) {
        if (self)
            self->m_createdSupplier = supplier;
    };
    auto* editor = new SupplierEditorView(m_context, companyScope(), profile ? profile->country() : QString(),
        std::move(inputs), nullptr, sheet);
    layout->addWidget(editor);
    // The supplier saved in the sheet becomes the expense's once the sheet has closed.
    connect(sheet, &QDialog::finished, this, [this] {
        if (Supplier* created = std::exchange(m_createdSupplier, nullptr))
            m_form->setSupplier(created);
    });
    m_supplierSheet = sheet;
    sheet->present();
}

// ---- VAT-rate prompt --------------------------------------------------------------------------------

void ExpenseEditorView::requestCustomRate(const QUuid& line)
{
    m_customRateText.clear();
    m_customRateLineID = line;
    openCustomRatePrompt();
}

void ExpenseEditorView::openCustomRatePrompt()
{
    auto* alert = new HouseAlert(QMessageBox::NoIcon, text(QStringLiteral("Anderer Steuersatz")),
        text(QStringLiteral("expense.customRate.message")), QMessageBox::NoButton, window());
    alert->setObjectName(QStringLiteral("customRateAlert"));
    auto* field = new QLineEdit(alert);
    field->setObjectName(QStringLiteral("customRateField"));
    field->setStyleSheet(FieldFrame::lineEditStyleSheet());
    field->setPlaceholderText(text(QStringLiteral("Satz in %")));
    // The prompt's text field sits under the message, in the alert's own grid.
    if (auto* grid = qobject_cast<QGridLayout*>(alert->layout()))
        grid->addWidget(field, grid->rowCount(), 0, 1, grid->columnCount());
    connect(field, &QLineEdit::textChanged, this, [this](const QString& typed) { m_customRateText = typed; });
    QPushButton* apply = alert->addButton(text(QStringLiteral("Übernehmen")), QMessageBox::AcceptRole);
    alert->addButton(text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    alert->setDefaultButton(apply);
    connect(apply, &QPushButton::clicked, this, &ExpenseEditorView::applyCustomRate);
    connect(alert, &QMessageBox::finished, this, [this] { m_customRateLineID.reset(); });
    showAlert(alert);
    field->setFocus();
}

void ExpenseEditorView::applyCustomRate()
{
    if (!m_customRateLineID)
        return;
    // The form keeps one decimal of the percentage and ignores what is no rate from 0 to 100.
    m_form->applyCustomRate(m_customRateText, *m_customRateLineID);
    m_customRateLineID.reset();
}

// ---- Review ----------------------------------------------------------------------------------------

void ExpenseEditorView::skipReview()
{
    if (!m_inputs.review)
        return;
    const std::function<void()> skip = m_inputs.review->onSkip;
    if (!hasChanges()) {
        if (skip)
            skip();
        return;
    }
    QPointer<ExpenseEditorView> self(this);
    m_alert = UnsavedChangesGuard::confirmDiscard(window(), [self, skip] {
        if (self) {
            if (UnsavedChangesGuard* guard = UnsavedChangesGuard::of(self))
                guard->release();
        }
        if (skip)
            skip();
    });
}

void ExpenseEditorView::discardReview()
{
    if (m_inputs.review && m_inputs.review->onDiscard)
        m_inputs.review->onDiscard();
}

QString ExpenseEditorView::addedSection(const QString& title)
{
    static const QHash<QString, QString> sections {
        { QStringLiteral("Leistungsdatum"), QStringLiteral("serviceSection") },
        { QStringLiteral("Bezug auf Rechnung"), QStringLiteral("precedingSection") },
        { QStringLiteral("Name laut Beleg"), QStringLiteral("sellerNameSection") },
        { QStringLiteral("Fremdwährung"), QStringLiteral("foreignCurrencySection") },
        { QStringLiteral("Fälligkeit"), QStringLiteral("dueDateSection") },
        { QStringLiteral("Bankverbindung"), QStringLiteral("bankSection") },
    };
    return sections.value(title);
}

void ExpenseEditorView::addField(const QString& title)
{
    if (title == QStringLiteral("Leistungsdatum")) {
        const ExpenseEditorRules::ServiceProposal proposal = ExpenseEditorRules::serviceProposal(m_form->invoiceDate());
        m_form->setServiceDate(proposal.date);
        m_form->setServicePeriodStart(proposal.periodStart);
        m_form->setServicePeriodEnd(proposal.periodEnd);
        if (m_form->serviceMode() != ExpenseServiceMode::date)
            m_form->setServiceMode(ExpenseServiceMode::date);
    } else if (title == QStringLiteral("Bezug auf Rechnung")) {
        m_showPrecedingNumber = true;
    } else if (title == QStringLiteral("Name laut Beleg")) {
        m_showSellerName = true;
    } else if (title == QStringLiteral("Fremdwährung")) {
        m_showForeignCurrency = true;
    } else if (title == QStringLiteral("Fälligkeit")) {
        m_form->setDueDate(m_form->invoiceDate());
        m_form->setHasDueDate(true);
    } else if (title == QStringLiteral("Bankverbindung")) {
        m_showBankDetails = true;
    } else {
        return;
    }
    refresh();
}
