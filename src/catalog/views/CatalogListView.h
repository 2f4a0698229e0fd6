// The catalog screen: the company's items as cards in product-group sections with search and group
// filter, group renaming and dissolving from the section header, deleting from a card's menu,
// selection mode with bulk deletion, the editor pushed in place, and the import/export menu.
#pragma once

#include "catalog/CatalogExport.h"
#include "company/scope/CompanyScope.h"
#include "ui/views/CardListParts.h"
#include "ui/views/CardListView.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ActiveCompany;
class CatalogItem;
class CatalogItemEditorView;
class CatalogListModel;
class CatalogRowDelegate;
class CompanyProfile;
class ObjectContext;
class QInputDialog;
class QMenu;
class QMessageBox;
class QPushButton;
class QToolButton;
class SelectionDeleteBar;

class CatalogListView : public QWidget
{
    Q_OBJECT

public:
    // Below this width the cards take the compact form.
    static constexpr int compactWidth = 600;

    // `profile` is the company's profile (null while none exists); `activeCompany` lets the editor
    // name its company while the store holds several.
    CatalogListView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
        ActiveCompany* activeCompany = nullptr, QWidget* parent = nullptr);

    // ---- Seams the application installs -----------------------------------------------------------
    // Draws the PDF price list; without it "Katalog als PDF…" is disabled.
    void setPriceListDrawer(CatalogExport::PriceListDrawer drawer) { m_drawer = std::move(drawer); }
    // Shows the price list in the PDF preview; its close hands back control.
    void setPreviewPresenter(std::function<void(const CatalogExport::PreviewItem&)> presenter)
    {
        m_presentPreview = std::move(presenter);
    }
    // Opens the CSV import for catalog items; without it "Importieren…" is disabled.
    void setImportHandler(std::function<void()> handler) { m_import = std::move(handler); }
    // Offers the CSV file for saving; by default a save dialog of the window.
    void setCSVSaver(std::function<void(const CatalogExport::File&)> saver) { m_saveCSV = std::move(saver); }
    CatalogListModel& model() const { return *m_model; }
    LegacySheetSearchField* searchField() const { return m_search; }
    CardListView* list() const { return m_list; }
    CatalogRowDelegate* delegate() const { return m_delegate; }
    QToolButton* filterButton() const { return m_filterButton; }
    QPushButton* selectButton() const { return m_selectButton; }
    QToolButton* exportButton() const { return m_exportButton; }
    ModernActionButton* newItemButton() const { return m_newItem; }
    QWidget* emptyState() const { return m_empty.widget; }
    StyledLabel* emptyTitle() const { return m_empty.title; }
    StyledLabel* emptyMessage() const { return m_empty.message; }
    ModernActionButton* emptyAction() const { return m_empty.action; }
    SelectionDeleteBar* selectionBar() const { return m_selectionBar; }
    CatalogItemEditorView* editor() const { return m_editor; }
    QMessageBox* deleteConfirmation() const { return m_deleteConfirmation; }
    QInputDialog* renameDialog() const { return m_renameDialog; }
    const std::optional<CatalogExport::PreviewItem>& catalogPDF() const { return m_catalogPDF; }

    // Menus as they are built when opened.
    QMenu* filterMenu();
    QMenu* exportMenu();
    QMenu* contextMenu(int row);
    QMenu* headerMenu(const QString& title);

    void showNewItem();
    void openItem(CatalogItem* item);
    void popToList();
    void setSelecting(bool selecting);
    void beginRename(const QString& title);
    void confirmDelete(CatalogItem* item);
    void exportCatalogPDF();
    void exportCatalogCSV();
    // The preview was closed.
    void clearCatalogPDF() { m_catalogPDF.reset(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The construction steps, in the order the list page shows them.
    void addHeader();
    void addCards();
    void connectSignals();
    void refresh();
    void push(QWidget* screen);
    void rowClicked(const QModelIndex& index, const QPoint& position);
    void defaultCSVSaver(const CatalogExport::File& file);

    ObjectContext& m_context;
    CompanyScope m_scope;
    CompanyProfile* m_profile;
    ActiveCompany* m_activeCompany;
    CatalogListModel* m_model;
    CardListParts::Page m_page;
    QStackedWidget* m_content;
    LegacySheetSearchField* m_search;
    QToolButton* m_filterButton;
    QPushButton* m_selectButton;
    QToolButton* m_exportButton;
    ModernActionButton* m_newItem;
    CardListView* m_list;
    CatalogRowDelegate* m_delegate;
    CardListParts::EmptyState m_empty;
    SelectionDeleteBar* m_selectionBar;
    QWidget* m_pushedPage = nullptr;
    QPointer<CatalogItemEditorView> m_editor;
    QPointer<QMessageBox> m_deleteConfirmation;
    QPointer<QInputDialog> m_renameDialog;
    std::optional<CatalogExport::PreviewItem> m_catalogPDF;
    CatalogExport::PriceListDrawer m_drawer;
    std::function<void(const CatalogExport::PreviewItem&)> m_presentPreview;
    std::function<void()> m_import;
    std::function<void(const CatalogExport::File&)> m_saveCSV;
};
