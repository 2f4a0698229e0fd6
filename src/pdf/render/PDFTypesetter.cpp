// Text measurement and line breaking of documents on one pango set-up.
#include "pdf/render/PDFTypesetter.h"

#include "pdf/design/PDFFonts.h"

#include <QHash>
#include <QRegularExpression>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>

namespace {

// Pango objects are not shared between threads: each thread that draws documents has its own
// font map and context over the one font configuration.
struct ThreadSetup
{
    // The map and the context are owned here, one reference each, and released in the destructor;
    // the context is made from the map, so the map has to be configured first.
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // Keyed by font name alone, without a size; the entries are owned and freed with the thread's
    // set-up.
    QHash<QString, PangoFontDescription*> descriptions;

    ThreadSetup()
    {
        PDFFonts::registerApplicationFonts();
        // The FreeType kind is backed by fontconfig, which the cast in the next call depends on.
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), PDFFonts::configuration());
        // At 72 dpi one point is one unit, the same as PDF user space.
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
        context = pango_font_map_create_context(fontMap);
        pango_cairo_context_set_resolution(context, 72);
        // No hinting and no rounding: widths are the fonts' own, the same on every surface.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        // A fixed language keeps shaping and line breaking independent of the locale of the
        // machine.
        pango_context_set_language(context, pango_language_from_string("de"));
    }
    ~ThreadSetup()
    {
        for (PangoFontDescription* description : std::as_const(descriptions))
            pango_font_description_free(description);
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    // The description of a font name at 1 pt; the size is set per use.
    const PangoFontDescription* description(const QString& name)
    {
        // An unknown name yields a null pointer, so each name is resolved once per thread.
        if (PangoFontDescription* known = descriptions.value(name))
            return known;
        const PDFFonts::Face face = PDFFonts::resolve(name);
        PangoFontDescription* created = pango_font_description_new();
        pango_font_description_set_family(created, face.family.toUtf8().constData());
        pango_font_description_set_weight(created, PangoWeight(face.weight));
        pango_font_description_set_style(created, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_font_description_set_stretch(created, PANGO_STRETCH_NORMAL);
        descriptions.insert(name, created);
        return created;
    }

    // Returns a copy that the caller frees; setting the size on the cached description would
    // change it for later users.
    PangoFontDescription* sized(const PDFFont& font)
    {
        PangoFontDescription* copy = pango_font_description_copy(description(font.name));
        // An absolute size is in device units and is not scaled by a resolution: 10.5 becomes
        // 10752.
        pango_font_description_set_absolute_size(copy, font.size * PANGO_SCALE);
        return copy;
    }
};

ThreadSetup& setup()
{
    // Built on the first call in a thread and destroyed when the thread ends. Layouts made from it
    // belong to that thread.
    thread_local ThreadSetup perThread;
    return perThread;
}

// UTF-8 byte offsets of pango against UTF-16 offsets of QString.
int utf16Offset(const QByteArray& utf8, int byteOffset)
{
    // Decodes the bytes before the offset and counts the result: in "aéb", byte 3 gives 2. The
    // offset has to lie on a character boundary.
    return int(QString::fromUtf8(utf8.constData(), byteOffset).size());
}

// Takes the start of each following line as the end of the one before, so blanks and line feeds at
// a break count to the line they end: "ab cd" broken at the blank gives 3 and 5.
QList<int> lineEndsOf(PangoLayout* layout, const QByteArray& utf8, int textLength)
{
    QList<int> ends;
    const int count = pango_layout_get_line_count(layout);
    for (int i = 1; i < count; ++i) {
        const PangoLayoutLine* next = pango_layout_get_line_readonly(layout, i);
        const int end = utf16Offset(utf8, next->start_index);
        // Ends must rise strictly, which keeps lines without characters out of the list.
        if (ends.isEmpty() ? end > 0 : end > ends.last())
            ends.append(end);
    }
    // After a final line feed pango reports an empty last line starting at the text length; that
    // end is already in the list and is not added twice.
    if (ends.isEmpty() || ends.last() < textLength)
        ends.append(textLength);
    return ends;
}

} // namespace

// Joins the runs into one UTF-8 text and gives each run's byte range its own font attribute, so
// breaking and shaping see a single paragraph.
PangoLayout* PDFTypesetter::createLayout(const QList<PDFTextRun>& runs, double width)
{
    ThreadSetup& shared = setup();
    PangoLayout* layout = pango_layout_new(shared.context);
    QByteArray utf8;
    PangoAttrList* attributes = pango_attr_list_new();
    for (const PDFTextRun& run : runs) {
        const QByteArray piece = run.text.toUtf8();
        PangoFontDescription* description = shared.sized(run.font);
        PangoAttribute* attribute = pango_attr_font_desc_new(description);
        pango_font_description_free(description);
        // Attribute ranges count bytes, not characters: after "Größe" the next run starts at 7,
        // not 5.
        attribute->start_index = guint(utf8.size());
        attribute->end_index = guint(utf8.size() + piece.size());
        // The list takes over the attribute, so it is not freed here.
        pango_attr_list_insert(attributes, attribute);
        utf8 += piece;
    }
    if (!runs.isEmpty()) {
        // The first run's font also becomes the layout's base font, which gives a layout without
        // text its line height.
        PangoFontDescription* base = shared.sized(runs.first().font);
        pango_layout_set_font_description(layout, base);
        pango_font_description_free(base);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));
    if (width >= 0) {
        // Rounding down keeps the layout from being wider than asked: 100.3 becomes 102707 units,
        // not 102708.
        pango_layout_set_width(layout, int(std::floor(width * PANGO_SCALE)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    return layout;
}

double PDFTypesetter::textWidth(const QString& text, const PDFFont& font)
{
    if (text.isEmpty())
        return 0;
    PangoLayout* layout = createLayout({ { text, font } });
    PangoRectangle logical;
    // The logical rectangle counts advance widths; the ink rectangle would leave out blanks at the
    // ends.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return double(logical.width) / PANGO_SCALE;
}

QList<int> PDFTypesetter::lineEnds(const QString& text, const PDFFont& font, double width)
{
    // Naming the list type selects the overload for runs.
    return lineEnds(QList<PDFTextRun> { { text, font } }, width);
}

QList<int> PDFTypesetter::lineEnds(const QList<PDFTextRun>& runs, double width)
{
    QString whole;
    for (const PDFTextRun& run : runs)
        whole += run.text;
    // Empty text counts as one line that ends at 0, so the result has at least one entry.
    if (whole.isEmpty())
        return { 0 };
    // A negative width would turn wrapping off in createLayout, so it is raised to 0, the
    // narrowest possible setting.
    PangoLayout* layout = createLayout(runs, std::max(width, 0.0));
    const QList<int> ends = lineEndsOf(layout, whole.toUtf8(), int(whole.size()));
    g_object_unref(layout);
    return ends;
}

QString PDFTypesetter::withoutTrailingWhiteSpace(QString text)
{
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    return text.remove(trailing);
}

// Loads the font through the thread's map as a layout would and reads the name from the matched
// fontconfig pattern. The result is empty when no font loads or the pattern has no such name.
QString PDFTypesetter::loadedPostScriptName(const PDFFont& font)
{
    ThreadSetup& shared = setup();
    PangoFontDescription* description = shared.sized(font);
    PangoFont* loaded = pango_font_map_load_font(shared.fontMap, shared.context, description);
    pango_font_description_free(description);
    if (!loaded)
        return {};
    QString name;
    if (PANGO_IS_FC_FONT(loaded)) {
        // The pattern belongs to the font and the string to the pattern: neither is freed here,
        // and the name is copied before the font is released.
        FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(loaded));
        FcChar8* value = nullptr;
        if (pattern && FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch && value)
            name = QString::fromUtf8(reinterpret_cast<const char*>(value));
    }
    g_object_unref(loaded);
    return name;
}
