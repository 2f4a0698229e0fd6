// A Qt layout that places its widgets by one of the custom layout rules.
#include "ui/views/CustomLayout.h"

#include <QWidget>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Adapts a SubviewLayout rule to Qt's layout protocol. Each size query or placement wraps the
// current non-empty items in short-lived ItemSubview objects and hands them to the shared rule, so
// nothing is cached between calls. sizeHint asks the rule without a width, heightForWidth with a
// fixed one, and setGeometry lets it place the items inside the margins. A divider is known by
// this dynamic property, which addDivider writes on the widget and ItemSubview reads back.
constexpr const char* dividerProperty = "customLayoutDivider";

// A layout item as the rules see it. Offered a width, an item that may grow takes it (up to its
// maximum), one that may shrink goes down to its minimum, and its height follows its
// height-for-width when it has one.
class ItemSubview : public LayoutSubview
{
public:
    explicit ItemSubview(QLayoutItem* item)
        : m_item(item)
    { }

    QSizeF sizeThatFits(const ProposedSize& proposal) const override
    {
        const QSize hint = m_item->sizeHint();
        if (!proposal.width)
            return hint;
        const double offered = *proposal.width;
        const QSizePolicy policy = m_item->widget() ? m_item->widget()->sizePolicy() : QSizePolicy();
        double width = hint.width();
        // With a hint of 100, an offer of 140 gives 140 to an item with the grow flag and 100 to
        // one without; an offer of 60 gives 60, or the minimum if larger, only with the shrink
        // flag.
        if (offered > hint.width() && (policy.horizontalPolicy() & QSizePolicy::GrowFlag))
            width = std::min<double>(offered, m_item->maximumSize().width());
        else if (offered < hint.width() && (policy.horizontalPolicy() & QSizePolicy::ShrinkFlag))
            width = std::max<double>(offered, m_item->minimumSize().width());
        const double height = m_item->hasHeightForWidth() ? m_item->heightForWidth(int(width)) : hint.height();
        return { width, height };
    }

    void place(const QPointF& point, Anchor anchor, const ProposedSize& proposal) override
    {
        // Measuring again through sizeThatFits gives the item the same size the rule saw when it
        // asked with this width.
        const QSizeF size = sizeThatFits(proposal.width ? ProposedSize::widthOnly(*proposal.width) : proposal);
        QPointF topLeft = point;
        switch (anchor) {
        case Anchor::TopLeading:
            break;
        case Anchor::Leading:
            topLeft.ry() -= size.height() / 2;
            break;
        case Anchor::Trailing:
            topLeft -= QPointF(size.width(), size.height() / 2);
            break;
        // The point names where the anchor lands: centring a 40 by 10 item on (50, 20) puts its
        // top left at (30, 15). Leading and Trailing centre only vertically.
        case Anchor::Center:
            topLeft -= QPointF(size.width() / 2, size.height() / 2);
            break;
        }
        m_item->setGeometry(QRect(QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y()))),
            QSize(int(std::lround(size.width())), int(std::lround(size.height())))));
    }

    bool isDivider() const override { return m_item->widget() && m_item->widget()->property(dividerProperty).toBool(); }

private:
    QLayoutItem* m_item;
};

struct Subviews
{
    explicit Subviews(const QList<QLayoutItem*>& items)
    {
        for (QLayoutItem* item : items) {
            // Hidden widgets count as empty and take no room, so positions in the list can differ
            // from itemAt indexes.
            if (item->isEmpty())
                continue;
            // The list holds raw pointers, and separate heap objects keep their addresses while
            // the vector grows.
            owned.push_back(std::make_unique<ItemSubview>(item));
            list.append(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<ItemSubview>> owned;
    LayoutSubviews list;
};

} // namespace

CustomLayout::CustomLayout(std::shared_ptr<const SubviewLayout> rule, QWidget* parent)
    : QLayout(parent)
    , m_rule(std::move(rule))
{
    setContentsMargins(0, 0, 0, 0);
}

CustomLayout::~CustomLayout()
{
    // The layout owns its items, and QLayout does not delete them itself. Deleting a widget's item
    // leaves the widget to its parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CustomLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int CustomLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* CustomLayout::itemAt(int index) const
{
    // An index out of range yields null, which is how Qt's walks over a layout find the end.
    return m_items.value(index);
}

QLayoutItem* CustomLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int CustomLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const Subviews subviews(m_items);
    // The rule sees only the width between the margins: 200 with 10 on either side becomes 180.
    // The height is rounded up so that a fraction is not cut off, then the vertical margins are
    // added.
    const double inner = width - margins.left() - margins.right();
    return int(std::ceil(m_rule->sizeThatFits(ProposedSize::widthOnly(inner), subviews.list).height())) + margins.top()
        + margins.bottom();
}

QSize CustomLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const Subviews subviews(m_items);
    const QSizeF ideal = m_rule->sizeThatFits(ProposedSize::unspecified(), subviews.list);
    return QSize(int(std::ceil(ideal.width())), int(std::ceil(ideal.height())))
        + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize CustomLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    // Only the margins are required, so a parent may become narrower than the items' ideal width.
    return { margins.left() + margins.right(), margins.top() + margins.bottom() };
}

void CustomLayout::addDivider(QWidget* divider)
{
    divider->setProperty(dividerProperty, true);
    // Left without room, it shrinks to nothing rather than standing at its width.
    divider->setSizePolicy(QSizePolicy::Maximum, divider->sizePolicy().verticalPolicy());
    addWidget(divider);
}

void CustomLayout::setGeometry(const QRect& rect)
{
    // This stores the rectangle that contentsRect() is computed from, so it must come before the
    // placement.
    QLayout::setGeometry(rect);
    const Subviews subviews(m_items);
    m_rule->placeSubviews(QRectF(contentsRect()), subviews.list);
}
