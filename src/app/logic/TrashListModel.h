// The rows of the trash of one company: a header per kind that has records (invoices, quotes,
// expenses, suppliers), the records most recently trashed first, then the footer. Follows the store.
#pragma once

#include "app/logic/TrashRowContent.h"

#include "company/scope/CompanyScope.h"
#include "store/ObjectID.h"

#include <QAbstractListModel>
#include <QPointer>

class ManagedObject;
class ObjectContext;

class TrashListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class RowKind { header, record, footer };
    enum class Section { invoices, quotes, expenses, suppliers };
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        TitleRole,
        BadgeRole,
        SubtitleRole,
        AmountRole,
        RetentionRole,
        RetainedRole,
        // The record is deleted for good within a week: its retention line is drawn as a warning.
        DeletionNearRole,
    };

    TrashListModel(ObjectContext& context, const CompanyScope& company, QObject* parent = nullptr);
    ~TrashListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Nothing of the company is in the trash.
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The record of a row, while it exists; none for headers and the footer.
    ManagedObject* record(int row) const;
    std::optional<Section> section(int row) const;
    // The row of the record, or -1.
    int rowOf(const ManagedObject* record) const;
    void reload();

    static QString sectionTitle(Section section);
    static QString footerText();

Q_SIGNALS:
    void emptyChanged();

private:
    struct Row
    {
        RowKind kind;
        Section section;
        ObjectID id;
        TrashRowContent content;
    };

    QPointer<ObjectContext> m_context;
    CompanyScope m_company;
    QList<Row> m_rows;
    bool m_reloadQueued = false;
};
