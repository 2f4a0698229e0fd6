// The reading keeps no state: all reference files read on several threads at once give the same
// documents as one after the other, and the same checks, value texts and discount tiers.
#include "EInvoiceJSON.h"

#include "einvoice_reading/CalculationChecker.h"
#include "einvoice_reading/CodeLists.h"
#include "einvoice_reading/EInvoiceParser.h"
#include "einvoice_reading/Formatters.h"
#include "einvoice_reading/SkontoParser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <thread>

namespace {

// The files are first read one after the other to get the expected bytes. Then 8 threads read all
// 12 files 5 times each, 480 readings in all, and each result must match byte for byte.
TEST(ConcurrentReadTest, ThreadsReadIdenticalDocuments)
{
    QList<QByteArray> files;
    // The files are sorted by name within each folder, so an index in a failure message means the
    // same file on every run.
    for (const QString& folder : { u"cii"_qs, u"ubl"_qs }) {
        const QDir dir(QStringLiteral(EN16931_EXAMPLES_DIR "/") + folder);
        for (const QString& name : dir.entryList({ u"*.xml"_qs }, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            files.append(file.readAll());
        }
    }
    // A missing folder gives an empty list, and the loops below would then pass without comparing
    // anything. The number has to change along with the example files.
    ASSERT_EQ(files.size(), 12);
    // A failed reading turns into its error text, so refusals are compared as well. The lambda
    // captures nothing, which lets all threads call the same one.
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
    // All result lists exist before the first thread starts, so the vector never reallocates. Each
    // thread appends only to its own entry and needs no lock.
    std::vector<QList<QByteArray>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The thread number is copied because the loop goes on changing it. All else is taken by
        // reference and must outlive the threads.
        threads.emplace_back([&, t] {
            // Each thread starts at another file so that different files are read at the same moment.
            for (int round = 0; round < rounds; ++round) {
                // at() reads the shared list without detaching it, which a non-const operator[]
                // might do from several threads at once.
                for (qsizetype i = 0; i < files.size(); ++i)
                    results[t].append(serialized(files.at((i + t) % files.size())));
            }
        });
    }
    // Results may be read only after the join. A return before it would destroy joinable threads
    // and end the program, so no ASSERT may stand between start and join.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t) {
        ASSERT_EQ(results[t].size(), files.size() * rounds);
        // This repeats the offset used by the thread. With 12 files, thread 3 and k = 22, 22 % 12
        // is 10, plus 3 is 13, so file 1 is expected.
        for (qsizetype k = 0; k < results[t].size(); ++k)
            EXPECT_EQ(results[t].at(k), expected.at((k % files.size() + t) % files.size()))
                << "thread " << t << " read " << k;
    }
}

// Everything the intake shows of one file, as text: checks, tiers and the shared ICU formatters.
QByteArray intakeText(const QByteArray& bytes)
{
    const EInvoiceParser::Result result = EInvoiceParser::parse(bytes, u"eingang"_qs);
    // The error is returned as text since this also runs on worker threads. The test rules out
    // this path by looking for "Kernangaben" in the expected texts.
    if (const auto* error = std::get_if<EInvoiceParseError>(&result))
        return error->errorDescription().toUtf8();
    const EInvoiceDocument& document = std::get<EInvoiceDocument>(result);
    QStringList lines { document.documentKindText(), Formatters::preciseAmount(document.totals.due, document.currencyCode),
        CodeLists::countryName(document.seller.address.countryCode).value_or(u"-"_qs), Formatters::date(document.issueDate) };
    for (const CheckResult& check : CalculationChecker::check(document))
        lines.append(check.title + u' ' + check.detail.value_or(QString()));
    for (const SkontoParser::Tier& tier : SkontoParser::parse(document))
        lines.append(Formatters::percent(tier.percent) + u' ' + Formatters::amount(tier.amountAfterDiscount(document.totals.due), document.currencyCode));
    return lines.join(u'\n').toUtf8();
}

TEST(ConcurrentReadTest, ThreadsCheckAndFormatAlike)
{
    QList<QByteArray> files;
    // One PDF and three XML files, so both ways of reading run side by side. With 8 threads and 4
    // files, two threads start at each file.
    for (const QString& path : { QStringLiteral(PDF_FIXTURES_DIR "/owner-password.pdf"), QStringLiteral(EN16931_EXAMPLES_DIR "/cii/CII_example1.xml"),
             QStringLiteral(EN16931_EXAMPLES_DIR "/ubl/ubl-tc434-example2.xml"), QStringLiteral(EN16931_EXAMPLES_DIR "/ubl/ubl-tc434-creditnote1.xml") }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        files.append(file.readAll());
    }
    QList<QByteArray> expected;
    for (const QByteArray& bytes : files) {
        expected.append(intakeText(bytes));
        // A reading with its checks, not a refusal.
        EXPECT_TRUE(expected.last().contains("Kernangaben")) << expected.last().constData();
    }
    constexpr int threadCount = 8;
    std::vector<QList<QByteArray>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                for (qsizetype i = 0; i < files.size(); ++i)
                    results[t].append(intakeText(files.at((i + t) % files.size())));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t) {
        // Each list holds 5 × 4 = 20 texts. For thread 6 and k = 5 the index is (1 + 6) % 4, so
        // file 3.
        for (qsizetype k = 0; k < results[t].size(); ++k)
            EXPECT_EQ(results[t].at(k), expected.at((k % files.size() + t) % files.size())) << "thread " << t << " read " << k;
    }
}

} // namespace
