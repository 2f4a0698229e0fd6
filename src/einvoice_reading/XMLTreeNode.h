// One element of a parsed XML document, with the path queries the e-invoice mappings read it by.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// Element names from a starting node, compared as local names, case-sensitive.
using XMLPath = std::initializer_list<QStringView>;

// A parent owns its children; a child only points back. The tree is torn down without recursion,
// so a deeply nested document cannot overflow the stack on release.
class XMLTreeNode
{
public:
    XMLTreeNode(QString name, QString namespaceURI, QHash<QString, QString> attributes);
    ~XMLTreeNode();
    XMLTreeNode(const XMLTreeNode&) = delete;
    XMLTreeNode& operator=(const XMLTreeNode&) = delete;

    // The fields: local name, namespace ("" for none), attributes by local name, the children in
    // document order, the character data directly inside (untrimmed), the enclosing element.
    const QString& name() const { return m_name; }
    const QString& namespaceURI() const { return m_namespaceURI; }
    const QHash<QString, QString>& attributes() const { return m_attributes; }
    const std::vector<std::unique_ptr<XMLTreeNode>>& children() const { return m_children; }
    const QString& rawText() const { return m_text; }
    const XMLTreeNode* parent() const { return m_parent; }

    // Queries --------------------------------------------------------------------------------
    // The first child of each name in turn; only the first match is ever followed.
    const XMLTreeNode* first(XMLPath path) const;
    // Every direct child named by the last step, below the first match of the steps before it.
    std::vector<const XMLTreeNode*> all(XMLPath path) const;
    // The trimmed text of first(path); absent when missing or empty.
    std::optional<QString> text(XMLPath path = {}) const;
    // As text(), with every run of whitespace made one blank.
    std::optional<QString> normalizedText(XMLPath path = {}) const;
    std::optional<QString> attribute(QStringView name) const;

    // Building (the tree builder only) ------------------------------------------------------
    XMLTreeNode* appendChild(std::unique_ptr<XMLTreeNode> child);
    void appendText(QStringView text) { m_text.append(text); }

private:
    const XMLTreeNode* child(QStringView name) const;

    QString m_name;
    QString m_namespaceURI;
    QHash<QString, QString> m_attributes;
    std::vector<std::unique_ptr<XMLTreeNode>> m_children;
    QString m_text;
    XMLTreeNode* m_parent = nullptr;
};
