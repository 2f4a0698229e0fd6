// The tree builder over Qt's pull parser, which never resolves external entities.
#include "einvoice_reading/XMLTree.h"

#include <QSet>
#include <QXmlStreamReader>

QString XMLTreeError::errorDescription() const
{
    if (kind == Kind::empty)
        return QStringLiteral("Die Datei enthält kein XML-Dokument.");
    return QStringLiteral("XML-Fehler in Zeile %1: %2").arg(line).arg(message);
}

namespace {

QString attributeKey(const QString& name)
{
    const QStringList pieces = name.split(u':', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? name : pieces.last();
}

// The length each internal entity expands to, references to other entities included, found without
// recursion; the first entity beyond the limit (or in a cycle) is named, else nothing.
std::optional<QString> entityBeyondLimit(const QXmlStreamEntityDeclarations& declarations, qint64 limit)
{
    QHash<QString, QString> values;
    for (const QXmlStreamEntityDeclaration& declaration : declarations) {
        if (declaration.systemId().isEmpty() && declaration.publicId().isEmpty())
            values.insert(declaration.name().toString(), declaration.value().toString());
    }
    // Each value as its own length and the entities it refers to.
    QHash<QString, std::pair<qint64, QStringList>> parts;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString& value = it.value();
        qint64 own = 0;
        QStringList references;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const qsizetype end = value.at(i) == u'&' ? value.indexOf(u';', i) : -1;
            if (end > i + 1 && value.at(i + 1) != u'#') {
                references.append(value.mid(i + 1, end - i - 1));
                i = end;
            } else {
                ++own;
                if (end > i)
                    i = end;
            }
        }
        parts.insert(it.key(), { own, references });
    }
    QHash<QString, qint64> lengths;
    QSet<QString> open;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        std::vector<QString> stack { it.key() };
        while (!stack.empty()) {
            const QString name = stack.back();
            if (lengths.contains(name)) {
                stack.pop_back();
                continue;
            }
            const auto& [own, references] = parts.value(name);
            bool ready = true;
            for (const QString& reference : references) {
                if (parts.contains(reference) && !lengths.contains(reference)) {
                    if (open.contains(reference))
                        return reference;
                    stack.push_back(reference);
                    ready = false;
                }
            }
            if (!ready) {
                open.insert(name);
                continue;
            }
            qint64 length = own;
            for (const QString& reference : references)
                length = std::min(limit + 1, length + lengths.value(reference, 0));
            lengths.insert(name, length);
            open.remove(name);
            stack.pop_back();
            if (length > limit)
                return name;
        }
    }
    return std::nullopt;
}

} // namespace

XMLTree::Result XMLTree::parse(const QByteArray& bytes)
{
    return parse(bytes, Limits());
}

XMLTree::Result XMLTree::parse(const QByteArray& bytes, const Limits& limits)
{
    if (bytes.size() > limits.maxInputBytes) {
        return XMLTreeError::syntax(1, QStringLiteral("Die Datei ist größer als %1 Bytes.").arg(limits.maxInputBytes));
    }
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(true);
    reader.setEntityExpansionLimit(limits.maxEntityExpansion);

    std::unique_ptr<XMLTreeNode> root;
    std::vector<XMLTreeNode*> stack;
    // Element names repeat thousands of times; one shared copy each.
    QSet<QString> names;
    qint64 elements = 0;
    qint64 textCharacters = 0;
    const auto shared = [&names](QStringView text) {
        const QString key = text.toString();
        return *names.insert(key);
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (static_cast<qint64>(stack.size()) >= limits.maxDepth) {
                reader.raiseError(
                    QStringLiteral("Die Elemente sind tiefer als %1 Ebenen verschachtelt.").arg(limits.maxDepth));
                break;
            }
            if (++elements > limits.maxElements) {
                reader.raiseError(QStringLiteral("Die Datei hat mehr als %1 Elemente.").arg(limits.maxElements));
                break;
            }
            QHash<QString, QString> attributes;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                textCharacters += attribute.value().size();
                attributes.insert(attributeKey(attribute.name().toString()), attribute.value().toString());
            }
            auto node = std::make_unique<XMLTreeNode>(
                shared(reader.name()), reader.namespaceUri().toString(), std::move(attributes));
            if (stack.empty()) {
                root = std::move(node);
                stack.push_back(root.get());
            } else {
                stack.push_back(stack.back()->appendChild(std::move(node)));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            textCharacters += reader.text().size();
            if (!stack.empty())
                stack.back()->appendText(reader.text());
            break;
        case QXmlStreamReader::DTD:
            if (const auto entity = entityBeyondLimit(reader.entityDeclarations(), limits.maxEntityExpansion)) {
                reader.raiseError(QStringLiteral("Die Entität „%1“ ergibt mehr als %2 Zeichen.")
                                      .arg(*entity)
                                      .arg(limits.maxEntityExpansion));
            }
            break;
        default:
            // Comments, processing instructions, the document type and references to entities that
            // are not expanded (external ones are never read) leave the tree as it is.
            break;
        }
        if (textCharacters > limits.maxTextCharacters && !reader.hasError())
            reader.raiseError(
                QStringLiteral("Die Datei enthält mehr als %1 Zeichen Text.").arg(limits.maxTextCharacters));
    }
    if (reader.hasError())
        return XMLTreeError::syntax(reader.lineNumber(), reader.errorString());
    if (!root)
        return XMLTreeError::empty();
    return root;
}
