// Frees the large indexes and snapshots of a screen that goes on a background thread.
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace BackgroundRelease {

// Runs `release` on the thread that frees what screens leave behind, one after the other.
void post(std::function<void()> release);

// Takes the values out of their owner and destroys them on that thread: a list of a hundred thousand
// entries is as many blocks to free, which the interface thread would spend tens of milliseconds
// on. Each must own its data alone: plain values, implicitly shared Qt containers and
// pointers it does not own, never a QObject or an object of a context.
template <typename... T>
void release(T&... values)
{
    auto held = std::make_shared<std::tuple<T...>>(std::exchange(values, T {})...);
    post([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace BackgroundRelease
