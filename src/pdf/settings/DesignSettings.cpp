// A company's choice of how its PDF documents look, and its stored JSON form.
#include "pdf/settings/DesignSettings.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// Turns design settings into compact JSON and back, with enum values stored by name instead of by
// number. One table per enum pairs its values with those names, and the same table serves writing,
// reading, the lists of all values and the raw-name functions, so the directions cannot drift
// apart. Reading starts from a default object and overwrites it field by field, so a missing or
// mistyped entry costs only that field. The hash at the end lets settings act as a key and has to
// agree with their equality.
template <typename Enum> struct Cases
{
    // Entry i here belongs to entry i of raw, so a new case goes into both lists at the same
    // position. The order is also the one callers get from the lists of all values.
    QList<Enum> values;
    QList<QString> raw;

    // A value missing from the list has index -1, for which QList::value returns an empty string
    // instead of failing.
    QString rawOf(Enum value) const { return raw.value(values.indexOf(value)); }
    // Exact, case-sensitive match; anything else keeps the given fallback.
    Enum read(const QJsonValue& json, Enum fallback) const
    {
        if (!json.isString())
            return fallback;
        const qsizetype index = raw.indexOf(json.toString());
        return index < 0 ? fallback : values.at(index);
    }
};

using D = DesignSettings;

// The table is built on the first call and lives until the program ends, so references into it may
// be handed out. Initialisation of a local static is thread-safe, and no other static object can
// reach it too early.
const Cases<D::Template>& templates()
{
    static const Cases<D::Template> cases { { D::Template::classic, D::Template::serif, D::Template::minimal,
                                                D::Template::compact },
        { u"classic"_qs, u"serif"_qs, u"minimal"_qs, u"compact"_qs } };
    return cases;
}

const Cases<D::FontFamily>& fontFamilies()
{
    using F = D::FontFamily;
    // The two lists wrap at different places, so they pair by position and not by row: arial is
    // sixth in both. The names here are the stored form; the readable form, such as "Times New
    // Roman" for timesNewRoman, comes from displayName.
    static const Cases<F> cases { { F::helveticaNeue, F::avenirNext, F::georgia, F::palatino, F::timesNewRoman,
                                      F::arial, F::futura, F::gillSans, F::optima, F::trebuchetMS, F::verdana,
                                      F::baskerville, F::charter, F::didot, F::lato, F::montserrat, F::openSans,
                                      F::raleway, F::roboto, F::barlow, F::outfit },
        { u"helveticaNeue"_qs, u"avenirNext"_qs, u"georgia"_qs, u"palatino"_qs, u"timesNewRoman"_qs, u"arial"_qs,
            u"futura"_qs, u"gillSans"_qs, u"optima"_qs, u"trebuchetMS"_qs, u"verdana"_qs, u"baskerville"_qs,
            u"charter"_qs, u"didot"_qs, u"lato"_qs, u"montserrat"_qs, u"openSans"_qs, u"raleway"_qs, u"roboto"_qs,
            u"barlow"_qs, u"outfit"_qs } };
    return cases;
}

const Cases<D::LogoPosition>& logoPositions()
{
    static const Cases<D::LogoPosition> cases { { D::LogoPosition::left, D::LogoPosition::center,
                                                    D::LogoPosition::right },
        { u"left"_qs, u"center"_qs, u"right"_qs } };
    return cases;
}

const Cases<D::LogoSize>& logoSizes()
{
    // The stored names are lower case and matched exactly: "m" is read as the medium entry of this
    // list, while "M" leaves the setting at its fallback.
    static const Cases<D::LogoSize> cases { { D::LogoSize::s, D::LogoSize::m, D::LogoSize::l },
        { u"s"_qs, u"m"_qs, u"l"_qs } };
    return cases;
}

const Cases<D::FooterTextSize>& footerTextSizes()
{
    static const Cases<D::FooterTextSize> cases { { D::FooterTextSize::standard, D::FooterTextSize::medium,
                                                      D::FooterTextSize::large },
        { u"standard"_qs, u"medium"_qs, u"large"_qs } };
    return cases;
}

const Cases<D::DocumentTextSize>& documentTextSizes()
{
    // This enum has a small step that the footer sizes lack, so "small" is a valid name here but
    // falls back when it stands under footerTextSize.
    static const Cases<D::DocumentTextSize> cases { { D::DocumentTextSize::small, D::DocumentTextSize::standard,
                                                        D::DocumentTextSize::medium, D::DocumentTextSize::large },
        { u"small"_qs, u"standard"_qs, u"medium"_qs, u"large"_qs } };
    return cases;
}

const Cases<D::InfoBlockAlignment>& infoBlockAlignments()
{
    static const Cases<D::InfoBlockAlignment> cases { { D::InfoBlockAlignment::din, D::InfoBlockAlignment::right },
        { u"din"_qs, u"right"_qs } };
    return cases;
}

const Cases<D::TableColumns::Order>& columnOrders()
{
    using O = D::TableColumns::Order;
    // This table is read with a fixed fallback of descriptionFirst, the same order that isDefault
    // expects.
    static const Cases<O> cases { { O::descriptionFirst, O::quantityFirst },
        { u"descriptionFirst"_qs, u"quantityFirst"_qs } };
    return cases;
}

// Only a JSON true or false counts. The number 1 or the text "true" gives the fallback and is not
// converted.
bool readBool(const QJsonValue& json, bool fallback)
{
    return json.isBool() ? json.toBool() : fallback;
}

// JSON has one number type, so 93 and 93.0 both pass; the text "93" gives the fallback.
double readDouble(const QJsonValue& json, double fallback)
{
    return json.isDouble() ? json.toDouble() : fallback;
}

} // namespace

// True only with all five optional columns shown and the description first, which is also what
// fromJSON yields for an empty tableColumns object.
bool DesignSettings::TableColumns::isDefault() const
{
    return showPosition && showQuantity && showUnit && showUnitPrice && showVat && order == Order::descriptionFirst;
}

// The plain member defaults, equal to what fromJSON returns for data that is not a JSON object.
DesignSettings DesignSettings::fallback()
{
    return DesignSettings {};
}

// Differs from fallback() in one field, the alignment of the info block, which is set to right
// here.
DesignSettings DesignSettings::standard()
{
    DesignSettings design;
    design.infoBlockAlignment = InfoBlockAlignment::right;
    return design;
}

// Writes each setting even when it has its default value; the one exception is the optional
// continuation top. The version is written as it was read, so a record read as version 3 is stored
// as 3 again.
QByteArray DesignSettings::toJSON() const
{
    QJsonObject columns {
        { u"showPosition"_qs, tableColumns.showPosition },
        { u"showQuantity"_qs, tableColumns.showQuantity },
        { u"showUnit"_qs, tableColumns.showUnit },
        { u"showUnitPrice"_qs, tableColumns.showUnitPrice },
        { u"showVat"_qs, tableColumns.showVat },
        { u"order"_qs, rawValue(tableColumns.order) },
    };
    QJsonObject head {
        { u"enabled"_qs, letterhead.enabled },
        { u"contentTopMM"_qs, letterhead.contentTopMM },
        { u"contentBottomMM"_qs, letterhead.contentBottomMM },
        { u"hideLogo"_qs, letterhead.hideLogo },
        { u"hideSenderLine"_qs, letterhead.hideSenderLine },
        { u"hideFooter"_qs, letterhead.hideFooter },
        { u"showPageNumbers"_qs, letterhead.showPageNumbers },
    };
    // An unset value is left out instead of written as 0, because reading 0 back would give a set
    // value.
    if (letterhead.continuationTopMM)
        head.insert(u"continuationTopMM"_qs, *letterhead.continuationTopMM);
    const QJsonObject object {
        { u"version"_qs, version },
        { u"template"_qs, rawValue(templateKind) },
        { u"fontFamily"_qs, rawValue(fontFamily) },
        { u"logoPosition"_qs, rawValue(logoPosition) },
        { u"logoSize"_qs, rawValue(logoSize) },
        { u"footerTextSize"_qs, rawValue(footerTextSize) },
        { u"documentTextSize"_qs, rawValue(documentTextSize) },
        { u"tableColumns"_qs, columns },
        { u"infoBlockAlignment"_qs, rawValue(infoBlockAlignment) },
        { u"letterhead"_qs, head },
        { u"showPaymentTerms"_qs, showPaymentTerms },
        { u"deliveryNoteSignature"_qs, deliveryNoteSignature },
        { u"receiptSignature"_qs, receiptSignature },
        { u"repeatHeaderOnContinuationPages"_qs, repeatHeaderOnContinuationPages },
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Has no error result: broken JSON, or an array at the top, yields the defaults. Otherwise each
// field is checked by itself, so an unknown font name leaves the other settings as stored.
DesignSettings DesignSettings::fromJSON(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    DesignSettings design;
    if (!document.isObject())
        return design;
    const QJsonObject object = document.object();
    // A version written as text or as a fraction is no version: the record still reads as version 1.
    const QJsonValue version = object.value(u"version"_qs);
    // A number with a fraction makes toInt return 0, so 2.5 is compared with 0 and rejected, while
    // 2.0 equals 2 and is accepted. A missing version is not a number and is skipped as well.
    if (version.isDouble() && version.toDouble() == double(version.toInt()))
        design.version = version.toInt();
    // The current member value is passed as the fallback, so the defaults of these enum fields
    // stay defined in one place, the struct itself.
    design.templateKind = templates().read(object.value(u"template"_qs), design.templateKind);
    design.fontFamily = fontFamilies().read(object.value(u"fontFamily"_qs), design.fontFamily);
    design.logoPosition = logoPositions().read(object.value(u"logoPosition"_qs), design.logoPosition);
    design.logoSize = logoSizes().read(object.value(u"logoSize"_qs), design.logoSize);
    design.footerTextSize = footerTextSizes().read(object.value(u"footerTextSize"_qs), design.footerTextSize);
    design.documentTextSize = documentTextSizes().read(object.value(u"documentTextSize"_qs), design.documentTextSize);
    design.infoBlockAlignment
        = infoBlockAlignments().read(object.value(u"infoBlockAlignment"_qs), design.infoBlockAlignment);

    const QJsonValue columnsValue = object.value(u"tableColumns"_qs);
    // Without such an object the whole group keeps the struct's initial values; inside an object,
    // each missing key takes the fallback given on its line.
    if (columnsValue.isObject()) {
        const QJsonObject columns = columnsValue.toObject();
        TableColumns& c = design.tableColumns;
        c.showPosition = readBool(columns.value(u"showPosition"_qs), true);
        c.showQuantity = readBool(columns.value(u"showQuantity"_qs), true);
        c.showUnit = readBool(columns.value(u"showUnit"_qs), true);
        c.showUnitPrice = readBool(columns.value(u"showUnitPrice"_qs), true);
        c.showVat = readBool(columns.value(u"showVat"_qs), true);
        c.order = columnOrders().read(columns.value(u"order"_qs), TableColumns::Order::descriptionFirst);
    }

    const QJsonValue headValue = object.value(u"letterhead"_qs);
    if (headValue.isObject()) {
        const QJsonObject head = headValue.toObject();
        Letterhead& h = design.letterhead;
        h.enabled = readBool(head.value(u"enabled"_qs), false);
        // These figures apply when the letterhead object exists but lacks the key:
        // {"enabled":true} gives an enabled letterhead with a content top of 93 and a bottom of
        // 33.5. Without the object, the struct's own initial values stand.
        h.contentTopMM = readDouble(head.value(u"contentTopMM"_qs), 93);
        h.contentBottomMM = readDouble(head.value(u"contentBottomMM"_qs), 33.5);
        h.hideLogo = readBool(head.value(u"hideLogo"_qs), false);
        h.hideSenderLine = readBool(head.value(u"hideSenderLine"_qs), false);
        h.hideFooter = readBool(head.value(u"hideFooter"_qs), false);
        h.showPageNumbers = readBool(head.value(u"showPageNumbers"_qs), false);
        const QJsonValue continuation = head.value(u"continuationTopMM"_qs);
        // A missing key, null or text leaves the optional unset, which matches toJSON leaving the
        // key out.
        if (continuation.isDouble())
            h.continuationTopMM = continuation.toDouble();
    }

    // Payment terms are shown unless the record holds an explicit false; the three settings after
    // it are off unless it holds an explicit true.
    design.showPaymentTerms = readBool(object.value(u"showPaymentTerms"_qs), true);
    design.deliveryNoteSignature = readBool(object.value(u"deliveryNoteSignature"_qs), false);
    design.receiptSignature = readBool(object.value(u"receiptSignature"_qs), false);
    design.repeatHeaderOnContinuationPages = readBool(object.value(u"repeatHeaderOnContinuationPages"_qs), false);
    return design;
}

// Returns a reference into the static table, so it stays valid and costs no copy. The order is
// that of the table, which need not be that of the enum declaration.
const QList<DesignSettings::Template>& DesignSettings::allTemplates()
{
    return templates().values;
}
const QList<DesignSettings::FontFamily>& DesignSettings::allFontFamilies()
{
    return fontFamilies().values;
}
const QList<DesignSettings::LogoPosition>& DesignSettings::allLogoPositions()
{
    return logoPositions().values;
}
const QList<DesignSettings::LogoSize>& DesignSettings::allLogoSizes()
{
    return logoSizes().values;
}
const QList<DesignSettings::FooterTextSize>& DesignSettings::allFooterTextSizes()
{
    return footerTextSizes().values;
}
const QList<DesignSettings::DocumentTextSize>& DesignSettings::allDocumentTextSizes()
{
    return documentTextSizes().values;
}

// The overloads are chosen by enum type, so toJSON can call one name for each enum field. These
// strings are the storage format: renaming one makes existing records fall back when they are
// read.
QString DesignSettings::rawValue(Template value)
{
    return templates().rawOf(value);
}
QString DesignSettings::rawValue(FontFamily value)
{
    return fontFamilies().rawOf(value);
}
QString DesignSettings::rawValue(LogoPosition value)
{
    return logoPositions().rawOf(value);
}
QString DesignSettings::rawValue(LogoSize value)
{
    return logoSizes().rawOf(value);
}
QString DesignSettings::rawValue(FooterTextSize value)
{
    return footerTextSizes().rawOf(value);
}
QString DesignSettings::rawValue(DocumentTextSize value)
{
    return documentTextSizes().rawOf(value);
}
QString DesignSettings::rawValue(InfoBlockAlignment value)
{
    return infoBlockAlignments().rawOf(value);
}
QString DesignSettings::rawValue(TableColumns::Order value)
{
    return columnOrders().rawOf(value);
}

QString DesignSettings::displayName(FontFamily family)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // family added without a name here.
    switch (family) {
    case FontFamily::helveticaNeue:
        return u"Helvetica Neue"_qs;
    case FontFamily::avenirNext:
        return u"Avenir Next"_qs;
    case FontFamily::georgia:
        return u"Georgia"_qs;
    case FontFamily::palatino:
        return u"Palatino"_qs;
    case FontFamily::timesNewRoman:
        return u"Times New Roman"_qs;
    case FontFamily::arial:
        return u"Arial"_qs;
    case FontFamily::futura:
        return u"Futura"_qs;
    case FontFamily::gillSans:
        return u"Gill Sans"_qs;
    case FontFamily::optima:
        return u"Optima"_qs;
    case FontFamily::trebuchetMS:
        return u"Trebuchet MS"_qs;
    case FontFamily::verdana:
        return u"Verdana"_qs;
    case FontFamily::baskerville:
        return u"Baskerville"_qs;
    case FontFamily::charter:
        return u"Charter"_qs;
    case FontFamily::didot:
        return u"Didot"_qs;
    case FontFamily::lato:
        return u"Lato"_qs;
    case FontFamily::montserrat:
        return u"Montserrat"_qs;
    case FontFamily::openSans:
        return u"Open Sans"_qs;
    case FontFamily::raleway:
        return u"Raleway"_qs;
    case FontFamily::roboto:
        return u"Roboto"_qs;
    case FontFamily::barlow:
        return u"Barlow"_qs;
    case FontFamily::outfit:
        return u"Outfit"_qs;
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum.
    return u"Helvetica Neue"_qs;
}

// Settings that compare equal must get equal hashes, or a lookup misses its entry. A field left
// out of the hash costs only extra collisions, but a field that equality ignores must not be
// added.
size_t qHash(const DesignSettings& d, size_t seed)
{
    const DesignSettings::TableColumns& c = d.tableColumns;
    const DesignSettings::Letterhead& h = d.letterhead;
    // 0.0 and -0.0 are equal, so they must hash alike.
    const auto mm = [](double value) { return value == 0 ? 0.0 : value; };
    // The optional goes in as a flag and a value: unset gives false and 0, a stored 0 gives true
    // and 0, so the two are told apart. The scoped enums are cast to int to hash as plain numbers.
    return qHashMulti(seed, d.version, int(d.templateKind), int(d.fontFamily), int(d.logoPosition), int(d.logoSize),
        int(d.footerTextSize), int(d.documentTextSize), c.showPosition, c.showQuantity, c.showUnit, c.showUnitPrice,
        c.showVat, int(c.order), int(d.infoBlockAlignment), h.enabled, mm(h.contentTopMM), mm(h.contentBottomMM),
        h.hideLogo, h.hideSenderLine, h.hideFooter, h.showPageNumbers, h.continuationTopMM.has_value(),
        mm(h.continuationTopMM.value_or(0)), d.showPaymentTerms, d.deliveryNoteSignature, d.receiptSignature,
        d.repeatHeaderOnContinuationPages);
}
