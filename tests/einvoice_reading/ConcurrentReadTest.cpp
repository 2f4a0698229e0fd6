// The reading keeps no state: all reference files read on several threads at once give the same
// documents as one after the other.
#include "EInvoiceJSON.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <thread>

namespace {

TEST(ConcurrentReadTest, ThreadsReadIdenticalDocuments)
{
    QList<QByteArray> files;
    for (const QString& folder : { u"cii"_qs, u"ubl"_qs }) {
        const QDir dir(QStringLiteral(EN16931_EXAMPLES_DIR "/") + folder);
        for (const QString& name : dir.entryList({ u"*.xml"_qs }, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            files.append(file.readAll());
        }
    }
    ASSERT_EQ(files.size(), 12);
    const auto serialized = [](const QByteArray& xml) {
        const auto reading = EInvoiceJSON::read(xml);
        if (const auto* error = std::get_if<QString>(&reading))
            return error->toUtf8();
        return QJsonDocument(EInvoiceJSON::toJson(std::get<EInvoiceDocument>(reading))).toJson(QJsonDocument::Compact);
    };
    QList<QByteArray> expected;
    for (const QByteArray& xml : files)
        expected.append(serialized(xml));

    constexpr int threadCount = 8;
    constexpr int rounds = 5;
    std::vector<QList<QByteArray>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            // Each thread starts at another file so that different files are read at the same moment.
            for (int round = 0; round < rounds; ++round) {
                for (qsizetype i = 0; i < files.size(); ++i)
                    results[t].append(serialized(files.at((i + t) % files.size())));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t) {
        ASSERT_EQ(results[t].size(), files.size() * rounds);
        for (qsizetype k = 0; k < results[t].size(); ++k)
            EXPECT_EQ(results[t].at(k), expected.at((k % files.size() + t) % files.size()))
                << "thread " << t << " read " << k;
    }
}

} // namespace
