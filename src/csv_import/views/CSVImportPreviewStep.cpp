// The wizard's preview step.
#include "csv_import/views/CSVImportPreviewStep.h"

#include "csv_import/CSVImportViewModel.h"
#include "csv_import/views/PreviewRowCardDelegate.h"
#include "csv_import/views/PreviewRowListModel.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/HouseProgressBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QString previewText(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

// A count over its label on a ground of its colour; a zero stays neutral grey.
class CountTile : public QWidget
{
public:
    CountTile(const QString& label, const QColor& colour, QLabel*& number)
        : m_colour(colour)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 8, 4, 8);
        column->setSpacing(2);
        number = new QLabel(QStringLiteral("0"));
        AppScaledFontModifier::apply(number, FontSpec(TextStyle::Title3, QFont::Bold, true));
        QPalette palette = number->palette();
        palette.setColor(QPalette::WindowText, colour);
        number->setPalette(palette);
        number->setAlignment(Qt::AlignCenter);
        auto* caption = new QLabel(label);
        AppScaledFontModifier::apply(caption, FontSpec(TextStyle::Caption));
        QPalette secondary = caption->palette();
        secondary.setColor(QPalette::WindowText, DesignTokens::secondary());
        caption->setPalette(secondary);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(number);
        column->addWidget(caption);
        m_number = number;
        setCount(0);
    }
    void setCount(int count)
    {
        m_shown = count > 0 ? m_colour : DesignTokens::secondary();
        m_number->setText(LocalizedStrings::count(double(count)));
        QPalette palette = m_number->palette();
        palette.setColor(QPalette::WindowText, m_shown);
        m_number->setPalette(palette);
        update();
    }
    // The tile that shows this count.
    static CountTile* of(QLabel* number) { return static_cast<CountTile*>(number->parentWidget()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::withOpacity(m_shown, 0.08));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QColor m_colour;
    QColor m_shown;
    QLabel* m_number = nullptr;
};

} // namespace

CSVImportPreviewStep::CSVImportPreviewStep(CSVImportViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("previewStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* overview = new CardContainer(QStringLiteral("Übersicht"), QStringLiteral("list.bullet.clipboard"));
    overview->setObjectName(QStringLiteral("overviewCard"));
    overview->contentLayout()->setSpacing(12);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(new CountTile(previewText("Importierbar"), PreviewRowListModel::readyColour(), m_importable), 1);
    tiles->addWidget(new CountTile(previewText("Duplikate"), DesignTokens::orange(), m_duplicates), 1);
    tiles->addWidget(new CountTile(previewText("Fehler"), DesignTokens::red(), m_errors), 1);
    m_importable->setObjectName(QStringLiteral("importableCount"));
    m_duplicates->setObjectName(QStringLiteral("duplicateCount"));
    m_errors->setObjectName(QStringLiteral("errorCount"));
    overview->contentLayout()->addLayout(tiles);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1").arg(DesignTokens::border().name(QColor::HexArgb)));
    overview->contentLayout()->addWidget(divider);
    auto* strategyRow = new QHBoxLayout;
    auto* strategyLabel = new QLabel(previewText("Bei Duplikaten"));
    AppScaledFontModifier::apply(strategyLabel, FontSpec(TextStyle::Subheadline));
    QPalette secondary = strategyLabel->palette();
    secondary.setColor(QPalette::WindowText, DesignTokens::secondary());
    strategyLabel->setPalette(secondary);
    m_strategy = new SegmentedPicker({ previewText("Überspringen"), previewText("Aktualisieren") });
    m_strategy->setObjectName(QStringLiteral("strategy"));
    m_strategy->setCurrentIndex(model.strategy() == DedupStrategy::update ? 1 : 0);
    strategyRow->addWidget(strategyLabel);
    strategyRow->addStretch(1);
    strategyRow->addWidget(m_strategy);
    overview->contentLayout()->addLayout(strategyRow);
    column->addWidget(overview);

    // The cards scroll with the page, not in a pane of their own: the list is as tall as its cards
    // and only the cards in the visible part are drawn, so 10,000 rows scroll as lightly as ten.
    m_rows = new PreviewRowListModel(model, this);
    QList<ImportFieldSpec> shown;
    for (const ImportFieldSpec& field : model.importer().fields()) {
        if (model.mapping().fieldToColumn.contains(field.key))
            shown.append(field);
    }
    m_delegate = new PreviewRowCardDelegate(*m_rows, shown, this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("rows"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setUniformItemSizes(false);
    // A file of many rows is laid out a batch at a time between the events.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(500);
    // The cards take the list's width and follow it; they never scroll sideways.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_list->installEventFilter(this);
    // The cards lie on the screen's ground.
    QPalette ground = m_list->palette();
    ground.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_list->setPalette(ground);
    column->addWidget(m_list);

    m_commit = new ModernActionButton(QStringLiteral("%d importieren"), QStringLiteral("square.and.arrow.down.fill"),
        ModernActionButton::ActionStyle::Primary);
    m_commit->setObjectName(QStringLiteral("commit"));
    column->addWidget(m_commit);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("commitProgress"));
    HouseProgressBar::style(m_progress);
    m_progress->setVisible(false);
    column->addWidget(m_progress);
    column->addStretch(1);

    connect(m_strategy, &SegmentedPicker::segmentChosen, this,
        [this](int index) { m_model.setStrategy(index == 1 ? DedupStrategy::update : DedupStrategy::skip); });
    connect(m_delegate, &PreviewRowCardDelegate::expansionToggled, this, [this](const QModelIndex& index) { toggleExpanded(index.row()); });
    connect(m_commit, &ModernActionButton::clicked, this, [this] { m_model.commit(); });
    connect(&m_model, &CSVImportViewModel::rowChanged, this, &CSVImportPreviewStep::updateCounts);
    connect(&m_model, &CSVImportViewModel::rowsChanged, this, &CSVImportPreviewStep::updateCounts);
    connect(&m_model, &CSVImportViewModel::strategyChanged, this, &CSVImportPreviewStep::updateCounts);
    connect(&m_model, &CSVImportViewModel::committingChanged, this, &CSVImportPreviewStep::updateCommitting);
    connect(&m_model, &CSVImportViewModel::progressChanged, this, &CSVImportPreviewStep::updateCommitting);
    connect(m_rows, &QAbstractItemModel::modelReset, this, &CSVImportPreviewStep::fitListToCards);
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, &CSVImportPreviewStep::fitListToCards);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, &CSVImportPreviewStep::fitListToCards);
    connect(m_rows, &QAbstractItemModel::dataChanged, this, &CSVImportPreviewStep::fitListToCards);
    fitListToCards();
    updateCounts();
    updateCommitting();
}

bool CSVImportPreviewStep::eventFilter(QObject* watched, QEvent* event)
{
    // The cards follow a new width at once, and the open card's fields with them: the list would
    // otherwise move the fields only after its delayed layout, leaving them past the card's edge.
    if (watched == m_list && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->size().width() != static_cast<QResizeEvent*>(event)->oldSize().width())
        m_list->doItemsLayout();
    return QWidget::eventFilter(watched, event);
}

namespace {

// The height of a list of cards that scrolls itself.
constexpr int selfScrollingHeight = 640;

} // namespace

void CSVImportPreviewStep::fitListToCards()
{
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    // Every closed card has the same height: only the open ones are asked one by one.
    const QSet<int>& expanded = m_rows->expandedRows();
    qint64 height = 0;
    for (const int row : expanded)
        height += m_delegate->sizeHint(option, m_rows->index(row)).height();
    int closed = 0;
    while (closed < m_rows->rowCount() && expanded.contains(closed))
        ++closed;
    if (closed < m_rows->rowCount())
        height += qint64(m_rows->rowCount() - expanded.size()) * m_delegate->sizeHint(option, m_rows->index(closed)).height();
    // Cards taller together than a widget can be are scrolled in a list of a window's height.
    const bool scrollsItself = height > QWIDGETSIZE_MAX;
    const int fitted = scrollsItself ? selfScrollingHeight : int(height);
    m_list->setVerticalScrollBarPolicy(scrollsItself ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (m_list->height() != fitted || m_list->minimumHeight() != fitted)
        m_list->setFixedHeight(fitted);
}

void CSVImportPreviewStep::toggleExpanded(int row)
{
    const QModelIndex index = m_rows->index(row);
    if (!index.isValid())
        return;
    const bool expand = !m_rows->isExpanded(row);
    m_rows->setExpanded(row, expand);
    if (expand)
        m_list->openPersistentEditor(index);
    else
        m_list->closePersistentEditor(index);
    // The card's height changed; the list lays its items out again and grows or shrinks with it.
    m_list->doItemsLayout();
    fitListToCards();
}

void CSVImportPreviewStep::updateCounts()
{
    CountTile::of(m_importable)->setCount(m_model.importableCount());
    CountTile::of(m_duplicates)->setCount(m_model.duplicateCount());
    CountTile::of(m_errors)->setCount(m_model.errorCount());
    m_commit->setText(LocalizedStrings::plural(QStringLiteral("%d importieren"), double(m_model.commitCount())));
    // Duplicates alone may be committed: with "Überspringen" the result lists them as skipped.
    m_commit->setEnabled(!m_model.isCommitting() && m_model.importableCount() + m_model.duplicateCount() > 0);
    m_commit->updateGeometry();
}

void CSVImportPreviewStep::updateCommitting()
{
    const bool committing = m_model.isCommitting();
    m_commit->setVisible(!committing);
    m_progress->setVisible(committing);
    m_progress->setRange(0, std::max(1, m_model.commitTotal()));
    m_progress->setValue(m_model.commitProgress());
    updateCounts();
}
