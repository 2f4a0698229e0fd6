// The action button of detail screens and sheets: a symbol and a title on a rounded rectangle,
// in the primary (filling the width), secondary or destructive style.
#pragma once

#include <QAbstractButton>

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
    QColor fillColor() const;
    QColor textColor() const;
    // Transparent for the styles without outline.
    QColor outlineColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    ActionStyle m_style;
};
