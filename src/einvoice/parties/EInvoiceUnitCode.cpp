// Unit texts to UN/ECE Recommendation 20 codes.
#include "einvoice/parties/EInvoiceUnitCode.h"

#include "tax/TextTrimming.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The common form in which unit texts are compared; both sides of a comparison must go through it
// or an equivalent. Composition makes a "u" with a separate combining diaeresis equal to "ü". It
// leaves superscripts alone, so "m2" does not become "m²".
QString normalizedUnit(const QString& text)
{
    return TextTrimming::trimmed(text).normalized(QString::NormalizationForm_C).toLower();
}

// The words of the built-in units in German, English, French, Polish and Dutch, and the unit
// symbols, each with its code. Nights are billed as days.
const QHash<QString, QString>& builtInCodes()
{
    static const QHash<QString, QString> table = [] {
        // Words must be entered in lower case: the lookup lowers the text it searches for, but the
        // table is not lowered when it is built. A word listed under two codes would keep the
        // later one.
        const QList<std::pair<QString, QStringList>> rows = {
            { QStringLiteral("C62"),
                { u"stück"_qs, u"stk"_qs, u"stk."_qs, u"units"_qs, u"unit"_qs, u"pieces"_qs, u"pcs"_qs, u"pièce"_qs,
                    u"pièces"_qs, u"szt."_qs, u"szt"_qs, u"sztuki"_qs, u"stuks"_qs, u"stuk"_qs } },
            { QStringLiteral("HUR"),
                { u"stunden"_qs, u"stunde"_qs, u"std"_qs, u"std."_qs, u"hours"_qs, u"hour"_qs, u"heures"_qs,
                    u"heure"_qs, u"godziny"_qs, u"godzina"_qs, u"uren"_qs, u"uur"_qs } },
            { QStringLiteral("MIN"),
                { u"minuten"_qs, u"minute"_qs, u"min"_qs, u"min."_qs, u"minutes"_qs, u"mins"_qs, u"minuty"_qs,
                    u"minut"_qs, u"minuta"_qs, u"minuut"_qs } },
            { QStringLiteral("DAY"),
                { u"tage"_qs, u"tag"_qs, u"days"_qs, u"day"_qs, u"jours"_qs, u"jour"_qs, u"dni"_qs, u"dzień"_qs,
                    u"dagen"_qs, u"dag"_qs, u"nächte"_qs, u"nacht"_qs, u"nights"_qs, u"night"_qs, u"nuits"_qs,
                    u"nuit"_qs, u"noce"_qs, u"nocy"_qs, u"noc"_qs, u"nachten"_qs } },
            { QStringLiteral("LS"),
                { u"pauschal"_qs, u"flat rate"_qs, u"forfait"_qs, u"ryczałt"_qs, u"vast bedrag"_qs } },
            { QStringLiteral("LTR"),
                { u"liter"_qs, u"litre"_qs, u"litres"_qs, u"liters"_qs, u"litr"_qs, u"litry"_qs, u"l"_qs } },
            { QStringLiteral("KMT"), { u"km"_qs } },
            { QStringLiteral("KGM"), { u"kg"_qs } },
            { QStringLiteral("MTR"), { u"m"_qs } },
            { QStringLiteral("MTK"), { u"m²"_qs } },
            { QStringLiteral("MTQ"), { u"m³"_qs } },
        };
        QHash<QString, QString> codes;
        // Turns each row into one entry per word, composed in the same way as the searched text.
        for (const auto& [code, words] : rows)
            for (const QString& word : words)
                codes.insert(word.normalized(QString::NormalizationForm_C), code);
        return codes;
    }();
    return table;
}

} // namespace

QList<CustomUnit> CustomUnit::decodeList(const std::optional<QByteArray>& data)
{
    // No data, broken JSON and a JSON value that is not an array all give the same empty list, so
    // a caller cannot tell them apart.
    if (!data || data->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<CustomUnit> units;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        // One element without a text under "name" discards the whole list, including units already
        // read. An element that is not an object ends here too, since it converts to an empty
        // object.
        if (!object.value(QStringLiteral("name")).isString())
            return {};
        CustomUnit unit;
        const QUuid id = QUuid::fromString(object.value(QStringLiteral("id")).toString());
        // A missing or malformed id is replaced by a random one, so such a unit compares unequal
        // between two decodings of the same data.
        unit.id = id.isNull() ? QUuid::createUuid() : id;
        unit.name = object.value(QStringLiteral("name")).toString();
        // A missing code becomes "C62", and a missing removal flag means the unit is active.
        unit.unitCode = object.value(QStringLiteral("unitCode")).toString(QStringLiteral("C62"));
        unit.isRemoved = object.value(QStringLiteral("isRemoved")).toBool(false);
        units.append(unit);
    }
    return units;
}

QByteArray CustomUnit::encodeList(const QList<CustomUnit>& units)
{
    // Writes the same four keys that `decodeList` reads, in list order and including removed
    // units, so a list survives the round trip.
    QJsonArray array;
    for (const CustomUnit& unit : units)
        array.append(QJsonObject { { QStringLiteral("id"), unit.id.toString(QUuid::WithoutBraces).toUpper() },
            { QStringLiteral("name"), unit.name }, { QStringLiteral("unitCode"), unit.unitCode },
            { QStringLiteral("isRemoved"), unit.isRemoved } });
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<CustomUnit> CustomUnit::named(const QList<CustomUnit>& units, const QString& name)
{
    const QString wanted = normalizedUnit(name);
    // A blank name finds nothing, even if a stored unit has a blank name itself.
    if (wanted.isEmpty())
        return std::nullopt;
    // Two passes make an active unit win wherever it stands: with a removed "Box" first and an
    // active "box" second, the second is returned.
    for (const CustomUnit& unit : units)
        if (!unit.isRemoved && normalizedUnit(unit.name) == wanted)
            return unit;
    // Only removed units can still match here. They stay findable so that a line using a unit
    // removed since keeps its code.
    for (const CustomUnit& unit : units)
        if (normalizedUnit(unit.name) == wanted)
            return unit;
    return std::nullopt;
}

std::optional<QString> EInvoiceUnitCode::builtInCode(const QString& unit)
{
    // The whole text has to match a table word: " Std. " becomes "std." and gives HUR, while "2
    // kg" gives none.
    const auto found = builtInCodes().constFind(normalizedUnit(unit));
    if (found == builtInCodes().constEnd())
        return std::nullopt;
    return *found;
}

QString EInvoiceUnitCode::forUnit(const QString& unit, const QList<CustomUnit>& customUnits)
{
    // The built-in table comes first, so a company's own unit named "kg" cannot replace KGM.
    if (std::optional<QString> code = builtInCode(unit))
        return *code;
    if (std::optional<CustomUnit> custom = CustomUnit::named(customUnits, unit))
        return custom->unitCode;
    // Reached by unknown texts and by an empty unit text, so every line gets a code.
    return QStringLiteral("C62");
}
