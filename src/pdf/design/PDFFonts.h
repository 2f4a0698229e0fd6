// The application's font files, the fonts of the design's font families and how a font name is
// resolved to one shipped face.
#pragma once

#include "pdf/settings/DesignSettings.h"

#include <QString>

#include <utility>

typedef struct _FcConfig FcConfig;

namespace PDFFonts {

// One face of the shipped fonts, as fontconfig describes its file.
struct Face
{
    QString postScriptName;
    QString family;
    // OpenType weight (400 regular, 700 bold) and whether the face is italic.
    int weight = 400;
    bool italic = false;
};

// Registers the font files (TrueType and OpenType) of the folder "Fonts" of the application's
// resources in a font configuration of this process's own, so that documents look the same on
// every machine. Runs once per process; a file that cannot be read is skipped. True when any font
// file was found.
bool registerApplicationFonts();
// The folder the fonts are read from: $TALLWICK_FONTS_DIR, else share/tallwick/Fonts beside the
// installed program, else the source tree's resources/Fonts.
QString fontsDirectory();
// The configuration documents draw with (the application's fonts; the system's when none ship).
FcConfig* configuration();

// The regular and bold PostScript names of a design's font family.
std::pair<QString, QString> postScriptNames(DesignSettings::FontFamily family);
// Whether both faces of the family can be used: each name resolves to a face that, loaded, reports
// the PostScript name it was asked for (or, for an alias, the alias's face).
bool isAvailable(DesignSettings::FontFamily family);

// The face a font name stands for: a PostScript name, an alias (Helvetica and Helvetica Neue are
// drawn with the metric-compatible Liberation Sans), or a full name such as "Lato Bold". A name
// that names no shipped face gives Liberation Sans in the weight the name suggests.
Face resolve(const QString& name);
// The face the name resolves to exactly, without the fallback.
std::optional<Face> exactFace(const QString& name);
// The PostScript name of the font that the text engine actually loads for a name.
QString loadedPostScriptName(const QString& name);

} // namespace PDFFonts
