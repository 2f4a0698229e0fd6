// The letterhead zone editor: page picker, canvas, notes, value fields and reset.
#include "settings/views/LetterheadZoneEditor.h"

#include "pdf/design/LetterheadRasterizer.h"
#include "pdf/design/PDFPageLayout.h"
#include "settings/views/LetterheadViewParts.h"
#include "settings/views/LetterheadZoneCanvas.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using LetterheadViewParts::footnote;
using LetterheadViewParts::text;
using LetterheadZoneRules::Page;

// The automatic continuation top of a letterhead, from its rasterised continuation page; runs off
// the interface thread.
std::optional<double> automaticTopOf(const QByteArray& data)
{
    // A letterhead that cannot be read yields no value, the same as when nothing has been computed
    // yet.
    const std::optional<PDFLetterhead> letterhead = LetterheadRasterizer::shared().letterhead(data);
    if (!letterhead)
        return std::nullopt;
    return PDFPageLayout::automaticContinuationTopMM(*letterhead);
}

} // namespace

// Builds the controls and connects each to a method that changes the zones. The letterhead behind
// the binding is the lasting state: steps, finished drags and resets are written there through
// writeLetterhead(), and refresh() reads it back into every control. A drag in progress lives only
// in the draft members, which the canvas shows in place of the stored values. Pictures and the
// automatic top arrive later from background tasks.
LetterheadZoneEditor::LetterheadZoneEditor(Binding binding, bool isSwiss, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_isSwiss(isSwiss)
{
    setObjectName(QStringLiteral("letterheadZoneEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_pagePicker = new SegmentedPicker({ text("letterhead.zone.page.first"), text("letterhead.zone.page.continuation") });
    m_pagePicker->setAccessibleName(text("letterhead.zone.page"));
    m_pagePicker->setMaximumWidth(int(LetterheadZoneCanvas::maximumWidth));
    // Segment 1 is the continuation page; refresh() uses the same numbering when it sets the
    // picker.
    connect(m_pagePicker, &SegmentedPicker::segmentChosen, this,
        [this](int index) { setEditedPage(index == 1 ? EditedPage::continuation : EditedPage::first); });
    column->addWidget(m_pagePicker);

    m_canvas = new LetterheadZoneCanvas;
    // The canvas reports points, so its current scale goes along for the conversion into
    // millimetres.
    connect(m_canvas, &LetterheadZoneCanvas::handleDragged, this,
        [this](LetterheadZoneCanvas::Handle handle, double translation) {
            if (handle == LetterheadZoneCanvas::Handle::top)
                topDragChanged(translation, m_canvas->scale());
            else
                bottomDragChanged(translation, m_canvas->scale());
        });
    connect(m_canvas, &LetterheadZoneCanvas::handleReleased, this, [this](LetterheadZoneCanvas::Handle handle) {
        if (handle == LetterheadZoneCanvas::Handle::top)
            topDragEnded();
        else
            bottomDragEnded();
    });
    column->addWidget(m_canvas);

    column->addWidget(footnote(text("letterhead.zone.hint")));
    m_note = footnote(QString());
    column->addWidget(m_note);

    // A value field: caption over minus, value and plus.
    auto field = [this](const char* captionKey, SymbolButton*& minus, StyledLabel*& value, SymbolButton*& plus) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(new StyledLabel(text(captionKey), FontSpec(TextStyle::Caption), DesignTokens::secondary()));
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // The three parameters are references to the editor's members, which are filled here; the
        // connections further down depend on both fields having been built first.
        minus = new SymbolButton(QStringLiteral("minus.circle"), FontSpec(TextStyle::Title3));
        minus->setColors(DesignTokens::accent(), DesignTokens::quaternary());
        minus->setAccessibleName(text(captionKey) + QStringLiteral(": ") + text("letterhead.zone.decrease"));
        value = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline, std::nullopt, true), DesignTokens::primary());
        // A fixed minimum keeps the plus button in place when the number of digits changes.
        value->setMinimumWidth(58);
        value->setAlignment(Qt::AlignCenter);
        plus = new SymbolButton(QStringLiteral("plus.circle"), FontSpec(TextStyle::Title3));
        plus->setColors(DesignTokens::accent(), DesignTokens::quaternary());
        plus->setAccessibleName(text(captionKey) + QStringLiteral(": ") + text("letterhead.zone.increase"));
        row->addWidget(minus);
        row->addWidget(value);
        row->addWidget(plus);
        row->addStretch(1);
        box->addLayout(row);
        return box;
    };
    auto* fields = new QHBoxLayout;
    fields->setSpacing(20);
    fields->addLayout(field("letterhead.zone.top", m_topMinus, m_topValue, m_topPlus));
    fields->addLayout(field("letterhead.zone.bottom", m_bottomMinus, m_bottomValue, m_bottomPlus));
    fields->addStretch(1);
    column->addLayout(fields);
    // Each click moves a zone edge by one millimetre; plus enlarges the zone in both fields, since
    // the bottom is measured from the lower page edge.
    connect(m_topMinus, &SymbolButton::clicked, this, [this] { adjustTop(-1); });
    connect(m_topPlus, &SymbolButton::clicked, this, [this] { adjustTop(1); });
    connect(m_bottomMinus, &SymbolButton::clicked, this, [this] { adjustBottom(-1); });
    connect(m_bottomPlus, &SymbolButton::clicked, this, [this] { adjustBottom(1); });

    m_reset = LetterheadViewParts::plainButton("letterhead.zone.reset", QStringLiteral("arrow.uturn.backward"));
    connect(m_reset, &QPushButton::clicked, this, &LetterheadZoneEditor::resetZones);
    column->addWidget(m_reset, 0, Qt::AlignLeft);

    // The labels have been empty so far. This call already reads the letterhead, so the binding
    // must be usable during construction.
    refresh();
}

LetterheadZoneEditor::~LetterheadZoneEditor() = default;

// Bytes with an unchanged digest keep their pictures and tasks; the controls are brought up to
// date in any case.
void LetterheadZoneEditor::setPdfData(const QByteArray& data)
{
    m_pdfData = data;
    loadPreviews();
    refresh();
}

void LetterheadZoneEditor::setHasContinuationPage(bool hasContinuationPage)
{
    if (m_hasContinuationPage == hasContinuationPage)
        return;
    m_hasContinuationPage = hasContinuationPage;
    refresh();
}

// The choice is only remembered here; whether it takes effect is decided by
// editsContinuationPage().
void LetterheadZoneEditor::setEditedPage(EditedPage page)
{
    m_editedPage = page;
    refresh();
}

bool LetterheadZoneEditor::editsContinuationPage() const
{
    // Both conditions are needed: when the continuation page goes away, editing falls back to the
    // first page although the picker's choice is kept, and it resumes if such a page returns.
    return m_hasContinuationPage && m_editedPage == EditedPage::continuation;
}

// The limits depend on the page being edited. The bottom is passed in and not read here, because a
// drag may hold a draft that is not stored yet.
double LetterheadZoneEditor::clampedTopMM(double valueMM, double bottomMM) const
{
    return LetterheadZoneRules::clampedTopMM(
        valueMM, bottomMM, editsContinuationPage() ? Page::continuation : Page::first);
}

double LetterheadZoneEditor::effectiveContinuationTopMM() const
{
    // Either value can be absent: the stored one while the top is automatic, the automatic one
    // until its task has answered.
    return LetterheadZoneRules::effectiveContinuationTopMM(letterhead().continuationTopMM, m_automaticTopMM);
}

double LetterheadZoneEditor::currentTopMM() const
{
    return editsContinuationPage() ? effectiveContinuationTopMM() : letterhead().contentTopMM;
}

// Stores the value as given, so callers clamp it first. On the continuation page this replaces an
// automatic top with a fixed one.
void LetterheadZoneEditor::commitTopMM(double valueMM)
{
    DesignSettings::Letterhead changed = letterhead();
    if (editsContinuationPage())
        changed.continuationTopMM = valueMM;
    else
        changed.contentTopMM = valueMM;
    writeLetterhead(changed);
}

void LetterheadZoneEditor::adjustTop(double stepMM)
{
    // Steps from the value in effect: with an automatic continuation top, the first click stores
    // that top plus or minus one millimetre, within the limits.
    commitTopMM(clampedTopMM(currentTopMM() + stepMM, letterhead().contentBottomMM));
}

// There is one bottom value for both pages, so the edited page does not matter. Its limits take in
// the reference top, the country, and the footer and page number options.
void LetterheadZoneEditor::adjustBottom(double stepMM)
{
    DesignSettings::Letterhead changed = letterhead();
    changed.contentBottomMM = LetterheadZoneRules::clampedBottomMM(changed.contentBottomMM + stepMM,
        LetterheadZoneRules::referenceTopMM(changed), m_isSwiss, changed.hideFooter, changed.showPageNumbers)
                                  .valueMM;
    writeLetterhead(changed);
}

void LetterheadZoneEditor::topDragChanged(double translation, double scale)
{
    if (scale <= 0)
        return;
    // The start is taken once per drag. The translation is the total since the press, so adding it
    // to the previous draft would count earlier movement again.
    if (!m_dragStartTopMM)
        m_dragStartTopMM = currentTopMM();
    // From 93 mm, a move of 20 points down at scale 2 gives 103 mm before clamping. The result
    // stays a draft; nothing is stored until the handle is released.
    m_draftTopMM = clampedTopMM(*m_dragStartTopMM + translation / scale, m_draftBottomMM.value_or(letterhead().contentBottomMM));
    refresh();
}

void LetterheadZoneEditor::topDragEnded()
{
    // The draft is cleared before the value is committed, because the commit refreshes the canvas,
    // which would otherwise still prefer the draft. Clearing the start makes the next drag take a
    // new one.
    const std::optional<double> draft = m_draftTopMM;
    m_draftTopMM.reset();
    m_dragStartTopMM.reset();
    if (draft)
        commitTopMM(*draft);
    else
        refresh();
}

void LetterheadZoneEditor::bottomDragChanged(double translation, double scale)
{
    if (scale <= 0)
        return;
    const DesignSettings::Letterhead current = letterhead();
    if (!m_dragStartBottomMM)
        m_dragStartBottomMM = current.contentBottomMM;
    // Subtracted, because moving down shrinks the bottom zone: from 33.5 mm, 10 points down at
    // scale 2 give 28.5 mm before clamping, and 10 points up give 38.5 mm.
    m_draftBottomMM = LetterheadZoneRules::clampedBottomMM(*m_dragStartBottomMM - translation / scale,
        LetterheadZoneRules::referenceTopMM(current), m_isSwiss, current.hideFooter, current.showPageNumbers)
                          .valueMM;
    refresh();
}

void LetterheadZoneEditor::bottomDragEnded()
{
    const std::optional<double> draft = m_draftBottomMM;
    m_draftBottomMM.reset();
    m_dragStartBottomMM.reset();
    // Without a draft, as when every move was skipped for a scale of 0, nothing is written.
    if (!draft) {
        refresh();
        return;
    }
    // Read again at release and changed in one field, so the other letterhead options keep their
    // present values.
    DesignSettings::Letterhead changed = letterhead();
    changed.contentBottomMM = *draft;
    writeLetterhead(changed);
}

void LetterheadZoneEditor::resetZones()
{
    DesignSettings::Letterhead changed = letterhead();
    // On the continuation page only its own top is reset: without a stored value it is automatic
    // again. The shared bottom stays, as it belongs to the first page's reset.
    if (editsContinuationPage()) {
        changed.continuationTopMM.reset();
    } else {
        changed.contentTopMM = LetterheadZoneRules::firstPageMinimumTopMM;
        // The bottom applies to both pages, so it is clamped against the larger of the two tops. A
        // missing continuation top counts as 0, which leaves the first page's minimum to decide.
        // The default is clamped as well, since country, footer and page numbers affect the
        // limits.
        changed.contentBottomMM = LetterheadZoneRules::clampedBottomMM(LetterheadZoneRules::defaultBottomMM,
            std::max(LetterheadZoneRules::firstPageMinimumTopMM, changed.continuationTopMM.value_or(0)), m_isSwiss,
            changed.hideFooter, changed.showPageNumbers)
                                      .valueMM;
    }
    writeLetterhead(changed);
}

void LetterheadZoneEditor::writeLetterhead(const DesignSettings::Letterhead& letterhead)
{
    m_binding.setLetterhead(letterhead);
    // Reads the state back from the binding and does not use the argument, so the controls show
    // what the host actually holds.
    refresh();
}

bool LetterheadZoneEditor::isLoadingPictures() const
{
    // Until the answer has been taken, not only until the work has ended.
    return m_picturesTask != nullptr;
}

bool LetterheadZoneEditor::isComputingAutomaticTop() const
{
    // Until the answer has been taken: a task that has ended may not have handed its result over yet.
    return isLoadingPictures() || m_automaticTopTask != nullptr;
}

// Works in two stages: first the pictures of both pages, then, if there is a second page, the
// automatic continuation top. Each answer is taken on the interface thread and followed by a
// refresh.
void LetterheadZoneEditor::loadPreviews()
{
    // The digest stands for the bytes, so setting the same file again neither clears the pictures
    // nor starts new work.
    const QString key = m_pdfData.isEmpty() ? QString() : LetterheadRasterizer::digestKey(m_pdfData);
    if (key == m_pdfKey)
        return;
    m_pdfKey = key;
    // Cleared at once, so that the old letterhead's pictures and automatic top are not shown with
    // the new bytes.
    m_previewImage.reset();
    m_continuationImage.reset();
    m_automaticTopMM.reset();

    // Tasks of earlier bytes no longer answer.
    for (QFutureWatcherBase* task : std::initializer_list<QFutureWatcherBase*> { m_picturesTask, m_automaticTopTask }) {
        if (task) {
            // Deleting the watcher does not stop the work itself; it runs to its end and its
            // result is dropped.
            task->disconnect(this);
            task->deleteLater();
        }
    }
    m_picturesTask = nullptr;
    m_automaticTopTask = nullptr;
    if (m_pdfData.isEmpty())
        return;

    // Reading the pages into pictures takes longer than a frame: it runs beside the interface, and
    // the canvas shows the page without its picture meanwhile.
    m_picturesTask = new QFutureWatcher<PagePictures>(this);
    // Connected before the future is set, so an early finish cannot be missed. The watcher is
    // captured by value because the member may point to another one by the time this runs.
    connect(m_picturesTask, &QFutureWatcherBase::finished, this, [this, key, task = m_picturesTask] {
        if (task != m_picturesTask || key != m_pdfKey)
            return;
        const PagePictures pictures = task->result();
        m_picturesTask = nullptr;
        // Deleted later and not directly, because this code runs inside the watcher's own signal.
        task->deleteLater();
        m_previewImage = pictures.first;
        m_continuationImage = pictures.continuation;
        refresh();
        // Without a second page there is no continuation top to compute.
        if (!m_continuationImage)
            return;
        m_automaticTopTask = new QFutureWatcher<std::optional<double>>(this);
        connect(m_automaticTopTask, &QFutureWatcherBase::finished, this, [this, key, topTask = m_automaticTopTask] {
            if (topTask != m_automaticTopTask || key != m_pdfKey)
                return;
            m_automaticTopMM = topTask->result();
            m_automaticTopTask = nullptr;
            topTask->deleteLater();
            refresh();
        });
        // The key check above has shown that m_pdfData still holds the bytes the pictures came
        // from.
        m_automaticTopTask->setFuture(QtConcurrent::run(automaticTopOf, m_pdfData));
    });
    // The worker captures its own copy of the bytes and not the editor, so it touches no widget
    // and may outlast the editor. Page index 0 is the first page, 1 the continuation page.
    m_picturesTask->setFuture(QtConcurrent::run([data = m_pdfData] {
        return PagePictures { LetterheadRasterizer::pageThumbnail(data, 0, pictureWidth),
            LetterheadRasterizer::pageThumbnail(data, 1, pictureWidth) };
    }));
}

QLabel* LetterheadZoneEditor::topValue() const
{
    return m_topValue;
}

QLabel* LetterheadZoneEditor::bottomValue() const
{
    return m_bottomValue;
}

QLabel* LetterheadZoneEditor::note() const
{
    return m_note;
}

// Brings every control in line with the stored letterhead, the drafts and the loaded pictures. It
// changes none of them, so it can be called after any change, and must be, since the controls do
// not follow the state by themselves.
void LetterheadZoneEditor::refresh()
{
    const DesignSettings::Letterhead current = letterhead();
    const bool continuation = editsContinuationPage();
    m_pagePicker->setVisible(m_hasContinuationPage);
    m_pagePicker->setCurrentIndex(m_editedPage == EditedPage::continuation ? 1 : 0);

    // A stored continuation top and an automatic one get different notes, which tells the user
    // whether a reset would change anything there.
    if (continuation)
        m_note->setText(current.continuationTopMM ? text("letterhead.zone.continuationNote")
                                                  : text("letterhead.zone.continuationAuto"));
    else
        m_note->setText(text("letterhead.zone.addressNote"));
    // The fields show stored values, never those of a drag in progress.
    m_topValue->setText(LetterheadZoneRules::mmText(currentTopMM()));
    m_bottomValue->setText(LetterheadZoneRules::mmText(current.contentBottomMM));

    LetterheadZoneCanvas::Content content;
    // Empty while the pictures are loading; the canvas then draws a blank page, and the zones can
    // already be edited.
    content.picture = continuation ? m_continuationImage : m_previewImage;
    // A draft takes precedence, so the line follows the pointer while the value field keeps the
    // stored number.
    content.topMM = m_draftTopMM.value_or(currentTopMM());
    content.bottomMM = m_draftBottomMM.value_or(current.contentBottomMM);
    content.showsAddressWindow = !continuation;
    m_canvas->setContent(content);
}
