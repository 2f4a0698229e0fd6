// A store with a main company, a fixed clock, a recording archive and an authority the test answers
// by hand, for the issuing tests.
#pragma once

#include "NumberingTestSupport.h"

#include "numbering/issuing/DocumentIssuing.h"
#include "numbering/issuing/InvoiceArchiving.h"
#include "numbering/issuing/NumberAuthority.h"

#include <QByteArray>
#include <QList>

#include <deque>
#include <memory>

// Records every archive build; can fail, and stores the payload in the invoice.
struct RecordingArchive
{
    QList<QString> builtNumbers;
    std::optional<Error> failure;
    QByteArray payload = QByteArrayLiteral("archive");
    QList<Invoice*> refreshed;

    InvoiceArchiving archiving();
};

// Holds every call until the test answers it; or answers at once with a fixed reply.
class ManualAuthority : public NumberAuthority
{
public:
    struct Claim
    {
        QString key;
        qint32 period;
        qint64 floor;
        ClaimDone done;
    };
    std::deque<Claim> claims;
    // Answers claims at once: the remote counter (per key) moves to max(floor, remote) + 1.
    bool answersAtOnce = false;
    std::optional<NumberAuthorityError> failure;
    QHash<QString, qint64> remote;
    QList<QString> raised;
    QList<QString> resets;

    void claimNext(const QString& key, qint32 period, qint64 floor, const QList<qint32>&, ClaimDone done) override;
    void raise(const QString& key, qint32 period, qint64 value, const QList<qint32>&, Done done) override;
    void reset(const QString& key, qint32 period, qint64 value, Done done) override;
    // Answers the oldest held claim.
    void answer(std::variant<qint64, NumberAuthorityError> reply);
};

class IssuingTest : public NumberingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    DocumentIssuing issuing(std::shared_ptr<NumberAuthority> authority = nullptr, bool reportsSaveFailures = true)
    {
        return DocumentIssuing(view(), reportsSaveFailures, std::move(authority), [this] { return m_today; },
            m_archive.archiving());
    }
    struct Line
    {
        double quantity;
        double unitPrice;
        double rate = 0.19;
    };
    // A saved draft with the lines and its stored totals.
    Invoice* draft(const QList<Line>& lines, const CompanyProfile* company = nullptr,
        DocumentType type = DocumentType::standard);
    // A saved issued invoice with the lines.
    Invoice* issued(const QString& number, const QList<Line>& lines, const CompanyProfile* company = nullptr);
    // The asynchronous road where it answers at once.
    DocumentIssuing::IssueOutcome issueNow(DocumentIssuing issuing, Invoice& invoice, bool force = false);
    qint32 counter(const QString& key, int year);
    // The stored value of an attribute, read by a fresh context.
    QVariant storedValue(const char* entity, const QUuid& id, const char* attribute);
    // Opens the store again with room for only a few more pages: a large archive then fills it.
    void limitStoreSize();

    RecordingArchive m_archive;
    QList<QString> m_alerts;
};
