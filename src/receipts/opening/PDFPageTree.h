// The page tree of an outside PDF looked at before poppler opens it: poppler finds a page in time
// that grows with the square of the tree's depth (a tree nested 50,000 levels deep costs half a
// second at the first page, 100,000 levels two seconds), spent before any drawing limit can start.
#pragma once

#include <QByteArray>

namespace PDFPageTree {

// Real documents nest their pages a few levels deep; poppler finds a page under this many in well
// under a millisecond.
inline constexpr int maximumDepth = 256;

// The walk reads at most this many kids (a few microseconds each): some 50 ms.
inline constexpr int maximumExamined = 10'000;

// Whether no page of the file lies deeper than the limit, told by qpdf from the page tree. A file
// qpdf cannot open counts as within it (its damage is for the reader to find). A tree of more kids
// than the walk reads does not: whatever stands before a deep chain, the walk ends in its time. A
// file whose bytes name fewer kid lists than the depth limit, with no compressed object streams,
// is within it without a walk, however many pages it has.
bool isWithinLimit(const QByteArray& pdf);

} // namespace PDFPageTree
