// Fuzzes the making of pending originals from any bytes: type resolution, PDF and image validity, the
// cleaned name, the e-invoice draft and the temporary file (the text analysis has fuzz targets of its
// own and stays off here). The first byte picks the declared type.
#include "receipts/FileTypes.h"
#include "receipts/ReceiptFileLoader.h"

#include <QDir>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Temporary files go to a folder of the run's own.
    qputenv("TMPDIR", QFile::encodeName(QDir::currentPath()));
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QList<std::optional<QString>> declared { std::nullopt, FileTypes::pdf, FileTypes::xml, FileTypes::jpeg,
        FileTypes::png, FileTypes::heic, FileTypes::tiff, FileTypes::image };
    const std::optional<QString> type = declared.at(data[0] % declared.size());
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    ReceiptFileLoader::Reading reading;
    reading.recognizes = false;
    const ReceiptFileLoader::Loaded loaded
        = ReceiptFileLoader::makePendingOriginal(bytes, QStringLiteral("beleg"), type, std::nullopt, reading);
    if (loaded.ok())
        (void)loaded.value().readData();
    return 0;
}
