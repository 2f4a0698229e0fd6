// Path queries on the element tree and its release without recursion.
#include "einvoice_reading/XMLTreeNode.h"

// Holds one element and answers lookups below it by scanning its children anew on every call.
// text() and normalizedText() resolve their path through first(), while all() walks the leading
// steps itself and then collects matches for the last. The node pointers handed out are borrowed
// and end with the tree that owns them.
XMLTreeNode::XMLTreeNode(QString name, QString namespaceURI, QHash<QString, QString> attributes)
    : m_name(std::move(name))
    , m_namespaceURI(std::move(namespaceURI))
    , m_attributes(std::move(attributes))
{ }

XMLTreeNode::~XMLTreeNode()
{
    // Detach every descendant into one list first; each then dies without children of its own.
    std::vector<std::unique_ptr<XMLTreeNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<XMLTreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& grandchild : node->m_children)
            pending.push_back(std::move(grandchild));
        // The loop above leaves null pointers behind. Without this clear, the node's own
        // destructor would move them into its pending list and dereference null.
        node->m_children.clear();
    }
}

XMLTreeNode* XMLTreeNode::appendChild(std::unique_ptr<XMLTreeNode> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    // The pointer outlives later growth of the vector, which moves the owning pointers but not the
    // nodes.
    return m_children.back().get();
}

const XMLTreeNode* XMLTreeNode::child(QStringView name) const
{
    for (const auto& node : m_children) {
        if (node->m_name == name)
            return node.get();
    }
    return nullptr;
}

const XMLTreeNode* XMLTreeNode::first(XMLPath path) const
{
    const XMLTreeNode* node = this;
    for (QStringView step : path) {
        // There is no backtracking: for the path {A, B}, a first A without B gives null even if a
        // second A has one.
        node = node->child(step);
        if (!node)
            return nullptr;
    }
    return node;
}

std::vector<const XMLTreeNode*> XMLTreeNode::all(XMLPath path) const
{
    std::vector<const XMLTreeNode*> result;
    // Without a last step, `path.end() - 1` below would be out of range. first() instead answers
    // an empty path with the node itself.
    if (path.size() == 0)
        return result;
    const XMLTreeNode* node = this;
    const QStringView last = *(path.end() - 1);
    for (auto it = path.begin(); it != path.end() - 1; ++it) {
        node = node->child(*it);
        if (!node)
            return result;
    }
    for (const auto& candidate : node->m_children) {
        if (candidate->m_name == last)
            result.push_back(candidate.get());
    }
    return result;
}

std::optional<QString> XMLTreeNode::text(XMLPath path) const
{
    const XMLTreeNode* node = first(path);
    if (!node)
        return std::nullopt;
    QString trimmed = node->m_text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> XMLTreeNode::normalizedText(XMLPath path) const
{
    const XMLTreeNode* node = first(path);
    if (!node)
        return std::nullopt;
    QString normalized = node->m_text.simplified();
    if (normalized.isEmpty())
        return std::nullopt;
    return normalized;
}

std::optional<QString> XMLTreeNode::attribute(QStringView name) const
{
    // Unlike text(), an attribute that is present but blank is returned as it stands, not as
    // absent.
    const auto it = m_attributes.constFind(name.toString());
    if (it == m_attributes.constEnd())
        return std::nullopt;
    return it.value();
}
