// The supplier picker's rows: natural name order, the trimmed search with the IBAN rule, the clearing
// row, the empty state and the draft a new supplier starts from.
#include "partners/SupplierPickerModel.h"

#include "StoreTestSupport.h"
#include "model/Supplier.h"

#include <QCoreApplication>

namespace {

using Kind = SupplierPickerModel::RowKind;

// Checks the rows a supplier picker offers and the draft it hands on for a new supplier. Suppliers
// are stored and saved first, then a model is built over the same context, and search text and
// selection are set on it as a view would. Besides suppliers the rows can hold a clearing row at
// the top and a notice when nothing matches, so a row number is not a supplier's position;
// kindAt() and supplierAt() tell them apart.
class SupplierPickerModelTest : public StoreTest
{
protected:
    Supplier* stored(const QString& name, const QString& iban = {})
    {
        auto* supplier = view().insert<Supplier>();
        supplier->setName(name);
        // Without an IBAN the attribute is left unset instead of being given an empty string.
        if (!iban.isEmpty())
            supplier->setIban(iban);
        return supplier;
    }

    // The texts of the clearing row and of the empty result come through the same role, so they
    // appear in the expected lists beside supplier names.
    static QStringList rows(const SupplierPickerModel& model)
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.index(row).data(SupplierPickerModel::NameRole).toString());
        return names;
    }
};

// "  Anton  " is listed trimmed. "Papierkorb" is left out for its trash date and "Fremd" for
// belonging to another company.
TEST_F(SupplierPickerModelTest, LiveSuppliersOfTheCompanyInNaturalOrder)
{
    stored(QStringLiteral("Lieferant 10"));
    stored(QStringLiteral("lieferant 2"));
    stored(QStringLiteral("  Anton  "));
    stored(QStringLiteral("Papierkorb"))->setTrashedAt(Date::now());
    stored(QStringLiteral("Fremd"))->setCompanyID(QUuid::createUuid());
    ASSERT_SAVED(view());
    SupplierPickerModel model(view(), CompanyScope::main());
    EXPECT_EQ(rows(model), (QStringList{QStringLiteral("Anton"), QStringLiteral("lieferant 2"), QStringLiteral("Lieferant 10")}));
    EXPECT_EQ(model.kindAt(0), Kind::supplier);
}

TEST_F(SupplierPickerModelTest, SearchIsTrimmedAndIBANsIgnoreBlanksOnBothSides)
{
    // One IBAN is stored compact and one in groups, each searched for in the other form.
    stored(QStringLiteral("Kunz"), QStringLiteral("DE89370400440532013000"));
    stored(QStringLiteral("Maier"), QStringLiteral("DE02 1203 0000 0000 2020 51"));
    ASSERT_SAVED(view());
    SupplierPickerModel model(view(), CompanyScope::main());
    struct Case
    {
        QString search;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("  kunz "), {QStringLiteral("Kunz")}},
        {QStringLiteral("   "), {QStringLiteral("Kunz"), QStringLiteral("Maier")}},
        {QStringLiteral("de89 3704 0044"), {QStringLiteral("Kunz")}},
        {QStringLiteral("DE0212030000"), {QStringLiteral("Maier")}},
        {QStringLiteral("Schulz"), {QStringLiteral("Keine Lieferanten gefunden")}},
    };
    for (const Case& c : cases) {
        model.setSearchText(c.search);
        EXPECT_EQ(rows(model), c.expected) << qPrintable(c.search);
    }
    // The model still holds the last search of the table, "Schulz", so the case without a match
    // has to stay last. The notice row has no supplier behind it.
    EXPECT_EQ(model.kindAt(0), Kind::noResults);
    EXPECT_EQ(model.supplierAt(0), nullptr);
}

TEST_F(SupplierPickerModelTest, TheClearingRowComesFirstWhileASupplierIsChosen)
{
    Supplier* kunz = stored(QStringLiteral("Kunz"));
    stored(QStringLiteral("Maier"));
    ASSERT_SAVED(view());
    SupplierPickerModel model(view(), CompanyScope::main());
    EXPECT_NE(model.kindAt(0), Kind::clearing);
    // Choosing a supplier puts the clearing row at 0 and moves the suppliers down by one, so Kunz
    // is now at row 1.
    model.setSelection(kunz);
    EXPECT_EQ(model.kindAt(0), Kind::clearing);
    EXPECT_EQ(model.supplierAt(1), kunz);
    EXPECT_TRUE(model.index(1).data(SupplierPickerModel::SelectedRole).toBool());
    EXPECT_FALSE(model.index(2).data(SupplierPickerModel::SelectedRole).toBool());
    // The clearing row is not subject to the search, so a choice can be undone even when nothing
    // matches.
    model.setSearchText(QStringLiteral("niemand"));
    EXPECT_EQ(rows(model), (QStringList{QStringLiteral("Keinen Lieferanten zuordnen"), QStringLiteral("Keine Lieferanten gefunden")}));

    // A chosen supplier gone to the trash is no longer listed; the clearing row still is.
    model.setSearchText(QString());
    kunz->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(model), (QStringList{QStringLiteral("Keinen Lieferanten zuordnen"), QStringLiteral("Maier")}));
}

TEST_F(SupplierPickerModelTest, EmptyStateWithoutSuppliersAndSearch)
{
    stored(QStringLiteral("Papierkorb"))->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    SupplierPickerModel model(view(), CompanyScope::main());
    // The one stored supplier is in the trash, so selecting it must not bring up a list holding
    // just a clearing row.
    model.setSelection(view().fetchFirst<Supplier>(Supplier::fetchRequest()));
    EXPECT_FALSE(model.showsList());
    EXPECT_EQ(model.rowCount(), 0);
    // Any typed text brings the list back, which then has room for the notice that nothing was
    // found.
    model.setSearchText(QStringLiteral("x"));
    EXPECT_TRUE(model.showsList());
}

// The caller's draft goes first, then the trimmed search text as the name, then an empty draft.
TEST_F(SupplierPickerModelTest, ANewSupplierStartsFromTheCallersDraftElseTheSearch)
{
    SupplierPickerModel model(view(), CompanyScope::main());
    EXPECT_EQ(model.newSupplierDraft(std::nullopt), SupplierDraft{});
    model.setSearchText(QStringLiteral("  Neue Firma GmbH \n"));
    SupplierDraft fromSearch;
    fromSearch.name = QStringLiteral("Neue Firma GmbH");
    EXPECT_EQ(model.newSupplierDraft(std::nullopt), fromSearch);
    SupplierDraft caller;
    caller.name = QStringLiteral("Beleg GmbH");
    caller.iban = QStringLiteral("DE89370400440532013000");
    // The search text is still set here; the caller's draft comes back whole, its name not
    // replaced by the search.
    EXPECT_EQ(model.newSupplierDraft(caller), caller);
}

} // namespace
