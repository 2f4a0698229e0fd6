// Reading one record of an entity file: the restore's own reader takes exactly the records the
// JSON document reader of Qt takes, with the same values, and refuses the others; values left out
// by a filter are checked all the same and counted.
#include "backup/BackupRecord.h"
#include "backup/BackupRecordReader.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A value as Qt's JSON document reader gives it, in the archive's forms: Qt itself keeps an
// integral number in [-2^63, 2^63) as an integer; an object needs "file" or "base64".
std::optional<BackupValue> valueOf(const QJsonValue& json)
{
    // Null, lists and undefined values fall to the default branch. A null attribute therefore
    // refuses the whole record and does not become an empty value.
    switch (json.type()) {
    case QJsonValue::Bool:
        return BackupValue::ofBoolean(json.toBool());
    case QJsonValue::Double:
        // A QJsonValue reports Double for both kinds of number, so only the variant's type tells
        // them apart. 1e3 is held as the integer 1000 and goes to ofInteger; 1.5 stays a double
        // and goes to ofReal.
        if (json.toVariant().typeId() == QMetaType::LongLong)
            return BackupValue::ofInteger(json.toInteger());
        return BackupValue::ofReal(json.toDouble());
    case QJsonValue::String:
        return BackupValue::ofString(json.toString());
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        // A textual "file" wins over "base64" beside it, and its other members are not looked at.
        // For {"file":"x","file":1,"base64":"AA=="} Qt keeps the last "file", the number 1, so
        // this test fails and the value becomes the one zero byte of the base64 text.
        if (const QJsonValue file = object.value(QStringLiteral("file")); file.isString())
            return BackupValue::ofFile(file.toString());
        const QJsonValue base64 = object.value(QStringLiteral("base64"));
        if (!base64.isString())
            return std::nullopt;
        // Without the abort flag Qt skips characters outside the alphabet and "a*b" would decode
        // to something. With it the result converts to false and the record is refused.
        const auto decoded
            = QByteArray::fromBase64Encoding(base64.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return BackupValue::ofBytes(*decoded);
    }
    default:
        return std::nullopt;
    }
}

// The record as Qt's JSON document reader and the archive's value rules read it.
std::optional<BackupRecord> throughQtJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The parser also accepts a list as a document, so ["x"] gets through without a parse error
    // and is refused only by isObject().
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue attributes = object.value(QStringLiteral("attributes"));
    const QJsonValue relationships = object.value(QStringLiteral("relationships"));
    // value() gives an undefined value for a name that is not there, so this one check refuses
    // missing members as well as mistyped ones. Further members such as "extra" are not asked for
    // and do no harm.
    if (!id.isString() || !attributes.isObject() || !relationships.isObject())
        return std::nullopt;
    BackupRecord record;
    record.id = id.toString();
    const QJsonObject attributeObject = attributes.toObject();
    // QJsonObject holds one value for each name, the last one given. So "a":null,"a":2 arrives
    // here as 2 and passes, while "a":2,"a":null arrives as null and refuses the record.
    for (auto it = attributeObject.begin(); it != attributeObject.end(); ++it) {
        std::optional<BackupValue> value = valueOf(it.value());
        if (!value)
            return std::nullopt;
        record.attributes.insert(it.key(), *value);
    }
    const QJsonObject relationshipObject = relationships.toObject();
    for (auto it = relationshipObject.begin(); it != relationshipObject.end(); ++it) {
        // Relationships are checked as strictly as attributes: a single one that is not text
        // refuses the record, unless a later text under the same name has replaced it.
        if (!it.value().isString())
            return std::nullopt;
        record.relationships.insert(it.key(), it.value().toString());
    }
    return record;
}

// Takes the inside of the attributes object without its braces; an attribute text with broken JSON
// thus breaks the whole record. The id and the relationship "client" with the text "C" are the
// same in each record made here.
QByteArray recordWith(const QByteArray& attributes)
{
    return R"({"attributes":{)" + attributes + R"(},"id":"00000000-0000-4000-8000-000000000001","relationships":{"client":"C"}})";
}

// One case of the comparison. It carries no expected result: whether the text is accepted, and
// with which values, is asked of Qt when the test runs.
struct RecordText
{
    // Names the case in the trace of a failure; it has no part in the comparison.
    const char* what;
    QByteArray json;
};

// Shared by the test of single records and the test of whole files, so a text added here is
// checked in both if Qt accepts it as a record.
const QList<RecordText>& recordTexts()
{
    static const QList<RecordText> all {
        { "a line as the backup writes it",
            recordWith(R"("discountValue":0,"name":"Position 5","quantity":1.5,"unit":"Stück","vatRate":0.19,"isLaborCost":false)") },
        { "white space everywhere", " {\n \"attributes\" : { \"a\" : 1 , \"b\" : true } ,\t\"id\":\"x\" , \"relationships\" : { } } " },
        { "escapes and a pair of surrogates", recordWith(R"("t":"a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\ude00")") },
        { "a lone surrogate written as an escape", recordWith(R"("t":"x\ud800y","u":"\udc00")") },
        { "UTF-8 of two, three and four bytes", recordWith("\"t\":\"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\"") },
        { "an escaped name", recordWith(R"("n\u0061me":"x")") },
        { "integers at the ends of 64 bits", recordWith(R"("a":9223372036854775807,"b":-9223372036854775808,"c":-0)") },
        { "an integer past 64 bits", recordWith(R"("a":9223372036854775808,"b":-9223372036854775809,"c":123456789012345678901234)") },
        { "integral numbers written as reals", recordWith(R"("a":1e3,"b":-0.0,"c":2.0,"d":1E+2,"e":9.2233720368547748e18)") },
        { "digits left out before or after the point", recordWith(R"("a":.5,"b":-.5,"c":1.,"d":1.e5,"e":-0.e-1)") },
        { "a point without digits", recordWith(R"("a":-.)") },
        { "an exponent without digits", recordWith(R"("a":1e+)") },
        { "a number too small for a double", recordWith(R"("a":5e-400)") },
        { "reals exact to the bit", recordWith(R"("a":0.1,"b":819382174.3868666,"c":5e-324,"d":1.7976931348623157e308,"e":-2.5E-3)") },
        { "a number too large for a double", recordWith(R"("a":1e400)") },
        { "numbers JSON does not know", recordWith(R"("a":01)") },
        { "a number without digits after its point", recordWith(R"("a":1.)") },
        { "a number with a plus", recordWith(R"("a":+1)") },
        { "bytes and a file", recordWith(R"("b":{"base64":"aGVsbG8="},"f":{"file":"data/files/A/B_c"})") },
        { "a file beside bytes", recordWith(R"("f":{"base64":"aGVsbG8=","file":"x","other":[1,{"y":null}]})") },
        { "bytes that are no base64", recordWith(R"("b":{"base64":"a*b"})") },
        { "bytes that are not text", recordWith(R"("b":{"base64":12})") },
        { "an object that is neither", recordWith(R"("b":{"other":"x"})") },
        { "a file given twice, the last not as text", recordWith(R"("f":{"file":"x","file":1,"base64":"AA=="})") },
        { "an empty value", recordWith(R"("a":null)") },
        { "a list as a value", recordWith(R"("a":[1,2])") },
        { "a name given twice keeps its last value", recordWith(R"("a":1,"a":"zwei")") },
        { "an empty value given again as a value", recordWith(R"("a":null,"a":2)") },
        { "a value given again as an empty one", recordWith(R"("a":2,"a":null)") },
        { "members besides the three", R"({"attributes":{},"extra":[true,{"x":[null]}],"id":"x","relationships":{}})" },
        { "the attributes given twice", R"({"attributes":{"a":null},"attributes":{"b":1},"id":"x","relationships":{}})" },
        { "attributes that are no object, then are", R"({"attributes":5,"attributes":{"b":1},"id":"x","relationships":{}})" },
        { "an id that is no text", R"({"attributes":{},"id":5,"relationships":{}})" },
        { "an id given twice, the last no text", R"({"attributes":{},"id":"x","id":5,"relationships":{}})" },
        { "no relationships", R"({"attributes":{},"id":"x"})" },
        { "a relationship that is no text", R"({"attributes":{},"id":"x","relationships":{"client":1}})" },
        { "a relationship given again as text", R"({"attributes":{},"id":"x","relationships":{"client":1,"client":"C"}})" },
        { "no object at all", R"(["x"])" },
        { "bytes after the object", R"({"attributes":{},"id":"x","relationships":{}} x)" },
        { "a trailing comma", R"({"attributes":{"a":1,},"id":"x","relationships":{}})" },
        { "a name without quotes", R"({"attributes":{a:1},"id":"x","relationships":{}})" },
        { "a control character in a text", recordWith("\"t\":\"a\x01z\\n\tq\"") },
        { "escapes JSON does not know", recordWith(R"("t":"\x41\a\'\U0041")") },
        { "an escaped character past ASCII", recordWith("\"t\":\"\\\xc3\xa4\"") },
        { "a short unicode escape", recordWith(R"("t":"\u12")") },
        { "a text without its end", R"({"attributes":{"t":"abc)" },
        { "an overlong UTF-8 form", recordWith("\"t\":\"\xc0\xaf\"") },
        { "a surrogate in UTF-8", recordWith("\"t\":\"\xed\xa0\x80\"") },
        { "UTF-8 past U+10FFFF", recordWith("\"t\":\"\xf4\x90\x80\x80\"") },
        { "UTF-8 cut short", recordWith("\"t\":\"\xe2\x82\"") },
        { "a lone continuation byte", recordWith("\"t\":\"\x80\"") },
        { "misspelt literals", recordWith(R"("a":tru)") },
    };
    return all;
}

// The comparison goes both ways: a text accepted by one reader and refused by the other fails,
// whichever of the two is the stricter.
TEST(BackupRecordReading, ReadsWhatQtsJsonReaderReadsAndRefusesTheRest)
{
    for (const RecordText& c : recordTexts()) {
        SCOPED_TRACE(c.what);
        const std::optional<BackupRecord> expected = throughQtJson(c.json);
        const std::optional<BackupRecord> read = BackupRecord::fromJson(c.json);
        // Must end the test when the two disagree, because the lines below dereference both
        // optionals and are only valid if both hold a record.
        ASSERT_EQ(read.has_value(), expected.has_value()) << c.json.constData();
        if (expected) {
            EXPECT_EQ(*read, *expected) << c.json.constData();
        }
    }
}

// The filter is given attribute names only. The relationship "client" is kept although the filter
// would answer false for that name.
TEST(BackupRecordReading, TheValuesLeftOutAreCheckedAndCounted)
{
    const auto keep = [](const QString& attribute) { return attribute == QLatin1String("invoiceNumber"); };
    qsizetype count = 0;
    const std::optional<BackupRecord> read = BackupRecord::fromJson(
        recordWith(R"("bytes":{"base64":"AAE="},"invoiceNumber":"RE-1","name":"Beratung","quantity":2)"), keep, &count);
    ASSERT_TRUE(read.has_value());
    // keys() holds the one name kept, so the other three attributes are absent altogether and not
    // present with empty values.
    EXPECT_EQ(read->attributes.keys(), QStringList { QStringLiteral("invoiceNumber") });
    EXPECT_EQ(read->attributes.value(QStringLiteral("invoiceNumber")), BackupValue::ofString(QStringLiteral("RE-1")));
    EXPECT_EQ(read->relationships.value(QStringLiteral("client")), QStringLiteral("C"));
    // Four attributes and the relationship.
    EXPECT_EQ(count, 5);

    // A value the record cannot hold, or broken JSON, refuses the record wherever it stands.
    for (const QByteArray& attributes : { QByteArray(R"("invoiceNumber":"RE-1","name":null)"),
             QByteArray(R"("invoiceNumber":"RE-1","name":"a\u12")"), QByteArray("\"invoiceNumber\":\"RE-1\",\"name\":\"\xff\""),
             QByteArray(R"("invoiceNumber":"RE-1","quantity":1e999)") }) {
        SCOPED_TRACE(attributes.constData());
        // The fault stands in "name" or "quantity", which the filter drops, while the kept
        // "invoiceNumber" is in order. A reader that skipped dropped values unread would accept
        // these records. The count is optional, hence the null pointer.
        EXPECT_FALSE(BackupRecord::fromJson(recordWith(attributes), keep, nullptr).has_value());
    }
}

// Reads one file twice, as a whole and in pieces, and expects equal lists. The whole reading is
// the measure here; the test above compares single records with Qt.
TEST(BackupRecordReading, AFileOfRecordsReadsTheSameInPiecesOfAnySize)
{
    QByteArray file = "[";
    // One refused record would spoil the whole list, so only texts Qt accepts as a record go into
    // the file.
    for (const RecordText& c : recordTexts())
        if (throughQtJson(c.json) && c.json.trimmed().startsWith('{'))
            file += c.json + ",\n";
    // Takes off the comma and line break behind the last record, since JSON allows no trailing
    // comma before the closing bracket.
    file.chop(2);
    file += "]";
    const std::optional<QList<BackupRecord>> whole = BackupRecord::listFromJson(file);
    ASSERT_TRUE(whole.has_value());
    // Guards against a comparison that holds only because few or no records reached the file.
    ASSERT_GT(whole->size(), 20);
    // With pieces of one byte, each escape, number and multi-byte character is cut at every
    // possible place. Seven bytes shift the cuts against eight-byte words, and 4096 puts many
    // records into one piece.
    for (const qsizetype piece : { 1, 7, 4096 }) {
        SCOPED_TRACE(piece);
        QList<BackupRecord> records;
        // The reader hands over each record as an rvalue, so it is moved into the list in the
        // order of the file. The empty Status means success and lets the reading go on.
        BackupRecordReader reader([&records](BackupRecord&& record, qint64) -> Status {
            records.append(std::move(record));
            return {};
        });
        // The last piece is cut to what is left: sliced() must not reach past the end of the file.
        for (qsizetype at = 0; at < file.size(); at += piece)
            ASSERT_TRUE(reader.feed(QByteArrayView(file).sliced(at, std::min(piece, file.size() - at))).ok());
        ASSERT_TRUE(reader.finish().ok());
        EXPECT_EQ(records, *whole);
    }
}

TEST(BackupRecordReading, QuotesBackslashesAndBracketsInsideTextsEndNoRecordWhereverTheyStand)
{
    // A text's quotes, backslashes and brackets at every place of an eight-byte word.
    QByteArray file = "[";
    QStringList expected;
    // The 21 rounds move the first quote through all eight offsets of a word more than twice, and
    // k % 9 sets the gap between the two groups of special characters from 0 to 8.
    for (int k = 0; k <= 20; ++k) {
        // The text closes with an escaped backslash and an escaped quote. At k = 0, 9 and 18 no y
        // stands between the groups, so five backslashes precede the last inner quote: two pairs
        // and one that escapes it. A reader that looks at the byte before a quote only, or
        // miscounts the run, ends the text at the wrong place.
        const QByteArray text = QByteArray(k, 'x') + R"(\"}]{[\\)" + QByteArray(k % 9, 'y') + R"(\\\")";
        file += recordWith("\"t\":\"" + text + "\"") + (k < 20 ? "," : "");
        // Qt decodes the same text in an object of its own, so the expected value does not depend
        // on how records are found within a list.
        const QJsonDocument alone = QJsonDocument::fromJson("{\"t\":\"" + text + "\"}");
        ASSERT_TRUE(alone.isObject());
        expected.append(alone.object().value(QStringLiteral("t")).toString());
    }
    file += "]";
    const std::optional<QList<BackupRecord>> records = BackupRecord::listFromJson(file);
    ASSERT_TRUE(records.has_value());
    QStringList texts;
    for (const BackupRecord& record : *records)
        texts.append(record.attributes.value(QStringLiteral("t")).text);
    // Comparing the lists also checks the number of records: a bracket taken for the end of a
    // record would change the count or the texts.
    EXPECT_EQ(texts, expected);
}

} // namespace
