// The nature-of-operations picker with its notice on VAT on debits, and the delivery address fields
// with the take-over of the client's address, on their own as every editor that shows them uses them.
#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "invoices/editor_views/DeliveryAddressFields.h"
#include "invoices/views/OperationNaturePicker.h"
#include "model/Client.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StyledLabel.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Picks the option with the given label from the dropdown's menu, as a click on it would.
void pick(ModernDropdown& dropdown, const QString& label)
{
    // The menu is filled anew for every pick, so the search runs over the options the dropdown
    // offers at that moment.
    QMenu menu;
    dropdown.populateMenu(menu);
    for (QAction* action : menu.actions()) {
        if (action->text() == label) {
            // trigger() emits the action's triggered signal without opening a menu. The return
            // ends the walk there, so a label that occurred twice would be picked once.
            action->trigger();
            return;
        }
    }
    // Reached when no label matched. The failure is non-fatal: the test goes on, and its later
    // expectations show what the missing choice led to.
    ADD_FAILURE() << "no option " << label.toStdString();
}

// Expected labels come from the nature itself, so the comparisons hold in whatever interface
// language the test runs.
QString natureLabel(OperationNature nature)
{
    return nature.localizedName();
}

} // namespace

TEST(OperationNaturePickerTest, TheNoticeOnVATOnDebitsShowsOnlyWhereAllowedAndServicesAreIncluded)
{
    struct Case
    {
        bool allowed;
        OperationNature nature;
        bool shown;
    };
    // Goods stay without the notice even with leave, and services and mixed lose it without leave:
    // both conditions have to hold together.
    for (const Case& c : { Case { true, OperationNature::goods, false }, Case { true, OperationNature::services, true },
             Case { true, OperationNature::mixed, true }, Case { false, OperationNature::services, false },
             Case { false, OperationNature::mixed, false } }) {
        SCOPED_TRACE(c.nature.rawValue().toStdString() + (c.allowed ? " allowed" : " not allowed"));
        OperationNaturePicker picker(c.nature, c.allowed);
        // The picker is not shown here, so isVisible() would be false in every case. isVisibleTo()
        // asks whether the notice would appear once its picker does.
        EXPECT_EQ(picker.notice()->isVisibleTo(&picker), c.shown);
        EXPECT_EQ(picker.dropdown()->shownText(), natureLabel(c.nature));
    }
}

TEST(OperationNaturePickerTest, ChoosingServicesAfterGoodsShowsTheNoticeAtOnceAndReportsTheChoice)
{
    OperationNaturePicker picker(OperationNature::goods, true);
    // From here on the test reads isVisible(), which needs the picker itself on screen.
    picker.show();
    // The spy has to exist before the first pick, as it records just the signals sent after its
    // creation.
    QSignalSpy chosen(&picker, &OperationNaturePicker::natureChosen);
    EXPECT_FALSE(picker.notice()->isVisible());
    // The options come in their fixed order, each in its German name.
    QMenu menu;
    picker.dropdown()->populateMenu(menu);
    QStringList labels;
    for (QAction* action : menu.actions())
        labels.append(action->text());
    EXPECT_EQ(labels, (QStringList { natureLabel(OperationNature::goods), natureLabel(OperationNature::services),
                          natureLabel(OperationNature::mixed) }));

    pick(*picker.dropdown(), natureLabel(OperationNature::services));
    EXPECT_TRUE(picker.notice()->isVisible());
    // Fatal on purpose: first() on an empty spy would be undefined behaviour.
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().value<OperationNature>(), OperationNature::services);
    EXPECT_EQ(picker.nature(), OperationNature::services);
    EXPECT_EQ(picker.notice()->text(), LocalizedStrings::text(QStringLiteral("operationNature.vatOnDebitsNotice")));

    // The same choice again is no change; the caller withdrawing its leave hides the notice.
    pick(*picker.dropdown(), natureLabel(OperationNature::services));
    // The spy's count runs on from the first pick, so 1 means that the repeated pick sent nothing.
    EXPECT_EQ(chosen.size(), 1);
    // Services are still chosen here, so the setter alone has to hide the notice.
    picker.setShowsVATOnDebitsNotice(false);
    EXPECT_FALSE(picker.notice()->isVisible());
    // Leave is given back before goods are picked; otherwise the notice would be hidden already
    // and the last check would prove nothing about the choice.
    picker.setShowsVATOnDebitsNotice(true);
    pick(*picker.dropdown(), natureLabel(OperationNature::goods));
    EXPECT_FALSE(picker.notice()->isVisible());
}

// Choosing goods takes the notice away and services bring it back, where the caller allows it:
// the field below the picker stays where it is.
TEST(OperationNaturePickerTest, TheNoticeComingOrGoingMovesNothingBelowThePicker)
{
    // The form lives on the stack and owns the layout and the widgets added to it, so the plain
    // new calls below need no delete.
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* picker = new OperationNaturePicker(OperationNature::goods, true);
    column->addWidget(picker);
    column->addWidget(new QLineEdit(QStringLiteral("Leistungsort")));
    // The stretch takes the spare height of the form. Without it the picker and the field would
    // share that height, and their positions would depend on how it is divided.
    column->addStretch(1);
    form.resize(420, 300);
    form.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form.isVisible(); }));
    // A step has a name, an action and the condition that shows it has taken effect. Starting from
    // goods, the notice comes, goes and comes again, so both directions are covered.
    const QList<LayoutCheck::Step> steps {
        { QStringLiteral("services"), [&] { pick(*picker->dropdown(), natureLabel(OperationNature::services)); },
            [&] { return picker->notice()->isVisible(); } },
        { QStringLiteral("goods"), [&] { pick(*picker->dropdown(), natureLabel(OperationNature::goods)); },
            [&] { return picker->notice()->isHidden(); } },
        { QStringLiteral("mixed"), [&] { pick(*picker->dropdown(), natureLabel(OperationNature::mixed)); },
            [&] { return picker->notice()->isVisible(); } },
    };
    // An empty result means that nothing moved in any step. TALLWICK_PNG_DIR has to be defined as
    // a string literal, because QStringLiteral accepts nothing else.
    EXPECT_THAT(LayoutCheck::movedThrough(&form, steps, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("operation-nature-notice")),
        testing::IsEmpty());
}

class DeliveryAddressFieldsTest : public StoreTest
{
protected:
    // The client is inserted into the test's context, which keeps it; callers must not delete it.
    // It is not saved, since the fields take it as an object.
    Client* client(const QString& country, const std::optional<QString>& additionalLine)
    {
        auto* buyer = view().insert<Client>();
        buyer->setIsCompany(true);
        buyer->setCompanyName(QStringLiteral("Kunde & Söhne KG"));
        buyer->setStreet(QStringLiteral("Hauptstraße 5"));
        // std::nullopt stands for a client without an additional line, which taking over has to
        // turn into an empty field.
        buyer->setAdditionalLine(additionalLine);
        buyer->setPostalCode(QStringLiteral("80331"));
        buyer->setCity(QStringLiteral("München"));
        buyer->setCountry(country);
        return buyer;
    }
};

TEST_F(DeliveryAddressFieldsTest, TheTakeOverButtonComesWithAClientAndGoesWithIt)
{
    DeliveryAddressFields fields(DeliveryAddress {}, QStringLiteral("DE"));
    fields.show();
    // Without a client there is nothing to take over, so the button starts hidden even though the
    // fields are on screen.
    EXPECT_FALSE(fields.takeOverButton()->isVisible());
    fields.setClient(client(QStringLiteral("DE"), std::nullopt));
    EXPECT_TRUE(fields.takeOverButton()->isVisible());
    EXPECT_EQ(fields.takeOverButton()->text(), LocalizedStrings::text(QStringLiteral("Kundenanschrift übernehmen")));
    // A null client is valid input and means that no client is chosen any more.
    fields.setClient(nullptr);
    EXPECT_FALSE(fields.takeOverButton()->isVisible());
}

// The client's country as stored: a name that resolves becomes its code, any other text is copied
// as it stands; a client without an additional line empties the typed one.
TEST_F(DeliveryAddressFieldsTest, TakingOverFillsAllSixFieldsFromTheClient)
{
    struct Case
    {
        QString storedCountry;
        QString country;
    };
    // "Deutschland" resolves to DE, AT is a code already and stays, and "Atlantis" resolves to
    // nothing and is copied unchanged.
    for (const Case& c : { Case { QStringLiteral("Deutschland"), QStringLiteral("DE") },
             Case { QStringLiteral("AT"), QStringLiteral("AT") },
             Case { QStringLiteral("Atlantis"), QStringLiteral("Atlantis") } }) {
        SCOPED_TRACE(c.storedCountry.toStdString());
        // "Tor 3" and FR are there to be overwritten: if the take-over skipped empty client values
        // or the country, they would still stand in the address.
        DeliveryAddressFields fields(
            DeliveryAddress { QString(), QString(), QStringLiteral("Tor 3"), QString(), QString(), QStringLiteral("FR") },
            QStringLiteral("DE"));
        fields.show();
        QSignalSpy edited(&fields, &DeliveryAddressFields::addressEdited);
        fields.setClient(client(c.storedCountry, std::nullopt));
        QTest::mouseClick(fields.takeOverButton(), Qt::LeftButton);
        const DeliveryAddress address = fields.address();
        EXPECT_EQ(address.name, QStringLiteral("Kunde & Söhne KG"));
        EXPECT_EQ(address.street, QStringLiteral("Hauptstraße 5"));
        EXPECT_EQ(address.additionalLine, QString());
        EXPECT_EQ(address.postalCode, QStringLiteral("80331"));
        EXPECT_EQ(address.city, QStringLiteral("München"));
        EXPECT_EQ(address.country, c.country);
        // The fields show what the address holds, and the editor hears of it once, as a whole.
        EXPECT_EQ(fields.nameField()->text(), address.name);
        EXPECT_EQ(fields.additionalField()->text(), QString());
        EXPECT_EQ(fields.cityField()->text(), QStringLiteral("München"));
        EXPECT_EQ(fields.countryField()->country(), c.country);
        // Guards last() below, which must not be called on an empty spy.
        ASSERT_FALSE(edited.isEmpty());
        // The last report has to carry the finished address, not a state with some of the fields
        // still unfilled.
        EXPECT_EQ(edited.last().first().value<DeliveryAddress>(), address);
    }
}

TEST_F(DeliveryAddressFieldsTest, TakingOverTwiceGivesTheSameAddressAndOverwritesWhatWasTypedBetween)
{
    DeliveryAddressFields fields(DeliveryAddress {}, QStringLiteral("DE"));
    fields.show();
    fields.setClient(client(QStringLiteral("DE"), QStringLiteral("Hinterhaus")));
    QTest::mouseClick(fields.takeOverButton(), Qt::LeftButton);
    // A copy, so the typing below cannot change the value that the second take-over is compared
    // with.
    const DeliveryAddress first = fields.address();
    EXPECT_EQ(first.additionalLine, QStringLiteral("Hinterhaus"));

    QLineEdit* street = fields.streetField()->lineEdit();
    street->setFocus();
    // Selecting everything makes the typed text replace the street; otherwise it would be inserted
    // into "Hauptstraße 5".
    street->selectAll();
    QTest::keyClicks(street, QStringLiteral("Lagerweg 9"));
    EXPECT_EQ(fields.address().street, QStringLiteral("Lagerweg 9")) << "typing goes straight into the address";

    QTest::mouseClick(fields.takeOverButton(), Qt::LeftButton);
    // Compares the whole address, so the additional line "Hinterhaus" has to survive the second
    // take-over as well.
    EXPECT_EQ(fields.address(), first);
    EXPECT_EQ(fields.streetField()->text(), QStringLiteral("Hauptstraße 5"));
}
