// Two parts side by side while they fit the width (the second at the trailing edge), else stacked,
// the second under the first: the header and the quantity rows of the readable e-invoice view.
#pragma once

#include <QWidget>

class QBoxLayout;
class QSpacerItem;

class EInvoiceAdaptiveRow : public QWidget
{
    Q_OBJECT

public:
    struct Spacing
    {
        // Between the parts side by side, at least `gap` apart; and between the stacked parts.
        int wide = 12;
        int gap = 8;
        int narrow = 8;
    };

    EInvoiceAdaptiveRow(QWidget* first, QWidget* second, Spacing spacing, QWidget* parent = nullptr);
    // Where the row sits in the parts' own direction when side by side (top or centre).
    void setWideAlignment(Qt::Alignment alignment);

    bool isWide() const { return m_wide; }
    QWidget* first() const { return m_first; }
    QWidget* second() const { return m_second; }

    // The widest part alone: the row may always be narrowed to stack.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void arrangementChanged(bool wide);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);
    bool fits(int width) const;

    QWidget* m_first;
    QWidget* m_second;
    QBoxLayout* m_layout;
    QSpacerItem* m_gap;
    Spacing m_spacing;
    Qt::Alignment m_wideAlignment = Qt::AlignTop;
    bool m_wide = true;
};
