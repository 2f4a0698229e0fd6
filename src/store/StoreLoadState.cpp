// Whether the store loaded.
#include "store/StoreLoadState.h"

void StoreLoadState::setError(const std::optional<Error> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
