// The frame the text controls share: a caption above a rounded, lightly filled box with a thin
// border; an empty caption shows the box alone.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QWidget>

class QHBoxLayout;
class RoundedBox;
class StyledLabel;

class CaptionedField : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        int columnSpacing;
        FontSpec captionFont;
        QMargins boxMargins;
        double boxFillOpacity;
    };

    CaptionedField(const QString& captionKey, const Look& look, QWidget* parent = nullptr);

    // The caption as shown (looked up in the string table); empty when none is shown.
    QString captionText() const;
    StyledLabel* caption() const { return m_caption; }
    RoundedBox* box() const { return m_box; }
    // The row inside the box that holds the control's own content.
    QHBoxLayout* boxRow() const { return m_boxRow; }

private:
    StyledLabel* m_caption = nullptr;
    RoundedBox* m_box;
    QHBoxLayout* m_boxRow;
};
