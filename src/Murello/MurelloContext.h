// What a reading knows of the receiving company and how it may recognise text; and a barcode found in a file.
#pragma once

#include "Murello/Rect.h"

#include <QCalendar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace Murello {

struct MurelloContext
{
    QStringList ownNames;
    QStringList ownVATIDs;
    QStringList ownTaxNumbers;
    QStringList ownIBANs;
    // The present of the reading: two-digit years expand around it, dates compare with its day.
    QDateTime referenceDate;
    QCalendar calendar;
    // ISO 3166 two-letter code.
    std::optional<QString> countryCode;
    // Language tags, most preferred first ("de-DE").
    QStringList recognitionLanguages;
    bool allowsTextRecognition = false;
    int64_t maximumRecognizedPages = 0;
    bool usesLanguageCorrection = false;

    MurelloContext(QStringList names, QStringList vatIDs, QStringList taxNumbers, QStringList ibans,
        QDateTime reference, QCalendar referenceCalendar, std::optional<QString> country, QStringList languages,
        bool allowsRecognition, int64_t maximumPages, bool languageCorrection)
        : ownNames(std::move(names))
        , ownVATIDs(std::move(vatIDs))
        , ownTaxNumbers(std::move(taxNumbers))
        , ownIBANs(std::move(ibans))
        , referenceDate(std::move(reference))
        , calendar(referenceCalendar)
        , countryCode(std::move(country))
        , recognitionLanguages(std::move(languages))
        , allowsTextRecognition(allowsRecognition)
        , maximumRecognizedPages(maximumPages)
        , usesLanguageCorrection(languageCorrection)
    { }
};

// One barcode: its decoded text, the page it was found on (from 0) and its box on that page.
struct DetectedCode
{
    QString payload;
    int64_t page = 0;
    Rect box;

    friend bool operator==(const DetectedCode &, const DetectedCode &) = default;
};

} // namespace Murello
