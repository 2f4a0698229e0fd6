// The catalog picker sheet.
#include "catalog/views/CatalogItemPickerView.h"

#include "catalog/CatalogPickerModel.h"
#include "catalog/views/CatalogRowDelegate.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/Hairline.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Shows the catalog in a searchable list and lets the user take over one or several items.
// CatalogPickerModel is both the list's model and the keeper of the search text, the selecting
// mode and the marked items; the view passes clicks and typing to it and redraws from its signals.
// refresh() switches between the list and the empty page, and updateBar() sets the buttons. Chosen
// items leave through the callback given to the model, while the finished signal only tells the
// host to close.
CatalogItemPickerView::CatalogItemPickerView(
    ObjectContext& context, const CompanyScope& scope, OnSelect onSelect, QWidget* parent)
    : QWidget(parent)
    , m_model(new CatalogPickerModel(context, scope, std::move(onSelect), this))
{
    setMinimumSize(minimumSheetSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    header->setSpacing(12);
    header->addWidget(new StyledLabel(text("Aus Katalog wählen"), { TextStyle::Headline }, DesignTokens::primary()));
    header->addStretch(1);
    m_search = new LegacySheetSearchField(text("Positionen suchen"));
    m_search->setMaximumWidth(240);
    m_search->setMinimumWidth(160);
    header->addWidget(m_search, 1);
    column->addLayout(header);
    column->addWidget(hairline());

    m_content = new QStackedWidget;
    m_list = new QListView;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    // setItemDelegate() does not take ownership, so the list is made the delegate's parent and
    // destroys it with itself.
    m_delegate = new CatalogRowDelegate(CatalogRowDelegate::Style::picker, m_list);
    m_list->setItemDelegate(m_delegate);
    // Without tracking, the list would get mouse moves only while a button is held down.
    m_list->setMouseTracking(true);
    // The view's own selection is switched off because the marks live in the model's
    // selectedItems(). Two selections side by side could disagree.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again when the list changes its width; the default mode would keep the
    // positions from the first layout.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setStyleSheet(QStringLiteral("QListView { background: palette(window); }"));
    auto* listHolder = new QWidget;
    auto* listMargins = new QVBoxLayout(listHolder);
    listMargins->setContentsMargins(16, 12, 16, 16);
    listMargins->addWidget(m_list);
    // The holder must be the first page added, since refresh() selects the list by index 0.
    m_content->addWidget(listHolder);

    m_empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch(1);
    m_emptySymbol = new SymbolView(QStringLiteral("list.bullet.rectangle.portrait"), { TextStyle::Title2 },
        DesignTokens::tertiary());
    emptyColumn->addWidget(m_emptySymbol, 0, Qt::AlignHCenter);
    m_emptyTitle = new StyledLabel(QString(), { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary());
    emptyColumn->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyMessage = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWordWrap(true);
    emptyColumn->addWidget(m_emptyMessage);
    emptyColumn->addStretch(1);
    m_content->addWidget(m_empty);
    column->addWidget(m_content, 1);

    column->addWidget(hairline());
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 10, 20, 10);
    bar->setSpacing(12);
    // The sheet's actions as on the other sheets: "Abbrechen" first, the default action on the right.
    m_cancel = new QPushButton(text("Abbrechen"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons inside a QDialog are auto-default, so Return on a focused "Abbrechen" would
    // press it. Switched off, the key travels on to keyPressEvent() of this view.
    m_cancel->setAutoDefault(false);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    bar->addWidget(m_cancel);
    m_selectToggle = new QPushButton(text("Auswählen"));
    m_selectToggle->setObjectName(QStringLiteral("selectToggle"));
    m_selectToggle->setCheckable(true);
    m_selectToggle->setCursor(Qt::PointingHandCursor);
    // The secondary action style; while the rows can be marked it shows the selection's tint.
    m_selectToggle->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary)
        + QStringLiteral(" QPushButton:checked { background: %1; border: 1px solid %2; color: %3; }")
              .arg(DesignTokens::selectedFill().name(QColor::HexArgb), DesignTokens::selectedBorder().name(QColor::HexArgb),
                  DesignTokens::accent().name(QColor::HexArgb)));
    bar->addWidget(m_selectToggle);
    bar->addStretch(1);
    m_commit = new ModernActionButton(QString(), QString(), ModernActionButton::ActionStyle::Primary);
    m_commit->setObjectName(QStringLiteral("commit"));
    bar->addWidget(m_commit);
    column->addLayout(bar);

    connect(m_search, &LegacySheetSearchField::textChanged, m_model, &CatalogPickerModel::setSearchText);
    connect(m_cancel, &QPushButton::clicked, this, &CatalogItemPickerView::finished);
    // The same click can pick an item or mark it; the view passes on just the row and leaves that
    // decision to the model.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { m_model->rowTapped(index.row()); });
    // updateBar() sets the checked state from the model in return. This does not go round in
    // circles, because toggled is emitted only when the state really changes.
    connect(m_selectToggle, &QPushButton::toggled, m_model, &CatalogPickerModel::setSelecting);
    connect(m_commit, &ModernActionButton::clicked, m_model, &CatalogPickerModel::commitSelection);
    connect(m_model, &CatalogPickerModel::contentChanged, this, &CatalogItemPickerView::refresh);
    connect(m_model, &CatalogPickerModel::selectionChanged, this, &CatalogItemPickerView::updateBar);
    connect(m_model, &CatalogPickerModel::finished, this, &CatalogItemPickerView::finished);
    // The model's signals were connected just now, so the first state has to be fetched by hand.
    refresh();
}

// Any empty state other than noResults gets the texts for an empty catalog, so a new state in the
// model needs its own case here. The bar is updated in both branches, as a change of content can
// also change canSelect().
void CatalogItemPickerView::refresh()
{
    const CatalogPickerModel::EmptyState state = m_model->emptyState();
    if (state == CatalogPickerModel::EmptyState::none) {
        m_content->setCurrentIndex(0);
    } else {
        const bool noResults = state == CatalogPickerModel::EmptyState::noResults;
        m_emptySymbol->setSymbol(noResults ? QStringLiteral("magnifyingglass") : QStringLiteral("list.bullet.rectangle.portrait"));
        m_emptyTitle->setText(text(noResults ? "Keine Treffer" : "Keine Positionen"));
        m_emptyMessage->setText(text(noResults ? "Kein Katalog-Eintrag passt zur Suche." : "Der Katalog ist noch leer."));
        m_content->setCurrentWidget(m_empty);
    }
    updateBar();
}

// Derives all button states from the model. Outside selecting mode the commit button is hidden;
// inside it is visible from the start but enabled only from the first mark on. With 0 marks it is
// shown and disabled, with 3 it is enabled and its text is built for a count of 3.
void CatalogItemPickerView::updateBar()
{
    m_selectToggle->setEnabled(m_model->canSelect());
    m_selectToggle->setChecked(m_model->isSelecting());
    const int count = int(m_model->selectedItems().size());
    m_commit->setText(LocalizedStrings::plural(QStringLiteral("%lld Artikel übernehmen"), double(count)));
    m_commit->setVisible(m_model->isSelecting());
    m_commit->setEnabled(count > 0);
    // The label's length changes with the count, so the layout is told to ask for the button's
    // size again.
    m_commit->updateGeometry();
}

void CatalogItemPickerView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same way out as "Abbrechen", and the event ends here instead of
        // reaching the dialog.
        Q_EMIT finished();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return takes the marked items over; outside selection mode it does nothing.
        if (m_model->isSelecting())
            m_model->commitSelection();
        // Returning without calling the base class leaves the event accepted. QWidget's handler
        // would ignore it and pass it up to the dialog, where Return can press a default button.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Opens the picker as a window-modal sheet and returns at once, since open() does not wait for an
// answer. The result arrives through onSelect.
QDialog* CatalogItemPickerView::present(QWidget* host, ObjectContext& context, const CompanyScope& scope, OnSelect onSelect)
{
    // With no host the dialog has no parent and so no window that it blocks.
    auto* sheet = new QDialog(host ? host->window() : nullptr);
    // The dialog deletes itself on closing, and the picker and its model go with it as children. A
    // caller that keeps the returned pointer needs a QPointer or must drop it when the sheet
    // closes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(text("Aus Katalog wählen"));
    sheet->setMinimumSize(minimumSheetSize);
    sheet->resize(560, 520);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new CatalogItemPickerView(context, scope, std::move(onSelect), sheet);
    layout->addWidget(picker);
    // "Abbrechen" and Escape also end in accept(), because both emit finished. The dialog's result
    // code therefore does not tell whether an item was chosen; only onSelect does.
    QObject::connect(picker, &CatalogItemPickerView::finished, sheet, &QDialog::accept);
    sheet->open();
    return sheet;
}
