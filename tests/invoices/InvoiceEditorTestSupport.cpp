// Records and change recorders for the invoice editor tests.
#include "InvoiceEditorTestSupport.h"

#include <QDateTime>

namespace InvoiceEditorTestSupport {

// Builds the records and form rows that the editor tests start from, and watches the order in
// which an editor announces its changes. SetUp stores the company first; makeEditor hands that
// company and the same view to the editor, so an editor made before SetUp would get a null
// company. The add helpers insert a record and set its fields but do not save, so a test that
// needs stored records has to save the view afterwards.
Date localTime(int year, int month, int day, int hour, int minute)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

LineItemFormData rated(double rate, const std::optional<QString>& category, const QString& itemType)
{
    LineItemFormData row = LineItemFormData::blank(itemType);
    row.vatRate = rate;
    row.vatCategoryRaw = category;
    return row;
}

QList<double> ratesOf(const QList<LineItemFormData>& rows)
{
    QList<double> rates;
    for (const LineItemFormData& row : rows)
        rates.append(row.vatRate);
    return rates;
}

InvoiceAttachment attachment(const QString& name, const QString& sha256)
{
    InvoiceAttachment result;
    // A fresh id per call keeps two attachments apart even when a test gives them the same name
    // and digest.
    result.id = QUuid::createUuid();
    result.name = name;
    result.fileName = name + QStringLiteral(".pdf");
    result.mimeCode = QStringLiteral("application/pdf");
    result.sha256 = sha256;
    return result;
}

ChangeRecorder::ChangeRecorder(InvoiceEditorViewModel& editor)
{
    // Both lambdas capture this and the connections have no receiver object, so the recorder must
    // stay alive and in place for as long as the editor can emit.
    QObject::connect(&editor, &InvoiceEditorViewModel::aboutToChange,
        [this](InvoiceEditorViewModel::Field field) { m_pending.append(field); });
    QObject::connect(&editor, &InvoiceEditorViewModel::changed, [this](InvoiceEditorViewModel::Field field) {
        // Matching against the last pending field allows nesting: before A, before B, after B,
        // after A is paired, while after A in third place is not. The empty check comes first
        // because takeLast needs an element, and one mismatch leaves m_paired false for good.
        if (m_pending.isEmpty() || m_pending.takeLast() != field)
            m_paired = false;
        m_changed.append(field);
    });
}

} // namespace InvoiceEditorTestSupport

void InvoiceEditorTest::SetUp()
{
    StoreTest::SetUp();
    m_company = view().insert<CompanyProfile>();
    m_company->setCompanyName(QStringLiteral("Hauptfirma"));
    ASSERT_SAVED(view());
}

Client* InvoiceEditorTest::addClient(std::optional<int> termDays)
{
    auto* client = view().insert<Client>();
    client->setCompanyName(QStringLiteral("Kunde"));
    client->setIsCompany(true);
    if (termDays)
        client->setDefaultPaymentTermDaysValue(*termDays);
    return client;
}

CatalogItem* InvoiceEditorTest::addCatalogItem(
    const QString& name, double price, double rate, const std::optional<QString>& category, const QString& itemType)
{
    auto* item = view().insert<CatalogItem>();
    item->setName(name);
    item->setUnitPrice(price);
    item->setVatRate(rate);
    item->setVatCategoryRaw(category);
    item->setItemType(itemType);
    return item;
}

Invoice* InvoiceEditorTest::addDeposit(Client* client, const Date& date, const QString& status)
{
    auto* deposit = view().insert<Invoice>();
    deposit->setDocumentTypeRaw(QStringLiteral("deposit"));
    deposit->setClient(client);
    deposit->setInvoiceDate(date);
    deposit->setStatusRaw(status);
    return deposit;
}

std::unique_ptr<InvoiceEditorViewModel> InvoiceEditorTest::makeEditor(DocumentType type)
{
    auto editor = std::make_unique<InvoiceEditorViewModel>();
    editor->setDocumentType(type);
    editor->configure(&view(), m_company);
    return editor;
}
