// The bar of a list in selection mode: select all (or clear), the count, and "Löschen", which asks
// with the deletion plan's title and message and deletes on confirmation. Shared by the catalog
// and client lists; the list decides what counts and what the plan holds.
#pragma once

#include "lists/BulkDeletionPlan.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ModernActionButton;
class ObjectContext;
class QMessageBox;
class QPushButton;
class QVBoxLayout;
class StyledLabel;

class SelectionDeleteBar : public QWidget
{
    Q_OBJECT

public:
    struct State
    {
        int selectedCount = 0;
        bool allVisibleSelected = false;
        bool hasVisibleItems = false;
    };

    // `toggleAll` selects every visible row or clears them; `makePlan` plans the deletion of the
    // current selection; `onDeleted` runs after a successful deletion.
    SelectionDeleteBar(ObjectContext& context, std::function<void()> toggleAll, std::function<BulkDeletionPlan()> makePlan,
        std::function<void()> onDeleted, QWidget* parent = nullptr);

    // The bar, hidden until selection starts, at the foot of the list page's `column`, over a list
    // model that offers toggleAllVisible and makeDeletionPlan.
    template <typename Model>
    static SelectionDeleteBar* over(
        ObjectContext& context, Model* model, QVBoxLayout* column, std::function<void()> onDeleted)
    {
        return below(column,
            new SelectionDeleteBar(
                context, [model] { model->toggleAllVisible(); }, [model] { return model->makeDeletionPlan(); },
                std::move(onDeleted)));
    }
    // The flat "Auswählen" button of a list's header that starts and ends selection mode.
    static QPushButton* selectButton();
    // The select button as selection mode stands: "Abbrechen" while selecting, else "Auswählen" with
    // `startToolTip`, which is enabled only while the list has something to select.
    static void showSelecting(QPushButton* button, bool selecting, bool canSelect, const QString& startToolTip);

    void setState(const State& state);
    // Shown while the model selects, with its count and its visible rows' state.
    template <typename Model> void follow(const Model& model)
    {
        setVisible(model.isSelecting());
        setState({ model.selectedCount(), model.allVisibleSelected(), model.hasVisibleItems() });
    }

    QPushButton* selectAllButton() const { return m_selectAll; }
    StyledLabel* countLabel() const { return m_count; }
    ModernActionButton* deleteButton() const { return m_delete; }
    // The confirmation while it is open, and the plan it confirms.
    QMessageBox* confirmation() const { return m_confirmation; }
    const std::optional<BulkDeletionPlan>& plan() const { return m_plan; }

    // The delete button: plans and asks.
    void requestDeletion();
    // The confirmation's destructive button.
    void deleteConfirmed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Hidden, at the foot of the column.
    static SelectionDeleteBar* below(QVBoxLayout* column, SelectionDeleteBar* bar);

    ObjectContext& m_context;
    std::function<void()> m_toggleAll;
    std::function<BulkDeletionPlan()> m_makePlan;
    std::function<void()> m_onDeleted;
    QPushButton* m_selectAll;
    StyledLabel* m_count;
    ModernActionButton* m_delete;
    std::optional<BulkDeletionPlan> m_plan;
    QPointer<QMessageBox> m_confirmation;
};
