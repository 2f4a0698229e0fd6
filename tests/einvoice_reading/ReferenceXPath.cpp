// libxml2 XPath over a reference file, with the namespace prefixes of both syntaxes bound.
#include "ReferenceXPath.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

// Parses the bytes and keeps the document with one evaluation context, which string() and count()
// share. If parsing fails, both pointers stay null and isValid() reports false.
ReferenceXPath::ReferenceXPath(const QByteArray& xml)
{
    // XML_PARSE_NONET forbids network access while parsing. The file name only labels the
    // in-memory document, nothing is opened under it.
    xmlDocPtr document
        = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "reference.xml", nullptr, XML_PARSE_NONET);
    if (!document)
        return;
    m_document = document;
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    // Expressions resolve prefixes through these bindings, so they work whatever prefixes the
    // reference file itself declares.
    const char* namespaces[][2] = {
        { "rsm", "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100" },
        { "ram", "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100" },
        { "udt", "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100" },
        { "qdt", "urn:un:unece:uncefact:data:standard:QualifiedDataType:100" },
        { "cac", "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" },
        { "cbc", "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2" },
        { "inv", "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" },
        { "cn", "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2" },
    };
    for (const auto& [prefix, uri] : namespaces)
        xmlXPathRegisterNs(context, reinterpret_cast<const xmlChar*>(prefix), reinterpret_cast<const xmlChar*>(uri));
    m_context = context;
}

// The context points into the document, so it goes first. Both are null after a failed parse.
ReferenceXPath::~ReferenceXPath()
{
    if (m_context)
        xmlXPathFreeContext(static_cast<xmlXPathContextPtr>(m_context));
    if (m_document)
        xmlFreeDoc(static_cast<xmlDocPtr>(m_document));
}

// Wrapping in string() yields a string result even for a node set, namely the text of its first
// node. No match gives an empty string, just like an empty element.
QString ReferenceXPath::string(const QString& expression) const
{
    const QByteArray query = QStringLiteral("string(%1)").arg(expression).toUtf8();
    xmlXPathObjectPtr result = xmlXPathEvalExpression(
        reinterpret_cast<const xmlChar*>(query.constData()), static_cast<xmlXPathContextPtr>(m_context));
    // The error comes back as text, so a malformed expression shows up in the failing comparison.
    if (!result)
        return QStringLiteral("<xpath error: %1>").arg(expression);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(result->stringval));
    xmlXPathFreeObject(result);
    return text;
}

// XPath numbers are floating point, hence the cast. -1 marks a failed evaluation, as no real count
// is negative.
int ReferenceXPath::count(const QString& expression) const
{
    const QByteArray query = QStringLiteral("count(%1)").arg(expression).toUtf8();
    xmlXPathObjectPtr result = xmlXPathEvalExpression(
        reinterpret_cast<const xmlChar*>(query.constData()), static_cast<xmlXPathContextPtr>(m_context));
    if (!result)
        return -1;
    const int value = static_cast<int>(result->floatval);
    xmlXPathFreeObject(result);
    return value;
}

// With base "/a" and steps "b/@c" the result is "/a/b[1]/@c". Attributes get no index, since an
// element carries a name only once.
QString firstPath(const QString& base, const QString& steps)
{
    QString path = base;
    for (const QString& step : steps.split(u'/', Qt::SkipEmptyParts))
        path += step.startsWith(u'@') ? u"/"_qs + step : u"/"_qs + step + u"[1]"_qs;
    return path;
}

// Walks the key piece by piece: "lines[2].item" takes the array "lines", its third entry, then
// "item".
std::optional<QString> jsonText(const QJsonObject& object, const QString& key)
{
    QJsonValue value = object;
    static const QRegularExpression part(QStringLiteral(R"(^([A-Za-z0-9]+)(?:\[(\d+)\])?$)"));
    // An empty key or a doubled dot gives an empty piece, which fails the pattern.
    for (const QString& piece : key.split(u'.')) {
        const auto match = part.match(piece);
        if (!match.hasMatch() || !value.isObject())
            return std::nullopt;
        value = value.toObject().value(match.captured(1));
        if (!match.captured(2).isEmpty()) {
            const qsizetype index = match.captured(2).toInt();
            if (!value.isArray() || value.toArray().size() <= index)
                return std::nullopt;
            value = value.toArray().at(index);
        }
    }
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return QString::number(value.toInteger());
    // Containers are summarised: an array of three gives "3", an object just "{}".
    if (value.isArray())
        return QString::number(value.toArray().size());
    if (value.isObject())
        return QStringLiteral("{}");
    return value.toString();
}
