// The import wizard's frame.
#include "csv_import/views/CSVImportView.h"

#include "csv_import/ImportTemplate.h"
#include "csv_import/views/CSVImportFileStep.h"
#include "csv_import/views/CSVImportMappingStep.h"
#include "csv_import/views/CSVImportPreviewStep.h"
#include "csv_import/views/CSVImportResultStep.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/HouseProgressBar.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/MissingFieldsBanner.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Frames the wizard: a title bar, a progress bar, a notice band and a scroll area that holds one
// step at a time. The model owns the state, and its signals drive the display: a step change
// rebuilds the page, an error opens an alert, and work updates the progress bar. User actions go
// the other way, from the step or a file dialog into the model. Closing is only requested by
// signal, since the host owns the wizard and removes it. Steps are built anew on each change, so
// what must outlast a step belongs in the model.
QString wizardText(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

constexpr int stepPadding = 24;
constexpr int stepMaximumWidth = 760;

} // namespace

// The model is a QObject child of the view and is deleted with it. The order matters: the bar, the
// band and the scroll area must exist before showStep() runs at the end, because it uses them.
CSVImportView::CSVImportView(ImportKind kind, const CompanyProfile* profile, PersistentContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_model(new CSVImportViewModel(kind, profile, container, this))
{
    setObjectName(QStringLiteral("csvImportView"));
    // The scrolling steps would otherwise let the sheet shrink until no card, picker or tile is readable.
    setMinimumSize(smallestSize());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 6);
    m_cancel = new QPushButton(wizardText("Abbrechen"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // In a dialog a push button is an auto-default by itself, and pressing Enter could then cancel
    // the import.
    m_cancel->setAutoDefault(false);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    // The result step hides it; the title stays centred.
    QSizePolicy keepsRoom = m_cancel->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    m_cancel->setSizePolicy(keepsRoom);
    bar->addWidget(m_cancel);
    bar->addStretch(1);
    m_title = new QLabel(kind == ImportKind::clients ? wizardText("Kunden importieren") : wizardText("Positionen importieren"));
    m_title->setObjectName(QStringLiteral("title"));
    AppScaledFontModifier::apply(m_title, FontSpec(TextStyle::Headline));
    bar->addWidget(m_title);
    bar->addStretch(1);
    // Balances the cancel button so that the title stays centred.
    auto* spacer = new QWidget;
    // Measured after the text and the style sheet are set, because both go into the size hint.
    spacer->setFixedWidth(m_cancel->sizeHint().width());
    bar->addWidget(spacer);
    column->addLayout(bar);
    // While a file is read or its rows are checked; the step stays usable and may start another.
    m_workProgress = new QProgressBar;
    m_workProgress->setObjectName(QStringLiteral("workProgress"));
    HouseProgressBar::style(m_workProgress);
    m_workProgress->setRange(0, 1000);
    m_workProgress->setVisible(false);
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(16, 0, 16, 6);
    progressRow->addWidget(m_workProgress);
    column->addLayout(progressRow);

    m_scroll = new QScrollArea;
    // The page has to fill the viewport, otherwise the stretches that centre the step would have
    // no width to share.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A banner that comes up while the user maps the columns shows above the step, which stays put.
    m_band = new FormNoticeBand(*m_scroll, stepPadding, stepMaximumWidth, this);
    column->addWidget(m_band);
    column->addWidget(m_scroll, 1);

    // The model is stopped before the signal goes out, because the host may remove the wizard in
    // response.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Closing while the commit writes cancels it; the model rolls it back. A load or preview
        // still running is dropped.
        m_model->cancelWork();
        m_model->cancelCommit();
        Q_EMIT dismissRequested();
    });
    connect(m_model, &CSVImportViewModel::stepChanged, this, &CSVImportView::showStep);
    connect(m_model, &CSVImportViewModel::errorMessageChanged, this, &CSVImportView::showError);
    connect(m_model, &CSVImportViewModel::workingChanged, this, &CSVImportView::showWorkProgress);
    connect(m_model, &CSVImportViewModel::progressChanged, this, &CSVImportView::showWorkProgress);
    // Called directly for the starting step, which no change signal announces.
    showStep();
}

// A static function, so a host can size itself for a step without asking an instance. A value
// outside the four steps falls through to 470.
int CSVImportView::preferredHeight(CSVImportViewModel::Step step)
{
    switch (step) {
    case CSVImportViewModel::Step::pickFile: return 470;
    case CSVImportViewModel::Step::mapColumns: return 640;
    case CSVImportViewModel::Step::preview: return 680;
    case CSVImportViewModel::Step::done: return 500;
    }
    return 470;
}

QSize CSVImportView::sizeHint() const { return { 600, preferredHeight(m_model->step()) }; }

// Replaces the page with a fresh view for the model's current step, then adapts the cancel button
// and the sizes. The step signals are connected here anew each time, as they end with the deleted
// view.
void CSVImportView::showStep()
{
    const CSVImportViewModel::Step step = m_model->step();
    QWidget* view = nullptr;
    switch (step) {
    case CSVImportViewModel::Step::pickFile: {
        auto* file = new CSVImportFileStep;
        connect(file, &CSVImportFileStep::chooseFileRequested, this, &CSVImportView::chooseFile);
        connect(file, &CSVImportFileStep::templateRequested, this, &CSVImportView::offerTemplate);
        view = file;
        break;
    }
    case CSVImportViewModel::Step::mapColumns: {
        auto* mapping = new CSVImportMappingStep(*m_model);
        m_band->addWhenLate(mapping->banner(), &MissingFieldsBanner::appearing);
        view = mapping;
        break;
    }
    case CSVImportViewModel::Step::preview: view = new CSVImportPreviewStep(*m_model); break;
    case CSVImportViewModel::Step::done: {
        auto* result = new CSVImportResultStep(m_model->summary());
        connect(result, &CSVImportResultStep::finished, this, &CSVImportView::dismissRequested);
        view = result;
        break;
    }
    }
    // On the last step only "Fertig" ends the wizard, as there is nothing left to cancel.
    m_cancel->setVisible(step != CSVImportViewModel::Step::done);
    // One centred column, at most 760 points wide, padded 24 points.
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(stepPadding, stepPadding, stepPadding, stepPadding);
    outer->addStretch(1);
    view->setMaximumWidth(stepMaximumWidth);
    // The stretch of 100 against 1 on either side gives the step nearly all the width until its
    // maximum stops it. In a viewport 1000 wide, 952 remain after the padding: the step gets 760
    // and each side 96.
    outer->addWidget(view, 100);
    outer->addStretch(1);
    // The old page is taken out first because setWidget() would delete it at once. The step change
    // may have been set off by a button on that very page, whose handler is still running, so
    // deletion waits for the event loop.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(page);
    m_step = view;
    // The size hint depends on the step, so layouts around the wizard have to ask for it again.
    updateGeometry();
    // A sheet grows to the step's height; a window that hosts the wizard among other screens keeps its size.
    if (auto* sheet = qobject_cast<QDialog*>(window()); sheet && sheet != static_cast<QWidget*>(this))
        sheet->resize(sheet->width(), std::max(sheet->height(), preferredHeight(step)));
}

// Serves two signals, so it reads both values afresh and does not depend on which one came first.
// The value goes to the bar unscaled, against its range of 0 to 1000.
void CSVImportView::showWorkProgress()
{
    m_workProgress->setVisible(m_model->isWorking());
    m_workProgress->setValue(m_model->workProgress());
}

void CSVImportView::showError()
{
    const std::optional<QString>& message = m_model->errorMessage();
    // Also runs when the error is cleared, and then there is nothing to show. While an alert is
    // open no second one is stacked on it; the guarded pointer turns null once the closed alert is
    // deleted.
    if (!message || m_alert)
        return;
    m_alert = new HouseAlert(QMessageBox::Warning, wizardText("Fehler"), *message, QMessageBox::Ok, this);
    m_alert->setObjectName(QStringLiteral("errorAlert"));
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert->setWindowModality(Qt::WindowModal);
    // Closing the alert in any way clears the error, so that the same error can be shown again.
    connect(m_alert, &QMessageBox::finished, this, [this] { m_model->setErrorMessage(std::nullopt); });
    m_alert->open();
}

void CSVImportView::openFile(const QString& path) { m_model->loadFile(path); }

// QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
// writing or committing fails, a file already at the path keeps its content.
bool CSVImportView::saveTemplate(const QString& path)
{
    QSaveFile out(path);
    const QByteArray data = ImportTemplate::data(m_model->kind());
    if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit())
        return true;
    // Reported through the model, so the alert appears by the same route as an import error.
    m_model->setErrorMessage(LocalizedStrings::format(
        QStringLiteral("Die Datei „%@“ konnte nicht geschrieben werden."), { QDir::toNativeSeparators(path) }));
    return false;
}

// Returns at once, since open() does not block; the choice arrives by signal, and a cancelled
// dialog changes nothing.
void CSVImportView::chooseFile()
{
    auto* dialog = new QFileDialog(this, wizardText("CSV-Datei auswählen"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({ wizardText("CSV-Dateien (*.csv)"), wizardText("Textdateien (*.txt *.tsv *.tab)") });
    FileDialogPlacement::place(*dialog, QStringLiteral("import.csv"));
    connect(dialog, &QFileDialog::fileSelected, this, &CSVImportView::openFile);
    dialog->open();
}

void CSVImportView::offerTemplate()
{
    auto* dialog = new QFileDialog(this, wizardText("Beispiel-Vorlage herunterladen"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(wizardText("CSV-Dateien (*.csv)"));
    // A name typed without an extension gets one: "kunden" becomes "kunden.csv".
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    FileDialogPlacement::place(*dialog, QStringLiteral("import.csv"), ImportTemplate::fileName(m_model->kind()));
    // The result can be dropped here, because a failure has already set the model's error message.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { saveTemplate(path); });
    dialog->open();
}
