// Where receipt files picked in a dialog go: to the receipt inbox with the window's receiver, so they
// come back to the same window as a delivery, or loaded right there as one file for one open screen.
#pragma once

#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptLoadError.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

enum class ReceiptImportSource { files, photos, scanner };

struct ReceiptImportTarget
{
    // Files go to the inbox with this preferred receiver.
    struct Inbox
    {
        std::optional<QUuid> receiver;
    };
    // One file is loaded for one screen: `isLoading` is set around the load, then `onResult` hears
    // the first file or else the first failure.
    struct Single
    {
        std::function<void(bool loading)> isLoading;
        std::function<void(const std::variant<PendingOriginal, ReceiptLoadFailure>&)> onResult;
        // How the file is read when the screen reads for a company of its own; else as the window's.
        std::optional<ReceiptFileLoader::Reading> reading;
    };
    std::variant<Inbox, Single> target;
};
