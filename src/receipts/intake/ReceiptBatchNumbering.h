// The internal numbers of the expenses a batch import created: claimed one after the other in
// creation order, each starting when the previous one has finished. An expense that already has a
// number, or that is gone meanwhile, is passed over.
#pragma once

#include "store/ObjectID.h"

#include <QList>

#include <functional>
#include <memory>

class NumberAuthority;
class ObjectContext;

namespace ReceiptBatchNumbering {

// `done` hears how many expenses have a number afterwards.
void assign(ObjectContext& context, const QList<ObjectID>& expenses, std::shared_ptr<NumberAuthority> authority,
    std::function<void(int numbered)> done = {});

} // namespace ReceiptBatchNumbering
