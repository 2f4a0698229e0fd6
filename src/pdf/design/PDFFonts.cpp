// The application's font files, the fonts of the design's font families and how a font name is
// resolved to one shipped face.
#include "pdf/design/PDFFonts.h"

#include "pdf/render/PDFTypesetter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace {

// Filled once inside registry() and only read afterwards, which is why the lookups take no lock.
struct Registry
{
    // Not released by the registry, so the pointer handed out by configuration() stays usable for
    // the rest of the run.
    FcConfig* config = nullptr;
    bool foundFiles = false;
    QHash<QString, PDFFonts::Face> byPostScriptName;
    QHash<QString, PDFFonts::Face> byFullName;
};

// Reads the first value of a property, or an empty string when the font lacks it. The text
// fontconfig returns belongs to the pattern, so it is copied into a QString that outlives the font
// set.
QString fcString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

Registry& registry()
{
    static Registry shared;
    static std::once_flag once;
    // The first caller builds everything while concurrent callers wait. The folder is therefore
    // settled at that moment: changing the environment variable or creating the application object
    // later has no effect on the registered fonts.
    std::call_once(once, [] {
        FcInit();
        const QByteArray directory = QFile::encodeName(PDFFonts::fontsDirectory());
        const QStringList files = QDir(PDFFonts::fontsDirectory())
                                      .entryList({ QStringLiteral("*.ttf"), QStringLiteral("*.otf") }, QDir::Files);
        // Tells that matching file names exist in the folder, not that fontconfig could read them.
        // It also picks the branch below, so a folder of unreadable files still gives the private
        // configuration and not the system's.
        shared.foundFiles = !files.isEmpty();
        if (shared.foundFiles) {
            // A configuration of our own with no system fonts in it: a document must not change
            // with the fonts a machine happens to have installed.
            shared.config = FcConfigCreate();
            // The scan of the folder is cached where the user's other font caches live.
            static const char cacheConfig[]
                = "<?xml version=\"1.0\"?><fontconfig><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
            // Loaded before the folder is added, because the scan started by adding it looks for
            // its cache directory in this configuration. FcFalse keeps parse errors quiet.
            FcConfigParseAndLoadFromMemory(shared.config, reinterpret_cast<const FcChar8*>(cacheConfig), FcFalse);
            FcConfigAppFontAddDir(shared.config, reinterpret_cast<const FcChar8*>(directory.constData()));
            FcConfigBuildFonts(shared.config);
        } else {
            // Takes a counted reference to fontconfig's current configuration, the one with the
            // system's fonts.
            shared.config = FcConfigReference(nullptr);
        }
        // An empty pattern matches every font, so the list below covers the whole configuration.
        FcPattern* all = FcPatternCreate();
        // The listed fonts carry only the properties named here; one read in the loop but left out
        // here would look missing for every font. The null pointer ends the argument list.
        FcObjectSet* objects
            = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_FULLNAME, FC_WEIGHT, FC_SLANT, nullptr);
        FcFontSet* set = FcFontList(shared.config, all, objects);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            PDFFonts::Face face;
            face.postScriptName = fcString(font, FC_POSTSCRIPT_NAME);
            face.family = fcString(font, FC_FAMILY);
            // The lookup leaves the variable untouched when the property is absent, so a font
            // without a weight counts as regular, and likewise one without a slant as upright.
            int weight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            // Fontconfig has its own weight scale: its regular 80 becomes 400 and its bold 200
            // becomes 700.
            face.weight = FcWeightToOpenType(weight);
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(font, FC_SLANT, 0, &slant);
            // Oblique faces count as italic too.
            face.italic = slant != FC_SLANT_ROMAN;
            // A face without a PostScript name has no key to be found under, and one without a
            // family could not be described fully, so both are left out.
            if (face.postScriptName.isEmpty() || face.family.isEmpty())
                continue;
            // Inserting replaces an earlier entry, so of two files with the same PostScript name
            // the one listed last is used.
            shared.byPostScriptName.insert(face.postScriptName, face);
            const QString fullName = fcString(font, FC_FULLNAME);
            if (!fullName.isEmpty())
                shared.byFullName.insert(fullName, face);
        }
        // Frees the patterns as well; the faces kept above hold their own copies of the strings.
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(all);
    });
    return shared;
}

// Names of faces that do not ship under these names: Helvetica (Neue) cannot be shipped and is
// drawn with the metric-compatible Liberation Sans, Times with Liberation Serif and Palatino with
// URW's P052; the other serif families keep a serif face in Liberation Serif. The shipped Open Sans
// names its regular face without the "-Regular" suffix.
const QHash<QString, QString>& aliases()
{
    // Keys are matched exactly, including case, and looked up once, so a target must be the name
    // of a real face and not another alias. Only upright regular and bold names are listed; an
    // italic name such as "Helvetica-Oblique" passes through unchanged.
    static const QHash<QString, QString> table {
        { QStringLiteral("HelveticaNeue"), QStringLiteral("LiberationSans") },
        { QStringLiteral("HelveticaNeue-Bold"), QStringLiteral("LiberationSans-Bold") },
        { QStringLiteral("Helvetica Neue"), QStringLiteral("LiberationSans") },
        { QStringLiteral("Helvetica Neue Bold"), QStringLiteral("LiberationSans-Bold") },
        { QStringLiteral("Helvetica"), QStringLiteral("LiberationSans") },
        { QStringLiteral("Helvetica-Bold"), QStringLiteral("LiberationSans-Bold") },
        { QStringLiteral("TimesNewRomanPSMT"), QStringLiteral("LiberationSerif") },
        { QStringLiteral("TimesNewRomanPS-BoldMT"), QStringLiteral("LiberationSerif-Bold") },
        { QStringLiteral("Times-Roman"), QStringLiteral("LiberationSerif") },
        { QStringLiteral("Times-Bold"), QStringLiteral("LiberationSerif-Bold") },
        { QStringLiteral("Palatino-Roman"), QStringLiteral("P052-Roman") },
        { QStringLiteral("Palatino-Bold"), QStringLiteral("P052-Bold") },
        { QStringLiteral("Georgia"), QStringLiteral("LiberationSerif") },
        { QStringLiteral("Georgia-Bold"), QStringLiteral("LiberationSerif-Bold") },
        { QStringLiteral("Baskerville"), QStringLiteral("LiberationSerif") },
        { QStringLiteral("Baskerville-Bold"), QStringLiteral("LiberationSerif-Bold") },
        { QStringLiteral("Charter-Roman"), QStringLiteral("LiberationSerif") },
        { QStringLiteral("Charter-Bold"), QStringLiteral("LiberationSerif-Bold") },
        { QStringLiteral("Didot"), QStringLiteral("LiberationSerif") },
        { QStringLiteral("Didot-Bold"), QStringLiteral("LiberationSerif-Bold") },
        { QStringLiteral("OpenSans-Regular"), QStringLiteral("OpenSans") },
    };
    return table;
}

} // namespace

namespace PDFFonts {

QString fontsDirectory()
{
    const QByteArray fromEnvironment = qgetenv("TALLWICK_FONTS_DIR");
    // The variable wins without a check that the folder exists. A wrong path yields no files, and
    // the registry then falls back to the system's fonts.
    if (!fromEnvironment.isEmpty())
        return QFile::decodeName(fromEnvironment);
    // The program's path is known to Qt only once an application object exists; without one this
    // step is skipped. For a program in /usr/bin the folder is /usr/share/tallwick/Fonts, provided
    // it exists.
    if (QCoreApplication::instance()) {
        const QString installed
            = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/tallwick/Fonts"));
        if (QDir(installed).exists())
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(TALLWICK_SOURCE_FONTS_DIR);
}

bool registerApplicationFonts()
{
    return registry().foundFiles;
}

FcConfig* configuration()
{
    return registry().config;
}

// Gives the names as the design knows them, not necessarily those of shipped faces: "Georgia"
// turns into a Liberation Serif face only later, in exactFace.
std::pair<QString, QString> postScriptNames(DesignSettings::FontFamily family)
{
    using F = DesignSettings::FontFamily;
    const auto pair = [](const char* regular, const char* bold) {
        return std::pair<QString, QString>(QString::fromLatin1(regular), QString::fromLatin1(bold));
    };
    switch (family) {
    case F::helveticaNeue:
        return pair("HelveticaNeue", "HelveticaNeue-Bold");
    case F::avenirNext:
        return pair("AvenirNext-Regular", "AvenirNext-Bold");
    case F::georgia:
        return pair("Georgia", "Georgia-Bold");
    case F::palatino:
        return pair("Palatino-Roman", "Palatino-Bold");
    case F::timesNewRoman:
        return pair("TimesNewRomanPSMT", "TimesNewRomanPS-BoldMT");
    case F::arial:
        return pair("ArialMT", "Arial-BoldMT");
    case F::futura:
        return pair("Futura-Medium", "Futura-Bold");
    case F::gillSans:
        return pair("GillSans", "GillSans-Bold");
    case F::optima:
        return pair("Optima-Regular", "Optima-Bold");
    case F::trebuchetMS:
        return pair("TrebuchetMS", "TrebuchetMS-Bold");
    case F::verdana:
        return pair("Verdana", "Verdana-Bold");
    case F::baskerville:
        return pair("Baskerville", "Baskerville-Bold");
    case F::charter:
        return pair("Charter-Roman", "Charter-Bold");
    case F::didot:
        return pair("Didot", "Didot-Bold");
    case F::lato:
        return pair("Lato-Regular", "Lato-Bold");
    case F::montserrat:
        return pair("Montserrat-Regular", "Montserrat-Bold");
    case F::openSans:
        return pair("OpenSans-Regular", "OpenSans-Bold");
    case F::raleway:
        return pair("Raleway-Regular", "Raleway-Bold");
    case F::roboto:
        return pair("Roboto-Regular", "Roboto-Bold");
    case F::barlow:
        return pair("Barlow-Regular", "Barlow-Bold");
    case F::outfit:
        return pair("Outfit-Regular", "Outfit-Bold");
    }
    // Reached only by a value that matches no enumerator, such as one cast from a number; it is
    // treated as Helvetica Neue.
    return pair("HelveticaNeue", "HelveticaNeue-Bold");
}

std::optional<Face> exactFace(const QString& name)
{
    const Registry& fonts = registry();
    // The alias is applied before any lookup, so even when the system's fonts are in use an
    // installed Georgia is passed over for Liberation Serif. PostScript names are tried before
    // full names: "Helvetica Neue Bold" is found as "LiberationSans-Bold", while "Lato Bold",
    // which has no alias, can match only as a full name.
    const QString target = aliases().value(name, name);
    if (const auto found = fonts.byPostScriptName.constFind(target); found != fonts.byPostScriptName.cend())
        return *found;
    if (const auto found = fonts.byFullName.constFind(target); found != fonts.byFullName.cend())
        return *found;
    return std::nullopt;
}

Face resolve(const QString& name)
{
    if (std::optional<Face> face = exactFace(name))
        return *face;
    // Any name containing "bold" counts, so a missing "SemiBold" face becomes Liberation Sans
    // Bold. Slant is not considered: a missing "BoldItalic" comes out upright.
    const bool bold = name.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
    // Calls exactFace and not resolve, which would call itself without end when Liberation Sans is
    // missing too.
    if (std::optional<Face> face
        = exactFace(bold ? QStringLiteral("LiberationSans-Bold") : QStringLiteral("LiberationSans")))
        return *face;
    // Without the shipped files: let fontconfig choose a sans-serif face of the system.
    return Face { name, QStringLiteral("sans-serif"), bold ? 700 : 400, false };
}

QString loadedPostScriptName(const QString& name)
{
    return PDFTypesetter::loadedPostScriptName(PDFFont { name, 10 });
}

bool isAvailable(DesignSettings::FontFamily family)
{
    registerApplicationFonts();
    const auto [regular, bold] = postScriptNames(family);
    // Both faces must pass. The loaded name is compared with that of the resolved face and not
    // with the requested one; otherwise an aliased family such as Georgia, which loads as
    // "LiberationSerif", could never count as available.
    for (const QString& name : { regular, bold }) {
        const std::optional<Face> face = exactFace(name);
        // A missing face makes the text engine substitute another one, whose name differs.
        if (!face || loadedPostScriptName(name) != face->postScriptName)
            return false;
    }
    return true;
}

} // namespace PDFFonts
