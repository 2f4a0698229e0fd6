// The plain button the date and month fields draw their chrome in: it keeps the hover and open
// state and animates them. The chrome fills the button, as a text field's box fills its field.
#pragma once

#include "ui/views/AnimatedProgress.h"
#include "ui/views/DateFieldChrome.h"

#include <QAbstractButton>

class DateFieldButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DateFieldButton(bool compact, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    bool isHovered() const { return m_hovered; }
    bool isCompact() const { return m_compact; }
    // The chrome as it is drawn now.
    DateFieldChrome chrome() const;
    // The chrome's rectangle: the whole button, or the chrome's own width for a compact field.
    QRectF chromeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // What the owner shows: icon, text, template and hint.
    struct Content
    {
        QString icon;
        QString text;
        QString widthTemplate;
        std::optional<QString> hint;
    };
    virtual Content content() const = 0;
    void setOpen(bool open);
    // Call when the content changed.
    void contentChanged();

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_compact;
    bool m_open = false;
    bool m_hovered = false;
    std::optional<QString> m_lastHint;
    QString m_shownText;
    QString m_previousText;
    AnimatedProgress m_rollProgress { true, this };
    AnimatedProgress m_openProgress { false, this };
    AnimatedProgress m_hoverProgress { false, this };
    AnimatedProgress m_hintProgress { true, this };
};
