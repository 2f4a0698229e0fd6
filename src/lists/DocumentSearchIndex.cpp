// The search tables of one list and the match of a document against a query.
#include "lists/DocumentSearchIndex.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "store/EntityDescription.h"

#include <algorithm>
#include "store/ObjectContext.h"

namespace {

void appendIfPresent(QStringList &fields, const std::optional<QString> &text)
{
    if (text)
        fields.append(*text);
}

} // namespace

void DocumentSearchIndex::rebuild(Kind kind, int revision, ObjectContext &context)
{
    if (m_preparedRevision == revision)
        return;
    m_preparedRevision = revision;
    m_foldedTexts.clear();
    m_joinedGeneration.reset();
    m_lastWords.clear();
    m_lastMatched.clear();
    if (kind == Kind::quotes) {
        m_lineTexts = fetchLineTexts(context, QuoteLineItem::entityDescription(), QStringLiteral("quote"));
        m_quoteNumbers.clear();
        m_customerNumbers = fetchCustomerNumbers(context, Quote::entityDescription());
    } else {
        m_lineTexts = fetchLineTexts(context, InvoiceLineItem::entityDescription(), QStringLiteral("invoice"));
        m_quoteNumbers = fetchQuoteNumbers(context);
        m_customerNumbers = fetchCustomerNumbers(context, Invoice::entityDescription());
    }
}

void DocumentSearchIndex::reset()
{
    m_preparedRevision.reset();
    m_foldedTexts = {};
    m_joined = QString();
    m_starts = {};
    m_joinedGeneration.reset();
    m_lastWords.clear();
    m_lastMatched.clear();
    m_lineTexts = {};
    m_customerNumbers = {};
    m_quoteNumbers = {};
}

std::optional<QString> DocumentSearchIndex::customerNumber(const Client *client) const
{
    if (!client)
        return std::nullopt;
    const auto found = m_customerNumbers.constFind(client->objectID());
    return found == m_customerNumbers.cend() ? std::nullopt : std::optional<QString>(*found);
}

QStringList DocumentSearchIndex::invoiceSearchFields(const Invoice &invoice) const
{
    QStringList fields;
    fields.reserve(10);
    fields.append(invoice.invoiceNumber());
    appendIfPresent(fields, invoice.customInvoiceNumber());
    fields.append(invoice.clientNameSnapshot());
    appendIfPresent(fields, customerNumber(invoice.client()));
    appendIfPresent(fields, invoice.purchaseOrderReference());
    appendIfPresent(fields, invoice.contractReference());
    appendIfPresent(fields, invoice.quoteReference());
    appendIfPresent(fields, invoice.orderConfirmationReference());
    if (const std::optional<QUuid> source = invoice.sourceQuoteID()) {
        const auto found = m_quoteNumbers.constFind(*source);
        if (found != m_quoteNumbers.cend())
            fields.append(*found);
    }
    const auto lines = m_lineTexts.constFind(invoice.objectID());
    if (lines != m_lineTexts.cend())
        fields.append(*lines);
    return fields;
}

QStringList DocumentSearchIndex::quoteSearchFields(const Quote &quote) const
{
    QStringList fields;
    fields.reserve(7);
    fields.append(quote.quoteNumber());
    fields.append(quote.clientNameSnapshot());
    appendIfPresent(fields, customerNumber(quote.client()));
    appendIfPresent(fields, quote.purchaseOrderReference());
    appendIfPresent(fields, quote.contractReference());
    appendIfPresent(fields, quote.orderConfirmationNumber());
    const auto lines = m_lineTexts.constFind(quote.objectID());
    if (lines != m_lineTexts.cend())
        fields.append(*lines);
    return fields;
}

bool DocumentSearchIndex::matches(const QStringList &fields, const DocumentSearchQuery &query, double grossTotal)
{
    if (query.amount && query.amount->matches(grossTotal))
        return true;
    const bool severalWords = query.words.size() > 1;
    for (const QString &word : query.words) {
        if (severalWords) {
            if (const std::optional<SearchAmount> amount = SearchAmount::parse(word); amount && amount->matches(grossTotal))
                continue;
        }
        const bool found = std::any_of(fields.cbegin(), fields.cend(),
                                       [&word](const QString &field) { return field.contains(word, Qt::CaseInsensitive); });
        if (!found)
            return false;
    }
    return true;
}

bool DocumentSearchIndex::matchesFolded(const QString &foldedText, const DocumentSearchQuery &query, double grossTotal)
{
    if (query.amount && query.amount->matches(grossTotal))
        return true;
    for (qsizetype i = 0; i < query.foldedWords.size(); ++i) {
        const std::optional<SearchAmount> &amount = query.wordAmounts.value(i);
        if (amount && amount->matches(grossTotal))
            continue;
        if (!foldedText.contains(query.foldedWords.at(i)))
            return false;
    }
    return true;
}

const QString &DocumentSearchIndex::foldedInvoiceText(const Invoice &invoice)
{
    auto found = m_foldedTexts.find(&invoice);
    if (found == m_foldedTexts.end())
        found = m_foldedTexts.insert(&invoice, invoiceSearchFields(invoice).join(QLatin1Char('\n')).toCaseFolded());
    return *found;
}

const QString &DocumentSearchIndex::foldedQuoteText(const Quote &quote)
{
    auto found = m_foldedTexts.find(&quote);
    if (found == m_foldedTexts.end())
        found = m_foldedTexts.insert(&quote, quoteSearchFields(quote).join(QLatin1Char('\n')).toCaseFolded());
    return *found;
}

QList<bool> DocumentSearchIndex::matchAll(const QList<const ManagedObject *> &documents, const QList<double> &grossTotals,
                                          const DocumentSearchQuery &query, quint64 generation)
{
    const qsizetype count = documents.size();
    if (m_joinedGeneration != generation || m_starts.size() != count + 1) {
        m_joined.clear();
        m_starts.clear();
        m_starts.reserve(count + 1);
        for (const ManagedObject *document : documents) {
            m_starts.append(m_joined.size());
            if (const auto *invoice = ManagedObject::as<Invoice>(document))
                m_joined += foldedInvoiceText(*invoice);
            else if (const auto *quote = ManagedObject::as<Quote>(document))
                m_joined += foldedQuoteText(*quote);
            // Words hold no line break, so no match runs from one document into the next.
            m_joined += QLatin1Char('\n');
        }
        m_starts.append(m_joined.size());
        m_joinedGeneration = generation;
        m_foldedTexts.clear();
        m_lastWords.clear();
        m_lastMatched.clear();
    }
    // Text containment only shrinks as words grow or are added; amounts can match anew, so a query
    // with an amount reading always scans.
    auto readsAsAmount = [&query] {
        return query.amount.has_value()
            || std::any_of(query.wordAmounts.cbegin(), query.wordAmounts.cend(), [](const auto &a) { return a.has_value(); });
    };
    bool narrows = !m_lastWords.isEmpty() && m_lastMatched.size() == count && !readsAsAmount()
        && query.foldedWords.size() >= m_lastWords.size();
    for (qsizetype i = 0; narrows && i < m_lastWords.size(); ++i)
        narrows = query.foldedWords.at(i).contains(m_lastWords.at(i));
    if (narrows) {
        QList<bool> matched = m_lastMatched;
        for (qsizetype row = 0; row < count; ++row) {
            if (!matched.at(row))
                continue;
            const QStringView text = QStringView(m_joined).mid(m_starts.at(row), m_starts.at(row + 1) - m_starts.at(row));
            for (const QString &word : query.foldedWords) {
                if (!text.contains(word)) {
                    matched[row] = false;
                    break;
                }
            }
        }
        m_lastWords = query.foldedWords;
        m_lastMatched = matched;
        return matched;
    }
    QList<bool> matched(count, true);
    for (qsizetype word = 0; word < query.foldedWords.size(); ++word) {
        QList<bool> found(count, false);
        const QString &needle = query.foldedWords.at(word);
        qsizetype position = 0;
        while ((position = m_joined.indexOf(needle, position)) >= 0) {
            const qsizetype row = std::upper_bound(m_starts.cbegin(), m_starts.cend(), position) - m_starts.cbegin() - 1;
            found[row] = true;
            position = m_starts.at(row + 1);
        }
        const std::optional<SearchAmount> &amount = query.wordAmounts.value(word);
        for (qsizetype row = 0; row < count; ++row) {
            if (!found.at(row) && !(amount && amount->matches(grossTotals.at(row))))
                matched[row] = false;
        }
    }
    if (query.amount) {
        for (qsizetype row = 0; row < count; ++row) {
            if (!matched.at(row) && query.amount->matches(grossTotals.at(row)))
                matched[row] = true;
        }
    }
    m_lastWords = readsAsAmount() ? QStringList() : query.foldedWords;
    m_lastMatched = matched;
    return matched;
}

QHash<ObjectID, QString> DocumentSearchIndex::fetchLineTexts(ObjectContext &context, const EntityDescription &entity,
                                                             const QString &parentKey)
{
    QHash<ObjectID, QString> table;
    FetchRequest request(entity);
    request.where(Predicate::notEqual(parentKey, QVariant()));
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("name")),
                                 FetchExpression::property(QStringLiteral("itemDescription")),
                                 FetchExpression::property(parentKey)};
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(request);
    if (!rows)
        return table;
    const QString nameKey = QStringLiteral("name");
    const QString descriptionKey = QStringLiteral("itemDescription");
    for (const QVariantMap &row : rows.value()) {
        const QVariant parent = row.value(parentKey);
        if (parent.metaType() != QMetaType::fromType<ObjectID>())
            continue;
        const QString name = row.value(nameKey).toString();
        const QString description = row.value(descriptionKey).toString();
        if (name.isEmpty() && description.isEmpty())
            continue;
        QString &entry = table[parent.value<ObjectID>()];
        if (!name.isEmpty())
            entry += QLatin1Char('\n') + name;
        if (!description.isEmpty())
            entry += QLatin1Char('\n') + description;
    }
    return table;
}

QHash<QUuid, QString> DocumentSearchIndex::fetchQuoteNumbers(ObjectContext &context)
{
    QHash<QUuid, QString> table;
    FetchRequest request(Quote::entityDescription());
    request.where(Predicate::all({Predicate::notEqual(QStringLiteral("quoteNumber"), QVariant()),
                                  Predicate::notEqual(QStringLiteral("quoteNumber"), QString())}));
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("id")),
                                 FetchExpression::property(QStringLiteral("quoteNumber"))};
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(request);
    if (!rows)
        return table;
    for (const QVariantMap &row : rows.value()) {
        const QVariant id = row.value(QStringLiteral("id"));
        const QVariant number = row.value(QStringLiteral("quoteNumber"));
        if (id.metaType() == QMetaType::fromType<QUuid>() && number.metaType() == QMetaType::fromType<QString>())
            table.insert(id.toUuid(), number.toString());
    }
    return table;
}

QHash<ObjectID, QString> DocumentSearchIndex::fetchCustomerNumbers(ObjectContext &context,
                                                                   const EntityDescription &documentEntity)
{
    // Read through the documents' client link, which carries the client's identity as a column.
    QHash<ObjectID, QString> table;
    FetchRequest request(documentEntity);
    request.where(Predicate::notEqual(QStringLiteral("client"), QVariant()));
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("client")),
                                 FetchExpression::property(QStringLiteral("client.customerNumber"))};
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(request);
    if (!rows)
        return table;
    for (const QVariantMap &row : rows.value()) {
        const QVariant client = row.value(QStringLiteral("client"));
        const QString number = row.value(QStringLiteral("client.customerNumber")).toString();
        if (client.metaType() == QMetaType::fromType<ObjectID>() && !number.isEmpty())
            table.insert(client.value<ObjectID>(), number);
    }
    return table;
}
