// The compact vote control of a wish row: a chevron over the vote count, in the accent colour while
// the user votes for the wish. It draws the item it is given and only runs its owner's action.
#pragma once

#include "Pellaro/FeedbackItem.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

class VoteButton : public QAbstractButton
{
    Q_OBJECT

public:
    VoteButton(const FeedbackItem& item, std::optional<QColor> accentColor, QWidget* parent = nullptr);

    void setItem(const FeedbackItem& item);
    const FeedbackItem& item() const { return m_item; }
    // What the chevron and the number are drawn in.
    QColor foreground() const;

    QSize sizeHint() const override;

    // The rounding of the drawn shape, which the focus ring follows.
    static constexpr double cornerRadius = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FeedbackItem m_item;
    std::optional<QColor> m_accentColor;
};
