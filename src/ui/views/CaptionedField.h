// The frame the text controls share: a caption above a rounded, lightly filled box with a thin
// border; an empty caption shows the box alone.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QWidget>

#include <QColor>
#include <QStringList>

#include <optional>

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

    // What the line beneath the box says, by its severity: the typed text cannot be kept (the form
    // refuses to save it), the text is unusual (the form asks once before keeping it), or a note on
    // what will be done with it. Each severity has one colour in every form.
    enum class HintKind { refusal, unusual, note };
    static QColor hintColor(HintKind kind);
    // A hint beneath the box in the colour of its severity; none hides it.
    void setHint(const std::optional<QString>& hint, HintKind kind = HintKind::refusal);
    // The severity of the hint shown; none without one.
    std::optional<HintKind> hintKind() const;
    // The line beneath the box keeps the room of the tallest of the hints the field may show, so that
    // nothing below the field moves when one comes or goes.
    void keepHintRoomFor(const QStringList& hints);
    QString hintText() const;
    // The line beneath the box, made on first use.
    StyledLabel* hintLine();

private:
    void makeHint();

    StyledLabel* m_hint = nullptr;
    HintKind m_hintKind = HintKind::refusal;
    StyledLabel* m_caption = nullptr;
    RoundedBox* m_box;
    QHBoxLayout* m_boxRow;
};
