// The vocabulary of every reading: where text came from, places on a page, and values with their confidence.
#pragma once

#include "Murello/Rect.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace Murello {

enum class ReceiptTextSource { pdfText, ocr, mixed };

QString rawValue(ReceiptTextSource source);

// One place in the document: a page counted from 0 and a box in normalised coordinates of the page
// as displayed (origin top-left, y downwards).
struct ReceiptEvidence
{
    int64_t page = 0;
    Rect box;

    friend bool operator==(const ReceiptEvidence &, const ReceiptEvidence &) = default;
};

size_t qHash(const ReceiptEvidence &evidence, size_t seed = 0);

template <typename T> struct ReceiptValue
{
    T value {};
    double confidence = 0;
    QList<ReceiptEvidence> evidence;

    friend bool operator==(const ReceiptValue &, const ReceiptValue &) = default;
};

namespace ReceiptValueDefaults {
// The lowest confidence at which an analysis reports a value.
inline constexpr double minimumConfidence = 0.5;
} // namespace ReceiptValueDefaults

} // namespace Murello
