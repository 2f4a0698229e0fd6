// Paints one preview row as a card (check box, title, status line, edit button, border by status)
// and gives an expanded card its fields to correct in place.
#pragma once

#include "csv_import/ImportFieldSpec.h"

#include <QStyledItemDelegate>

class PreviewRowListModel;

class PreviewRowCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int padding = 12;
    static constexpr int spacing = 8;
    static constexpr int headerHeight = 40;
    static constexpr int fieldHeight = 28;
    static constexpr int checkBoxSize = 22;

    // The fields shown when a card is expanded: the mapped ones, in field order.
    PreviewRowCardDelegate(PreviewRowListModel& rows, QList<ImportFieldSpec> fields, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override { }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The card, the check box and the edit button inside an item's rectangle.
    static QRectF cardRect(const QRect& item);
    static QRect checkBoxRect(const QRect& item);
    static QRect editButtonRect(const QRect& item);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

Q_SIGNALS:
    // The edit button was pressed: the view opens or closes the card's fields.
    void expansionToggled(const QModelIndex& index);

private:
    PreviewRowListModel& m_rows;
    QList<ImportFieldSpec> m_fields;
};
