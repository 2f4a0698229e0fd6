// The delegate of a list of cards: a card a row, `cardSpacing` apart, drawn in the regular or the
// compact layout that the list chooses by its width.
#pragma once

#include <QStyledItemDelegate>

class CardRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int cardSpacing = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    void setCompact(bool compact) { m_compact = compact; }
    bool isCompact() const { return m_compact; }

private:
    bool m_compact = false;
};
