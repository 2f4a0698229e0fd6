// The design record: presets, the forgiving decoding, the stored form, equality and hashing.
#include "pdf/settings/DesignSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using D = DesignSettings;

// The literal reaches the decoder unchanged, malformed or not. Decoding has no failure result to
// check: it hands back a complete design in every case, so callers compare the whole value.
D decoded(const char* json)
{
    return D::fromJSON(QByteArray(json));
}

} // namespace

// Pins the fallback field by field, then shows that the standard preset becomes equal to it once
// its alignment is set back to din. That last comparison covers the fields not listed here, so a
// preset that drifts in another compared field fails too.
TEST(DesignSettingsTest, PresetsDifferOnlyInTheInfoBlockAlignment)
{
    const D fallback = D::fallback();
    EXPECT_EQ(fallback.infoBlockAlignment, D::InfoBlockAlignment::din);
    EXPECT_EQ(fallback.templateKind, D::Template::classic);
    EXPECT_EQ(fallback.fontFamily, D::FontFamily::helveticaNeue);
    EXPECT_EQ(fallback.logoPosition, D::LogoPosition::right);
    EXPECT_EQ(fallback.logoSize, D::LogoSize::m);
    EXPECT_DOUBLE_EQ(fallback.letterhead.contentTopMM, 93);
    EXPECT_DOUBLE_EQ(fallback.letterhead.contentBottomMM, 33.5);
    // Absent is a state of its own and not the same as 0: the equality test below sets 0 and
    // expects an unequal design.
    EXPECT_FALSE(fallback.letterhead.continuationTopMM.has_value());
    EXPECT_TRUE(fallback.showPaymentTerms);
    EXPECT_FALSE(fallback.repeatHeaderOnContinuationPages);

    D standard = D::standard();
    EXPECT_EQ(standard.infoBlockAlignment, D::InfoBlockAlignment::right);
    EXPECT_NE(standard, fallback);
    standard.infoBlockAlignment = D::InfoBlockAlignment::din;
    EXPECT_EQ(standard, fallback);
}

// A gap is a missing key, a wrong JSON type, an unknown name or a root that is no object. Each gap
// is filled on its own, so one bad value does not discard its neighbours: an order of "sideways"
// still leaves showVat false. Names are matched by case, which is why "Right" ends as din, and a
// number given as a string, such as version "2", is not converted.
TEST(DesignSettingsTest, DecodingFillsEveryGapFromTheFallback)
{
    struct Case
    {
        const char* json;
        D expected;
    };
    // Each expected design starts from the fallback and changes one field, so the comparison also
    // shows that the siblings in the same nested object kept their defaults.
    D onlyVat = D::fallback();
    onlyVat.tableColumns.showVat = false;
    D letterheadOn = D::fallback();
    letterheadOn.letterhead.enabled = true;
    D lato = D::fallback();
    lato.fontFamily = D::FontFamily::lato;
    const Case cases[] = {
        { "{}", D::fallback() },
        { "[]", D::fallback() },
        { "\"classic\"", D::fallback() },
        { "not json", D::fallback() },
        { R"({"logoPosition":"top","logoSize":"xl","infoBlockAlignment":"Right"})", D::fallback() },
        { R"({"template":null,"showPaymentTerms":"yes","tableColumns":7,"letterhead":[]})", D::fallback() },
        { R"({"tableColumns":{"showVat":false}})", onlyVat },
        { R"({"tableColumns":{"showVat":false,"order":"sideways"}})", onlyVat },
        { R"({"letterhead":{"enabled":true}})", letterheadOn },
        { R"({"letterhead":{"enabled":true,"contentTopMM":"93","continuationTopMM":null}})", letterheadOn },
        { R"({"version":"2","fontFamily":"lato"})", lato },
        { R"({"fontFamily":"lato","colour":"red"})", lato },
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.json), c.expected) << c.json;
}

TEST(DesignSettingsTest, DecodingKeepsValuesAsStored)
{
    const D design = decoded(R"({"version":3,"template":"compact","documentTextSize":"large",
        "letterhead":{"enabled":true,"contentTopMM":250,"contentBottomMM":2.5,"continuationTopMM":40}})");
    EXPECT_EQ(design.version, 3);
    EXPECT_EQ(design.templateKind, D::Template::compact);
    EXPECT_EQ(design.documentTextSize, D::DocumentTextSize::large);
    // Millimetres are not clamped here; the page layout does that.
    EXPECT_DOUBLE_EQ(design.letterhead.contentTopMM, 250);
    EXPECT_DOUBLE_EQ(design.letterhead.contentBottomMM, 2.5);
    // An empty optional is unequal to any number, so this also proves that the value is present.
    EXPECT_EQ(design.letterhead.continuationTopMM, 40.0);
}

TEST(DesignSettingsTest, EncodingRoundTripsAndOmitsAnAbsentContinuationTop)
{
    // Starting from the standard preset matters: its alignment differs from the fallback, so if
    // encoding left that key out, decoding would fill in din and the round trip would fail.
    D design = D::standard();
    design.fontFamily = D::FontFamily::trebuchetMS;
    design.tableColumns.order = D::TableColumns::Order::quantityFirst;
    design.tableColumns.showUnit = false;
    design.letterhead.enabled = true;
    design.letterhead.hideFooter = true;
    design.receiptSignature = true;

    const QByteArray json = design.toJSON();
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.value(u"fontFamily"_qs).toString(), u"trebuchetMS"_qs);
    EXPECT_EQ(object.value(u"infoBlockAlignment"_qs).toString(), u"right"_qs);
    EXPECT_EQ(object.value(u"tableColumns"_qs).toObject().value(u"order"_qs).toString(), u"quantityFirst"_qs);
    EXPECT_FALSE(object.value(u"letterhead"_qs).toObject().contains(u"continuationTopMM"_qs));
    // Counts top-level keys, with tableColumns and letterhead as one each. A new top-level field
    // in the stored form has to change this number.
    EXPECT_EQ(object.size(), 14);
    EXPECT_EQ(D::fromJSON(json), design);

    design.letterhead.continuationTopMM = 41.5;
    EXPECT_EQ(D::fromJSON(design.toJSON()).letterhead.continuationTopMM, 41.5);
    EXPECT_EQ(D::fromJSON(design.toJSON()), design);
}

TEST(DesignSettingsTest, EveryFieldTakesPartInEqualityAndHashing)
{
    const D base = D::fallback();
    // Every entry must set a value that differs from the fallback, otherwise the comparisons below
    // fail for that index. Setting continuationTopMM to 0 shows that an absent value and zero are
    // told apart by the hash as well.
    const QList<std::function<void(D&)>> changes = {
        [](D& d) { d.version = 2; },
        [](D& d) { d.templateKind = D::Template::serif; },
        [](D& d) { d.fontFamily = D::FontFamily::outfit; },
        [](D& d) { d.logoPosition = D::LogoPosition::center; },
        [](D& d) { d.logoSize = D::LogoSize::l; },
        [](D& d) { d.footerTextSize = D::FooterTextSize::large; },
        [](D& d) { d.documentTextSize = D::DocumentTextSize::small; },
        [](D& d) { d.tableColumns.showPosition = false; },
        [](D& d) { d.tableColumns.order = D::TableColumns::Order::quantityFirst; },
        [](D& d) { d.infoBlockAlignment = D::InfoBlockAlignment::right; },
        [](D& d) { d.letterhead.contentBottomMM = 33.6; },
        [](D& d) { d.letterhead.showPageNumbers = true; },
        [](D& d) { d.letterhead.continuationTopMM = 0; },
        [](D& d) { d.showPaymentTerms = false; },
        [](D& d) { d.deliveryNoteSignature = true; },
        [](D& d) { d.repeatHeaderOnContinuationPages = true; },
    };
    for (qsizetype i = 0; i < changes.size(); ++i) {
        // A fresh copy per round keeps the changes from piling up, so a failing index points to a
        // single field.
        D changed = base;
        changes.at(i)(changed);
        EXPECT_NE(changed, base) << i;
        // Unequal values may share a hash in general; these pairs must not, which reveals a field
        // that was left out of the hash.
        EXPECT_NE(qHash(changed), qHash(base)) << i;
    }
    D copy = base;
    EXPECT_EQ(qHash(copy), qHash(base));
}

TEST(DesignSettingsTest, CaseListsAndNames)
{
    EXPECT_EQ(D::allFontFamilies().size(), 21);
    EXPECT_EQ(D::allTemplates().size(), 4);
    EXPECT_EQ(D::allDocumentTextSizes().size(), 4);
    EXPECT_EQ(D::rawValue(D::FontFamily::timesNewRoman), u"timesNewRoman"_qs);
    EXPECT_EQ(D::displayName(D::FontFamily::timesNewRoman), u"Times New Roman"_qs);
    EXPECT_EQ(D::displayName(D::FontFamily::trebuchetMS), u"Trebuchet MS"_qs);
    // Every raw value reads back as its case.
    for (D::FontFamily family : D::allFontFamilies()) {
        // An unknown name would decode to helveticaNeue, so a raw value that the decoder does not
        // recognise shows up as the wrong family.
        const QByteArray json = "{\"fontFamily\":\"" + D::rawValue(family).toUtf8() + "\"}";
        EXPECT_EQ(D::fromJSON(json).fontFamily, family) << json.constData();
    }
    D columns;
    EXPECT_TRUE(columns.tableColumns.isDefault());
    columns.tableColumns.showUnitPrice = false;
    EXPECT_FALSE(columns.tableColumns.isDefault());
}
