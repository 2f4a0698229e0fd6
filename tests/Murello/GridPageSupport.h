// Receipt pages typed as lines of fixed-pitch text: a single space joins words, two or more part segments.
#pragma once

#include "Murello/MurelloContext.h"
#include "Murello/TextLayout.h"

#include <QStringList>

#include <optional>

namespace MurelloTest {

// Each character takes one cell of the grid; the lines run down from the top of the page.
Murello::TextPage gridPage(const QStringList &lines, int64_t index = 0);
// One page per list of lines.
Murello::TextLayout gridLayout(const QList<QStringList> &pages);
// The lines after 20 empty rows: below the top part of the page that the analyses favour.
QStringList lowOnPage(const QStringList &lines);
Murello::MurelloContext gridContext(std::optional<QString> country = u"DE"_qs);

} // namespace MurelloTest
