// The letterhead card: frame, import, options, continuation page, replace and remove.
#include "settings/views/LetterheadSettingsSection.h"

#include "pdf/design/LetterheadComposer.h"
#include "pdf/design/LetterheadRasterizer.h"
#include "pdf/settings/LetterheadZoneRules.h"
#include "settings/views/LetterheadViewParts.h"
#include "settings/views/LetterheadZoneEditor.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/HouseProgressBar.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/StyledLabel.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <QVBoxLayout>

namespace {

using LetterheadViewParts::footnote;
using LetterheadViewParts::plainButton;
using LetterheadViewParts::text;

// Shows and edits the letterhead options of a design together with the PDF bytes behind them, both
// reached through the host's binding. Changes go through writeLetterhead() or writeData(), which
// call the binding and then refresh(); that reads everything anew and sets the controls. An import
// runs from beginImport() over the file picker to handleImport(), which checks the file on a
// worker thread, and ends in applyImport(). m_importCheck is set while that check runs and blocks
// a second one. Page count and thumbnail are derived from the bytes and renewed when their digest
// changes.
QWidget* divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    // HexArgb writes the colour with its alpha. The default form of name() drops it, and the line
    // would be drawn opaque.
    line->setStyleSheet(QStringLiteral("background: %1;")
                            .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.25).name(QColor::HexArgb)));
    return line;
}

// Returns a column wrapped in a widget of its own, so refresh() can show or hide the whole group
// at once. The layout comes back through `layout`; the margins are zero so that nested columns
// line up with the card.
QWidget* column(int spacing, QVBoxLayout*& layout)
{
    auto* widget = new QWidget;
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// The small picture of the continuation page: A4 proportions, 44 points wide, rounded and outlined;
// a tinted frame without a picture.
class ContinuationPicture : public QWidget
{
public:
    // Keeps the address, not the picture: the optional must live as long as this widget is
    // painted, and whoever changes it has to call update().
    explicit ContinuationPicture(const std::optional<QImage>* image)
        : m_image(image)
    {
        // 44 * 297 / 210 is 62.2, rounded to a height of 62.
        setFixedSize(44, int(std::round(44 * 297.0 / 210)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Half a unit inward on each side, so the outline, one unit wide, lies fully inside the
        // widget: 44 by 62 leaves a frame of 43 by 61.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath clip;
        clip.addRoundedRect(frame, 3, 3);
        // The rounded clip is for the picture alone. restore() ends it before the outline is
        // drawn, which it would otherwise cut in half.
        painter.save();
        painter.setClipPath(clip);
        // An optional without a value and one holding a null image both lead to the tinted frame.
        if (*m_image && !(*m_image)->isNull())
            painter.drawImage(frame, **m_image);
        else
            painter.fillRect(frame, DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
        painter.restore();
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.3), 1));
        painter.drawRoundedRect(frame, 3, 3);
    }

private:
    const std::optional<QImage>* m_image;
};

// Returns at once and answers later through `chosen`: the path of the picked file, or nullopt when
// the dialog is rejected. The dialog frees itself on closing. If it is destroyed together with its
// window, no answer may come at all, so callers must not wait for one.
void pickPDF(QWidget* parent, std::function<void(std::optional<QString>)> chosen)
{
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, text("letterhead.picker.title"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(text("letterhead.picker.filter"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    FileDialogPlacement::place(*dialog, QStringLiteral("letterhead"));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& path) { chosen(path); });
    QObject::connect(dialog, &QDialog::rejected, dialog, [chosen] { chosen(std::nullopt); });
    dialog->open();
}

} // namespace

LetterheadSettingsSection::LetterheadSettingsSection(Binding binding, bool isSwiss, Services services, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_isSwiss(isSwiss)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("letterheadSettingsSection"));
    // beginImport() calls the picker without testing it, so an empty one is replaced here.
    if (!m_services.pickFile)
        m_services.pickFile = &pickPDF;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_card = new CardContainer(QStringLiteral("letterhead.section"), QStringLiteral("doc.badge.gearshape"));
    root->addWidget(m_card);
    // Height the host offers beyond the card's own stays below it, not between its rows.
    root->addStretch(1);
    QVBoxLayout* body = m_card->contentLayout();
    body->setSpacing(16);

    // While a picked file is checked.
    m_checking = new QWidget;
    m_checking->setObjectName(QStringLiteral("letterheadChecking"));
    auto* checkingRow = new QHBoxLayout(m_checking);
    checkingRow->setContentsMargins(0, 0, 0, 0);
    checkingRow->setSpacing(10);
    auto* checkingBar = new QProgressBar;
    HouseProgressBar::busy(checkingBar);
    checkingBar->setFixedWidth(120);
    checkingRow->addWidget(checkingBar, 0, Qt::AlignVCenter);
    checkingRow->addWidget(footnote(text("letterhead.checking")), 1, Qt::AlignVCenter);
    m_checking->hide();
    body->addWidget(m_checking);

    // Without a letterhead: the introduction and the upload.
    QVBoxLayout* introColumn = nullptr;
    // m_intro and m_options are two faces of the same card; refresh() shows the first without
    // letterhead data and the second with it.
    m_intro = column(12, introColumn);
    auto* intro = new StyledLabel(text("letterhead.intro"), FontSpec(TextStyle::Body), DesignTokens::secondary());
    intro->setWordWrap(true);
    introColumn->addWidget(intro);
    m_upload = plainButton("letterhead.upload", QStringLiteral("square.and.arrow.up"));
    introColumn->addWidget(m_upload, 0, Qt::AlignLeft);
    connect(m_upload, &QPushButton::clicked, this, [this] { beginImport(ImportTarget::main); });
    body->addWidget(m_intro);

    // With a letterhead: the options.
    QVBoxLayout* options = nullptr;
    m_options = column(16, options);
    m_useToggle = new ModernToggle(QStringLiteral("letterhead.use"), QStringLiteral("letterhead.use.detail"), QString(), false);
    connect(m_useToggle, &ModernToggle::clicked, this, [this](bool on) { setLetterheadEnabled(on); });
    options->addWidget(m_useToggle);
    m_morePages = footnote(text("letterhead.pages.more"));
    options->addWidget(m_morePages);

    QVBoxLayout* enabledColumn = nullptr;
    m_enabledBlock = column(16, enabledColumn);
    // The editor reads and writes through this section instead of keeping a letterhead of its own
    // here. A change of a zone thus goes through writeLetterhead(), whose refresh() calls the
    // editor's refresh() before the setter returns.
    m_zoneEditor = new LetterheadZoneEditor(
        { [this] { return design().letterhead; },
            [this](const DesignSettings::Letterhead& letterhead) { writeLetterhead(letterhead); } },
        m_isSwiss);
    enabledColumn->addWidget(m_zoneEditor);
    m_swissNote = footnote(text("letterhead.swissHint"));
    enabledColumn->addWidget(m_swissNote);
    enabledColumn->addWidget(divider());
    m_hideLogo = new ModernToggle(
        QStringLiteral("letterhead.hideLogo"), QStringLiteral("letterhead.hideLogo.detail"), QString(), false);
    connect(m_hideLogo, &ModernToggle::clicked, this, [this](bool on) { setHideLogo(on); });
    enabledColumn->addWidget(m_hideLogo);
    m_hideSenderLine = new ModernToggle(
        QStringLiteral("letterhead.hideSenderLine"), QStringLiteral("letterhead.hideSenderLine.detail"), QString(), false);
    connect(m_hideSenderLine, &ModernToggle::clicked, this, [this](bool on) { setHideSenderLine(on); });
    enabledColumn->addWidget(m_hideSenderLine);
    m_hideFooter = new ModernToggle(
        QStringLiteral("letterhead.hideFooter"), QStringLiteral("letterhead.hideFooter.detail"), QString(), false);
    connect(m_hideFooter, &ModernToggle::clicked, this, [this](bool on) { setHideFooter(on); });
    enabledColumn->addWidget(m_hideFooter);
    // The row exists for the indent and so that refresh() can hide the toggle with it: page
    // numbers are offered only while the footer is hidden.
    m_pageNumbersRow = new QWidget;
    auto* indented = new QHBoxLayout(m_pageNumbersRow);
    indented->setContentsMargins(20, 0, 0, 0);
    m_pageNumbers = new ModernToggle(
        QStringLiteral("letterhead.showPageNumbers"), QStringLiteral("letterhead.showPageNumbers.detail"), QString(), false);
    connect(m_pageNumbers, &ModernToggle::clicked, this, [this](bool on) { setShowPageNumbers(on); });
    indented->addWidget(m_pageNumbers);
    enabledColumn->addWidget(m_pageNumbersRow);
    options->addWidget(m_enabledBlock);
    options->addWidget(divider());

    // The continuation page.
    QVBoxLayout* continuation = nullptr;
    QWidget* continuationArea = column(8, continuation);
    continuation->addWidget(
        new StyledLabel(text("letterhead.continuation.title"), FontSpec(TextStyle::Subheadline, QFont::DemiBold),
            DesignTokens::primary()));
    QVBoxLayout* none = nullptr;
    m_continuationNone = column(8, none);
    m_continuationNote = footnote(QString());
    none->addWidget(m_continuationNote);
    m_continuationUpload = plainButton("letterhead.continuation.upload", QStringLiteral("square.and.arrow.up"));
    connect(m_continuationUpload, &QPushButton::clicked, this, [this] { beginImport(ImportTarget::continuation); });
    none->addWidget(m_continuationUpload, 0, Qt::AlignLeft);
    continuation->addWidget(m_continuationNone);
    QVBoxLayout* present = nullptr;
    m_continuationPresent = column(8, present);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(12);
    // The picture gets the address of m_continuationPreview, so refreshContinuationPreview() can
    // exchange the image without touching the widget's own state.
    m_continuationPicture = new ContinuationPicture(&m_continuationPreview);
    m_continuationPicture->setObjectName(QStringLiteral("continuationPicture"));
    pictureRow->addWidget(m_continuationPicture, 0, Qt::AlignTop);
    m_continuationPresentNote = footnote(QString());
    pictureRow->addWidget(m_continuationPresentNote, 1, Qt::AlignTop);
    present->addLayout(pictureRow);
    auto* continuationButtons = new QHBoxLayout;
    continuationButtons->setSpacing(16);
    m_continuationReplace
        = plainButton("letterhead.continuation.replace", QStringLiteral("arrow.triangle.2.circlepath"));
    connect(m_continuationReplace, &QPushButton::clicked, this, [this] { beginImport(ImportTarget::continuation); });
    m_continuationRemove = plainButton("letterhead.continuation.remove", QStringLiteral("trash"), true);
    connect(m_continuationRemove, &QPushButton::clicked, this, &LetterheadSettingsSection::removeContinuationPage);
    continuationButtons->addWidget(m_continuationReplace);
    continuationButtons->addWidget(m_continuationRemove);
    continuationButtons->addStretch(1);
    present->addLayout(continuationButtons);
    continuation->addWidget(m_continuationPresent);
    options->addWidget(continuationArea);
    options->addWidget(divider());

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    m_replace = plainButton("letterhead.replace", QStringLiteral("arrow.triangle.2.circlepath"));
    connect(m_replace, &QPushButton::clicked, this, [this] { beginImport(ImportTarget::main); });
    m_remove = plainButton("letterhead.remove", QStringLiteral("trash"), true);
    connect(m_remove, &QPushButton::clicked, this, &LetterheadSettingsSection::removeLetterhead);
    buttons->addWidget(m_replace);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    options->addLayout(buttons);
    body->addWidget(m_options);

    // Needs all the controls above, as refresh() sets them without null tests. It calls no setter
    // of the binding, so building the card doesn't change the design.
    refresh();
}

LetterheadSettingsSection::~LetterheadSettingsSection() = default;

// Takes over values that were changed outside this card, without normalizing the zones.
void LetterheadSettingsSection::reload()
{
    refresh();
}

void LetterheadSettingsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rest runs at the first showing only. Normalizing may write to the design, so it waits
    // until the card is really shown and isn't repeated when the user comes back to it.
    if (m_appeared)
        return;
    m_appeared = true;
    refreshPageCount();
    // The zones of a letterhead that is switched off stay as stored; setLetterheadEnabled()
    // normalizes them when it is switched on.
    if (design().letterhead.enabled)
        normalizeZones();
    refresh();
}

// ---- Import -------------------------------------------------------------------------------------

void LetterheadSettingsSection::beginImport(ImportTarget target)
{
    // Besides avoiding two checks, this keeps m_importTarget unchanged while one runs:
    // handleImport() reads it again if it has to start over.
    if (m_importCheck)
        return;
    m_importTarget = target;
    m_showingImporter = true;
    // The picker may answer long after this call, when the section is already gone; the QPointer
    // is null then and the answer is dropped.
    m_services.pickFile(this, [self = QPointer(this)](const std::optional<QString>& path) {
        if (!self)
            return;
        self->m_showingImporter = false;
        self->handleImport(path);
    });
}

void LetterheadSettingsSection::handleImport(const std::optional<QString>& path)
{
    // No path means the choice was cancelled. A path that arrives while another file is being
    // checked is dropped as well.
    if (!path || m_importCheck)
        return;
    using Checked = Result<QByteArray, LetterheadImportError>;
    // The bytes the import builds on. The result replaces the stored data as a whole, so a
    // continuation page joined to an outdated letterhead would bring the old one back; the
    // comparison at the end of the check prevents that.
    const std::optional<QByteArray> stored = letterheadData();
    const ImportTarget target = m_importTarget;
    auto* check = new QFutureWatcher<Checked>(this);
    m_importCheck = check;
    connect(check, &QFutureWatcherBase::finished, this, [this, check, stored, path] {
        check->deleteLater();
        // Must come before the two ways on: handleImport() returns at once while a check is set,
        // and refresh() would leave the buttons disabled.
        m_importCheck = nullptr;
        // The host replaced the letterhead meanwhile (reverted, saved elsewhere): the file is checked
        // again against what is there now.
        if (letterheadData() != stored)
            return handleImport(path);
        // Ends the progress row first. A failed import writes nothing, so applyImport() wouldn't
        // refresh the card in that case.
        refresh();
        applyImport(check->result());
    });
    // The worker gets copies of path, target and stored bytes and touches no member. A file that
    // can't be read ends here with its error, before either import is tried.
    check->setFuture(QtConcurrent::run([file = *path, target, stored]() -> Checked {
        const Checked read = LetterheadComposer::readLetterheadFile(file);
        if (!read)
            return read.error();
        return target == ImportTarget::continuation ? LetterheadComposer::importContinuationPage(read.value(), stored)
                                                    : LetterheadComposer::importMainLetterhead(read.value(), stored);
    }));
    // With m_importCheck set, this shows the progress row and disables the buttons that would
    // change the bytes.
    refresh();
}

void LetterheadSettingsSection::applyImport(const Result<QByteArray, LetterheadImportError>& result)
{
    // On failure neither the bytes nor the options change; the old letterhead stays in use.
    if (!result)
        return showError(result.error());
    // The bytes go first, so page count and zone editor already belong to the new file when the
    // options follow. A successful import switches the letterhead on even if it was off before,
    // and the zones are then brought within the rules.
    writeData(result.value());
    DesignSettings::Letterhead letterhead = design().letterhead;
    letterhead.enabled = true;
    writeLetterhead(letterhead);
    normalizeZones();
}

void LetterheadSettingsSection::showError(LetterheadImportError error)
{
    m_importError = error;
    if (m_errorAlert)
        m_errorAlert->close();
    auto* alert = new HouseAlert(QMessageBox::Warning, text("letterhead.importError.title"),
        PDFLetterhead::description(error), QMessageBox::NoButton, this);
    alert->addButton(LocalizedStrings::text(QStringLiteral("OK")), QMessageBox::RejectRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Dismissed by any means, the error is gone.
    connect(alert, &QMessageBox::finished, this, [this, alert] {
        if (m_errorAlert == alert)
            m_importError.reset();
    });
    m_errorAlert = alert;
    alert->open();
}

// ---- Options ------------------------------------------------------------------------------------

void LetterheadSettingsSection::setLetterheadEnabled(bool enabled)
{
    // The setters of this section work on a fresh copy of the letterhead, change one field and
    // write the whole back, so the other options are kept.
    DesignSettings::Letterhead letterhead = design().letterhead;
    letterhead.enabled = enabled;
    writeLetterhead(letterhead);
    if (enabled)
        normalizeZones();
}

// Showing the footer again is written at once, but hiding it needs a confirmation: until
// confirmHideFooter() runs, nothing is stored.
void LetterheadSettingsSection::setHideFooter(bool hide)
{
    if (hide) {
        showFooterWarning();
        // The click has already moved the toggle. This puts it back to the stored value, so a
        // cancelled warning leaves nothing to undo.
        refresh();
        return;
    }
    DesignSettings::Letterhead letterhead = design().letterhead;
    letterhead.hideFooter = false;
    writeLetterhead(letterhead);
    normalizeZones();
}

void LetterheadSettingsSection::showFooterWarning()
{
    // One warning at a time: a further click while it is open doesn't stack a second.
    if (m_footerWarning)
        return;
    auto* alert = new HouseAlert(QMessageBox::Warning, text("letterhead.footerWarning.title"),
        text("letterhead.footerWarning.message"), QMessageBox::NoButton, this);
    QPushButton* confirm = alert->addButton(text("letterhead.footerWarning.confirm"), QMessageBox::DestructiveRole);
    alert->addButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Tied to the confirming button and not to the closing of the alert, so cancelling or
    // dismissing it changes nothing.
    connect(confirm, &QPushButton::clicked, this, &LetterheadSettingsSection::confirmHideFooter);
    m_footerWarning = alert;
    alert->open();
}

void LetterheadSettingsSection::confirmHideFooter()
{
    // Read now and not when the warning opened, so options changed in between aren't overwritten.
    DesignSettings::Letterhead letterhead = design().letterhead;
    letterhead.hideFooter = true;
    writeLetterhead(letterhead);
    normalizeZones();
}

void LetterheadSettingsSection::setShowPageNumbers(bool show)
{
    DesignSettings::Letterhead letterhead = design().letterhead;
    letterhead.showPageNumbers = show;
    writeLetterhead(letterhead);
    // Footer and page number changes are followed by a new check of the zones, in a second write
    // that is left out if nothing differs.
    normalizeZones();
}

// Writes without normalizeZones(), as setHideSenderLine() does. If a zone rule should come to
// depend on either option, the call has to be added there.
void LetterheadSettingsSection::setHideLogo(bool hide)
{
    DesignSettings::Letterhead letterhead = design().letterhead;
    letterhead.hideLogo = hide;
    writeLetterhead(letterhead);
}

void LetterheadSettingsSection::setHideSenderLine(bool hide)
{
    DesignSettings::Letterhead letterhead = design().letterhead;
    letterhead.hideSenderLine = hide;
    writeLetterhead(letterhead);
}

void LetterheadSettingsSection::removeLetterhead()
{
    // Bytes and options have separate setters, so the host gets two calls. The default letterhead
    // clears zones and options too; a later import starts from those defaults and not from the
    // removed file's settings.
    writeData(std::nullopt);
    writeLetterhead(DesignSettings::Letterhead());
}

void LetterheadSettingsSection::removeContinuationPage()
{
    const std::optional<QByteArray> data = letterheadData();
    if (!data)
        return;
    const std::optional<QByteArray> firstPage = LetterheadComposer::removingContinuationPage(*data);
    // If the first page can't be taken out, the stored bytes stay whole and the user sees the
    // error.
    if (!firstPage)
        return showError(LetterheadImportError::composeFailed);
    // Only the bytes change. The refresh() behind this sees a new digest, counts the pages again
    // and shows the upload button once fewer than two are left.
    writeData(*firstPage);
}

void LetterheadSettingsSection::normalizeZones()
{
    // Reads the design anew, so it belongs after the write whose effect it is to check.
    // Letterheads already within the rules come back equal and cause no second setDesign().
    writeLetterhead(LetterheadZoneRules::normalized(design().letterhead, m_isSwiss));
}

// ---- State --------------------------------------------------------------------------------------

void LetterheadSettingsSection::writeLetterhead(const DesignSettings::Letterhead& letterhead)
{
    DesignSettings changed = design();
    // An equal letterhead isn't passed on, so the host hears of real changes only. The refresh
    // below runs in either case and brings the controls back to the stored values.
    if (changed.letterhead != letterhead) {
        changed.letterhead = letterhead;
        m_binding.setDesign(changed);
    }
    refresh();
}

void LetterheadSettingsSection::writeData(const std::optional<QByteArray>& data)
{
    // Unlike writeLetterhead(), this hands the bytes on without comparing them first; nullopt
    // removes the letterhead.
    m_binding.setLetterheadData(data);
    refresh();
}

void LetterheadSettingsSection::refreshPageCount()
{
    const std::optional<QByteArray> data = letterheadData();
    // No bytes and bytes that fail the validation both end in a count of 0, which refresh() treats
    // as having no continuation page.
    const Result<int, LetterheadImportError> checked
        = data ? PDFLetterhead::validate(*data) : Result<int, LetterheadImportError>(LetterheadImportError::noPages);
    m_pageCount = checked ? checked.value() : 0;
}

void LetterheadSettingsSection::refreshContinuationPreview()
{
    const std::optional<QByteArray> data = letterheadData();
    // Without data the optional is emptied and the picture falls back to its tinted frame. It
    // holds just a pointer to this member, so update() is what makes the change visible.
    m_continuationPreview = data ? LetterheadRasterizer::pageThumbnail(*data, 1, 88, 2) : std::nullopt;
    m_continuationPicture->update();
}

// The note in whichever of the two continuation blocks is shown; the limit of 2 must stay the same
// as in refresh().
StyledLabel* LetterheadSettingsSection::continuationNote() const
{
    return m_pageCount >= 2 ? m_continuationPresentNote : m_continuationNote;
}

void LetterheadSettingsSection::refresh()
{
    const DesignSettings current = design();
    const std::optional<QByteArray> data = letterheadData();
    // Pictures and counts follow the bytes, keyed by their digest.
    const QString key = data ? LetterheadRasterizer::digestKey(*data) : QString();
    // Counting and drawing pages is left out while the bytes are the same, for instance after a
    // toggle. No data gives an empty key, so removing a letterhead runs this too and clears count,
    // picture and editor. It has to come before the lines below, which use m_pageCount.
    if (key != m_dataKey) {
        m_dataKey = key;
        refreshPageCount();
        refreshContinuationPreview();
        m_zoneEditor->setPdfData(data.value_or(QByteArray()));
    }

    const DesignSettings::Letterhead& letterhead = current.letterhead;
    // One file at a time: the buttons that start an import or change the bytes rest while one is checked.
    m_checking->setVisible(m_importCheck != nullptr);
    for (QPushButton* button : { m_upload, m_replace, m_remove, m_continuationUpload, m_continuationReplace,
             m_continuationRemove })
        button->setEnabled(m_importCheck == nullptr);
    m_intro->setVisible(!data);
    m_options->setVisible(data.has_value());
    m_useToggle->setOn(letterhead.enabled);
    m_morePages->setVisible(m_pageCount >= 3);
    m_enabledBlock->setVisible(letterhead.enabled);
    // Two pages with the header not repeated give true; the same file with a repeated header, or a
    // single page, gives false.
    m_zoneEditor->setHasContinuationPage(m_pageCount >= 2 && !current.repeatHeaderOnContinuationPages);
    m_zoneEditor->refresh();
    m_swissNote->setVisible(m_isSwiss);
    m_hideLogo->setOn(letterhead.hideLogo);
    m_hideSenderLine->setOn(letterhead.hideSenderLine);
    m_hideFooter->setOn(letterhead.hideFooter);
    m_pageNumbersRow->setVisible(letterhead.hideFooter);
    m_pageNumbers->setOn(letterhead.showPageNumbers);

    const bool hasContinuation = m_pageCount >= 2;
    const bool repeated = current.repeatHeaderOnContinuationPages;
    m_continuationNone->setVisible(!hasContinuation);
    m_continuationPresent->setVisible(hasContinuation);
    // Both notes get their text each time, though one block is hidden, so the wording is right
    // whichever shows next.
    m_continuationNote->setText(
        repeated ? text("letterhead.continuation.noneRepeatedHeader") : text("letterhead.continuation.none"));
    m_continuationPresentNote->setText(
        repeated ? text("letterhead.continuation.presentRepeatedHeader") : text("letterhead.continuation.present"));
}
