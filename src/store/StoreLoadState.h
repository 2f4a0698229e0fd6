// Whether the store loaded, and the error when it did not; the windows show the failure screen from it.
#pragma once

#include "store/Error.h"

#include <QObject>

#include <optional>

class StoreLoadState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<Error> &error() const { return m_error; }
    // Storing a value equal to the present one notifies nobody.
    void setError(const std::optional<Error> &error);

Q_SIGNALS:
    void errorChanged();

private:
    std::optional<Error> m_error;
};
