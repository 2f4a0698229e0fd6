// A company's letterhead as the pages are drawn over it: the rasterised first page, the
// continuation page when the letterhead PDF has one, and where that page's printed head ends; and
// the check of a letterhead file before it is stored.
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Why a letterhead file cannot be used.
enum class LetterheadImportError {
    notAPDF,
    encrypted,
    tooLarge,
    noPages,
    unreadable,
    composeFailed,
    tooSlowToDraw,
    // Opening the file took longer or more memory than its helper may spend, or the helper is missing.
    tooSlowToOpen,
    tooLargeToOpen,
    notCheckable,
};

struct PDFLetterhead
{
    // The largest letterhead file that is stored and drawn: 20 MiB.
    static constexpr qsizetype maximumBytes = 20 * 1024 * 1024;

    QImage firstPage;
    std::optional<QImage> continuationPage;
    // Millimetres from the top edge to the bottom of the continuation page's printed head; none
    // without a continuation page or when no head ends within the top 150 mm.
    std::optional<double> continuationHeaderBottomMM;

    // The page count of a file that can serve as letterhead: a PDF of at most 20 MiB that opens
    // without a password and has a page.
    static Result<int, LetterheadImportError> validate(const QByteArray& data);
    // The German text the settings show for the error.
    static QString description(LetterheadImportError error);
};
