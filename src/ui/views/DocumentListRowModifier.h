// The row treatment of the document lists: vertical padding, the whole row as hit area, and a
// rounded hover highlight that only an enabled row shows.
#pragma once

#include "ui/views/AnimatedProgress.h"

#include <QObject>
#include <QPointer>

class QPainter;
class QRectF;
class QWidget;

class DocumentListRowModifier : public QObject
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 8;
    // The highlight reaches this far beyond the row's content on the left and on the right.
    static constexpr int highlightOverhang = 8;

    // Applied to a row widget, which it then paints behind and watches for the pointer.
    DocumentListRowModifier(QWidget* row, int verticalPadding);

    bool isHovered() const { return m_hovered; }
    // Whether the highlight shows now: hovered and enabled.
    bool showsHighlight() const;
    // Paints the highlight for a row's content rectangle (delegates of long lists use this).
    static void paintHighlight(QPainter& painter, const QRectF& contentRect, double strength);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_row;
    bool m_hovered = false;
    AnimatedProgress m_hover;
};

// Gives a row the treatment; the lists pass 10 points.
DocumentListRowModifier* documentListRow(QWidget* row, int verticalPadding = 10);
