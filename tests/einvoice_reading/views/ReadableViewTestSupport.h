// Readings for the readable view's tests: the EN 16931 examples, the hybrid PDF fixture, a small CII
// invoice of our own, and lookups of the texts a widget shows.
#pragma once

#include "receipts/EInvoiceReading.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ReadableViewTestSupport {

inline std::optional<Decimal> dec(const char* text)
{
    return Decimal::parse(QString::fromLatin1(text));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The build folder; the runs under another session language keep their pictures in a folder of
// their own, so that two runs never write one file.
inline QString pictureFolder()
{
    const QString language = qEnvironmentVariable("LANGUAGE");
    const QString folder = QStringLiteral(TALLWICK_PNG_DIR) + (language.isEmpty() ? QString() : u'/' + language);
    QDir().mkpath(folder);
    return folder;
}

inline QString examplePath(const QString& name)
{
    return QStringLiteral(EN16931_EXAMPLES_DIR "/") + name;
}

inline EInvoiceReading readFile(const QString& path)
{
    std::optional<EInvoiceReading> reading = EInvoiceReading::read(fileBytes(path), path.section(u'/', -1));
    return reading ? *reading : EInvoiceReading {};
}

// A CII invoice without lines or totals; the seller's name and the parts inside the settlement are
// the caller's.
inline QByteArray smallCII(
    const QString& sellerName = QStringLiteral("Schreinerei Böhm"), const QString& settlement = {})
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100" xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100" xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100">
  <rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
  <rsm:ExchangedDocument><ram:ID>2025/17</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime><udt:DateTimeString format="102">20250331</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>
  <rsm:SupplyChainTradeTransaction>
    <ram:ApplicableHeaderTradeAgreement>
      <ram:SellerTradeParty><ram:Name>%1</ram:Name><ram:PostalTradeAddress><ram:PostcodeCode>80331</ram:PostcodeCode><ram:CityName>München</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress></ram:SellerTradeParty>
      <ram:BuyerTradeParty><ram:Name>Muster Design</ram:Name></ram:BuyerTradeParty>
    </ram:ApplicableHeaderTradeAgreement>
    <ram:ApplicableHeaderTradeDelivery/>
    <ram:ApplicableHeaderTradeSettlement><ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>%2</ram:ApplicableHeaderTradeSettlement>
  </rsm:SupplyChainTradeTransaction>
</rsm:CrossIndustryInvoice>
)")
        .arg(sellerName, settlement)
        .toUtf8();
}

// The texts of the labels below the widget, in the order the widgets were made.
inline QStringList texts(const QWidget* widget)
{
    QStringList result;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        result << label->text();
    return result;
}

inline QString textOf(const QWidget* widget, const QString& objectName)
{
    const auto* label = widget->findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace ReadableViewTestSupport
