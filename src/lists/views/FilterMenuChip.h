// A filter chip that opens a menu: a symbol, the chip's title and a small chevron on a capsule, filled
// in the accent colour while its filter differs from the default. The menu is built afresh for each
// opening by the owner. The period and category chips of the list headers are this chip.
#pragma once

#include <QAbstractButton>

#include <functional>

class QMenu;

class FilterMenuChip : public QAbstractButton
{
    Q_OBJECT

public:
    FilterMenuChip(const QString& systemImage, std::function<QMenu*(QWidget* parent)> makeMenu, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The menu the chip opens now (tests); the caller owns it.
    QMenu* makeMenu();

    // The capsule's insets; the status chips beside it take the same height.
    static constexpr int horizontalPadding = 14;
    static constexpr int verticalPadding = 8;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
    std::function<QMenu*(QWidget*)> m_makeMenu;
    bool m_active = false;
};
