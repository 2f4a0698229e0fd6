// libFuzzer entry for the CSV import's file step on any bytes: what the file is (empty, a spreadsheet
// file, binary, text), the decoding, and the named encoding and line of a file whose mark it breaks,
// with the invariants every input must keep.
#include "csv_import/CSVDecoder.h"
#include "csv_import/CSVTable.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CSVDecoder::Content content = CSVDecoder::content(bytes);
    require(content == CSVDecoder::content(bytes));
    if (bytes.isEmpty())
        require(content == CSVDecoder::Content::empty);
    // A NUL byte outside UTF-16 never reaches the table.
    const auto mark = CSVDecoder::detectBOM(bytes);
    const bool utf16 = mark && mark->first != CSVDecoder::Encoding::utf8;
    if (!utf16 && bytes.contains('\0'))
        require(content == CSVDecoder::Content::binary || content == CSVDecoder::Content::spreadsheet);
    if (content != CSVDecoder::Content::text)
        return 0;

    const std::optional<CSVDecoder::Result> decoded = CSVDecoder::decode(bytes);
    const std::optional<CSVDecoder::Failure> failure = CSVDecoder::failure(bytes);
    if (!decoded) {
        // A refusal always names the marked encoding and a line of the file.
        require(failure.has_value() && mark.has_value() && failure->encoding == mark->first);
        const qsizetype breaks = bytes.count('\n') + bytes.count('\r');
        require(failure->line >= 1 && failure->line <= breaks + 1);
        return 0;
    }
    require(!decoded->text.contains(u'\r'));
    require(!mark || decoded->encoding == mark->first);
    const CSVTable table = CSVTable::parse(decoded->text, CSVTable::detectDelimiter(decoded->text));
    require(!table.headers.isEmpty() || table.rows().isEmpty());
    return 0;
}
