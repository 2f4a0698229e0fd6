// The preview rows as a list for the virtualised card list, with which cards are expanded.
#pragma once

#include "ui/views/DesignTokens.h"

#include <QAbstractListModel>
#include <QColor>
#include <QSet>

class CSVImportViewModel;

class PreviewRowListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, StatusRole, StatusKindRole, IncludeRole, ExpandedRole };
    // What a card's status line and border say, first that holds: errors, duplicate, warnings, ready.
    enum class StatusKind { errors, duplicate, warnings, ready };

    explicit PreviewRowListModel(CSVImportViewModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    CSVImportViewModel& wizard() const { return m_model; }
    bool isExpanded(int row) const;
    const QSet<int>& expandedRows() const { return m_expanded; }
    void setExpanded(int row, bool expanded);
    // The status text and kind of a row.
    static std::pair<StatusKind, QString> status(const CSVImportViewModel& model, int row);
    // The green of rows ready to import and of records created.
    static QColor readyColour() { return DesignTokens::brightGreen(); }

private:
    CSVImportViewModel& m_model;
    // By the row's index: the rows keep their places while the preview is shown.
    QSet<int> m_expanded;
};
