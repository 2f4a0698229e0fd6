// Prints the reading of e-invoice XML files as JSON of all business terms, for comparing with other
// tools: one object per file, or {"error": …} when the file gives no document.
#include "EInvoiceJSON.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList files = application.arguments().mid(1);
    if (files.isEmpty()) {
        std::fputs("usage: einvoice_reading_json_tool file.xml [...]\n", stderr);
        return 2;
    }
    int status = 0;
    QTextStream out(stdout);
    for (const QString& path : files) {
        QFile file(path);
        QJsonObject result;
        if (!file.open(QIODevice::ReadOnly)) {
            result.insert(QStringLiteral("error"), file.errorString());
            status = 1;
        } else {
            const auto reading = EInvoiceJSON::read(file.readAll());
            if (const auto* error = std::get_if<QString>(&reading)) {
                result.insert(QStringLiteral("error"), *error);
                status = 1;
            } else {
                result = EInvoiceJSON::toJson(std::get<EInvoiceDocument>(reading));
            }
        }
        if (files.size() > 1)
            result.insert(QStringLiteral("file"), path);
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    }
    return status;
}
