// A store with a German main company, records made in one line, and a recorder of the editor's
// change announcements.
#pragma once

#include "StoreTestSupport.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "store/Date.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace InvoiceEditorTestSupport {

// The local time of a day (12:00 unless given).
Date localTime(int year, int month, int day, int hour = 12, int minute = 0);

// A new row of the type at the rate, with the category.
LineItemFormData rated(double rate, const std::optional<QString>& category = std::nullopt,
    const QString& itemType = QStringLiteral("standard"));
QList<double> ratesOf(const QList<LineItemFormData>& rows);

// An attachment of the name whose digest is the given text.
InvoiceAttachment attachment(const QString& name, const QString& sha256);

// Every `changed` announcement of one editor, with a check that each came after its `aboutToChange`.
class ChangeRecorder
{
public:
    explicit ChangeRecorder(InvoiceEditorViewModel& editor);

    QList<InvoiceEditorViewModel::Field> fields() const { return m_changed; }
    int count(InvoiceEditorViewModel::Field field) const { return int(m_changed.count(field)); }
    // Whether every announcement after a change came in a pair with one before it.
    bool announcementsPaired() const { return m_paired && m_pending.isEmpty(); }
    void clear() { m_changed.clear(); }

private:
    QList<InvoiceEditorViewModel::Field> m_changed;
    QList<InvoiceEditorViewModel::Field> m_pending;
    bool m_paired = true;
};

} // namespace InvoiceEditorTestSupport

class InvoiceEditorTest : public StoreTest
{
protected:
    void SetUp() override;

    Client* addClient(std::optional<int> termDays = std::nullopt);
    CatalogItem* addCatalogItem(const QString& name, double price, double rate,
        const std::optional<QString>& category = std::nullopt, const QString& itemType = QStringLiteral("standard"));
    Invoice* addDeposit(Client* client, const Date& date, const QString& status);
    // A new editor of the document type, configured for the main company.
    std::unique_ptr<InvoiceEditorViewModel> makeEditor(DocumentType type = DocumentType::standard);

    CompanyProfile* m_company = nullptr;
};
