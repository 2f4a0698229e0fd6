// The restore sheet.
#include "backup/views/BackupRestoreSheet.h"

#include "backup/BackupRestorePreview.h"
#include "company/ActiveCompany.h"
#include "expenses/views/ExpenseHintText.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/HouseProgressBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Runs one restore in a dialog whose content follows the phase of a BackupRestoreSession. The
// constructor creates the session, and showing the sheet makes it load. Its phaseChanged signal
// leads to rebuild(), which discards the content column, builds the progress, preview, result or
// failure for the new phase and lets updateBar() match the two buttons to it. Cancelling a running
// restore only sends a request; the sheet closes when the session reports back. Closing goes
// through done(), which cleans up the session and calls onClose, with m_closing and m_finished
// guarding against a second round.
QString uiText(const QString& key)
{
    return LocalizedStrings::text(key);
}

// The rows of a block on a lightly tinted rounded box.
class RowBox : public QWidget
{
public:
    explicit RowBox(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }

    // Adding a parentless row to the layout makes the box its owner. A divider precedes each row
    // but the first, so three rows give five layout items and no line at the outer edges.
    void addRow(QWidget* row)
    {
        auto* column = static_cast<QVBoxLayout*>(layout());
        if (column->count() > 0) {
            auto* divider = new QFrame(this);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            // HexArgb keeps the colour's alpha; the default form of name() would drop it and draw
            // an opaque line.
            divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(DesignTokens::quaternary().name(QColor::HexArgb)));
            column->addWidget(divider);
        }
        column->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = DesignTokens::secondary();
        fill.setAlphaF(0.06);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, fill);
    }
};

// One line of text cut at its end with "…" when the room is too small.
class ElidingLabel : public StyledLabel
{
public:
    ElidingLabel(const QString& text, QWidget* parent)
        : StyledLabel(text, FontSpec(TextStyle::Body), DesignTokens::primary(), parent)
        , m_full(text)
    {
        setTextFormat(Qt::PlainText);
        // With the width hint ignored, the layout does not ask for the text's length. Otherwise
        // each shortening in resizeEvent() would change the hint and could set off another layout
        // pass.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(40);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        StyledLabel::resizeEvent(event);
        // Cuts from m_full and not from the text on show, so that a label that grows wider gets
        // its missing letters back.
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, width());
        if (shown != text())
            setText(shown);
    }

private:
    QString m_full;
};

// Builds one line of a block: the label takes the free width, the value keeps its own and stays
// complete. The row has no parent until RowBox::addRow() takes it.
QWidget* blockRow(const QString& label, const QString& value, bool elideLabel)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    QLabel* name = nullptr;
    if (elideLabel) {
        name = new ElidingLabel(label, row);
    } else {
        name = new StyledLabel(label, FontSpec(TextStyle::Body), DesignTokens::primary(), row);
        name->setTextFormat(Qt::PlainText);
    }
    name->setToolTip(elideLabel ? label : QString());
    line->addWidget(name, 1);
    auto* number = new StyledLabel(value, FontSpec(TextStyle::Body, std::nullopt, true), DesignTokens::secondary(), row);
    number->setTextFormat(Qt::PlainText);
    number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    line->addWidget(number, 0);
    return row;
}

QWidget* blockWidget(const BackupRestorePreview::Block& block, bool renumbering, const QString& name)
{
    auto* widget = new QWidget;
    widget->setObjectName(name);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StyledLabel(block.title, FontSpec(TextStyle::Subheadline, QFont::DemiBold), DesignTokens::primary(), widget));
    auto* box = new RowBox(widget);
    box->setObjectName(name + QStringLiteral("Box"));
    // A box without rows would have no height and its tint would vanish, so it keeps 16 pixels;
    // otherwise the content sets the height.
    box->setMinimumHeight(block.rows.isEmpty() && block.moreLine.isEmpty() ? 16 : 0);
    for (const BackupRestorePreview::Row& row : block.rows)
        box->addRow(blockRow(row.label, row.value, renumbering));
    if (!block.moreLine.isEmpty()) {
        auto* more = new StyledLabel(block.moreLine, FontSpec(TextStyle::Body), DesignTokens::secondary());
        more->setObjectName(QStringLiteral("renumberedMore"));
        more->setContentsMargins(12, 8, 12, 8);
        box->addRow(more);
    }
    column->addWidget(box);
    return widget;
}

QColor toneColor(BackupRestorePreview::Tone tone)
{
    return tone == BackupRestorePreview::Tone::orange ? DesignTokens::orange() : DesignTokens::secondary();
}

} // namespace

BackupRestoreSheet::BackupRestoreSheet(QString fileURL, Services services, std::function<void()> onClose, QWidget* window)
    : SheetDialog(window)
    , m_services(std::move(services))
    , m_onClose(std::move(onClose))
    , m_cancel(new QPushButton(uiText(QStringLiteral("Abbrechen")), this))
    , m_confirm(new QPushButton(this))
{
    setObjectName(QStringLiteral("backupRestoreSheet"));
    setWindowTitle(uiText(QStringLiteral("backup.restore.title")));
    BackupRestoreSession::Options options;
    options.store = m_services.store;
    options.temporaryFolder = m_services.temporaryFolder;
    options.importState = m_services.importState;
    options.now = m_services.now;
    m_session = new BackupRestoreSession(std::move(fileURL), std::move(options), this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 12, 8);
    m_cancel->setObjectName(QStringLiteral("restoreCancel"));
    // Push buttons in a QDialog become the default when focused; without this, Enter could press
    // "Abbrechen" instead of the confirm button.
    m_cancel->setAutoDefault(false);
    m_confirm->setObjectName(QStringLiteral("restoreConfirm"));
    // The buttons of every other sheet: a secondary "Abbrechen" beside the primary action.
    m_cancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    m_confirm->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    auto* title = new StyledLabel(uiText(QStringLiteral("backup.restore.title")), FontSpec(TextStyle::Headline), DesignTokens::primary(), this);
    title->setAlignment(Qt::AlignCenter);
    // The title stays centred whichever buttons a phase shows.
    for (QPushButton* button : { m_cancel, m_confirm }) {
        QSizePolicy policy = button->sizePolicy();
        // A hidden button would otherwise give its width to the title. updateBar() does the other
        // half by making both buttons equally wide.
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }
    bar->addWidget(m_cancel);
    bar->addWidget(title, 1);
    bar->addWidget(m_confirm);
    outer->addLayout(bar);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setStyleSheet(QStringLiteral("color: rgba(0,0,0,28);"));
    outer->addWidget(separator);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("restoreScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    auto* centred = new QHBoxLayout(page);
    centred->setContentsMargins(20, 20, 20, 20);
    m_column = new QWidget(page);
    m_column->setObjectName(QStringLiteral("restoreColumn"));
    m_column->setMaximumWidth(560);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(18);
    // At most 560 wide, centred in what is left.
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centred->addStretch(1);
    // The stretch of 1000 against 1 and 1 gives the column nearly all the width until its maximum
    // stops it. In a viewport 800 wide the margins leave 760, the column takes 560 and each side
    // gets 100.
    centred->addWidget(m_column, 1000, Qt::AlignTop);
    centred->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);
    setMinimumSize(520, 460);
    resize(600, 560);

    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // The same condition by which updateBar() labels the button, so a click restores just when
        // the text offers it. Otherwise the button reads "Fertig" and closes the sheet.
        if (m_session->phase() == BackupRestoreSession::Phase::ready && m_session->plan()
            && m_session->plan()->totalInserts() > 0)
            m_session->startRestore();
        else
            close();
    });
    connect(m_session, &BackupRestoreSession::phaseChanged, this, &BackupRestoreSheet::rebuild);
    // A value that arrives while no bar is on the page is dropped. The fraction is scaled to the
    // bar's 1000 steps and rounded, so 0.4567 gives 457.
    connect(m_session, &BackupRestoreSession::progressChanged, this, [this](double fraction) {
        if (m_progress)
            m_progress->setValue(int(std::lround(fraction * 1000)));
    });
    connect(m_session, &BackupRestoreSession::cancelled, this, [this] { finish(); });
    // The signals report later changes only, so the phase the session starts in has to be drawn
    // once by hand.
    rebuild();
}

// Also covers a sheet destroyed without passing through done(). The session is a child object, but
// left to QObject it would outlive this class's own members, which the handlers of its signals
// use.
BackupRestoreSheet::~BackupRestoreSheet()
{
    // Gone with its window: a running restore stops and rolls back before the sheet's parts go.
    delete m_session;
    m_session = nullptr;
    // An embedded sheet goes with its host, which needs no word of it.
    if (!m_finished && !m_embedded && m_onClose)
        m_onClose();
}

// The sheet is deleted after it closes, so a caller that keeps the pointer must drop it in
// onClose. The base class is named in the call because this static function hides
// SheetDialog::present().
BackupRestoreSheet* BackupRestoreSheet::present(const QString& fileURL, Services services, std::function<void()> onClose, QWidget* window)
{
    auto* sheet = new BackupRestoreSheet(fileURL, std::move(services), std::move(onClose), window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->SheetDialog::present();
    return sheet;
}

// Without WA_DeleteOnClose the sheet stays alive after it has ended. An end through done() still
// calls onClose; m_embedded silences just the call from the destructor.
BackupRestoreSheet* BackupRestoreSheet::embedded(const QString& fileURL, Services services, std::function<void()> onClose)
{
    auto* sheet = new BackupRestoreSheet(fileURL, std::move(services), std::move(onClose), nullptr);
    sheet->m_embedded = true;
    sheet->setWindowFlags(Qt::Widget);
    sheet->setWindowModality(Qt::NonModal);
    return sheet;
}

void BackupRestoreSheet::showEvent(QShowEvent* event)
{
    SheetDialog::showEvent(event);
    m_session->load();
}

// During a restore this only passes the request on and turns the button off against a second
// click. In the other phases the sheet ends at once.
void BackupRestoreSheet::close()
{
    if (m_session->phase() == BackupRestoreSession::Phase::restoring) {
        m_session->cancelRestore();
        m_cancel->setEnabled(false);
        return;
    }
    finish();
}

void BackupRestoreSheet::finish()
{
    if (m_closing)
        return;
    // Must be set before reject(): done() refuses to close in the restoring phase unless m_closing
    // is set, and the session may still be in that phase when it reports the cancellation.
    m_closing = true;
    reject();
}

void BackupRestoreSheet::done(int result)
{
    // Escape and the close button reach here too; while a restore runs they are refused.
    if (m_session && m_session->phase() == BackupRestoreSession::Phase::restoring && !m_closing)
        return;
    SheetDialog::done(result);
    if (m_finished)
        return;
    // Set before onClose runs, so that neither a second done() nor the destructor reports the end
    // again.
    m_finished = true;
    m_session->cleanUp();
    if (m_onClose)
        m_onClose();
}

// Replaces the whole content instead of altering it, so a pointer to a widget built here is good
// only until the next phase change. That is why m_progress is reset below.
void BackupRestoreSheet::rebuild()
{
    while (QLayoutItem* item = m_columnLayout->takeAt(0)) {
        // Taking an item out of a layout leaves its widget alive in the column, so both are
        // deleted. For the closing stretch widget() is null, and deleting that does nothing.
        delete item->widget();
        delete item;
    }
    m_progress = nullptr;
    using Phase = BackupRestoreSession::Phase;
    switch (m_session->phase()) {
    case Phase::loading:
        buildProgress(QStringLiteral("backup.restore.reading"), false);
        break;
    case Phase::waitingForCounterStore:
        buildProgress(QStringLiteral("backup.error.counterStoreLoading"), false);
        break;
    case Phase::restoring:
        buildProgress(QStringLiteral("backup.restore.working"), true);
        break;
    case Phase::ready:
        buildPreview();
        break;
    case Phase::finished:
        buildResult();
        break;
    case Phase::failed:
        addLine(m_session->failureMessage(), QStringLiteral("exclamationmark.triangle"), DesignTokens::red(), "restoreFailed");
        break;
    }
    // Shown at once, not after the next turn of the event loop: a restore's first picture counts.
    for (int i = 0; i < m_columnLayout->count(); ++i)
        if (QWidget* block = m_columnLayout->itemAt(i)->widget())
            block->show();
    m_columnLayout->addStretch(1);
    updateBar();
}

// A ready plan with 3 inserts shows both buttons and the restore text. One with 0 inserts shows
// "Fertig" alone, as do the finished and failed phases. While loading, waiting or restoring there
// is just "Abbrechen".
void BackupRestoreSheet::updateBar()
{
    using Phase = BackupRestoreSession::Phase;
    const Phase phase = m_session->phase();
    const bool offers = phase == Phase::ready && m_session->plan() && m_session->plan()->totalInserts() > 0;
    const bool cancellable = phase == Phase::loading || phase == Phase::waitingForCounterStore || phase == Phase::restoring || offers;
    m_cancel->setVisible(cancellable);
    m_cancel->setEnabled(phase != Phase::restoring || !m_session->isCancelling());
    const bool confirms = phase != Phase::loading && phase != Phase::waitingForCounterStore && phase != Phase::restoring;
    m_confirm->setVisible(confirms);
    m_confirm->setText(offers ? uiText(QStringLiteral("backup.restore.confirm")) : uiText(QStringLiteral("Fertig")));
    m_confirm->setDefault(confirms);
    // Measured after the text is set, because the wider of the two texts decides the width of both
    // buttons.
    const int width = std::max(m_cancel->sizeHint().width(), m_confirm->sizeHint().width());
    m_cancel->setMinimumWidth(width);
    m_confirm->setMinimumWidth(width);
    setInteractiveDismissDisabled(phase == Phase::restoring);
}

void BackupRestoreSheet::buildProgress(const QString& textKey, bool determinate)
{
    auto* block = new QWidget(m_column);
    block->setObjectName(QStringLiteral("restoreProgressBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(10);
    m_progress = new QProgressBar(block);
    m_progress->setObjectName(QStringLiteral("restoreProgress"));
    m_progress->setTextVisible(false);
    if (determinate) {
        m_progress->setRange(0, 1000);
        // Starts from the session's progress instead of 0, so a bar built in the middle of a run
        // shows where it stands.
        m_progress->setValue(int(std::lround(m_session->progress() * 1000)));
        HouseProgressBar::style(m_progress);
    } else {
        HouseProgressBar::busy(m_progress);
    }
    column->addWidget(m_progress);
    auto* label = new StyledLabel(uiText(textKey), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), block);
    label->setObjectName(QStringLiteral("restoreProgressText"));
    label->setWordWrap(true);
    column->addWidget(label);
    m_columnLayout->addWidget(block);
}

void BackupRestoreSheet::addLine(const QString& message, const QString& symbol, const QColor& color, const char* name)
{
    auto* line = new QWidget(m_column);
    line->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(symbol, FontSpec(TextStyle::Body), color, line), 0, Qt::AlignTop);
    auto* label = new StyledLabel(message, FontSpec(TextStyle::Body), DesignTokens::primary(), line);
    // The message can carry the description of an error; as plain text, a "<" in it is shown and
    // not parsed as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    m_columnLayout->addWidget(line);
}

// Dereferences the plan without a check, so it may be called only in a phase where the session has
// one; rebuild() calls it for ready.
void BackupRestoreSheet::buildPreview()
{
    const ActiveCompany* companies = m_services.activeCompany;
    // Archived companies count too: one active and one archived make 2, which is several. Without
    // a company list the answer is false.
    const bool several = companies && companies->companies().size() + companies->archivedCompanies().size() > 1;
    const BackupRestorePreview preview = BackupRestorePreview::make(*m_session->plan(),
        m_services.now ? m_services.now() : QDateTime::currentDateTime(), several);

    auto* header = new QWidget(m_column);
    header->setObjectName(QStringLiteral("restoreHeader"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(4);
    headerColumn->addWidget(new StyledLabel(preview.createdLine, FontSpec(TextStyle::Headline), DesignTokens::primary(), header));
    // Empty lines are skipped, because an empty label would still take up height and spacing in
    // the header.
    for (const QString& line : { preview.originLine, preview.companiesLine }) {
        if (line.isEmpty())
            continue;
        auto* label = new StyledLabel(line, FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), header);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        headerColumn->addWidget(label);
    }
    m_columnLayout->addWidget(header);

    if (preview.missing)
        m_columnLayout->addWidget(blockWidget(*preview.missing, false, QStringLiteral("restoreMissing")));
    else
        addLine(uiText(QStringLiteral("backup.restore.nothingMissing")), QStringLiteral("checkmark.circle"), DesignTokens::green(), "restoreNothingMissing");
    if (preview.present)
        m_columnLayout->addWidget(blockWidget(*preview.present, false, QStringLiteral("restorePresent")));
    for (const BackupRestorePreview::Block& block : preview.renumberings)
        m_columnLayout->addWidget(blockWidget(block, true, QStringLiteral("restoreRenumbered")));

    auto* notes = new QWidget(m_column);
    notes->setObjectName(QStringLiteral("restoreNotes"));
    auto* notesColumn = new QVBoxLayout(notes);
    notesColumn->setContentsMargins(0, 0, 0, 0);
    notesColumn->setSpacing(8);
    for (const BackupRestorePreview::Note& note : preview.notes)
        notesColumn->addWidget(new ExpenseHintText(note.text, note.symbol, toneColor(note.tone), notes));
    m_columnLayout->addWidget(notes);
}

// Dereferences the result, which the finished phase has to provide. Finished does not mean
// complete: with a failure set, an orange line gives the reason, and the block below can still
// list what was restored.
void BackupRestoreSheet::buildResult()
{
    const BackupRestoreResult& result = *m_session->result();
    if (result.failure)
        addLine(LocalizedStrings::format(QStringLiteral("backup.restore.partial %@"), { result.failure->description() }),
            QStringLiteral("exclamationmark.triangle"), DesignTokens::orange(), "restorePartial");
    else
        addLine(uiText(QStringLiteral("backup.restore.done")), QStringLiteral("checkmark.circle"), DesignTokens::green(), "restoreDone");
    if (const std::optional<BackupRestorePreview::Block> restored = BackupRestorePreview::restored(result))
        m_columnLayout->addWidget(blockWidget(*restored, false, QStringLiteral("restoreRestored")));
}
