// The settings pages' card columns.
#include "ui/views/CardColumns.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds the row without a parent; adding the columns makes them the row's children, so a caller
// that drops the row leaks all three.
CardColumns cardColumns()
{
    constexpr int spacing = 20;
    CardColumns columns;
    columns.row = new QHBoxLayout;
    columns.row->setSpacing(spacing);
    columns.left = new QVBoxLayout;
    columns.left->setSpacing(spacing);
    columns.right = new QVBoxLayout;
    columns.right->setSpacing(spacing);
    // Equal stretch factors share the width evenly.
    columns.row->addLayout(columns.left, 1);
    columns.row->addLayout(columns.right, 1);
    return columns;
}
