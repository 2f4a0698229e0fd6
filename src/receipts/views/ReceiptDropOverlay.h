// The overlay shown while files are dragged over a window: a dashed frame in the accent colour over
// the whole window and, in its middle, a card with the tray symbol, a title and a hint. It takes no
// part in mouse handling, so the window below keeps receiving the drag.
#pragma once

#include <QWidget>

class StyledLabel;
class SymbolView;

class ReceiptDropOverlay : public QWidget
{
    Q_OBJECT

public:
    // Title and message are string-table keys (the German text as key, or a dotted key).
    ReceiptDropOverlay(const QString& title, const QString& message, QWidget* parent);

    StyledLabel* titleLabel() const { return m_title; }
    StyledLabel* messageLabel() const { return m_message; }
    // Shown over the whole parent, fading in; hidden fading out.
    void setShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_card;
    SymbolView* m_symbol;
    StyledLabel* m_title;
    StyledLabel* m_message;
};
