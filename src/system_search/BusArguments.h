// The methods of a D-Bus interface as one table: each argument's name, type and bound. The table
// gives the introspection, and every call is held against it before a handler reads an argument:
// one missing, of another type or past its bound is refused with what was wrong, never with the
// argument itself.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class QDBusMessage;

struct BusArgument
{
    // What a bound counts. `text`: characters of a text, or of each text of a list (and of each text
    // of a list of values); `fileName`: bytes of a file's name as the system stores it, the name of
    // each (name, descriptor) pair of a list; `fileURI`: a file URI or an absolute path, whose
    // path the system must be able to open (shorter than its path limit, each name within its name
    // limit); `none`: an argument nobody reads.
    enum class Bound : quint8 { none, text, fileName, fileURI };

    const char* name;
    // The D-Bus signature of one complete type ("s", "as", "a{sv}", "a(sh)").
    const char* type;
    Bound bound = Bound::none;
    // Characters of a text (for `text`; a URI's own length for `fileURI`), 0 for none.
    qsizetype maxLength = 0;
    // Entries of a list, 0 for none.
    qsizetype maxEntries = 0;
};

struct BusMethod
{
    const char* interface;
    const char* name;
    QList<BusArgument> in;
    QList<BusArgument> out;
};

// What was wrong with a call's arguments, in the order they are looked at.
struct BusArgumentProblem
{
    enum class Kind : quint8 {
        // Arguments of the method left out: `missing` names them all.
        missing,
        // `argument` is of another type than the method's.
        wrongType,
        // More arguments than the method takes.
        tooMany,
        // A text of `argument` is longer than `limit` characters.
        tooLong,
        // `argument` holds more than `limit` entries.
        tooManyEntries,
        // A file's name is longer than the system's name limit of `limit` bytes.
        nameTooLong,
        // A file's path is not shorter than the system's path limit of `limit` bytes.
        pathTooLong,
    };
    Kind kind = Kind::missing;
    const BusArgument* argument = nullptr;
    QList<const BusArgument*> missing;
    qsizetype limit = 0;
    // The method's count of arguments (for `tooMany`).
    qsizetype expected = 0;
};

namespace BusArguments {

// The system's limits of a path and of one name in it, in bytes: PATH_MAX counts the closing zero.
qsizetype pathLimit();
qsizetype nameLimit();

// The complete types of a signature, in order ("sava{sv}" gives "s", "av", "a{sv}").
QList<QString> completeTypes(const QString& signature);
// The method of the table with this interface and name; none when there is none.
const BusMethod* find(const QList<BusMethod>& methods, const QString& interface, const QString& name);
// The first thing wrong with the call's arguments for the method; none when they fit.
std::optional<BusArgumentProblem> check(const BusMethod& method, const QDBusMessage& call);
// Whether a file URI (or an absolute path) names a path the system could open; the problem otherwise.
std::optional<BusArgumentProblem> checkFileURI(const BusArgument& argument, const QString& uri);
// The introspection of the tables' interfaces, each once, in the order of their first method.
QString introspection(const QList<BusMethod>& methods);

} // namespace BusArguments
