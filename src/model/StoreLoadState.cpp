// Whether the store loaded.
#include "model/StoreLoadState.h"

void StoreLoadState::setError(const std::optional<Error> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
