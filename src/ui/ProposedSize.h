// A size offered to a subview by a layout; an absent side leaves that side to the subview.
#pragma once

#include <optional>

struct ProposedSize
{
    std::optional<double> width;
    std::optional<double> height;

    // Offered no size at all: the subview answers with its ideal size.
    static ProposedSize unspecified() { return {}; }
    static ProposedSize widthOnly(double width) { return { width, std::nullopt }; }
    bool operator==(const ProposedSize&) const = default;
};
