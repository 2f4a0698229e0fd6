// The depth of a page tree, walked by qpdf without recursion.
#include "receipts/opening/PDFPageTree.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
#include <set>
#include <utility>
#include <vector>

namespace PDFPageTree {

bool isWithinLimit(const QByteArray& pdf)
{
    // Each level of the tree is a node with kids: a file that names fewer kid lists than the limit
    // in its bytes, and hides no objects in compressed object streams, cannot nest deeper. Most
    // files are told so without a walk, which costs a few microseconds for every page.
    const QByteArrayView bytes(pdf);
    if (bytes.indexOf(QByteArrayView("/ObjStm")) < 0 && bytes.count(QByteArrayView("/Kids")) < maximumDepth)
        return true;
    QPDF document;
    document.setSuppressWarnings(true);
    try {
        document.processMemoryFile("outside PDF", pdf.constData(), size_t(pdf.size()), "");
        QPDFObjectHandle root = document.getRoot().getKey("/Pages");
        // The nodes with kids, each with its depth; a node met twice (a loop) is walked once.
        std::vector<std::pair<QPDFObjectHandle, int>> open { { root, 1 } };
        std::set<QPDFObjGen> seen;
        int examined = 0;
        while (!open.empty()) {
            auto [node, depth] = std::move(open.back());
            open.pop_back();
            if (!node.isDictionary() || !seen.insert(node.getObjGen()).second)
                continue;
            QPDFObjectHandle kids = node.getKey("/Kids");
            if (!kids.isArray())
                continue;
            if (depth >= maximumDepth)
                return false;
            for (int i = 0, count = kids.getArrayNItems(); i < count; ++i) {
                // The walk's time is bounded by the kids it reads: a tree of more than it reads
                // could hide a deep chain behind them, and is refused.
                if (++examined > maximumExamined)
                    return false;
                QPDFObjectHandle kid = kids.getArrayItem(i);
                if (kid.isDictionary() && kid.hasKey("/Kids"))
                    open.emplace_back(kid, depth + 1);
            }
        }
    } catch (const std::exception&) {
        return true;
    }
    return true;
}

} // namespace PDFPageTree
