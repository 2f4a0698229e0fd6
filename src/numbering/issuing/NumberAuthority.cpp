// The texts of the authority's failures.
#include "numbering/issuing/NumberAuthority.h"

#include "store/LocalizedStrings.h"

// Looks up the text for a failure; couldNotClaim leaves the switch and takes the last return, so a
// value without its own case gets that text too.
QString numberAuthorityErrorDescription(NumberAuthorityError error)
{
    switch (error) {
    case NumberAuthorityError::counterStoreFull:
        return LocalizedStrings::text(QStringLiteral("issue.uncertainty.storageFull"));
    case NumberAuthorityError::couldNotClaim:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("Die nächste Belegnummer konnte nicht eindeutig reserviert werden."));
}
