// Fuzzes the invoice attachment loader on any bytes: sniffing, PDF checks, the spreadsheet and CSV
// signatures and the bounded image normalising. The first byte picks the declared type.
#include "invoices/attachments/InvoiceAttachmentLoader.h"
#include "receipts/FileTypes.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QList<std::optional<QString>> declared { std::nullopt, FileTypes::csv, FileTypes::xlsx, FileTypes::ods,
        FileTypes::jpeg, FileTypes::png, FileTypes::heic, FileTypes::webp };
    const std::optional<QString> type = declared.at(data[0] % declared.size());
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    (void)InvoiceAttachmentLoader::make(bytes, QStringLiteral("anhang"), type, Date());
    return 0;
}
