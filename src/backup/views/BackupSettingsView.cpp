// The backup settings screen.
#include "backup/views/BackupSettingsView.h"

#include "backup/AutomaticBackup.h"
#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "backup/BackupExportTask.h"
#include "backup/views/BackupRestoreSheet.h"
#include "export/TemporaryFolders.h"
#include "export/views/ExportService.h"
#include "format/ByteCountText.h"
#include "format/DateFormatting.h"
#include "store/Date.h"
#include "store/LocalizedStrings.h"
#include "store/PersistentStore.h"
#include "ui/DateFieldText.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/HouseProgressBar.h"
#include "ui/views/ModernActionButton.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Builds a settings page of three cards, for a backup made now, for automatic backups and for
// restoring a file, and keeps it in step with the services behind it. The manual backup moves
// through the phases held in m_phase: a BackupExportTask writes an archive into a private work
// folder, a save dialog copies it to the user's place, and the folder is removed. Phase changes go
// through setPhase(), and both it and the automatic backup's changed signal end in refresh(),
// which sets the widgets from the current state. Pickers and sheets answer later through callbacks
// that first check whether the view still exists.
const QColor successGreen(0x34, 0xc7, 0x59);

// A line of text behind a symbol, both in one colour.
class StatusLine : public QWidget
{
public:
    explicit StatusLine(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        m_symbol = new SymbolView(QStringLiteral("info.circle"), { TextStyle::Subheadline }, DesignTokens::secondary(), this);
        m_text = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary(), this);
        m_text->setWordWrap(true);
        // An explicit minimum overrides the one a label derives from its text, so the line can
        // become narrow and wrap instead of forcing its card wider.
        m_text->setMinimumSize(1, 1);
        row->addWidget(m_symbol, 0, Qt::AlignTop);
        row->addWidget(m_text, 1);
    }

    // An empty message hides the line, symbol included. The name hides QWidget::show(), so a plain
    // show() does not compile on a StatusLine; callers use these methods or hide().
    void show(const QString& symbol, const QString& message, const QColor& color)
    {
        m_symbol->setSymbol(symbol);
        m_symbol->setColor(color);
        m_text->setColor(color);
        m_text->setText(message);
        setVisible(!message.isEmpty());
    }
    void showSuccess(const QString& message) { show(QStringLiteral("checkmark.circle"), message, successGreen); }
    void showError(const QString& message) { show(QStringLiteral("exclamationmark.triangle"), message, DesignTokens::red()); }
    void showHint(const QString& message) { show(QStringLiteral("info.circle"), message, DesignTokens::secondary()); }
    QString message() const { return m_text->text(); }
    // A line that comes and goes above other controls keeps the room of these texts from the
    // start, shown or not, so that nothing below it moves when it comes.
    void keepRoomFor(const QStringList& messages)
    {
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
        m_text->keepRoomFor(messages);
    }

private:
    SymbolView* m_symbol;
    StyledLabel* m_text;
};

// A button sized by the row it holds rather than by a text of its own.
class RowButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // A push button measures its own text and icon, and this one has neither, so the size has to
    // come from the layout with the labels inside.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // The subtitle wraps, so a narrower row needs more height. The total includes the layout's
    // margins; -1 is how a widget says that its height does not depend on its width.
    int heightForWidth(int width) const override { return layout() ? layout()->totalHeightForWidth(width) : -1; }
};

// A row that acts as one button: symbol, title over subtitle, chevron.
QPushButton* actionRow(const QString& icon, const QString& titleKey, StyledLabel** subtitleOut, QWidget* parent)
{
    auto* button = new RowButton(parent);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The visible title is a separate label, so without this a screen reader would find a button
    // with no name.
    button->setAccessibleName(text(titleKey));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    auto* symbol = new SymbolView(icon, { TextStyle::Body }, DesignTokens::accent(), button);
    symbol->setColumnWidth(32);
    row->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new StyledLabel(text(titleKey), { TextStyle::Body, QFont::Medium }, DesignTokens::primary(), button);
    texts->addWidget(title);
    auto* subtitle = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary(), button);
    // Inside a button a label would draw in the button's text colour.
    title->setForegroundRole(QPalette::WindowText);
    subtitle->setForegroundRole(QPalette::WindowText);
    subtitle->setWordWrap(true);
    subtitle->setMinimumSize(1, 1);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    row->addWidget(new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Caption, QFont::DemiBold },
        DesignTokens::quaternary(), button));
    // The subtitle starts empty, and the caller fills it through this pointer: once for the
    // restore row, on each refresh() for the create row. Null means the caller does not need it.
    if (subtitleOut)
        *subtitleOut = subtitle;
    return button;
}

StyledLabel* explanation(const QString& key, QWidget* parent)
{
    auto* label = new StyledLabel(text(key), { TextStyle::Subheadline }, DesignTokens::secondary(), parent);
    label->setWordWrap(true);
    label->setMinimumSize(1, 1);
    return label;
}

// "Heute, 14:07", "Gestern, 09:30", else the medium date with the time.
// "Heute, 09:30" after a colon; in running text ("geprüft heute, 09:30") the day stays lower case.
QString dateTimeText(const QDateTime& moment, bool startsSentence = true)
{
    const Date date = Date::fromDateTime(moment);
    const int days = DateFieldText::dayDistance(Date::now(), date);
    const QString time = moment.toLocalTime().toString(QStringLiteral("HH:mm"));
    const QString relative = DateFieldText::relativeDays(days, QStringLiteral("de"));
    // The relative word is used for up to one day in either direction, so a moment dated tomorrow
    // gets one too. At a distance of two days the medium date takes over and startsSentence no
    // longer matters.
    const QString day = std::abs(days) <= 1
        ? (startsSentence ? DateFieldText::capitalizedFirst(relative, QStringLiteral("de")) : relative)
        : DateFormatting::mediumDate(date);
    return day + QStringLiteral(", ") + time;
}

// Returns at once; the answer comes later through the callback, with the chosen path or with no
// value when the user cancels. The dialog deletes itself after closing. A picker passed in through
// the services has to follow the same pattern.
void defaultFolderPicker(QWidget* parent, std::function<void(std::optional<QString>)> chosen)
{
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, text(QStringLiteral("backup.auto.chooseFolder")));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& path) { chosen(path); });
    QObject::connect(dialog, &QDialog::rejected, dialog, [chosen] { chosen(std::nullopt); });
    dialog->open();
}

void defaultBackupPicker(QWidget* parent, std::function<void(std::optional<QString>)> chosen)
{
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, text(QStringLiteral("backup.restore.pickTitle")),
        QString(), text(QStringLiteral("backup.fileFilter")));
    // Only a file that exists can be accepted, so a mistyped name stays in the dialog and does not
    // reach the restore.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& path) { chosen(path); });
    QObject::connect(dialog, &QDialog::rejected, dialog, [chosen] { chosen(std::nullopt); });
    dialog->open();
}

} // namespace

BackupSettingsView::BackupSettingsView(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("backupSettings"));
    setWindowTitle(text(QStringLiteral("Datensicherung")));
    // Filled in once here, so that changeFolder() and pickBackup() can call the pickers without
    // testing for an empty function.
    if (!m_services.folderPicker)
        m_services.folderPicker = defaultFolderPicker;
    if (!m_services.backupPicker)
        m_services.backupPicker = defaultBackupPicker;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget(page);
    column->setMaximumWidth(640);
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(20);
    centring->addStretch(1);
    // The stretch of 100 against 1 and 1 lets the column fill the width up to its maximum of 640.
    // In a viewport 1000 wide the margins leave 952, and each side gets 156.
    centring->addWidget(column, 100);
    centring->addStretch(1);
    scroll->setWidget(page);

    // Each builder appends its card through column->layout(), so that layout must exist by now,
    // and the order of the calls is the order on the page. refresh() has to come after them,
    // because it touches widgets of the first two cards.
    buildCreateCard(column);
    buildAutomaticCard(column);
    buildRestoreCard(column);
    cards->addStretch(1);

    if (m_services.automatic)
        connect(m_services.automatic, &AutomaticBackup::changed, this, &BackupSettingsView::refresh);
    refresh();
}

// m_workFolder is just a path, so destroying the member would leave the folder on disk; it has to
// be removed by hand, and after the task.
BackupSettingsView::~BackupSettingsView()
{
    // The export stops before its next batch; its thread is waited for, then its folder goes.
    m_task.reset();
    removeWorkFolder();
}

void BackupSettingsView::buildCreateCard(QWidget* column)
{
    auto* card = new CardContainer(QStringLiteral("backup.create.cardTitle"), QStringLiteral("externaldrive"));
    card->setObjectName(QStringLiteral("backupCreateCard"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(12);
    content->addWidget(explanation(QStringLiteral("backup.create.explanation"), card));

    // refresh() selects the pages by number, so the order in which they are added matters: 0 is
    // the action row, 1 the running export with its progress bar, 2 the wait for the save dialog.
    m_createStack = new QStackedWidget(card);
    m_createStack->setObjectName(QStringLiteral("backupCreateStack"));
    m_createRow = actionRow(QStringLiteral("square.and.arrow.down"), QStringLiteral("backup.create.action"), &m_createSubtitle, m_createStack);
    m_createRow->setObjectName(QStringLiteral("backupCreateRow"));
    connect(m_createRow, &QPushButton::clicked, this, &BackupSettingsView::startBackup);
    m_createStack->addWidget(m_createRow);

    auto* working = new QWidget(m_createStack);
    auto* workingColumn = new QVBoxLayout(working);
    workingColumn->setContentsMargins(0, 8, 0, 8);
    workingColumn->setSpacing(8);
    m_progressBar = new QProgressBar(working);
    m_progressBar->setObjectName(QStringLiteral("backupProgress"));
    m_progressBar->setRange(0, 1000);
    HouseProgressBar::style(m_progressBar);
    workingColumn->addWidget(m_progressBar);
    auto* workingRow = new QHBoxLayout;
    workingRow->addWidget(new StyledLabel(text(QStringLiteral("backup.create.working")), { TextStyle::Subheadline },
        DesignTokens::secondary(), working));
    workingRow->addStretch(1);
    m_cancelButton = new QPushButton(text(QStringLiteral("Abbrechen")), working);
    m_cancelButton->setObjectName(QStringLiteral("backupCancel"));
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    m_cancelButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    connect(m_cancelButton, &QPushButton::clicked, this, &BackupSettingsView::cancelBackup);
    workingRow->addWidget(m_cancelButton);
    workingColumn->addLayout(workingRow);
    m_createStack->addWidget(working);

    // This page has no cancel button: the export is over by then, and the save dialog brings its
    // own way to cancel.
    auto* sharing = new QWidget(m_createStack);
    auto* sharingColumn = new QVBoxLayout(sharing);
    sharingColumn->setContentsMargins(0, 8, 0, 8);
    auto* busy = new QProgressBar(sharing);
    busy->setObjectName(QStringLiteral("backupSharingBusy"));
    HouseProgressBar::busy(busy);
    sharingColumn->addWidget(busy);
    m_createStack->addWidget(sharing);
    content->addWidget(m_createStack);

    // Sits below the stack and not on one of its pages, so the outcome of a backup is visible
    // together with the action row for the next one.
    m_createStatus = new StatusLine(card);
    m_createStatus->setObjectName(QStringLiteral("backupCreateStatus"));
    // "Sicherung gespeichert" comes after the first backup: the card below does not move for it.
    static_cast<StatusLine*>(m_createStatus)->keepRoomFor(
        { LocalizedStrings::format(QStringLiteral("backup.create.done %@"), { ByteCountText::fileStyle(999'900'000) }) });
    content->addWidget(m_createStatus);
    column->layout()->addWidget(card);
}

void BackupSettingsView::buildAutomaticCard(QWidget* column)
{
    auto* card = new CardContainer(QStringLiteral("backup.auto.cardTitle"), QStringLiteral("clock.arrow.circlepath"));
    card->setObjectName(QStringLiteral("backupAutomaticCard"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(12);
    const bool enabled = m_services.automatic && m_services.automatic->isEnabled();
    m_toggle = new ModernToggle(QStringLiteral("backup.auto.toggle"), QString(), QStringLiteral("clock.arrow.circlepath"), enabled, card);
    m_toggle->setObjectName(QStringLiteral("backupAutoToggle"));
    connect(m_toggle, &ModernToggle::isOnChanged, this, &BackupSettingsView::setAutomaticEnabled);
    content->addWidget(m_toggle);

    m_folderRow = new QWidget(card);
    auto* folderRow = new QHBoxLayout(m_folderRow);
    folderRow->setContentsMargins(0, 0, 0, 0);
    folderRow->setSpacing(12);
    auto* folderSymbol = new SymbolView(QStringLiteral("folder"), { TextStyle::Body }, DesignTokens::secondary(), m_folderRow);
    folderSymbol->setColumnWidth(22);
    folderRow->addWidget(folderSymbol);
    auto* folderTexts = new QVBoxLayout;
    folderTexts->setSpacing(1);
    m_folderName = new StyledLabel(QString(), { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary(), m_folderRow);
    m_folderName->setMinimumSize(1, 1);
    folderTexts->addWidget(m_folderName);
    folderTexts->addWidget(new StyledLabel(text(QStringLiteral("backup.auto.folder")), { TextStyle::Caption },
        DesignTokens::secondary(), m_folderRow));
    folderRow->addLayout(folderTexts, 1);
    auto* change = new QPushButton(text(QStringLiteral("backup.auto.changeFolder")), m_folderRow);
    change->setObjectName(QStringLiteral("backupChangeFolder"));
    // The house's secondary button, as "Abbrechen" of a running backup: a plain text beside the
    // folder's name would not read as something to click.
    change->setCursor(Qt::PointingHandCursor);
    change->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    connect(change, &QPushButton::clicked, this, &BackupSettingsView::changeFolder);
    folderRow->addWidget(change);
    content->addWidget(m_folderRow);

    m_runningRow = new QWidget(card);
    auto* runningRow = new QHBoxLayout(m_runningRow);
    runningRow->setContentsMargins(0, 0, 0, 0);
    runningRow->setSpacing(8);
    auto* spinner = new QProgressBar(m_runningRow);
    spinner->setObjectName(QStringLiteral("backupAutoBusy"));
    HouseProgressBar::busy(spinner);
    spinner->setFixedWidth(60);
    runningRow->addWidget(spinner);
    runningRow->addWidget(new StyledLabel(text(QStringLiteral("backup.auto.running")), { TextStyle::Subheadline },
        DesignTokens::secondary(), m_runningRow), 1);
    content->addWidget(m_runningRow);

    m_autoStatus = new StatusLine(card);
    m_autoStatus->setObjectName(QStringLiteral("backupAutoStatus"));
    content->addWidget(m_autoStatus);
    // Not kept in a member, because its text depends on two constants alone and is never
    // refreshed.
    auto* caption = new StatusLine(card);
    caption->setObjectName(QStringLiteral("backupAutoCaption"));
    static_cast<StatusLine*>(caption)->showHint(LocalizedStrings::format(QStringLiteral("backup.auto.caption %lld %lld"),
        { AutomaticBackup::keptDays, AutomaticBackup::keptMonths }));
    content->addWidget(caption);
    m_folderErrorLine = new StatusLine(card);
    m_folderErrorLine->setObjectName(QStringLiteral("backupFolderError"));
    content->addWidget(m_folderErrorLine);
    column->layout()->addWidget(card);
}

void BackupSettingsView::buildRestoreCard(QWidget* column)
{
    auto* card = new CardContainer(QStringLiteral("backup.restore.cardTitle"), QStringLiteral("arrow.counterclockwise"));
    card->setObjectName(QStringLiteral("backupRestoreCard"));
    QVBoxLayout* content = card->contentLayout();
    content->setSpacing(12);
    content->addWidget(explanation(QStringLiteral("backup.restore.explanation"), card));
    StyledLabel* subtitle = nullptr;
    QPushButton* row = actionRow(QStringLiteral("tray.and.arrow.up"), QStringLiteral("backup.restore.action"), &subtitle, card);
    row->setObjectName(QStringLiteral("backupRestoreRow"));
    subtitle->setText(text(QStringLiteral("backup.restore.actionSubtitle")));
    connect(row, &QPushButton::clicked, this, &BackupSettingsView::pickBackup);
    content->addWidget(row);
    m_restoreHint = new StatusLine(card);
    m_restoreHint->setObjectName(QStringLiteral("backupRestoreHint"));
    // Without this the line would appear with the card, as a symbol with no text; presentRestore()
    // shows it when it has something to say.
    m_restoreHint->hide();
    content->addWidget(m_restoreHint);
    column->layout()->addWidget(card);
}

QString BackupSettingsView::lastBackupText() const
{
    const std::optional<QDateTime> latest = m_services.automatic ? m_services.automatic->latestBackupAt() : std::nullopt;
    if (!latest)
        return text(QStringLiteral("backup.create.never"));
    return LocalizedStrings::format(QStringLiteral("backup.create.last %@"), { dateTimeText(*latest) });
}

// The order of the cases counts: nothing while a backup runs, since the running row says so, then
// an error before an older success, then the wait for the first backup. refresh() picks the colour
// in the same order, so change both together.
QString BackupSettingsView::automaticStatusText() const
{
    const AutomaticBackup* automatic = m_services.automatic;
    if (!automatic || automatic->isRunning())
        return {};
    if (automatic->lastError())
        return *automatic->lastError();
    if (!automatic->lastBackupAt())
        return text(QStringLiteral("backup.auto.pending"));
    QString line = LocalizedStrings::format(QStringLiteral("backup.auto.last %@"), { dateTimeText(*automatic->lastBackupAt()) });
    if (automatic->lastBackupSize() && *automatic->lastBackupSize() > 0)
        line += QStringLiteral(" (") + ByteCountText::fileStyle(*automatic->lastBackupSize()) + QLatin1Char(')');
    const std::optional<QDateTime> checked = automatic->lastCheckedAt();
    // The addition appears only when the later check fell on another local day. A backup on Monday
    // at 09:30 checked at 18:00 adds nothing; checked again on Tuesday at 08:00, the line also
    // names that check.
    if (checked && *checked > *automatic->lastBackupAt()
        && checked->toLocalTime().date() != automatic->lastBackupAt()->toLocalTime().date())
        line += QLatin1Char(' ') + LocalizedStrings::format(QStringLiteral("backup.auto.unchangedSince %@"), { dateTimeText(*checked, false) });
    return line;
}

// Sets the create and automatic cards from the phase and the service, whatever they showed before,
// so it can be called after any change. It asks the service anew each time and stores nothing.
void BackupSettingsView::refresh()
{
    m_createSubtitle->setText(lastBackupText());
    const int page = m_phase == ExportPhase::working ? 1 : m_phase == ExportPhase::sharing ? 2 : 0;
    if (page == 1)
        m_progressBar->setValue(int(m_progress * 1000));
    // The block is as tall as what it shows, so the action row keeps its title over its subtitle.
    for (int index = 0; index < m_createStack->count(); ++index)
        m_createStack->widget(index)->setSizePolicy(QSizePolicy::Preferred,
            index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_createStack->setCurrentIndex(page);
    // The size policies of the pages have just changed, so the layout around the stack has to ask
    // for its height again.
    m_createStack->updateGeometry();
    // The member has the type QWidget, because StatusLine is known in this file alone. The cast
    // holds as long as buildCreateCard() puts a StatusLine there.
    auto* createStatus = static_cast<StatusLine*>(m_createStatus);
    if (m_phase == ExportPhase::finished)
        createStatus->showSuccess(m_message);
    else if (m_phase == ExportPhase::failed)
        createStatus->showError(m_message);
    else
        createStatus->hide();

    const AutomaticBackup* automatic = m_services.automatic;
    const bool enabled = automatic && automatic->isEnabled();
    {
        // Setting the toggle from code must not count as a click: the signal would lead to
        // setAutomaticEnabled() and from there to the folder picker or to disable(). The block
        // ends with these braces.
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setOn(enabled);
    }
    m_folderRow->setVisible(enabled);
    m_folderName->setText(automatic ? automatic->folderName().value_or(QString()) : QString());
    m_folderName->setToolTip(automatic ? automatic->folderPath() : QString());
    m_runningRow->setVisible(enabled && automatic->isRunning());
    auto* status = static_cast<StatusLine*>(m_autoStatus);
    // Without a service enabled is false and the line stays empty, so the branches below that use
    // the automatic pointer are reached only when there is one.
    const QString line = enabled ? automaticStatusText() : QString();
    if (line.isEmpty())
        status->hide();
    else if (automatic->lastError())
        status->showError(line);
    else if (!automatic->lastBackupAt())
        status->showHint(line);
    else
        status->showSuccess(line);
    auto* folderError = static_cast<StatusLine*>(m_folderErrorLine);
    // Does not depend on enabled: choosing a folder can fail while automatic backups are still
    // off, and the reason has to be visible then too.
    if (m_folderError)
        folderError->showError(*m_folderError);
    else
        folderError->hide();
}

// A call without a message clears the previous one, so an old result cannot turn up in a later
// phase. Progress survives only in the working phase; leaving it sets the value back to 0.
void BackupSettingsView::setPhase(ExportPhase phase, const QString& message)
{
    m_phase = phase;
    m_message = message;
    if (phase != ExportPhase::working)
        m_progress = 0;
    refresh();
}

void BackupSettingsView::startBackup()
{
    // One backup at a time: the work folder and the task are single members, and a save dialog may
    // still be reading the archive.
    if (m_phase == ExportPhase::working || m_phase == ExportPhase::sharing || !m_services.store)
        return;
    // A cancelled run still finishing is waited for; its folder goes with it.
    m_task.reset();
    removeWorkFolder();
    const QDateTime now = QDateTime::currentDateTime();
    QString temporary = m_services.temporaryFolder;
    if (temporary.isEmpty())
        temporary = TemporaryFolders::privateFolder().value_or(QString());
    // A fresh UUID gives each run a folder of its own, so it does not meet leftovers of an earlier
    // one. The path stays empty when there is no temporary folder, which the next check turns into
    // a failure.
    m_workFolder = temporary.isEmpty()
        ? QString()
        : QDir(temporary).filePath(QStringLiteral("Backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (m_workFolder.isEmpty() || !QDir().mkpath(m_workFolder)) {
        removeWorkFolder();
        setPhase(ExportPhase::failed, text(QStringLiteral("backup.error.cannotCreateFile")));
        return;
    }
    // The archive lies inside the work folder, so removing that folder takes the archive with it
    // at every end.
    const QString archive = QDir(m_workFolder).filePath(BackupCoding::backupFileName(now, {}, false));
    m_progress = 0;
    // Has to come before start(), because the progress callback drops each value that arrives
    // outside the working phase.
    setPhase(ExportPhase::working);
    m_task = std::make_unique<BackupExportTask>(archive, *m_services.store, m_workFolder,
        BackupExporter::Options::make(false, now));
    // The callback needs the task to ask whether it was cancelled. A plain pointer is enough, as
    // m_task keeps the ownership; a shared one would make the task hold itself alive.
    BackupExportTask* task = m_task.get();
    task->start(
        [this](double value) {
            // Progress that arrives after the phase moved on is dropped.
            if (m_phase != ExportPhase::working)
                return;
            m_progress = value;
            m_progressBar->setValue(int(value * 1000));
        },
        [this, task, now](const Result<BackupExportResult>& result) {
            // A cancellation shows in two ways, as the task's flag or as the error it ended with.
            // The flag counts even when the export still succeeded, and then there is no error to
            // read, hence the test of result before its description is taken.
            const bool cancelled = task->isCancelled() || (!result && BackupError::isCancellation(result.error()));
            if (cancelled || !result) {
                exportFinished(false, {}, 0, result ? QString() : result.error().description(), cancelled);
                return;
            }
            // From here on startBackup() refuses a new run and cancelBackup() does nothing, so
            // leaving the screen while the save dialog is open does not remove the file that is
            // being saved.
            setPhase(ExportPhase::sharing);
            // Copied out because the result is only borrowed for this callback, while the dialog's
            // answer can come after it has returned.
            const qint64 size = result->byteCount;
            // The view may be gone when the dialog is answered. Then there is nothing left to do,
            // as the destructor has already removed the folder.
            ExportService::saveFile(result->filePath, text(QStringLiteral("backup.fileFilter")), this,
                [self = QPointer<BackupSettingsView>(this), now, size](bool saved) {
                    if (!self)
                        return;
                    self->removeWorkFolder();
                    if (!saved) {
                        self->setPhase(ExportPhase::idle);
                        return;
                    }
                    // Noted before setPhase(), whose refresh() reads the latest backup time again.
                    // The time passed is the start of the run, the same moment that went into the
                    // file name.
                    if (self->m_services.automatic)
                        self->m_services.automatic->noteManualBackup(now);
                    self->setPhase(ExportPhase::finished,
                        LocalizedStrings::format(QStringLiteral("backup.create.done %@"), { ByteCountText::fileStyle(size) }));
                });
        });
}

// The end of a run that was cancelled or failed; a successful one goes on to the save dialog. A
// cancellation returns to idle without a message.
void BackupSettingsView::exportFinished(bool, const QString&, qint64, const QString& failure, bool cancelled)
{
    removeWorkFolder();
    if (cancelled)
        setPhase(ExportPhase::idle);
    else
        setPhase(ExportPhase::failed, failure);
}

// The page returns to idle at once, while the task may still need a moment to stop. The task is
// kept, and its end callback removes the work folder. Outside the working phase nothing happens,
// so hideEvent() can call this freely.
void BackupSettingsView::cancelBackup()
{
    if (m_phase != ExportPhase::working || !m_task)
        return;
    m_task->cancel();
    setPhase(ExportPhase::idle);
}

void BackupSettingsView::removeWorkFolder()
{
    if (!m_workFolder.isEmpty())
        TemporaryFolders::removeEntry(m_workFolder);
    // With the path cleared, a further call does nothing. That matters because several ends of a
    // run, the next start and the destructor all come here.
    m_workFolder.clear();
}

void BackupSettingsView::hideEvent(QHideEvent* event)
{
    // Leaving the screen cancels a running backup.
    cancelBackup();
    QWidget::hideEvent(event);
}

// Switching off takes effect directly, while switching on goes through the choice of a folder. If
// the user cancels that choice, refresh() puts the toggle back to what the service reports.
void BackupSettingsView::setAutomaticEnabled(bool enabled)
{
    if (!m_services.automatic)
        return;
    if (!enabled) {
        m_services.automatic->disable();
        refresh();
        return;
    }
    changeFolder();
}

// Needs the automatic service once a folder is chosen. Both ways here provide it:
// setAutomaticEnabled() returns early without one, and the button sits in a row that is visible
// only while automatic backups are enabled.
void BackupSettingsView::changeFolder()
{
    m_services.folderPicker(this, [self = QPointer<BackupSettingsView>(this)](std::optional<QString> folder) {
        if (!self)
            return;
        if (folder) {
            const Status chosen = self->m_services.automatic->chooseFolder(*folder);
            // A folder that is accepted clears the error of an earlier attempt. Cancelling the
            // picker skips this block and leaves both folder and error as they were.
            self->m_folderError = chosen ? std::nullopt : std::optional<QString>(chosen.error().description());
        }
        self->refresh();
    });
}

void BackupSettingsView::pickBackup()
{
    m_services.backupPicker(this, [self = QPointer<BackupSettingsView>(this)](std::optional<QString> file) {
        if (!self || !file)
            return;
        self->presentRestore(*file);
    });
}

void BackupSettingsView::presentRestore(const QString& file)
{
    auto* hint = static_cast<StatusLine*>(m_restoreHint);
    // One restore at a time: while a sheet is open, a further file is ignored without a hint.
    if (m_restoreSheet)
        return;
    // The lock is tested when a file is about to open, not when the row is clicked, so it also
    // counts if it came on while the picker was up.
    if (m_services.isLocked && m_services.isLocked()) {
        hint->showHint(text(QStringLiteral("backup.restore.locked")));
        return;
    }
    hint->hide();
    m_restoreFile = file;
    // The import state and the clock are left unset. The preview then uses the current time, as
    // buildPreview() does when no clock is given.
    BackupRestoreSheet::Services services;
    services.store = m_services.store;
    services.activeCompany = m_services.activeCompany;
    services.temporaryFolder = m_services.temporaryFolder;
    // The sheet deletes itself after closing, so the callback has to clear the pointer. This also
    // lets the next restore pass the test at the top.
    m_restoreSheet = BackupRestoreSheet::present(file, std::move(services),
        [self = QPointer<BackupSettingsView>(this)] {
            if (!self)
                return;
            self->m_restoreFile.reset();
            self->m_restoreSheet = nullptr;
        },
        this);
}

BackupRestoreSheet* BackupSettingsView::restoreSheet() const
{
    return m_restoreSheet;
}
