// Calls held against their method's table of arguments, and the introspection written from it.
#include "system_search/BusArguments.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFile>
#include <QSet>
#include <QUrl>

#include <climits>

namespace {

using Problem = BusArgumentProblem;

// A file URI of a path within the limit is at most this long: every byte written as "%XX", after
// "file://" and a host name.
qsizetype longestFileURI()
{
    // With a path limit of 4096 this is 3 * 4096 + 7 + 256 = 12551 characters.
    return 3 * BusArguments::pathLimit() + 7 + 256;
}

// Judges one text, whether it came alone or out of a list. A file URI goes to its own check and
// `maxLength` plays no part in it; for a plain text a length equal to the limit still passes.
std::optional<Problem> textProblem(const BusArgument& argument, const QString& text)
{
    if (argument.bound == BusArgument::Bound::fileURI)
        return BusArguments::checkFileURI(argument, text);
    if (argument.bound == BusArgument::Bound::text && argument.maxLength > 0 && text.size() > argument.maxLength)
        return Problem { Problem::Kind::tooLong, &argument, {}, argument.maxLength, 0 };
    return std::nullopt;
}

// The count may be that of the entries read so far, so a caller can stop in the middle of a list.
std::optional<Problem> entriesProblem(const BusArgument& argument, qsizetype entries)
{
    if (argument.maxEntries > 0 && entries > argument.maxEntries)
        return Problem { Problem::Kind::tooManyEntries, &argument, {}, argument.maxEntries, 0 };
    return std::nullopt;
}

// A list of texts as it came: Qt hands "as" over as a list of its own, or still marshalled.
std::optional<Problem> textListProblem(const BusArgument& argument, const QVariant& value)
{
    QStringList texts;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument list = value.value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            // Counted before the entry is read: with a limit of 50, the 51st is refused without
            // being unpacked.
            if (std::optional<Problem> problem = entriesProblem(argument, texts.size() + 1))
                return problem;
            QString text;
            list >> text;
            texts.append(text);
        }
        list.endArray();
    } else {
        texts = value.toStringList();
    }
    // The marshalled branch has counted already; this covers the list Qt had unpacked itself.
    if (std::optional<Problem> problem = entriesProblem(argument, texts.size()))
        return problem;
    for (const QString& text : std::as_const(texts)) {
        if (std::optional<Problem> problem = textProblem(argument, text))
            return problem;
    }
    return std::nullopt;
}

// Values of any type; only their texts have a bound, the rest is refused by the handler unread.
std::optional<Problem> valueListProblem(const BusArgument& argument, const QVariant& value)
{
    QVariantList values;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> values;
    else
        values = value.toList();
    if (std::optional<Problem> problem = entriesProblem(argument, values.size()))
        return problem;
    for (const QVariant& item : std::as_const(values)) {
        // An entry of "av" may arrive wrapped in a D-Bus variant, and its text shows only once
        // unwrapped.
        const QVariant inner = item.canConvert<QDBusVariant>() ? item.value<QDBusVariant>().variant() : item;
        if (inner.typeId() != QMetaType::QString)
            continue;
        if (std::optional<Problem> problem = textProblem(argument, inner.toString()))
            return problem;
    }
    return std::nullopt;
}

// Files as (name, descriptor): each name must be one the system can store.
std::optional<Problem> handedFilesProblem(const BusArgument& argument, const QVariant& value)
{
    // Pairs that are not marshalled are not judged here and count as no problem.
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument list = value.value<QDBusArgument>();
    qsizetype entries = 0;
    list.beginArray();
    while (!list.atEnd()) {
        // The count is raised first, so it includes the pair about to be read.
        if (std::optional<Problem> problem = entriesProblem(argument, ++entries))
            return problem;
        QString name;
        QDBusUnixFileDescriptor descriptor;
        list.beginStructure();
        // The descriptor is read only because the structure must be consumed in full before the
        // next pair; its value is not looked at.
        list >> name >> descriptor;
        list.endStructure();
        // Bytes count, not characters: in UTF-8 an "ä" takes two. A name of exactly the limit
        // passes, as NAME_MAX does not include a closing zero.
        if (argument.bound == BusArgument::Bound::fileName
            && QFile::encodeName(name).size() > BusArguments::nameLimit())
            return Problem { Problem::Kind::nameTooLong, &argument, {}, BusArguments::nameLimit(), 0 };
    }
    list.endArray();
    return std::nullopt;
}

std::optional<Problem> boundProblem(const BusArgument& argument, const QVariant& value)
{
    if (argument.bound == BusArgument::Bound::none)
        return std::nullopt;
    // The type comes from the table, and `check` has compared it with the call's signature before,
    // so the conversions below meet the type they expect. A bounded argument of a type not listed
    // here passes unchecked.
    const QLatin1String type(argument.type);
    if (type == QLatin1String("s"))
        return textProblem(argument, value.toString());
    if (type == QLatin1String("as"))
        return textListProblem(argument, value);
    if (type == QLatin1String("av"))
        return valueListProblem(argument, value);
    if (type == QLatin1String("a(sh)"))
        return handedFilesProblem(argument, value);
    return std::nullopt;
}

// The values are inserted without XML escaping, so the table's names must not contain markup
// characters or quotes.
void appendArguments(QString& xml, const QList<BusArgument>& arguments, const char* direction)
{
    for (const BusArgument& argument : arguments)
        xml += QStringLiteral("      <arg type=\"%1\" name=\"%2\" direction=\"%3\"/>\n")
                   .arg(QLatin1String(argument.type), QLatin1String(argument.name), QLatin1String(direction));
}

} // namespace

namespace BusArguments {

qsizetype pathLimit()
{
    return PATH_MAX;
}

qsizetype nameLimit()
{
    return NAME_MAX;
}

// Cuts the signature wherever a type is complete. In "aasa{sv}" the two leading `a` complete
// nothing, so the first cut comes after `s` and gives "aas"; the brace then keeps the depth at 1
// until it closes, which gives "a{sv}". An unfinished type at the end is left out.
QList<QString> completeTypes(const QString& signature)
{
    QList<QString> types;
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < signature.size(); ++i) {
        const QChar c = signature.at(i);
        if (c == u'(' || c == u'{')
            ++depth;
        else if (c == u')' || c == u'}')
            --depth;
        // An array's element type follows it; a type ends where no container is open.
        if (depth == 0 && c != u'a') {
            types.append(signature.mid(start, i - start + 1));
            start = i + 1;
        }
    }
    return types;
}

// The result points into the given list, so it holds only while that list lives and is not
// changed.
const BusMethod* find(const QList<BusMethod>& methods, const QString& interface, const QString& name)
{
    for (const BusMethod& method : methods) {
        if (interface == QLatin1String(method.interface) && name == QLatin1String(method.name))
            return &method;
    }
    return nullptr;
}

// Goes from cheap to costly: types, then count, then bounds, and stops at the first problem. The
// problem points into `method.in`, so the method must outlive it.
std::optional<BusArgumentProblem> check(const BusMethod& method, const QDBusMessage& call)
{
    const QList<QString> types = completeTypes(call.signature());
    const qsizetype given = types.size();
    // Only the arguments both sides have are compared, so a wrong type is told before a missing
    // argument: for a method taking "s" and "as", a call with just "u" is refused for its first
    // argument.
    for (qsizetype i = 0; i < method.in.size() && i < given; ++i) {
        if (types.at(i) != QLatin1String(method.in.at(i).type))
            return Problem { Problem::Kind::wrongType, &method.in.at(i), {}, 0, 0 };
    }
    if (given < method.in.size()) {
        Problem problem { Problem::Kind::missing, nullptr, {}, 0, method.in.size() };
        // The types given so far fit, so the missing ones are those at the end.
        for (qsizetype i = given; i < method.in.size(); ++i)
            problem.missing.append(&method.in.at(i));
        return problem;
    }
    if (given > method.in.size())
        return Problem { Problem::Kind::tooMany, nullptr, {}, 0, method.in.size() };
    // The values are looked at only now, when their types and count are known to match the table.
    const QVariantList arguments = call.arguments();
    for (qsizetype i = 0; i < method.in.size() && i < arguments.size(); ++i) {
        if (std::optional<Problem> problem = boundProblem(method.in.at(i), arguments.at(i)))
            return problem;
    }
    return std::nullopt;
}

std::optional<BusArgumentProblem> checkFileURI(const BusArgument& argument, const QString& uri)
{
    // PATH_MAX includes the closing zero, so the longest usable path is one byte shorter: 4095 for
    // 4096.
    const Problem pathTooLong { Problem::Kind::pathTooLong, &argument, {}, pathLimit() - 1, 0 };
    // Longer than any URI of a path within the limit: refused before it is parsed.
    if (uri.size() > longestFileURI())
        return pathTooLong;
    QString path;
    // An absolute path is taken literally, without percent decoding: "/a%20b" keeps its "%20",
    // while the same in a file URI becomes a space.
    if (uri.startsWith(QLatin1Char('/'))) {
        path = uri;
    } else {
        const QUrl url(uri);
        // Text that is no local file URI has no path to measure and yields no problem here; a
        // result of none therefore does not mean that it names a file.
        if (!url.isLocalFile())
            return std::nullopt;
        path = url.toLocalFile();
    }
    // Measured in the encoding the system stores, since both limits count bytes.
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= pathLimit())
        return pathTooLong;
    // The leading slash gives an empty first name, which passes like any short one.
    for (const QByteArray& name : bytes.split('/')) {
        if (name.size() > nameLimit())
            return Problem { Problem::Kind::nameTooLong, &argument, {}, nameLimit(), 0 };
    }
    return std::nullopt;
}

// Writes only the interface elements, without a node element around them.
QString introspection(const QList<BusMethod>& methods)
{
    QString xml;
    QSet<QString> written;
    for (const BusMethod& first : methods) {
        const QString interface = QLatin1String(first.interface);
        // The inner loop has already gathered the methods of this interface from the whole table,
        // so they need not stand together there; a later one must not open the interface again.
        if (written.contains(interface))
            continue;
        written.insert(interface);
        xml += QStringLiteral("  <interface name=\"%1\">\n").arg(interface);
        for (const BusMethod& method : methods) {
            if (interface != QLatin1String(method.interface))
                continue;
            xml += QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(method.name));
            appendArguments(xml, method.in, "in");
            appendArguments(xml, method.out, "out");
            xml += QStringLiteral("    </method>\n");
        }
        xml += QStringLiteral("  </interface>\n");
    }
    return xml;
}

} // namespace BusArguments
