// The band between an editor's toolbar and its scrolling form for what comes up while the user works
// there (a record changed elsewhere, a required field emptied in a form that opened complete). It
// opens and closes without moving the form: the form is scrolled by the band's height, so that every
// field stays where the user aims, and the form's top can still be scrolled into view below it. What
// the band holds as the form first shows moves nothing yet: the form opens at its top.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

class FormNoticeBand : public QWidget
{
    Q_OBJECT

public:
    // `form` is the scroll area right below the band in the screen's layout; `sideMargin` and
    // `columnWidth` (the widest the form's centred column gets) line the band's banners up with it.
    FormNoticeBand(QScrollArea& form, int sideMargin, int columnWidth = QWIDGETSIZE_MAX, QWidget* parent = nullptr);

    // Shows `banner` in the band while the banner is visible; addFirst puts it above the others.
    void add(QWidget* banner);
    void addFirst(QWidget* banner);
    // For a band that stands in the form's own frame, over its view, rather than above it in a layout
    // (a form that is itself the scroll area, the band its child): `place` is told the band's height
    // (0 while closed) and gives the view that much room at its top.
    void standOverForm(std::function<void(int height)> place);
    // A banner or hint of the form itself that the band takes over when it first appears after the
    // form was drawn without it (a form that opened complete); one drawn in the form stays there.
    // Its signal `appearing` comes just before it shows.
    template <typename Banner, typename Teller> void addWhenLate(Banner* banner, void (Teller::*appearing)())
    {
        watchLate(banner);
        connect(banner, appearing, this, [this, banner] { takeWhenLate(banner); });
    }
    // As the form's margins at its width.
    void setSideMargin(int sideMargin);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchLate(QWidget* banner);
    void takeWhenLate(QWidget* banner);
    void holdForm(bool hold);
    void keepFormInPlace();
    // The band over the form's view when it stands there (standOverForm).
    void placeOverForm(bool wanted);

    QScrollArea& m_form;
    QHBoxLayout* m_row;
    QWidget* m_columnWidget;
    QVBoxLayout* m_column;
    int m_sideMargin = 0;
    QList<QPointer<QWidget>> m_late;
    bool m_formShown = false;
    int m_height = 0;
    // While the band stands over a form that fitted its view, the form keeps that height, so that it
    // can be scrolled by the band's height.
    bool m_holdsForm = false;
    int m_formMinimumHeight = 0;
    int m_marginGiven = 0;
    bool m_fitting = false;
    std::function<void(int)> m_place;
};
