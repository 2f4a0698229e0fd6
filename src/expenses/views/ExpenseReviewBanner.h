// The banner over the expense list while imported receipts wait for their review: how many, what that
// means, and "Prüfen" to step through them.
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class StyledLabel;

class ExpenseReviewBanner : public QWidget
{
    Q_OBJECT

public:
    // Without `onReview` the banner only counts.
    ExpenseReviewBanner(std::function<void()> onReview, QWidget* parent = nullptr);

    void setCount(int count);
    StyledLabel* title() const { return m_title; }
    QPushButton* reviewButton() const { return m_review; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledLabel* m_title;
    QPushButton* m_review = nullptr;
};
