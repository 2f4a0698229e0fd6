// Fuzzes the content sniffing of received files: the signature table, the XML test and the bounded
// image test on any bytes.
#include "receipts/FileContentSniffer.h"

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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FileContentSniffer::sniffContentType(bytes);
    FileContentSniffer::looksLikeXML(bytes);
    FileContentSniffer::isDecodableImage(bytes);
    return 0;
}
