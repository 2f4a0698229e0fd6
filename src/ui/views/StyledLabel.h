// A text in a scaled text style and one of the design's colours. The face's ascent may stop below
// the dots of its capital umlauts: the label keeps room for them above its first line, on top of
// the contents margins its owner gives it.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QLabel>
#include <QStringList>

#include <memory>

class StyledLabel : public QLabel
{
    Q_OBJECT

public:
    StyledLabel(const QString& text, const FontSpec& font, const QColor& color, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const;

    // A one-line plain text too long for the label ends in "…" instead of being cut off, and the
    // label may then shrink to a few letters; the whole text stays in text() and the tooltip.
    void setElided(bool elided);
    bool isElided() const { return m_elided; }
    // The text as drawn at the label's width.
    QString shownText() const;

    // A line that comes and goes or changes its text (a hint or check under a field, a notice's
    // message) keeps the room of the tallest of `texts` at its width, hidden or shown, so that no
    // control below it moves; a text of its own that is taller still gets its room.
    void keepRoomFor(const QStringList& texts);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // How far the ink of the face's tallest capitals (Ä, Ö, Ü, Å) rises above its ascent, in whole
    // pixels; 0 where the ascent holds them.
    static int capitalOvershoot(const QFont& font);

private:
    void keepRoomForDots();
    // The height the kept texts need at `width`; 0 without any.
    int keptHeight(int width) const;

    bool m_elided = false;
    // The margins the owner set, and the ones the label wears with the room for the dots on top.
    QMargins m_ownMargins;
    QMargins m_wornMargins;
    QStringList m_keptTexts;
    mutable std::unique_ptr<QLabel> m_measure;
    // The kept height at the width it was last measured for.
    mutable int m_keptForWidth = -1;
    mutable int m_keptHeight = 0;
};
