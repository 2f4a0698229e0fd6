// What a user sees of a font, measured rather than taken from Qt's flags: whether text drawn in it
// sets its characters at one advance, and the name of the face that draws it.
#pragma once

#include <QFont>
#include <QString>

namespace FontCheck {

// Every digit and letter of the Latin alphabet, both cases.
QString digitsAndLetters();
// The characters of `text` that the font draws at another advance than the text's first; empty
// when all take one, as in a monospaced face.
QString atAnotherAdvance(const QFont& font, const QString& text = digitsAndLetters());
// The family of the face that draws the font, as Qt resolves it, without the foundry Qt adds to
// the name where the machine has the family from several foundries ("P052 [UKWN]").
QString drawnFamily(const QFont& font);
// Whether a name carries such a foundry tag.
bool hasFoundryTag(const QString& name);

} // namespace FontCheck
