// The size limit of a received e-invoice, one for every way it comes: a bare XML file, a hybrid PDF,
// the XML embedded in that PDF and the files embedded beside it, and a document inside the XML.
#pragma once

#include <QtGlobal>

namespace EInvoiceLimits {

// 20 MiB, as large as any received file or stored original may be: an embedded file is refused at
// the size its own file would be.
inline constexpr qint64 maxFileBytes = 20LL * 1024 * 1024;

} // namespace EInvoiceLimits
