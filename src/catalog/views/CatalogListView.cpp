// The catalog screen.
#include "catalog/views/CatalogListView.h"

#include "catalog/CatalogItemRules.h"
#include "catalog/CatalogListModel.h"
#include "catalog/views/CatalogItemDeletion.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "catalog/views/CatalogRowDelegate.h"
#include "catalog/views/SelectionDeleteBar.h"
#include "model/CatalogItem.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardListView.h"
#include "ui/views/CardListParts.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/MenuActionButton.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Builds a page of header, card list and empty state around one CatalogListModel and keeps its
// widgets in step with that model. User input goes to the model as search text, group filter,
// selection, rename or delete; contentChanged comes back to refresh, which derives visibility,
// icons and empty state anew, while selectionChanged reaches just the selection bar. Opening an
// item pushes an editor onto the same page stack, and popToList takes it off. Import, PDF preview
// and CSV saving go through callbacks set from outside, of which CSV saving alone has a built-in
// fallback. The constructor must create the widgets before it connects and refreshes them.
CatalogListView::CatalogListView(
    ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile, ActiveCompany* activeCompany, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_profile(profile)
    , m_activeCompany(activeCompany)
    , m_model(new CatalogListModel(context, scope, this))
{
    m_page = CardListParts::page(this);
    addHeader();
    addCards();
    // refresh and the selectionChanged handler both dereference the bar, so it has to exist before
    // the last two steps of this constructor.
    m_selectionBar = SelectionDeleteBar::over(context, m_model, m_page.column, [this] { setSelecting(false); });
    m_page.pages->addWidget(m_page.listPage);

    connectSignals();
    refresh();
}

void CatalogListView::addHeader()
{
    QHBoxLayout* header = CardListParts::header(text("Katalog"), 12, 10);
    m_search = CardListParts::addSearch(header, text("Positionen durchsuchen"));

    m_filterButton = new QToolButton;
    m_filterButton->setObjectName(QStringLiteral("groupFilter"));
    m_filterButton->setText(text("Produktgruppe"));
    m_filterButton->setToolTip(text("Nach Produktgruppe filtern"));
    m_filterButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_filterButton->setAutoRaise(true);
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setMenu(new QMenu(m_filterButton));
    MenuPickerBox::applyMenuStyle(m_filterButton->menu());
    // The menu starts empty and is refilled right before it opens, so it shows the groups and the
    // filter of that moment and no model change has to update it.
    connect(m_filterButton->menu(), &QMenu::aboutToShow, this, &CatalogListView::filterMenu);
    header->addWidget(m_filterButton);

    m_selectButton = SelectionDeleteBar::selectButton();
    header->addWidget(m_selectButton);

    // The menu's chevron sits on the button's face beside the title, not under it.
    m_exportButton = new MenuActionButton(
        QStringLiteral("Import/Export"), QStringLiteral("tablecells"), ModernActionButton::ActionStyle::Secondary);
    m_exportButton->setObjectName(QStringLiteral("importExport"));
    m_exportButton->setToolTip(text("Positionen importieren oder exportieren"));
    m_exportButton->setMenu(new QMenu(m_exportButton));
    // The entries depend on callbacks that are installed after construction and on the items shown
    // at the time, so they can't be built here once and for all.
    connect(m_exportButton->menu(), &QMenu::aboutToShow, this, &CatalogListView::exportMenu);
    header->addWidget(m_exportButton);

    m_newItem = new ModernActionButton(QStringLiteral("Neue Position"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Primary);
    m_newItem->setObjectName(QStringLiteral("newItem"));
    header->addWidget(m_newItem);
    m_page.column->addLayout(header);
}

void CatalogListView::addCards()
{
    // The stack gets two pages, the card list and the empty state, and refresh decides which one
    // is visible. The empty state starts without title and message because refresh, the
    // constructor's last step, fills them in.
    m_content = CardListParts::contentStack(m_page.column, 22, 0);
    m_delegate = new CatalogRowDelegate(CatalogRowDelegate::Style::list);
    m_list = CardListParts::cardList(m_model, m_delegate);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_content->addWidget(m_list);

    m_empty = CardListParts::emptyState(QStringLiteral("list.bullet.rectangle.portrait"), QString(), QString());
    m_empty.action->setObjectName(QStringLiteral("emptyAction"));
    m_content->addWidget(m_empty.widget);
}

void CatalogListView::connectSignals()
{
    connect(m_search, &LegacySheetSearchField::textChanged, m_model, &CatalogListModel::setSearchText);
    connect(m_newItem, &ModernActionButton::clicked, this, &CatalogListView::showNewItem);
    connect(m_selectButton, &QPushButton::clicked, this, [this] { setSelecting(!m_model->isSelecting()); });
    connect(m_empty.action, &ModernActionButton::clicked, this, [this] {
        // The state is read at the click, so the one button serves both meanings that refresh
        // gives it: create an item when there are none, otherwise drop filter and search. For
        // noResults refresh hides the button.
        if (m_model->emptyState() == CatalogListModel::EmptyState::noItems) {
            showNewItem();
        } else {
            m_model->resetFilters();
            m_search->setText(QString());
        }
    });
    m_list->setRowMenu([this](const QModelIndex& index) -> QMenu* {
        // No menu is built in selection mode, where a click on a card marks it, nor for a row that
        // holds no item.
        if (m_model->isSelecting() || !m_model->itemAt(index.row()))
            return nullptr;
        return contextMenu(index.row());
    });
    // Return reaches only the items: the section titles are no cards.
    m_list->setCardRows([this](const QModelIndex& index) {
        return m_model->kindAt(index.row()) != CatalogRowsModel::RowKind::header;
    });
    m_list->followSearch(m_search);
    connect(m_list, &CardListView::rowOpened, this, [this](const QModelIndex& index) {
        // The signal carries an index but no position, so the cursor's place is read and mapped to
        // viewport coordinates, the same system visualRect uses in rowClicked.
        rowClicked(index, m_list->viewport()->mapFromGlobal(QCursor::pos()));
    });
    connect(m_model, &CatalogListModel::contentChanged, this, &CatalogListView::refresh);
    // A changed selection needs just the bar updated, so marking cards one after another doesn't
    // run the whole refresh.
    connect(m_model, &CatalogListModel::selectionChanged, this, [this] { m_selectionBar->follow(*m_model); });
}

// Sorts a click by the kind of its row: a section header reacts only around its menu symbol, an
// item card toggles its mark in selection mode and opens the editor otherwise. The position must
// be in viewport coordinates.
void CatalogListView::rowClicked(const QModelIndex& index, const QPoint& position)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    if (m_model->kindAt(row) == CatalogRowsModel::RowKind::header) {
        const std::optional<QString> title = m_model->sectionTitleAt(row);
        // The delegate paints the symbol with the same headerMenuRect, so drawing and click area
        // can't drift apart. The margin of 6 on each side turns the 26 pixel symbol into a 38
        // pixel target. Without a section title no menu opens.
        if (title && CatalogRowDelegate::headerMenuRect(m_list->visualRect(index)).adjusted(-6, -6, 6, 6).contains(position)) {
            QMenu* menu = headerMenu(*title);
            // popup returns at once, so the menu has to live on the heap; this attribute frees it
            // on closing, as it would otherwise stay a child of the screen until the screen itself
            // goes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_list->viewport()->mapToGlobal(position));
        }
        return;
    }
    CatalogItem* item = m_model->itemAt(row);
    if (!item)
        return;
    if (m_model->isSelecting())
        m_model->toggleSelection(*item);
    else
        openItem(item);
}

QMenu* CatalogListView::filterMenu()
{
    QMenu* menu = m_filterButton->menu();
    menu->clear();
    menu->addSection(text("Produktgruppe"));
    auto* group = new QActionGroup(menu);
    const CatalogGroupFilter current = m_model->groupFilter();
    auto add = [&](const QString& title, const CatalogGroupFilter& filter) {
        QAction* action = menu->addAction(title);
        action->setCheckable(true);
        action->setChecked(current == filter);
        group->addAction(action);
        // The filter is captured by value because the lambda runs long after this method and its
        // locals are gone.
        connect(action, &QAction::triggered, this, [this, filter] { m_model->setGroupFilter(filter); });
    };
    add(text("Alle Gruppen"), CatalogGroupFilter::all());
    for (const QString& name : m_model->groupNames())
        add(name, CatalogGroupFilter::group(*CatalogItemRules::groupKey(name)));
    add(text("Ohne Gruppe"), CatalogGroupFilter::ungrouped());
    return menu;
}

QMenu* CatalogListView::exportMenu()
{
    QMenu* menu = m_exportButton->menu();
    menu->clear();
    // The import is offered once an import is installed.
    if (m_import) {
        QAction* import = menu->addAction(SymbolIcon::icon(QStringLiteral("square.and.arrow.down")), text("Importieren…"));
        import->setObjectName(QStringLiteral("import"));
        connect(import, &QAction::triggered, this, [this] {
            // Tested again at the click, since setImportHandler may have cleared the handler after
            // the menu was built.
            if (m_import)
                m_import();
        });
    }
    const QList<CatalogItem*>& shown = m_model->shownItems();
    // Both exports take the shownItems list that is counted in the section title. With nothing
    // shown, or without a profile, the section and both entries are left out.
    if (!shown.isEmpty() && m_profile) {
        menu->addSection(LocalizedStrings::plural(QStringLiteral("%lld Positionen"), shown.size()));
        QAction* pdf = menu->addAction(SymbolIcon::icon(QStringLiteral("doc.richtext")), text("Katalog als PDF…"));
        pdf->setObjectName(QStringLiteral("exportPDF"));
        // Without a drawer the entry stays visible but can't be chosen, unlike the import entry,
        // which is missing without its handler.
        pdf->setEnabled(bool(m_drawer));
        connect(pdf, &QAction::triggered, this, &CatalogListView::exportCatalogPDF);
        QAction* csv = menu->addAction(SymbolIcon::icon(QStringLiteral("tablecells")), text("CSV exportieren…"));
        csv->setObjectName(QStringLiteral("exportCSV"));
        connect(csv, &QAction::triggered, this, &CatalogListView::exportCatalogCSV);
    }
    return menu;
}

QMenu* CatalogListView::contextMenu(int row)
{
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()), text("Löschen"));
    remove->setObjectName(QStringLiteral("delete"));
    CardListView::markDeletion(remove);
    // The row is resolved to its item while the menu is built, so a later change in row order
    // can't turn the deletion to another card. A null item ends in confirmDelete, which returns at
    // once.
    CatalogItem* item = m_model->itemAt(row);
    connect(remove, &QAction::triggered, this, [this, item] { confirmDelete(item); });
    return menu;
}

QMenu* CatalogListView::headerMenu(const QString& title)
{
    auto* menu = new QMenu(this);
    QAction* rename = menu->addAction(SymbolIcon::icon(QStringLiteral("pencil")), text("Gruppe umbenennen…"));
    rename->setObjectName(QStringLiteral("rename"));
    connect(rename, &QAction::triggered, this, [this, title] { beginRename(title); });
    QAction* ungroup = menu->addAction(SymbolIcon::icon(QStringLiteral("folder.badge.minus")), text("Gruppierung aufheben"));
    ungroup->setObjectName(QStringLiteral("ungroup"));
    // Dissolving a group runs at once, without a question, while renaming first goes through a
    // dialog. Both address the group by its title, not by a row that may move.
    connect(ungroup, &QAction::triggered, this, [this, title] { m_model->ungroup(title); });
    return menu;
}

// Derives the visible state from the model and keeps none of its own, so it can run at any time
// after construction and as often as needed.
void CatalogListView::refresh()
{
    const bool hasGroups = !m_model->groupNames().isEmpty();
    m_filterButton->setVisible(hasGroups);
    const bool filtered = m_model->groupFilter().kind() != CatalogGroupFilter::Kind::all;
    m_filterButton->setIcon(SymbolIcon::icon(filtered ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                                                      : QStringLiteral("line.3.horizontal.decrease.circle"),
        filtered ? DesignTokens::accent() : DesignTokens::secondary()));
    const bool selecting = m_model->isSelecting();
    SelectionDeleteBar::showSelecting(
        m_selectButton, selecting, !m_model->liveItems().isEmpty(), text("Mehrere Positionen auswählen"));
    m_exportButton->setVisible(!selecting);
    m_newItem->setVisible(!selecting);

    const CatalogListModel::EmptyState state = m_model->emptyState();
    if (state == CatalogListModel::EmptyState::none) {
        m_content->setCurrentWidget(m_list);
    } else {
        struct Texts
        {
            const char* symbol;
            const char* title;
            const char* message;
            const char* action;
            const char* actionSymbol;
        };
        const Texts texts = state == CatalogListModel::EmptyState::noItems
            ? Texts{ "list.bullet.rectangle.portrait", "Keine Positionen", "Legen Sie wiederverwendbare Positionen an",
                  "Neue Position", "plus" }
            : state == CatalogListModel::EmptyState::noResults
            ? Texts{ "magnifyingglass", "Keine Treffer", "Kein Katalog-Eintrag passt zur Suche.", nullptr, nullptr }
            : Texts{ "line.3.horizontal.decrease.circle", "Keine passenden Positionen",
                  "Passen Sie die Filter oder die Suche an.", "Filter zurücksetzen", "arrow.counterclockwise" };
        m_empty.symbol->setSymbol(QString::fromUtf8(texts.symbol));
        m_empty.title->setText(text(texts.title));
        m_empty.message->setText(text(texts.message));
        // A null action text means that this state offers no button; of the three states here this
        // is true of noResults.
        m_empty.action->setVisible(texts.action != nullptr);
        if (texts.action) {
            m_empty.action->setText(text(texts.action));
            // The new text changes the button's preferred width, so the layout is told to ask for
            // it again.
            m_empty.action->updateGeometry();
        }
        m_content->setCurrentWidget(m_empty.widget);
    }
    // Typing goes to the model and comes back here through contentChanged. The comparison ends
    // that round trip; without it the field would be rewritten while the user types. Only a text
    // changed on the model's side is copied back.
    if (m_search->text() != m_model->searchText())
        m_search->setText(m_model->searchText());
    m_selectionBar->follow(*m_model);
}

void CatalogListView::setSelecting(bool selecting)
{
    m_model->setSelecting(selecting);
    // Called directly, so the header buttons switch over no matter which signals the model sends
    // for the change of mode.
    refresh();
}

void CatalogListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrow windows keep the toolbar on one line: the menu shows its symbol only.
    const bool narrow = event->size().width() < 760;
    // At a width of 759 only the symbol shows, from 760 on the text stands beside it.
    m_exportButton->setToolButtonStyle(narrow ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    const bool compact = event->size().width() < compactWidth;
    // Compact cards have other heights, so the list must lay out its rows anew after a switch. The
    // comparison limits that to crossing the threshold, such as from 600 to 599, instead of each
    // resize step.
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        m_list->doItemsLayout();
    }
}

void CatalogListView::push(QWidget* screen)
{
    // A page still pushed is taken off first, because m_pushedPage can track only one; the stack
    // thus holds the list page and at most one other.
    popToList();
    m_pushedPage = PushedPage::push(*m_page.pages, screen, text("Katalog"), [this] { popToList(); });
}

void CatalogListView::popToList()
{
    PushedPage::pop(*m_page.pages, m_page.listPage, m_pushedPage);
}

void CatalogListView::showNewItem()
{
    openItem(nullptr);
}

// Opens the editor for an item, or for a new one when the item is null, which is how showNewItem
// calls it.
void CatalogListView::openItem(CatalogItem* item)
{
    auto* editor = new CatalogItemEditorView(m_context, m_scope, m_profile, item, m_activeCompany, [this] {
        // Closing runs from inside the editor's own action: leave after it has returned.
        QMetaObject::invokeMethod(this, &CatalogListView::popToList, Qt::QueuedConnection);
    });
    // m_editor is a QPointer, so it turns null by itself once the editor is destroyed and needs no
    // reset in popToList.
    m_editor = editor;
    push(editor);
}

void CatalogListView::beginRename(const QString& title)
{
    // One prompt at a time. The dialog deletes itself on closing, which empties the QPointer and
    // lets the next rename through.
    if (m_renameDialog)
        return;
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    HouseAlert::headPrompt(*dialog, text("Gruppe umbenennen"), text("Alle Positionen dieser Gruppe erhalten den neuen Namen."));
    dialog->setTextValue(title);
    dialog->setOkButtonText(text("Umbenennen"));
    dialog->setCancelButtonText(text("Abbrechen"));
    dialog->setStyleSheet(HouseAlert::promptStyleSheet());
    // textValueSelected is emitted on confirmation only, so cancelling changes nothing. The text
    // goes on as typed, even when blank or unchanged; renameGroup has to deal with both.
    connect(dialog, &QInputDialog::textValueSelected, this,
        [this, title](const QString& value) { m_model->renameGroup(title, value); });
    m_renameDialog = dialog;
    dialog->open();
}

void CatalogListView::confirmDelete(CatalogItem* item)
{
    if (!item || m_deleteConfirmation)
        return;
    // The question is answered later, when the item object may be gone. The id is kept instead of
    // the pointer, and the model looks it up then.
    const ObjectID id = item->objectID();
    m_deleteConfirmation = askToDeleteCatalogItem(this, [this, id] { m_model->deleteItem(id); });
}

void CatalogListView::exportCatalogPDF()
{
    std::optional<CatalogExport::PreviewItem> item
        = CatalogExport::priceList(m_model->shownItems(), m_profile, Date::now(), m_drawer);
    if (!item)
        return;
    // Kept in a member because the presenter gets a reference that must outlive this call. It
    // stays until clearCatalogPDF or the next successful export replaces it.
    m_catalogPDF = std::move(item);
    // Marked place: the PDF preview sheet of the document settings shows the price list here.
    if (m_presentPreview)
        m_presentPreview(*m_catalogPDF);
}

void CatalogListView::exportCatalogCSV()
{
    const std::optional<CatalogExport::File> file
        = CatalogExport::csvFile(m_model->shownItems(), m_profile, QDate::currentDate());
    if (!file)
        return;
    if (m_saveCSV)
        m_saveCSV(*file);
    else
        defaultCSVSaver(*file);
}

void CatalogListView::defaultCSVSaver(const CatalogExport::File& file)
{
    auto* dialog = new QFileDialog(this, text("CSV exportieren…"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(text("CSV-Dateien (*.csv)"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    FileDialogPlacement::place(*dialog, QStringLiteral("export.csv"), file.fileName);
    // The dialog opens without blocking, so `file`, a reference to a local of exportCatalogCSV, is
    // gone by the time a path is chosen. The lambda therefore owns a copy of the data.
    connect(dialog, &QFileDialog::fileSelected, this, [this, data = file.data](const QString& path) {
        QSaveFile out(path);
        // QSaveFile writes to a temporary file and replaces the target only in commit, so a
        // failure leaves an existing file as it was. A short write counts as failure too, for
        // example 900 of 1000 bytes.
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
            auto* alert = new HouseAlert(QMessageBox::Warning, text("Export fehlgeschlagen"),
                LocalizedStrings::format(QStringLiteral("Die Datei „%@“ konnte nicht geschrieben werden."),
                    { QDir::toNativeSeparators(path) }),
                QMessageBox::Ok, this);
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->setWindowModality(Qt::WindowModal);
            alert->open();
        }
    });
    dialog->open();
}
