// A PDF whose last page lies `depth` levels of page-tree nodes deep, each node the only kid of the
// one above: poppler finds its page in time growing with the square of the depth. With `flatBefore`,
// the root holds that many pages of its own before the nested chain.
#pragma once

#include <QByteArray>
#include <QList>

namespace NestedPageTree {

inline QByteArray pdf(int depth, int flatBefore = 0)
{
    // Object 2 is the root; the chain's nodes follow it, then its page, then the flat pages.
    const int chainPage = 2 + depth;
    QList<QByteArray> objects { "<< /Type /Catalog /Pages 2 0 R >>" };
    for (int level = 0; level < depth; ++level) {
        const int number = 2 + level;
        QByteArray kids;
        if (level == 0) {
            for (int flat = 0; flat < flatBefore; ++flat)
                kids += QByteArray::number(chainPage + 1 + flat) + " 0 R ";
        }
        kids += QByteArray::number(number + 1) + " 0 R";
        objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(level == 0 ? flatBefore + 1 : 1)
            + (level > 0 ? " /Parent " + QByteArray::number(number - 1) + " 0 R" : QByteArray()) + " >>");
    }
    objects.append("<< /Type /Page /Parent " + QByteArray::number(depth + 1) + " 0 R /MediaBox [0 0 595 842] >>");
    for (int flat = 0; flat < flatBefore; ++flat)
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace NestedPageTree
