// Small helpers of the reading tests: a tree from a text, a document from a CII or UBL snippet.
#pragma once

#include "einvoice_reading/CIIMapper.h"
#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"

#include <gtest/gtest.h>

inline std::unique_ptr<XMLTreeNode> parsedTree(const QString& xml)
{
    auto result = XMLTree::parse(xml.toUtf8());
    if (auto* error = std::get_if<XMLTreeError>(&result)) {
        ADD_FAILURE() << qPrintable(error->errorDescription());
        return std::make_unique<XMLTreeNode>(QString(), QString(), QHash<QString, QString>());
    }
    return std::move(std::get<std::unique_ptr<XMLTreeNode>>(result));
}

// A CII document whose transaction holds the given agreement, delivery, settlement and line XML.
inline EInvoiceDocument ciiDocument(const QString& body, const QString& header = QString(), bool zugferd1 = false)
{
    const QString root = zugferd1 ? QStringLiteral("CrossIndustryDocument") : QStringLiteral("CrossIndustryInvoice");
    const QString transaction = zugferd1 ? QStringLiteral("SpecifiedSupplyChainTradeTransaction")
                                         : QStringLiteral("SupplyChainTradeTransaction");
    const auto tree = parsedTree(QStringLiteral("<%1>%2<%3>%4</%3></%1>").arg(root, header, transaction, body));
    return CIIMapper::map(*tree);
}

inline EInvoiceDocument ublDocument(const QString& body, const QString& root = QStringLiteral("Invoice"))
{
    const auto tree = parsedTree(
        QStringLiteral("<%1 xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:%1-2\">%2</%1>").arg(root, body));
    return UBLMapper::map(*tree);
}

inline QString text(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("<absent>"));
}

inline QString text(const std::optional<Decimal>& value)
{
    return value ? value->toString() : QStringLiteral("<absent>");
}

inline QString text(const std::optional<QDate>& value)
{
    return value ? value->toString(Qt::ISODate) : QStringLiteral("<absent>");
}

// A decimal written in the test; the text must be a number.
inline Decimal decimalOf(const char* text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}
