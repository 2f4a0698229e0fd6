// Paths of the expenses' originals inside archives: the name's parts, the extension by type or file
// name, and numbers for paths already taken without regard to case.
#include "backup/AccountingOriginals.h"

#include "model/Expense.h"
#include "model/ExpenseDocument.h"

#include <gtest/gtest.h>

namespace {

using namespace AccountingExporter;

QTimeZone zone()
{
    return QTimeZone("Europe/Berlin");
}

// Noon of the day in the zone the names are given in, as the save path stores a day there.
Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), zone()));
}

struct Case
{
    ExpenseNaming expense;
    OriginalFileInfo original;
};

Case make(qint64 key, const QString& uuid, std::optional<Date> invoiceDate, const QString& seller,
    std::optional<QString> sha256 = QStringLiteral("ab12cd34ef56"))
{
    Case item;
    item.expense.expenseID = ObjectID::permanent(Expense::entityDescription(), key);
    item.expense.id = QUuid::fromString(uuid);
    item.expense.invoiceDate = invoiceDate;
    item.expense.sellerDisplayName = seller;
    item.original.expenseID = item.expense.expenseID;
    item.original.documentID = ObjectID::permanent(ExpenseDocument::entityDescription(), key);
    item.original.contentType = QStringLiteral("com.adobe.pdf");
    item.original.sha256 = std::move(sha256);
    return item;
}

} // namespace

TEST(AccountingOriginals, AnOriginalIsNamedByDayNumberSellerAndDigest)
{
    Case item = make(1, QStringLiteral("0F000000-0000-4000-8000-000000000000"), day(2025, 1, 31), QStringLiteral("Müller & Söhne GmbH"));
    item.expense.internalNumber = QStringLiteral("E/2025/7");
    EXPECT_EQ(originalPath(item.expense, item.original, zone()), QStringLiteral("Ausgaben/2025-01-31_E-2025-7_Mueller-Soehne-GmbH_ab12cd34.pdf"));

    // Without day, number and digest the name is the seller and the document's id in lower case.
    Case bare = make(2, QStringLiteral("0F000000-0000-4000-8000-000000000000"), std::nullopt, QStringLiteral("Bäcker"), std::nullopt);
    bare.original.documentUUID = QUuid::fromString(QStringLiteral("ABCDEF12-3456-4789-8abc-def012345678"));
    EXPECT_EQ(originalPath(bare.expense, bare.original, zone()), QStringLiteral("Ausgaben/Baecker_abcdef12.pdf"));

    // The stored digest passes the safe-name rule like every other component: it never leaves the folder.
    Case hostile = make(3, QStringLiteral("0F000000-0000-4000-8000-000000000000"), day(2025, 2, 4), QStringLiteral("Hacker"),
        QStringLiteral("../../x/"));
    EXPECT_EQ(originalPath(hostile.expense, hostile.original, zone()), QStringLiteral("Ausgaben/2025-02-04_Hacker_x.pdf"));
}

TEST(AccountingOriginals, TheDayIsThatOfTheZone)
{
    // 23:30 UTC on 31 January is already 1 February in Berlin.
    Case late = make(1, QStringLiteral("0F000000-0000-4000-8000-000000000000"),
        Date::fromDateTime(QDateTime(QDate(2025, 1, 31), QTime(23, 30), QTimeZone::utc())), QStringLiteral("Kiosk"));
    EXPECT_EQ(originalPath(late.expense, late.original, zone()), QStringLiteral("Ausgaben/2025-02-01_Kiosk_ab12cd34.pdf"));
    EXPECT_EQ(originalPath(late.expense, late.original, QTimeZone::utc()), QStringLiteral("Ausgaben/2025-01-31_Kiosk_ab12cd34.pdf"));
}

TEST(AccountingOriginals, AnExpenseKeepsTheOriginalImportedFirst)
{
    const ObjectID expenseID = ObjectID::permanent(Expense::entityDescription(), 1);
    const auto original = [&](qint64 key, std::optional<Date> importedAt) {
        OriginalFileInfo info;
        info.documentID = ObjectID::permanent(ExpenseDocument::entityDescription(), key);
        info.expenseID = expenseID;
        info.importedAt = importedAt;
        return info;
    };
    struct Row
    {
        QList<OriginalFileInfo> added;
        qint64 kept;
    };
    const QList<Row> rows {
        { { original(1, day(2025, 3, 2)), original(2, day(2025, 3, 1)) }, 2 },
        { { original(1, day(2025, 3, 1)), original(2, day(2025, 3, 2)) }, 1 },
        // The same moment: the one added first.
        { { original(1, day(2025, 3, 1)), original(2, day(2025, 3, 1)) }, 1 },
        // No moment counts as the earliest.
        { { original(1, day(2025, 3, 1)), original(2, std::nullopt), original(3, day(2025, 1, 1)) }, 2 },
    };
    for (const Row& row : rows) {
        QHash<ObjectID, OriginalFileInfo> originals;
        for (const OriginalFileInfo& info : row.added)
            keepFirstImported(originals, info);
        ASSERT_EQ(originals.size(), 1);
        EXPECT_EQ(originals.value(expenseID).documentID.primaryKey(), row.kept);
    }
}

TEST(AccountingOriginals, TheExtensionComesFromTheTypeElseTheFileNameElseBin)
{
    struct Row
    {
        std::optional<QString> contentType;
        std::optional<QString> fileName;
        QString extension;
    };
    const QList<Row> rows {
        { QStringLiteral("com.adobe.pdf"), QStringLiteral("scan.JPEG"), QStringLiteral("pdf") },
        // The system's file-type table names the extension, not the MIME database ("jpg", "tif").
        { QStringLiteral("public.jpeg"), QStringLiteral("scan.jpg"), QStringLiteral("jpeg") },
        { QStringLiteral("public.tiff"), std::nullopt, QStringLiteral("tiff") },
        // A type the table only knows through the MIME database has no preferred extension of its own.
        { QStringLiteral("mime.application/msword"), QStringLiteral("Rechnung.DOC"), QStringLiteral("doc") },
        { std::nullopt, QStringLiteral("scan.JPEG"), QStringLiteral("jpeg") },
        { QStringLiteral("org.example.unknown"), QStringLiteral("beleg.Tiff"), QStringLiteral("tiff") },
        { std::nullopt, QStringLiteral("ohne Endung"), QStringLiteral("bin") },
        { std::nullopt, std::nullopt, QStringLiteral("bin") },
        { std::nullopt, QStringLiteral("archiv.verylongextension"), QStringLiteral("verylong") },
    };
    for (const Row& row : rows) {
        OriginalFileInfo original;
        original.contentType = row.contentType;
        original.fileName = row.fileName;
        EXPECT_EQ(originalExtension(original), row.extension) << qPrintable(row.fileName.value_or(QStringLiteral("-")));
    }
}

TEST(AccountingOriginals, APathTakenInAnyCaseGetsTheNextNumberBeforeItsExtension)
{
    const Date sameDay = day(2025, 3, 1);
    QList<Case> cases {
        make(1, QStringLiteral("C0000000-0000-4000-8000-000000000000"), sameDay, QStringLiteral("Kiosk")),
        make(2, QStringLiteral("A0000000-0000-4000-8000-000000000000"), sameDay, QStringLiteral("Kiosk")),
        make(3, QStringLiteral("B0000000-0000-4000-8000-000000000000"), sameDay, QStringLiteral("KIOSK")),
        // Earlier: first, whatever its id.
        make(4, QStringLiteral("F0000000-0000-4000-8000-000000000000"), day(2025, 2, 1), QStringLiteral("Kiosk")),
        // No original: no path, and no number taken.
        make(5, QStringLiteral("10000000-0000-4000-8000-000000000000"), sameDay, QStringLiteral("Kiosk")),
    };
    QList<ExpenseNaming> expenses;
    QHash<ObjectID, OriginalFileInfo> originals;
    for (const Case& item : cases) {
        expenses.append(item.expense);
        if (item.expense.expenseID.primaryKey() != 5)
            originals.insert(item.expense.expenseID, item.original);
    }
    const QHash<ObjectID, QString> paths = originalPaths(expenses, originals, zone());
    const auto pathOf = [&](int index) { return paths.value(cases.at(index).expense.expenseID); };
    EXPECT_EQ(paths.size(), 4);
    EXPECT_EQ(pathOf(3), QStringLiteral("Ausgaben/2025-02-01_Kiosk_ab12cd34.pdf"));
    EXPECT_EQ(pathOf(1), QStringLiteral("Ausgaben/2025-03-01_Kiosk_ab12cd34.pdf"));
    EXPECT_EQ(pathOf(2), QStringLiteral("Ausgaben/2025-03-01_KIOSK_ab12cd34-2.pdf"));
    EXPECT_EQ(pathOf(0), QStringLiteral("Ausgaben/2025-03-01_Kiosk_ab12cd34-3.pdf"));
    EXPECT_FALSE(paths.contains(cases.at(4).expense.expenseID));
}
