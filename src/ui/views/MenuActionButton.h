// A button that opens a menu of actions, drawn like the action buttons of the screens: the symbol,
// the title and a chevron on the rounded face of its style; set to show its icon only, the symbol and
// the chevron.
#pragma once

#include "ui/views/ModernActionButton.h"

#include <QToolButton>

class MenuActionButton : public QToolButton
{
    Q_OBJECT

public:
    // The title is looked up in the string tables; the menu opens on click.
    MenuActionButton(const QString& titleKey, const QString& icon, ModernActionButton::ActionStyle style,
        QWidget* parent = nullptr);

    ModernActionButton::ActionStyle style() const { return m_style; }
    const QString& symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The title, or none where the button shows its symbol only (Qt::ToolButtonIconOnly).
    QString shownTitle() const;

    QString m_symbol;
    ModernActionButton::ActionStyle m_style;
};
