// Every row delegate of the program keeps the dots of capital umlauts: each draws its row once with
// "Ölmühle Äpfel Übersetzung" and once with the same letters undotted where it shows a name, and
// the two rows differ in as many pixel rows as the name's face draws the dots with room all round.
// The cards of the CSV import's preview are checked the same way over a read file in its own test.
#include "ShellFixture.h"
#include "UmlautDots.h"

#include "app/SidebarRowDelegate.h"
#include "app/TrashRowDelegate.h"
#include "app/logic/TrashListModel.h"
#include "catalog/CatalogRowsModel.h"
#include "catalog/views/CatalogRowDelegate.h"
#include "expenses/ExpenseRowsModel.h"
#include "expenses/views/ExpenseRowDelegate.h"
#include "lists/DocumentRowsModel.h"
#include "lists/views/InvoiceRowDelegate.h"
#include "lists/views/QuoteRowDelegate.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "partners/ClientListModel.h"
#include "partners/SupplierListModel.h"
#include "partners/views/ClientRowCardDelegate.h"
#include "partners/views/PartnerPickerRowDelegate.h"
#include "partners/views/SupplierRowCardDelegate.h"
#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringListModel.h"
#include "recurring/views/RecurringRowCardDelegate.h"
#include "ui/views/ScaledFont.h"

#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <functional>
#include <memory>

namespace {

// Paints list rows off screen and compares the pictures. A table pairs each delegate with the font
// of its name and a function that draws one row for a given name. Delegates that read plain item
// roles get a one-row item model, while the invoice, quote and expense cards get objects inserted
// through the fixture's view. Both ways end in paintRow, and the test draws each case twice and
// counts the pixel rows that differ.
constexpr int rowWidth = 720;

// The row of `index` as the delegate paints it into a list of the row width.
QImage paintRow(QAbstractItemDelegate& delegate, const QModelIndex& index)
{
    // The option is filled by hand because no view is there to do it: font and palette come from
    // the application, and the state is enabled without selection or hover.
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled;
    // The width has to be set before sizeHint is asked, since a delegate may work out its height
    // from it. The height of 1 only holds the place until the next line.
    option.rect = QRect(0, 0, rowWidth, 1);
    // A hint of 60 gives a picture of 720 by 60; a hint below 24, even an invalid one of -1, gives
    // 720 by 24, so the image is not empty.
    option.rect.setHeight(std::max(24, delegate.sizeHint(option, index).height()));
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without the fill, two pictures of the same row could
    // differ where the delegate paints nothing, and those rows would be counted as dots.
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

// One row of item data, the name under `nameRole`.
std::unique_ptr<QStandardItemModel> oneRow(int nameRole, const QString& name, const QList<std::pair<int, QVariant>>& data)
{
    auto model = std::make_unique<QStandardItemModel>(1, 1);
    auto* item = new QStandardItem;
    // The name goes in first, so an entry of the data under the same role would replace it and
    // both pictures would show the same text.
    item->setData(name, nameRole);
    for (const auto& [role, value] : data)
        item->setData(value, role);
    // The model takes ownership of the item here, which is why the bare new needs no delete.
    model->setItem(0, 0, item);
    return model;
}

// A delegate over item data: the row painted with the name.
template <typename Delegate> std::function<QImage(const QString&)> itemRows(
    std::function<std::unique_ptr<Delegate>()> make, int nameRole, QList<std::pair<int, QVariant>> data)
{
    // Captured by value, because the returned function runs long after the arguments of itemRows
    // are gone.
    return [make, nameRole, data](const QString& name) {
        // Model and delegate are made anew for each call, so nothing a delegate might keep from
        // the dotted row can reach the plain one. The model has to outlive paintRow, which reads
        // through its index.
        const std::unique_ptr<QStandardItemModel> model = oneRow(nameRole, name, data);
        return paintRow(*make(), model->index(0, 0));
    };
}

// The helpers are public because the functions in the case table call them through a plain
// reference to this fixture, where protected members would be out of reach.
class RowDelegateDots : public ShellTest
{
public:
    // A document row card of an invoice or a quote whose client is `name`.
    QImage documentRow(DocumentRowDelegate& delegate, const QString& name, bool quote)
    {
        // Held by the common base, so that one model and one paint call serve both kinds of
        // document.
        ManagedObject* document = nullptr;
        if (quote) {
            auto* made = view().insert<Quote>();
            made->setQuoteNumber(QStringLiteral("AN-2026-0041"));
            made->setStatusRaw(QStringLiteral("sent"));
            made->setQuoteDate(Date::now());
            made->setValidUntilDate(Date::now().addingDays(20));
            made->setClientNameSnapshot(name);
            made->setGrossTotal(1534.39);
            document = made;
        } else {
            auto* made = view().insert<Invoice>();
            made->setInvoiceNumber(QStringLiteral("RE-2026-0007"));
            made->setStatusRaw(QStringLiteral("sent"));
            made->setDocumentTypeRaw(QStringLiteral("standard"));
            made->setInvoiceDate(Date::now());
            // Due 14 days from today, so the invoice is not past its date whenever the test runs.
            // The quote's end of validity, 20 days ahead, is set the same way.
            made->setDueDate(Date::now().addingDays(14));
            made->setClientNameSnapshot(name);
            made->setGrossTotal(1534.39);
            document = made;
        }
        // Each call inserts another document, but the model gets just this one, so row 0 is the
        // document made above.
        DocumentRowsModel model;
        model.setRows({ document });
        return paintRow(delegate, model.index(0, 0));
    }

    // Draws an expense card whose seller is the name. Everything else is set the same way on both
    // calls, so the pictures can differ only through the name.
    QImage expenseRow(bool compact, const QString& name)
    {
        auto* expense = view().insert<Expense>();
        expense->setDocumentKindRaw(QStringLiteral("invoice"));
        expense->setInvoiceDate(Date::now());
        expense->setCurrencyCode(QStringLiteral("EUR"));
        expense->setSellerName(name);
        // The figures agree with each other, as 0.19 of 100 is 19. EXPECT is used because ASSERT
        // returns without a value and does not compile in a function that returns an image.
        EXPECT_TRUE(expense->applyVATLines({ ExpenseVATLine { 0.19, 100, 19 } }).ok());
        expense->setPaymentStatusRaw(QStringLiteral("open"));
        expense->setReviewedAt(Date::now());
        ExpenseRowsModel model;
        model.setRows({ expense });
        ExpenseRowDelegate delegate;
        // Set before paintRow, which asks for the size hint first, so that height and painting
        // follow the same mode.
        delegate.setCompact(compact);
        return paintRow(delegate, model.index(0, 0));
    }
};

// The font must be the one the delegate really uses for the name. It decides how many dot rows are
// expected, so another face or size would set the wrong measure.
struct DelegateCase
{
    const char* name;
    // The face the delegate sets the name in.
    FontSpec font;
    // Takes the fixture because the document and expense cards insert objects through it; the
    // other cases ignore it.
    std::function<QImage(RowDelegateDots&, const QString& name)> draw;
};

TEST_F(RowDelegateDots, EveryRowDelegateKeepsTheDotsOfCapitalUmlauts)
{
    using Kind = PartnerPickerRowDelegate::Kind;
    // Gives the drawing functions that need only a name the signature of the table. The inner
    // lambda copies the function, since the temporary it came from is gone when the loop runs.
    const auto items = [](auto draw) { return [draw](RowDelegateDots&, const QString& name) { return draw(name); }; };
    // Roles passed to a delegate and roles in its data must match: the sidebar delegate is built
    // with Qt::UserRole + 7, and its item carries a value under that same role.
    const DelegateCase cases[] = {
        { "sidebar row", { TextStyle::Body },
            items(itemRows<SidebarRowDelegate>([] { return std::make_unique<SidebarRowDelegate>(Qt::UserRole + 7); },
                Qt::DisplayRole, { { Qt::UserRole + 7, 1 }, { Qt::FontRole, ScaledFont::font({ TextStyle::Body }) } })) },
        { "trash row", { TextStyle::Body, QFont::DemiBold, true },
            items(itemRows<TrashRowDelegate>([] { return std::make_unique<TrashRowDelegate>(); }, TrashListModel::TitleRole,
                { { TrashListModel::RowKindRole, int(TrashListModel::RowKind::record) },
                    { TrashListModel::SubtitleRole, QStringLiteral("RE-2026-0003") },
                    { TrashListModel::AmountRole, QStringLiteral("120,00 €") },
                    { TrashListModel::BadgeRole, QStringLiteral("Rechnung") },
                    { TrashListModel::RetentionRole, QStringLiteral("Noch 30 Tage") } })) },
        { "catalog card", { TextStyle::Body, QFont::DemiBold },
            items(itemRows<CatalogRowDelegate>(
                [] { return std::make_unique<CatalogRowDelegate>(CatalogRowDelegate::Style::list); }, CatalogRowsModel::TitleRole,
                { { CatalogRowsModel::KindRole, int(CatalogRowsModel::RowKind::item) },
                    { CatalogRowsModel::SymbolRole, QStringLiteral("cube") },
                    { CatalogRowsModel::PriceTextRole, QStringLiteral("48,00 €") },
                    { CatalogRowsModel::UnitTextRole, QStringLiteral("m²") } })) },
        { "catalog picker row", { TextStyle::Subheadline, QFont::DemiBold },
            items(itemRows<CatalogRowDelegate>(
                [] { return std::make_unique<CatalogRowDelegate>(CatalogRowDelegate::Style::picker); }, CatalogRowsModel::TitleRole,
                { { CatalogRowsModel::KindRole, int(CatalogRowsModel::RowKind::item) },
                    { CatalogRowsModel::SymbolRole, QStringLiteral("cube") },
                    { CatalogRowsModel::PriceTextRole, QStringLiteral("48,00 €") } })) },
        { "partner picker row", { TextStyle::Body, QFont::Medium },
            items(itemRows<PartnerPickerRowDelegate>(
                [] { return std::make_unique<PartnerPickerRowDelegate>(PartnerPickerRowDelegate::Detail::always); },
                PartnerPickerRowDelegate::NameRole,
                { { PartnerPickerRowDelegate::KindRole, int(Kind::record) },
                    { PartnerPickerRowDelegate::DetailRole, QStringLiteral("Berlin") } })) },
        { "client card", { TextStyle::Body, QFont::DemiBold },
            items(itemRows<ClientRowCardDelegate>([] { return std::make_unique<ClientRowCardDelegate>(); },
                ClientListModel::NameRole,
                { { ClientListModel::InitialsRole, QStringLiteral("ÖA") }, { ClientListModel::IsCompanyRole, true },
                    { ClientListModel::PlaceRole, QStringLiteral("Berlin") }, { ClientListModel::InvoiceCountRole, 2 },
                    { ClientListModel::CountTextRole, QStringLiteral("2 Rechnungen") },
                    { ClientListModel::TotalTextRole, QStringLiteral("1.200,00 €") } })) },
        { "supplier card", { TextStyle::Body, QFont::DemiBold },
            items(itemRows<SupplierRowCardDelegate>([] { return std::make_unique<SupplierRowCardDelegate>(); },
                SupplierListModel::NameRole,
                { { SupplierListModel::BadgeRole, QStringLiteral("ÖA") },
                    { SupplierListModel::CityLineRole, QStringLiteral("Berlin") },
                    { SupplierListModel::CountTextRole, QStringLiteral("3 Ausgaben") },
                    { SupplierListModel::TotalTextRole, QStringLiteral("300,00 €") } })) },
        { "recurring card", { TextStyle::Body, QFont::DemiBold },
            items(itemRows<RecurringRowCardDelegate>([] { return std::make_unique<RecurringRowCardDelegate>(); },
                RecurringListModel::NameRole,
                { { RecurringListModel::ActiveRole, true }, { RecurringListModel::IntervalRole, int(RecurrenceInterval::monthly) },
                    { RecurringListModel::IntervalTitleRole, QStringLiteral("Monatlich") },
                    { RecurringListModel::GrossTextRole, QStringLiteral("119,00 €") },
                    { RecurringListModel::HasClientRole, true },
                    { RecurringListModel::ClientTextRole, QStringLiteral("Kunstverein Basel") },
                    { RecurringListModel::NextTextRole, QStringLiteral("Nächste: 01.02.2027") } })) },
        { "invoice card", { TextStyle::Subheadline },
            [](RowDelegateDots& test, const QString& name) {
                InvoiceRowDelegate delegate;
                return test.documentRow(delegate, name, false);
            } },
        { "compact invoice card", { TextStyle::Subheadline },
            [](RowDelegateDots& test, const QString& name) {
                InvoiceRowDelegate delegate;
                // The same document data as the case above, drawn in the compact form, which may
                // lay out its name differently.
                delegate.setCompact(true);
                return test.documentRow(delegate, name, false);
            } },
        { "quote card", { TextStyle::Subheadline },
            [](RowDelegateDots& test, const QString& name) {
                QuoteRowDelegate delegate;
                return test.documentRow(delegate, name, true);
            } },
        { "expense card", { TextStyle::Body, QFont::DemiBold },
            [](RowDelegateDots& test, const QString& name) { return test.expenseRow(false, name); } },
        { "compact expense card", { TextStyle::Body, QFont::DemiBold },
            [](RowDelegateDots& test, const QString& name) { return test.expenseRow(true, name); } },
    };
    for (const DelegateCase& entry : cases) {
        // Puts the name of the case into each failure message; without it the shared checks below
        // would not tell which delegate failed.
        SCOPED_TRACE(entry.name);
        const QImage dotted = entry.draw(*this, UmlautDots::dotted);
        const QImage plain = entry.draw(*this, UmlautDots::plain);
        // The comparison goes row by row, so it means something only for pictures of one size. A
        // delegate whose height changes with the dots stops the test here.
        ASSERT_EQ(dotted.size(), plain.size());
        const int free = UmlautDots::freeDotRows(ScaledFont::font(entry.font));
        // With 0 expected rows the last check would hold for any picture, even one with its dots
        // cut off.
        ASSERT_GT(free, 0) << "the face draws dots apart from the letters";
        const int differing = UmlautDots::differingRows(dotted, plain);
        // Tells a name that is not drawn at all from one that is clipped: with no name the two
        // pictures are equal and the count is 0.
        EXPECT_GT(differing, 0) << "the row shows the name";
        // If the face has 3 free dot rows and the delegate clips two of them, only 1 row differs
        // and the check fails. More than 3 is fine, since lowercase umlauts can add rows of their
        // own.
        EXPECT_GE(differing, free) << "the capitals lost their dots";
    }
}

} // namespace
