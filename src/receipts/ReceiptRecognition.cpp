// The company's own identity and the recognition runs.
#include "receipts/ReceiptRecognition.h"

#include "receipts/SupplierMatcher.h"

#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxRegion.h"

#include "Murello/ReaderProtocol.h"
#include "tax/TextTrimming.h"

#include <QCache>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace ReceiptRecognition {

namespace {

void appendOnce(QStringList& list, const std::optional<QString>& value)
{
    if (value && !list.contains(*value))
        list.append(*value);
}

struct CachedDraft
{
    std::optional<ReceiptRecognitionDraft> draft;
};

QMutex& cacheLock()
{
    static QMutex lock;
    return lock;
}

QCache<QString, CachedDraft>& cache()
{
    static QCache<QString, CachedDraft> entries(cacheLimit);
    return entries;
}

// The recognised text of every file read with a key in this process, beyond the few drafts the memory
// cache holds: encoded as the reader helper replies, one file each in a private temporary folder that goes
// with the process. An import of any size then recognises each of its files once, and the review and the
// editor read the intake's text back instead of recognising again, while memory holds only the drafts the
// cache keeps.
class ReadingSpill
{
public:
    static ReadingSpill& shared()
    {
        static ReadingSpill spill;
        return spill;
    }

    // Outer nothing: no reading kept under the key.
    std::optional<std::optional<Murello::ExtractedText>> find(const QString& key) const
    {
        if (!m_folder.isValid())
            return std::nullopt;
        QFile file(m_folder.filePath(key));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return Murello::ReaderProtocol::decodeReply(file.readAll());
    }

    void keep(const QString& key, const std::optional<Murello::ExtractedText>& text) const
    {
        if (!m_folder.isValid())
            return;
        // Written whole or not at all: a reader never meets half a reading.
        QSaveFile file(m_folder.filePath(key));
        if (file.open(QIODevice::WriteOnly) && file.write(Murello::ReaderProtocol::encode(text)) >= 0)
            file.commit();
    }

private:
    QTemporaryDir m_folder;
};

// What makes a file's text the same again: its digest and the recognition settings (the company's fields
// play no part in extracting text).
QString spillKey(const QString& cacheKey, const char* step, const Murello::MurelloContext& context)
{
    const QString settings = context.recognitionLanguages.join(QLatin1Char('+')) + QLatin1Char('|')
        + QString::number(context.allowsTextRecognition) + QString::number(context.usesLanguageCorrection)
        + QLatin1Char('|') + QString::number(context.maximumRecognizedPages);
    const QByteArray digest = QCryptographicHash::hash(
        (cacheKey + QLatin1Char('|') + QLatin1String(step) + QLatin1Char('|') + settings).toUtf8(),
        QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()) + QStringLiteral(".reading");
}

// The extraction, first looking for the text kept under the file's key and keeping what it reads.
Murello::TextExtraction spilling(const Murello::TextExtraction& extraction, const QString& cacheKey)
{
    Murello::TextExtraction spilled = extraction;
    spilled.extract = [extraction, cacheKey](const QByteArray& data, const Murello::MurelloContext& context) {
        const QString key = spillKey(cacheKey, "extract", context);
        if (const auto kept = ReadingSpill::shared().find(key))
            return *kept;
        const std::optional<Murello::ExtractedText> text = extraction.extract(data, context);
        ReadingSpill::shared().keep(key, text);
        return text;
    };
    spilled.complete = [extraction, cacheKey](const QList<Murello::TextPage>& pages, const QByteArray& pdf,
                           const Murello::MurelloContext& context) {
        const QString key = spillKey(cacheKey, "complete", context);
        if (const auto kept = ReadingSpill::shared().find(key); kept && *kept)
            return (*kept)->pages;
        Murello::ExtractedText completed;
        completed.pages = extraction.complete(pages, pdf, context);
        ReadingSpill::shared().keep(key, completed);
        return completed.pages;
    };
    return spilled;
}

// The identity's fingerprint: the cache never hands one company's result to another.
QString identityKey(const OwnIdentity& identity)
{
    QStringList parts;
    parts << identity.names.join(QChar(0x1F)) << identity.vatIDs.join(QChar(0x1F))
          << identity.taxNumbers.join(QChar(0x1F)) << identity.ibans.join(QChar(0x1F))
          << identity.countryCode.value_or(QString()) << identity.baseCurrencyCode;
    QStringList rates;
    for (const double rate : identity.rates)
        rates << QString::number(rate, 'g', 17);
    parts << rates.join(QChar(0x1F));
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0x1E)).toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QStringList ownNames(const CompanyProfile& profile)
{
    QStringList owner;
    for (const QString& part : { profile.ownerFirstName(), profile.ownerLastName() }) {
        const QString trimmed = TextTrimming::trimmedSpacesAndTabs(part).toString();
        if (!trimmed.isEmpty())
            owner.append(trimmed);
    }
    QStringList names;
    for (const QString& candidate : { profile.companyName(), owner.join(QLatin1Char(' ')),
             profile.accountHolder().value_or(QString()) }) {
        const QString trimmed = candidate.trimmed();
        if (trimmed.size() > 2)
            names.append(trimmed);
    }
    return names;
}

OwnIdentity ownIdentity(const CompanyProfile* company, const QList<CompanyProfile*>& companies)
{
    OwnIdentity identity;
    if (!company)
        return identity;
    QList<const CompanyProfile*> profiles { company };
    for (const CompanyProfile* other : companies) {
        if (other && other != company)
            profiles.append(other);
    }
    for (const CompanyProfile* profile : profiles) {
        for (const QString& name : ownNames(*profile))
            appendOnce(identity.names, name);
        appendOnce(identity.vatIDs, SupplierMatcher::normalizedVATID(profile->vatID()));
        appendOnce(identity.taxNumbers, SupplierMatcher::normalizedTaxNumber(profile->taxNumber()));
        appendOnce(identity.ibans, SupplierMatcher::normalizedIBAN(profile->iban()));
        appendOnce(identity.ibans, SupplierMatcher::normalizedIBAN(profile->secondIBAN()));
    }
    const QString country = company->country().toUpper();
    if (!country.isEmpty())
        identity.countryCode = country;
    identity.baseCurrencyCode = CompanyCountry::fromRawValue(country) == CompanyCountry(CompanyCountry::switzerland)
        ? QStringLiteral("CHF")
        : QStringLiteral("EUR");
    for (const VATRate& option : company->vatRateOptions())
        identity.rates.append(option.rate);
    const std::optional<TaxRegion> region = TaxRegion::fromRawValue(company->taxRegionRaw());
    if (!region || *region == TaxRegion(TaxRegion::germany)) {
        QList<double> flatRates = AgriculturalFlatRates::knownRates();
        std::sort(flatRates.begin(), flatRates.end());
        identity.rates.append(flatRates);
    }
    return identity;
}

bool recognizesReceipts()
{
    return recognizesReceipts(UserDefaults::standard());
}

bool recognizesReceipts(const UserDefaults& defaults)
{
    const QVariant value = defaults.value(QString::fromLatin1(recognizeReceiptsKey));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The settings file keeps a Boolean as its text; any other value counts as on.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("false"))
            return false;
    }
    return true;
}

QStringList recognitionLanguages()
{
    return recognitionLanguages(LocalizedStrings::interfaceLanguage());
}

QStringList recognitionLanguages(const QString& interfaceLanguage)
{
    const QString first = interfaceLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (first == QLatin1String("en"))
        return { QStringLiteral("en-US"), QStringLiteral("de-DE"), QStringLiteral("fr-FR"), QStringLiteral("it-IT") };
    if (first == QLatin1String("fr"))
        return { QStringLiteral("fr-FR"), QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("it-IT") };
    if (first == QLatin1String("pl"))
        return { QStringLiteral("pl-PL"), QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("fr-FR"),
            QStringLiteral("it-IT") };
    return { QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("fr-FR"), QStringLiteral("it-IT") };
}

Murello::MurelloContext context(const OwnIdentity& identity, const QDateTime& now)
{
    return Murello::MurelloContext(identity.names, identity.vatIDs, identity.taxNumbers, identity.ibans, now,
        QCalendar(QCalendar::System::Gregorian), identity.countryCode, recognitionLanguages(), true,
        maximumRecognizedPages, false);
}

std::optional<ReceiptRecognitionDraft> recognize(
    const QByteArray& data, const OwnIdentity& identity, const Murello::TextExtraction& extraction)
{
    const std::optional<Murello::ReceiptReading> reading
        = Murello::read(data, context(identity), Murello::AnalysisSteps::standard(), extraction);
    std::optional<ReceiptRecognitionDraft> draft = reading ? ReceiptRecognitionDraft::make(*reading) : std::nullopt;
    // A photo is only ever taken for its text: when nothing could be read from it, the draft says so, so
    // that the intake, the review and the editor tell it instead of treating the photo as not looked at.
    if (!draft && !Murello::isPDF(data))
        draft = ReceiptRecognitionDraft::nothingRead(ReceiptTextSource::ocr);
    return draft;
}

std::optional<ReceiptRecognitionDraft> draft(const QByteArray& data, const std::optional<QString>& cacheKey,
    const OwnIdentity& identity, const Murello::TextExtraction& extraction)
{
    if (!cacheKey)
        return recognize(data, identity, extraction);
    const QString key = *cacheKey + QLatin1Char('|') + identityKey(identity);
    {
        const QMutexLocker locker(&cacheLock());
        if (const CachedDraft* cached = cache().object(key))
            return cached->draft;
    }
    // The lock is not held while the analysis runs; two callers of one key may both read.
    std::optional<ReceiptRecognitionDraft> result = recognize(data, identity, spilling(extraction, *cacheKey));
    const QMutexLocker locker(&cacheLock());
    cache().insert(key, new CachedDraft { result });
    return result;
}

} // namespace ReceiptRecognition
