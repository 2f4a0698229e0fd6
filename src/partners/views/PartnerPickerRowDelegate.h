// Paints the rows of the client and supplier pickers: the clearing row, a record with its detail line
// and the checkmark of the chosen one, or the no-result text. The models answer the roles below; the
// kind role holds a `Kind`.
#pragma once

#include <QStyledItemDelegate>

class PartnerPickerRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Kind { clearing, record, noResults };
    enum Role {
        KindRole = Qt::UserRole + 1,
        NameRole,
        DetailRole,
        SelectedRole,
    };
    enum class Detail {
        // The line is left out when it is empty.
        whenNotEmpty,
        // The line takes its place even when it holds only a blank.
        always,
    };

    explicit PartnerPickerRowDelegate(Detail detail, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool showsDetail(const QModelIndex& index) const;

    Detail m_detail;
};
