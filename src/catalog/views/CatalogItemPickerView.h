// The sheet in which a document editor takes items from the catalog: the company's active items by
// product group with a search; a click hands one item over, or "Auswählen" marks several that
// "%lld Artikel übernehmen" hands over in marking order.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QWidget>

#include <functional>

class CatalogItem;
class CatalogPickerModel;
class CatalogRowDelegate;
class LegacySheetSearchField;
class ModernActionButton;
class ObjectContext;
class QDialog;
class QListView;
class QPushButton;
class QStackedWidget;
class StyledLabel;
class SymbolView;

class CatalogItemPickerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize minimumSheetSize{ 450, 400 };
    using OnSelect = std::function<void(const QList<CatalogItem*>& items)>;

    // `onSelect` receives the chosen items at most once, never an empty list.
    CatalogItemPickerView(ObjectContext& context, const CompanyScope& scope, OnSelect onSelect, QWidget* parent = nullptr);

    // The entry of the document editors: opens the picker as a window-modal sheet over the host's
    // window; `onSelect` runs with the chosen items before the sheet closes; cancelling hands
    // over nothing. Returns at once.
    static QDialog* present(QWidget* host, ObjectContext& context, const CompanyScope& scope, OnSelect onSelect);

    CatalogPickerModel& model() const { return *m_model; }
    LegacySheetSearchField* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    QWidget* emptyState() const { return m_empty; }
    StyledLabel* emptyTitle() const { return m_emptyTitle; }
    StyledLabel* emptyMessage() const { return m_emptyMessage; }
    SymbolView* emptySymbol() const { return m_emptySymbol; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* selectToggle() const { return m_selectToggle; }
    ModernActionButton* commitButton() const { return m_commit; }

Q_SIGNALS:
    // Items were handed over or the user cancelled; the sheet closes.
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void updateBar();

    CatalogPickerModel* m_model;
    LegacySheetSearchField* m_search;
    QPushButton* m_cancel;
    QStackedWidget* m_content;
    QListView* m_list;
    CatalogRowDelegate* m_delegate;
    QWidget* m_empty;
    SymbolView* m_emptySymbol;
    StyledLabel* m_emptyTitle;
    StyledLabel* m_emptyMessage;
    QPushButton* m_selectToggle;
    ModernActionButton* m_commit;
};
