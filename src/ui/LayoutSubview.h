// One subview as the custom layouts see it: it answers size questions and takes a place.
#pragma once

#include "ui/ProposedSize.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

class LayoutSubview
{
public:
    // The point of the subview that goes to the placement point.
    enum class Anchor { TopLeading, Leading, Trailing, Center };

    virtual ~LayoutSubview() = default;
    // The size the subview takes for a proposal; the unspecified proposal gives its ideal size.
    virtual QSizeF sizeThatFits(const ProposedSize& proposal) const = 0;
    virtual void place(const QPointF& point, Anchor anchor, const ProposedSize& proposal) = 0;

    QSizeF idealSize() const { return sizeThatFits(ProposedSize::unspecified()); }
    // A thin rule between groups of subviews rather than content of its own.
    virtual bool isDivider() const { return false; }
};

using LayoutSubviews = QList<LayoutSubview*>;
