// The check of a letterhead file.
#include "pdf/design/PDFLetterhead.h"

#include "receipts/opening/PDFOpeningCheck.h"
#include "receipts/opening/PDFPageTree.h"
#include "store/LocalizedStrings.h"

#include <poppler-qt6.h>

#include <memory>

// Decides whether the bytes of a file can serve as a letterhead, and words the reason when they
// cannot. The checks start with the size and the nesting of the page tree, and only then does
// Poppler parse the data, so the nesting check has to stay ahead of the load. The first failed
// check returns its error; a file that gets through yields its page count, which is at least 1.
// description() also has texts for errors that validate() does not return itself.
Result<int, LetterheadImportError> PDFLetterhead::validate(const QByteArray& data)
{
    if (data.size() > maximumBytes)
        return LetterheadImportError::tooLarge;
    // Poppler would spend seconds finding a page of a page tree nested too deep.
    if (!PDFPageTree::isWithinLimit(data))
        return LetterheadImportError::tooSlowToOpen;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    if (!document)
        return LetterheadImportError::notAPDF;
    if (document->isLocked())
        return LetterheadImportError::encrypted;
    const int pages = document->numPages();
    if (pages < 1)
        return LetterheadImportError::noPages;
    return pages;
}

QString PDFLetterhead::description(LetterheadImportError error)
{
    // There is no default label, so a compiler can warn when a new error has no case here.
    // composeFailed leaves the switch and shares the last return with values outside the enum.
    switch (error) {
    case LetterheadImportError::notAPDF:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.notAPDF"));
    case LetterheadImportError::encrypted:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.encrypted"));
    case LetterheadImportError::tooLarge:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.tooLarge"));
    case LetterheadImportError::noPages:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.noPages"));
    case LetterheadImportError::unreadable:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.unreadable"));
    case LetterheadImportError::tooSlowToDraw:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.tooSlowToDraw"));
    case LetterheadImportError::tooSlowToOpen:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.tooSlowToOpen"));
    case LetterheadImportError::tooLargeToOpen:
        // The shift by 20 turns bytes into whole MiB: 536,870,912 bytes would show as 512.
        return LocalizedStrings::format(QStringLiteral("letterhead.error.tooLargeToOpen %lld"),
            { qint64(PDFOpeningCheck::Limits().memoryBytes >> 20) });
    case LetterheadImportError::notCheckable:
        return LocalizedStrings::text(QStringLiteral("letterhead.error.notCheckable"));
    case LetterheadImportError::composeFailed:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("letterhead.error.composeFailed"));
}
