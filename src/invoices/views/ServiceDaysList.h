// The list of single service days and day ranges of the invoice editor: one row per entry with its
// date fields and a remove button, the buttons that add a day or a range, and the preview of how
// the days will be printed.
#pragma once

#include "invoices/InvoiceEditorViewModel.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

class InvoiceEditorViewModel;
class QPushButton;
class QVBoxLayout;
class StyledLabel;

class ServiceDaysList : public QWidget
{
    Q_OBJECT

public:
    explicit ServiceDaysList(InvoiceEditorViewModel& model, QWidget* parent = nullptr);

    // Rows follow the model's entries by id: a row whose entry is unchanged stays as it is.
    void refresh();
    QPushButton* addDayButton() const { return m_addDay; }
    QPushButton* addRangeButton() const { return m_addRange; }
    StyledLabel* preview() const { return m_preview; }
    // The row widget of an entry; null for an unknown id.
    QWidget* row(const QUuid& id) const { return m_rows.value(id); }
    int rowCount() const { return int(m_rows.size()); }

private:
    // Adds a day or a range and gives its first date field the focus.
    void addDay(bool isRange);
    QWidget* makeRow(const ServiceDayDraft& entry);

    InvoiceEditorViewModel& m_model;
    QVBoxLayout* m_rowsLayout;
    QHash<QUuid, QWidget*> m_rows;
    QList<ServiceDayDraft> m_shown;
    bool m_built = false;
    QPushButton* m_addDay;
    QPushButton* m_addRange;
    StyledLabel* m_preview;
};
