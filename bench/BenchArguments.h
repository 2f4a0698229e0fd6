// The check a benchmark makes of its arguments once it took those it knows.
#pragma once

#include <QStringList>

#include <cstdio>

namespace BenchArguments {

// Whether one of `rest` (the program's arguments it has not taken, without its own name) is an
// option the program does not know: then it has said so with its usage line on the error output and
// is to end with 2, instead of taking the option for a file to make or a number.
inline bool refusesUnknownOption(const QStringList& rest, const char* usage)
{
    for (const QString& argument : rest) {
        if (argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "Unbekannte Option / unknown option: %s\nAufruf / usage: %s\n", qPrintable(argument), usage);
            return true;
        }
    }
    return false;
}

} // namespace BenchArguments
