// The ISO codes of the 27 EU member states.
#pragma once

#include <QSet>
#include <QString>

// Upper-case ISO 3166 alpha-2 codes; Greece is "GR" (not "EL"), Northern Ireland ("XI") is not a
// member. Built once on first use.
const QSet<QString>& euMemberStateCodes();
