// The page of the letterhead zone editor: the letterhead's page picture at A4 proportions with the
// shaded top and bottom zones, the address window on the first page, and a draggable handle on
// each zone edge.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class LetterheadZoneCanvas : public QWidget
{
    Q_OBJECT

public:
    enum class Handle { top, bottom };

    // The widest the canvas gets; the page pictures are drawn at twice this width.
    static constexpr double maximumWidth = 420;
    static constexpr double handleHeight = 24;

    // What the canvas draws; values in millimetres.
    struct Content
    {
        std::optional<QImage> picture;
        double topMM = 93;
        double bottomMM = 33.5;
        bool showsAddressWindow = true;
    };

    explicit LetterheadZoneCanvas(QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return m_content; }

    // The page's rectangle inside the widget (A4 proportions, at most 420 points wide) and its
    // scale in points per millimetre.
    QRectF pageRect() const;
    double scale() const;
    // Where the zone edges and their handles lie, in widget coordinates.
    double topLineY() const;
    double bottomLineY() const;
    QRectF handleRect(Handle handle) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The vertical translation of a drag on a handle since it was pressed, downwards positive, in
    // points; sent once the pointer has moved at least one point.
    void handleDragged(LetterheadZoneCanvas::Handle handle, double translation);
    // The end of a drag that moved.
    void handleReleased(LetterheadZoneCanvas::Handle handle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintHandle(QPainter& painter, double lineY, double valueMM) const;

    Content m_content;
    std::optional<Handle> m_pressed;
    QPointF m_pressPoint;
    bool m_dragging = false;
};
