// A button that reads as a row: a title over a subtitle and a chevron at its end, each kind drawing
// its own face and symbol behind them (the invoice detail's action cards and entry rows, the
// settings' action rows). The whole row is the click target; it is as high as its wrapped texts.
#pragma once

#include "ui/views/ScaledFont.h"

#include "ui/views/WrappingButton.h"

class QHBoxLayout;
class StyledLabel;

class TitledActionButton : public WrappingButton
{
    Q_OBJECT

public:
    QString titleText() const;
    QString subtitleText() const;

protected:
    // How a kind sets its texts and chevron.
    struct Texts
    {
        FontSpec titleFont;
        int spacing = 3;
        // A narrow column wraps the title like the subtitle rather than cutting it off.
        bool titleWraps = true;
        FontSpec chevronFont;
        Qt::Alignment chevronAlignment = Qt::AlignVCenter;
    };
    // `hover` repaints the face as the pointer comes and goes, for faces that show it.
    enum class Hover { repaints, ignored };

    // Pointing cursor and tab focus.
    TitledActionButton(Hover hover, QWidget* parent);
    // Title and subtitle (keys of the string tables, or texts already filled in) added to `row`,
    // then the chevron; the button's text and accessible texts are theirs.
    void addTexts(QHBoxLayout* row, const QString& titleKey, const QString& subtitleKey, const Texts& texts);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Hover m_hover;
    StyledLabel* m_title = nullptr;
    StyledLabel* m_subtitle = nullptr;
};
