// The dashboard's banner of one recurring-duplicate report: the template, what was billed twice, one
// chip per invoice leading to it, and the button that dismisses the report for good.
#pragma once

#include "recurring/RecurringDuplicate.h"

#include <QWidget>

#include <functional>

class QPushButton;

class RecurringDuplicateBanner : public QWidget
{
    Q_OBJECT

public:
    RecurringDuplicateBanner(const RecurringDuplicate& duplicate, std::function<void(Invoice*)> openInvoice,
        std::function<void()> onDismiss, QWidget* parent = nullptr);

    QList<QPushButton*> chips() const { return m_chips; }
    QPushButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPushButton*> m_chips;
    QPushButton* m_dismiss;
};
