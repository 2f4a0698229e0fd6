// Records, a fixed clock and failing tables for the numbering tests on a real store.
#pragma once

#include "StoreTestSupport.h"

#include "numbering/DocumentNumbering.h"
#include "store/Date.h"

#include <QString>

#include <optional>

namespace NumberingTestSupport {

// 12:00 local time of a day.
Date localNoon(int year, int month, int day);

// Makes the entity's table disappear from the store behind the context's back, so that every
// fetch of the entity fails until it is put back.
class BrokenTable
{
public:
    BrokenTable(const QString& storePath, const QString& entityName);
    ~BrokenTable();

private:
    QString m_storePath;
    QString m_entityName;
};

} // namespace NumberingTestSupport

// A store with a main company profile and a numbering service whose clock stands on 7 March 2025.
class NumberingTest : public StoreTest
{
protected:
    void SetUp() override;

    DocumentNumbering numbering()
    {
        return DocumentNumbering(view(), [this] { return m_today; });
    }
    AdditionalCompany* addCompany();
    Invoice* addInvoice(const QString& number, const CompanyProfile* company = nullptr);
    Quote* addQuote(const QString& number, const CompanyProfile* company = nullptr);
    Client* addClient(const std::optional<QString>& customerNumber, const CompanyProfile* company = nullptr);
    DocumentSequence* addSequence(const QString& type, int year, int lastNumber);

    CompanyProfile* m_company = nullptr;
    Date m_today;
};
