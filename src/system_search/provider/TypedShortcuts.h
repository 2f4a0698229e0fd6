// The ready-made shortcuts typed into the desktop search: the phrases of the spoken shortcuts
// without the application's name, their parameters said by the titles and synonyms of the value
// sets, and a client or record named by the rest of the typed text. Each match is a result that
// runs one application action.
#pragma once

#include "system_search/SearchIndexReader.h"

#include <QString>
#include <QStringList>

struct TypedShortcutResult
{
    // "action:<name>" or "action:<name>:<parameter>"; a record's own item identifier for results
    // that open a record.
    QString identifier;
    QString title;
    QString description;
    // The symbol name of the icon table.
    QString symbol;
};

namespace TypedShortcuts {

// The prefix of every shortcut result's identifier.
inline constexpr char actionPrefix[] = "action:";

// The results of the typed text, shortcuts in their list's order, each once. Parameters that name a
// record are looked up among the index's items.
QList<TypedShortcutResult> results(const QString& typed, const SearchIndexReader& index);
// A shortcut result's title, description and symbol from its identifier alone; none for an
// identifier that names no shortcut (or a client no longer in the index).
std::optional<TypedShortcutResult> describe(const QString& identifier, const SearchIndexReader& index);
// The application action and its parameter (empty when none) of a shortcut result.
std::optional<std::pair<QString, QString>> action(const QString& identifier);

// The symbol of a record's result: a document for an invoice, a person for a client.
QString itemSymbol(const SearchIndexItem& item);

// The five shortcuts that need no record: action name, short title and symbol, in list order.
struct DesktopAction
{
    QString action;
    QString title;
    QString symbol;
};
QList<DesktopAction> desktopActions();

} // namespace TypedShortcuts
