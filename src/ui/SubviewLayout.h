// The two questions every custom layout answers: how large it wants to be, and where each subview goes.
#pragma once

#include "ui/LayoutSubview.h"

#include <QRectF>

class SubviewLayout
{
public:
    virtual ~SubviewLayout() = default;
    // Only the proposed width counts; the proposed height is ignored.
    virtual QSizeF sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const = 0;
    virtual void placeSubviews(const QRectF& bounds, const LayoutSubviews& subviews) const = 0;
};
