// The action button of detail screens and sheets: a symbol and a title on a rounded rectangle,
// in the primary (filling the width), secondary or destructive style.
#pragma once

#include <QAbstractButton>

class QPainter;

class ModernActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class ActionStyle { Primary, Secondary, Destructive };

    static constexpr int horizontalPadding = 16;
    static constexpr int verticalPadding = 9;
    static constexpr int cornerRadius = 8;

    // Clicking emits clicked().
    ModernActionButton(const QString& titleKey, const QString& icon, ActionStyle style, QWidget* parent = nullptr);

    ActionStyle style() const { return m_style; }
    const QString& icon() const { return m_icon; }
    QColor fillColor() const { return fillColor(m_style); }
    QColor textColor() const { return textColor(m_style); }
    // Transparent for the styles without outline.
    QColor outlineColor() const { return outlineColor(m_style); }

    static QColor fillColor(ActionStyle style);
    static QColor textColor(ActionStyle style);
    static QColor outlineColor(ActionStyle style);
    // The room the symbol and title take, padding included.
    static QSize faceSize(const QString& title, const QString& icon, const QFont& font);
    // Draws the rounded face with the symbol and title centred together, dimmed when disabled;
    // a trailing symbol (a menu's chevron) sits after the title.
    static void paintFace(QPainter& painter, const QRect& rect, const QString& title, const QString& icon,
        const QFont& font, ActionStyle style, bool enabled, const QString& trailingIcon = QString());
    // The same look for a push button that must stay one (the default button of a window).
    static QString pushButtonStyleSheet(ActionStyle style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    ActionStyle m_style;
};
