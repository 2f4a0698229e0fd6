// A value or the error that stopped it: how services report failures without throwing.
#pragma once

#include "store/Error.h"

#include <optional>
#include <utility>
#include <variant>

// Keeps either the value or the error in one variant and lets the alternative in use say which it
// is. Callers test ok(), then read value() or error(); the operators go through value(). The void
// specialization needs no value, so an empty optional stands for success.
template <typename T, typename E = Error>
class [[nodiscard]] Result
{
public:
    Result(const T &value) : m_data(std::in_place_index<0>, value) {}
    Result(T &&value) : m_data(std::in_place_index<0>, std::move(value)) {}
    Result(const E &error) : m_data(std::in_place_index<1>, error) {}
    Result(E &&error) : m_data(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    // On a failed result this throws std::bad_variant_access, as error() does on a successful one.
    T &value() & { return std::get<0>(m_data); }
    const T &value() const & { return std::get<0>(m_data); }
    // By value, so that `for (x : fetch(...).value())` does not outlive the temporary result.
    T value() && { return std::get<0>(std::move(m_data)); }
    T valueOr(T fallback) const { return ok() ? std::get<0>(m_data) : std::move(fallback); }

    const E &error() const { return std::get<1>(m_data); }

    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }

private:
    std::variant<T, E> m_data;
};

template <typename E>
class [[nodiscard]] Result<void, E>
{
public:
    // Success, which is why a Status function ends with `return {};`.
    Result() = default;
    Result(const E &error) : m_error(error) {}
    Result(E &&error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    // Requires !ok(): dereferencing an empty optional is undefined, with no exception as above.
    const E &error() const { return *m_error; }

private:
    std::optional<E> m_error;
};

using Status = Result<void>;
