// libFuzzer target: any bytes through the XML tree and both mappings, and the document's own sums.
#include "einvoice_reading/CIIMapper.h"
#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The decimal parser sees the same bytes as a text.
    if (const auto number = parseDecimal(QString::fromUtf8(bytes))) {
        (void)(*number + *number).toString();
        (void)roundedToCents(*number);
    }
    auto tree = XMLTree::parse(bytes);
    if (auto* error = std::get_if<XMLTreeError>(&tree)) {
        (void)error->errorDescription();
        return 0;
    }
    const XMLTreeNode& root = *std::get<std::unique_ptr<XMLTreeNode>>(tree);
    // Both mappings on every root: each must cope with the other's names as with any other content.
    for (const EInvoiceDocument& document : { CIIMapper::map(root), UBLMapper::map(root) }) {
        (void)document.effectiveVATBreakdown();
        (void)document.formatSummary();
    }
    (void)UBLMapper::isUBLRoot(root);
    return 0;
}
