// What an import brings in, and what it does with rows that match a stored record.
#pragma once

#include <QString>

enum class ImportKind { clients, catalog };

enum class DedupStrategy { skip, update };

inline QString rawValue(ImportKind kind) { return kind == ImportKind::clients ? QStringLiteral("clients") : QStringLiteral("catalog"); }
inline QString rawValue(DedupStrategy strategy) { return strategy == DedupStrategy::skip ? QStringLiteral("skip") : QStringLiteral("update"); }
