// The texts of the package's errors.
#include "Pellaro/PellaroError.h"

#include "Pellaro/PellaroStrings.h"

// Turns an error's kind into the sentence a user reads: a server error passes its message on
// unchanged, the other kinds get a fixed text, and decoding falls out to the general "unexpected"
// one.
QString PellaroError::description() const
{
    switch (kind) {
    case Kind::server:
        return message;
    case Kind::rateLimited:
        return PellaroStrings::text("fw.error.rate_limited");
    case Kind::notConfigured:
        return PellaroStrings::text("fw.error.not_configured");
    case Kind::network:
        return PellaroStrings::text("fw.error.network");
    case Kind::unanswered:
        return PellaroStrings::text("fw.error.unanswered");
    case Kind::decoding:
        break;
    }
    return PellaroStrings::text("fw.error.unexpected");
}
