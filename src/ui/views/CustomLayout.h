// A Qt layout that places its widgets by one of the custom layout rules (chip flow, chips with a
// field, equal columns, header statistics).
#pragma once

#include "ui/SubviewLayout.h"

#include <QLayout>

#include <memory>

class CustomLayout : public QLayout
{
    Q_OBJECT

public:
    explicit CustomLayout(std::shared_ptr<const SubviewLayout> rule, QWidget* parent = nullptr);
    template <typename Rule>
    explicit CustomLayout(Rule rule, QWidget* parent = nullptr)
        : CustomLayout(std::shared_ptr<const SubviewLayout>(std::make_shared<Rule>(std::move(rule))), parent)
    { }
    ~CustomLayout() override;

    const SubviewLayout& rule() const { return *m_rule; }
    // Adds a thin rule between groups of widgets, which the rule may leave without room (a chip
    // flow does where it would start or end a row).
    void addDivider(QWidget* divider);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::shared_ptr<const SubviewLayout> m_rule;
    QList<QLayoutItem*> m_items;
};
