// The supplier list's cards: order and search, the figures of each card and how they follow the
// expenses, and moving a supplier to the trash with its refusal and a failed save.
#include "partners/SupplierListModel.h"

#include "SupplierFixture.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include <QSignalSpy>

namespace {

// Reads the supplier list the way its view does, through rows and roles, after storing suppliers
// and expenses with the inherited fixture helpers. A test saves its records, builds the model with
// list(), and then either reads it or goes on changing the store to see the rows follow. Rows come
// in natural name order, not in the order of insertion, so names() and rowOf() translate between
// the two. The trash tests go through moveToTrash(), which saves by itself and reports its
// outcome.
class SupplierListModelTest : public SupplierFixture
{
protected:
    // Built on request, not in the set-up, so a test decides whether the model finds its records
    // at the start or has to notice them later.
    std::unique_ptr<SupplierListModel> list()
    {
        return std::make_unique<SupplierListModel>(view(), CompanyScope::main());
    }

    // Collecting the names in row order checks membership and order with one comparison.
    QStringList names(const SupplierListModel& model)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.index(row).data(SupplierListModel::NameRole).toString());
        return result;
    }

    // Gives -1 for a name that is not listed.
    int rowOf(const SupplierListModel& model, const QString& name) { return int(names(model).indexOf(name)); }
};

// Natural order ignores case and compares digits as numbers, so "lager 2" precedes "Lager 10". A
// plain comparison of characters would put "Lager 10" first, for its capital L alone.
TEST_F(SupplierListModelTest, ListsLiveSuppliersInNaturalOrderWithoutTrashedOnes)
{
    supplier(QStringLiteral("Lager 10"));
    supplier(QStringLiteral("lager 2"));
    supplier(QStringLiteral("Adler Papier"));
    supplier(QStringLiteral("Alt GmbH"))->setTrashedAt(Date::now());
    ASSERT_SAVED(view());

    auto model = list();
    EXPECT_EQ(names(*model), QStringList({QStringLiteral("Adler Papier"), QStringLiteral("lager 2"), QStringLiteral("Lager 10")}));
}

TEST_F(SupplierListModelTest, SearchIsTrimmedAndMatchesIbanIgnoringSpacesOnBothSides)
{
    // One IBAN is stored in groups and the other without blanks, and the queries are written the
    // opposite way round. Removing blanks on one side only would fail one of the two.
    Supplier* grouped = supplier(QStringLiteral("Kunz GmbH"));
    grouped->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    grouped->setCity(QStringLiteral("München"));
    Supplier* compact = supplier(QStringLiteral("Bauer KG"));
    compact->setIban(QStringLiteral("AT611904300234573201"));
    compact->setEmail(QStringLiteral("rechnung@bauer.at"));
    ASSERT_SAVED(view());
    auto model = list();

    // Letter case is ignored, so "BAUER.AT" finds the e-mail address, but umlauts are not folded:
    // "Munchen" does not find "München". A query of blanks lists everyone.
    const struct {
        QString query;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("   "), {QStringLiteral("Bauer KG"), QStringLiteral("Kunz GmbH")}},
        {QStringLiteral("  münchen\t"), {QStringLiteral("Kunz GmbH")}},
        {QStringLiteral("Munchen"), {}},
        {QStringLiteral("DE8937040044"), {QStringLiteral("Kunz GmbH")}},
        {QStringLiteral("at61 1904 3002"), {QStringLiteral("Bauer KG")}},
        {QStringLiteral("BAUER.AT"), {QStringLiteral("Bauer KG")}},
    };
    for (const auto& test : cases) {
        // The same model takes the searches in turn, and the rows are read right after the call,
        // so the new filter has to replace the old one at once.
        model->setSearchText(test.query);
        EXPECT_EQ(names(*model), test.expected) << qPrintable(test.query);
    }
}

TEST_F(SupplierListModelTest, EmptyStateTellsNoSuppliersFromNoResultsByTheTextAsTyped)
{
    auto model = list();
    EXPECT_EQ(model->emptyState(), SupplierListModel::EmptyState::noSuppliers);
    // Two blanks filter nothing, yet they count as typed text here, so the state is noResults and
    // not noSuppliers.
    model->setSearchText(QStringLiteral("  "));
    EXPECT_EQ(model->emptyState(), SupplierListModel::EmptyState::noResults);

    model->setSearchText(QString());
    supplier(QStringLiteral("Kunz GmbH"));
    ASSERT_SAVED(view());
    // Lets queued work run, so the model can take in the saved supplier before its state is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->emptyState(), SupplierListModel::EmptyState::none);
    model->setSearchText(QStringLiteral("xyz"));
    EXPECT_EQ(model->emptyState(), SupplierListModel::EmptyState::noResults);
}

// A supplier without counted expenses shows "Neu" and no total at all, which differs from a total
// of zero: the unconverted dollar expense is counted but adds 0.
TEST_F(SupplierListModelTest, CardFiguresCountActiveExpensesAndSumTheirGross)
{
    struct Case {
        const char* name;
        QList<ExpenseValues> expenses;
        QString countText;
        QString totalText;
    };
    // The credit note is subtracted: 100 - 150.5 = -50.5, over two expenses. In the last case the
    // locked expense of 10 counts although it is in the trash, while the unlocked one of 99 does
    // not, which leaves one expense and 10.
    const QList<Case> cases = {
        {"none", {}, QStringLiteral("Neu"), QString()},
        {"one foreign unconverted", {{.gross = 80, .currency = QStringLiteral("USD")}}, QStringLiteral("1 Ausgabe"),
            CurrencyStore::format(0)},
        {"credit note lowers below zero",
            {{.gross = 100}, {.gross = 150.5, .kind = QStringLiteral("creditNote")}}, QStringLiteral("2 Ausgaben"),
            CurrencyStore::format(-50.5)},
        {"locked counts although in the trash, trashed does not",
            {{.gross = 10, .trashed = true, .locked = true}, {.gross = 99, .trashed = true}},
            QStringLiteral("1 Ausgabe"), CurrencyStore::format(10)},
    };
    for (const Case& test : cases) {
        Supplier* owner = supplier(QString::fromLatin1(test.name));
        for (const ExpenseValues& values : test.expenses)
            expense(owner, values);
    }
    // 0.1 has no exact binary form, so twelve of them need not add up to exactly 1.2; comparing
    // the formatted texts leaves room for that. Twelve also checks the plural with a two-digit
    // count.
    Supplier* many = supplier(QStringLiteral("twelve"));
    for (int i = 0; i < 12; ++i)
        expense(many, {.gross = 0.1});
    ASSERT_SAVED(view());

    auto model = list();
    for (const Case& test : cases) {
        // The row is looked up by name because the list's order is not that of the table.
        const QModelIndex index = model->index(rowOf(*model, QString::fromLatin1(test.name)));
        EXPECT_EQ(index.data(SupplierListModel::CountTextRole).toString(), test.countText) << test.name;
        EXPECT_EQ(index.data(SupplierListModel::TotalTextRole).toString(), test.totalText) << test.name;
    }
    const QModelIndex twelve = model->index(rowOf(*model, QStringLiteral("twelve")));
    EXPECT_EQ(twelve.data(SupplierListModel::CountTextRole).toString(), QStringLiteral("12 Ausgaben"));
    EXPECT_EQ(twelve.data(SupplierListModel::TotalTextRole).toString(), CurrencyStore::format(1.2));
}

TEST_F(SupplierListModelTest, CardFollowsAnExpenseAddedChangedAndTrashed)
{
    Supplier* owner = supplier(QStringLiteral("Kunz GmbH"));
    ASSERT_SAVED(view());
    // The model exists before the first expense, so the figures can only be right if it follows
    // the later saves.
    auto model = list();
    // Both lambdas ask the model for a new index on every call, so they read the present row and
    // hold no index across a change.
    const auto total = [&] { return model->index(0).data(SupplierListModel::TotalTextRole).toString(); };
    const auto count = [&] { return model->index(0).data(SupplierListModel::CountTextRole).toString(); };
    ASSERT_EQ(count(), QStringLiteral("Neu"));

    Expense* added = expense(owner, {.gross = 40});
    ASSERT_SAVED(view());
    EXPECT_EQ(count(), QStringLiteral("1 Ausgabe"));
    EXPECT_EQ(total(), CurrencyStore::format(40));

    added->setGrossTotal(42.5);
    ASSERT_SAVED(view());
    EXPECT_EQ(total(), CurrencyStore::format(42.5));

    // With its one expense in the trash the card returns to its first state, "Neu" and an empty
    // total, not to "0 Ausgaben".
    added->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    EXPECT_EQ(count(), QStringLiteral("Neu"));
    EXPECT_EQ(total(), QString());
}

// Trimming comes before the cut: taken from the untrimmed text, the two characters of "  müller\n"
// would be blanks. A name of one character gives one, an empty name gives none.
TEST_F(SupplierListModelTest, BadgeTakesTheFirstTwoCharactersOfTheTrimmedName)
{
    EXPECT_EQ(SupplierListModel::badgeText(QStringLiteral("  müller\n")), QStringLiteral("MÜ"));
    EXPECT_EQ(SupplierListModel::badgeText(QStringLiteral("x")), QStringLiteral("X"));
    EXPECT_EQ(SupplierListModel::badgeText(QString()), QString());
}

TEST_F(SupplierListModelTest, TrashMovesAFreeSupplierOutOfTheListAndSavesIt)
{
    Supplier* free = supplier(QStringLiteral("Kunz GmbH"));
    supplier(QStringLiteral("Bauer KG"));
    ASSERT_SAVED(view());
    auto model = list();

    EXPECT_EQ(model->moveToTrash(rowOf(*model, QStringLiteral("Kunz GmbH"))), SupplierTrashing::Outcome::trashed);
    QCoreApplication::processEvents();
    EXPECT_EQ(names(*model), QStringList({QStringLiteral("Bauer KG")}));
    EXPECT_TRUE(free->trashedAt().has_value());
    // The test does not save after the move, so a context without changes shows that moveToTrash()
    // did.
    EXPECT_FALSE(view().hasChanges());
}

// Card and refusal follow different rules. The trashed expense is not counted, so the card reads
// "Neu", but it still refers to the supplier and that is enough to refuse the trash.
TEST_F(SupplierListModelTest, TrashIsRefusedWhileOnlyATrashedExpenseRefersToTheSupplier)
{
    Supplier* used = supplier(QStringLiteral("Kunz GmbH"));
    expense(used, {.gross = 10, .trashed = true});
    ASSERT_SAVED(view());
    auto model = list();
    ASSERT_EQ(model->index(0).data(SupplierListModel::CountTextRole).toString(), QStringLiteral("Neu"));

    EXPECT_EQ(model->moveToTrash(0), SupplierTrashing::Outcome::refused);
    EXPECT_FALSE(used->trashedAt().has_value());
    // A refusal must leave nothing pending, or the next save would write something the user was
    // told did not happen.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(SupplierTrashing::blockedTitle(), QStringLiteral("Lieferant kann nicht gelöscht werden"));
    EXPECT_TRUE(SupplierTrashing::blockedMessage(*used).contains(QStringLiteral("„Kunz GmbH“")));
}

// A name of blanks goes into the message as empty text; the placeholder still has to be replaced
// and must not reach the user as "%@".
TEST_F(SupplierListModelTest, BlockedMessageOfANamelessSupplierNamesTheEmptyText)
{
    Supplier* nameless = supplier(QStringLiteral("  "));
    EXPECT_EQ(SupplierTrashing::blockedMessage(*nameless),
        LocalizedStrings::format(QStringLiteral("supplier.delete.blocked %@"), {QString()}));
    EXPECT_FALSE(SupplierTrashing::blockedMessage(*nameless).contains(QStringLiteral("%@")));
}

TEST_F(SupplierListModelTest, FailedTrashSaveRestoresTheSupplierAndReportsReverted)
{
    Supplier* kept = supplier(QStringLiteral("Kunz GmbH"));
    ASSERT_SAVED(view());
    auto model = list();
    // Armed after the set-up is saved, since that save would otherwise be the one to fail.
    makeNextSaveFail();

    EXPECT_EQ(model->moveToTrash(0), SupplierTrashing::Outcome::failed);
    QCoreApplication::processEvents();
    // The failed save has to take back the trash date too, or the supplier would vanish from the
    // list while still live in the store.
    EXPECT_FALSE(kept->trashedAt().has_value());
    EXPECT_EQ(names(*model), QStringList({QStringLiteral("Kunz GmbH")}));
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(m_alerts[0].first, QStringLiteral("Speichern fehlgeschlagen"));
    // Only the end of the alert is pinned, the sentence saying the change was taken back; what
    // stands before it is left open.
    EXPECT_TRUE(m_alerts[0].second.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
}

} // namespace
