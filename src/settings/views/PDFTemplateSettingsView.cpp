// The PDF design screen.
#include "settings/views/PDFTemplateSettingsView.h"
#include "settings/views/PDFTemplateSettingsParts.h"

#include "company/ActiveCompany.h"
#include "company/CurrentCompanyProfile.h"
#include "company/views/CompanyContextLine.h"
#include "model/CompanyProfile.h"
#include "pdf/design/DesignPreviewRenderer.h"
#include "pdf/design/HexColor.h"
#include "pdf/design/PDFFonts.h"
#include "pdf/design/LetterheadRasterizer.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/PageScrollArea.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using Family = DesignSettings::FontFamily;
using Template = DesignSettings::Template;

namespace {

// In the company's own words where its country has them: "MWST-Satz" in Switzerland.
QString localized(const QString& key)
{
    // The country is asked at each call, so a text already built into a label keeps the wording of
    // the country that was current then.
    return CurrencyStore::companyCountry().localizedText(key);
}

StyledLabel* wrapped(const QString& key, TextStyle style, const QColor& color)
{
    auto* label = new StyledLabel(localized(key), FontSpec(style), color);
    label->setWordWrap(true);
    return label;
}

StyledLabel* caption(const QString& key)
{
    return new StyledLabel(localized(key), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
}

StyledLabel* hint(const QString& key)
{
    return wrapped(key, TextStyle::Caption, DesignTokens::tertiary());
}

// A symbol beside a wrapped text, both in one colour; the rows of the hints and the warnings.
QWidget* symbolRow(const QString& symbol, const QString& key, TextStyle style, const QColor& color, StyledLabel** label = nullptr)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* icon = new SymbolView(symbol, FontSpec(style), color);
    icon->setFixedWidth(22);
    line->addWidget(icon, 0, Qt::AlignTop);
    // The text becomes a direct child of the row. updateControls() and visibleColumnWarnings()
    // rely on that: they reach the row through the label's parentWidget() to hide or test symbol
    // and text together.
    StyledLabel* text = wrapped(key, style, color);
    line->addWidget(text, 1);
    if (label)
        *label = text;
    return row;
}

// The layout makes the box the parent of the parts, so they are shown, hidden and deleted with it.
// The logo controls use this to disappear as one.
QWidget* group(const QList<QWidget*>& parts, int spacing = 8)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* part : parts)
        column->addWidget(part);
    return box;
}

// Keeps the order of the keys, which matters because the pickers report a segment by its index.
QStringList localizedList(const QStringList& keys)
{
    QStringList texts;
    for (const QString& key : keys)
        texts.append(localized(key));
    return texts;
}




} // namespace


using namespace PDFTemplateSettingsParts;

// ---- Fixed lists -----------------------------------------------------------------------------------

const QList<PDFTemplateSettingsView::Preset>& PDFTemplateSettingsView::presetColors()
{
    // The names are translation keys and also identify the buttons in presetButton() and
    // checkedPresets(). The colours have to be spelled as HexColor::parse returns them, because
    // updateControls() compares the strings to find the chosen preset.
    static const QList<Preset> presets = {
        { QStringLiteral("#007AFF"), QStringLiteral("Blau") },
        { QStringLiteral("#34C759"), QStringLiteral("Grün") },
        { QStringLiteral("#FF3B30"), QStringLiteral("Rot") },
        { QStringLiteral("#FF9500"), QStringLiteral("Orange") },
        { QStringLiteral("#AF52DE"), QStringLiteral("Lila") },
        { QStringLiteral("#5856D6"), QStringLiteral("Indigo") },
        { QStringLiteral("#000000"), QStringLiteral("Schwarz") },
        { QStringLiteral("#8E8E93"), QStringLiteral("Grau") },
    };
    return presets;
}

// The order here is the order of the entries in the font menu.
const QList<Family>& PDFTemplateSettingsView::sansSerifFamilies()
{
    static const QList<Family> families = { Family::helveticaNeue, Family::arial, Family::avenirNext, Family::barlow,
        Family::futura, Family::gillSans, Family::lato, Family::montserrat, Family::openSans, Family::optima,
        Family::outfit, Family::raleway, Family::roboto, Family::trebuchetMS, Family::verdana };
    return families;
}

namespace {

// The face that draws a family in the documents, as fontconfig finds it among the shipped fonts,
// made known to the widgets as well: the menu shows each family in that face.
QFont previewFace(Family family, const QFont& base)
{
    // A static initialised by a lambda runs once per process, on the first call, so the font files
    // are not registered again for each menu entry or each new screen.
    static const bool registered = [] {
        const QDir folder(PDFFonts::fontsDirectory());
        for (const QString& file : folder.entryList({ QStringLiteral("*.ttf"), QStringLiteral("*.otf") }, QDir::Files))
            QFontDatabase::addApplicationFont(folder.filePath(file));
        return true;
    }();
    Q_UNUSED(registered);
    // Starts from the menu's own font, so size and weight stay and just the family is replaced by
    // the one that was resolved.
    QFont face = base;
    face.setFamilies({ PDFFonts::resolve(PDFFonts::postScriptNames(family).first).family });
    return face;
}

} // namespace

const QList<Family>& PDFTemplateSettingsView::serifFamilies()
{
    static const QList<Family> families = { Family::baskerville, Family::charter, Family::didot, Family::georgia,
        Family::palatino, Family::timesNewRoman };
    return families;
}

// ---- Screen ----------------------------------------------------------------------------------------

PDFTemplateSettingsView::PDFTemplateSettingsView(ObjectContext& context, ActiveCompany& activeCompany,
    LetterheadSettingsSection::Services letterheadServices, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_activeCompany(activeCompany)
    , m_profile(new CurrentCompanyProfile(this))
    , m_letterheadServices(std::move(letterheadServices))
{
    setObjectName(QStringLiteral("pdfDesignSettings"));
    setWindowTitle(localized(QStringLiteral("design.title")));
    m_profile->followActiveCompany(activeCompany, context);

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(previewDebounceMilliseconds);
    // The generation is read when the timer fires, not when it is set up, so the refresh runs for
    // the latest draft.
    connect(&m_debounce, &QTimer::timeout, this, [this] { startRefresh(m_generation); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Toolbar: the guard's cancel button while input is unsaved, the save button.
    m_guard = new UnsavedChangesGuard(this, [this] { Q_EMIT dismissRequested(); }, false);
    // draftChanged() raises this signal when the answer flips, which keeps the guard in step
    // without asking hasChanges() itself.
    connect(this, &PDFTemplateSettingsView::hasChangesChanged, m_guard, &UnsavedChangesGuard::setHasChanges);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(24, 8, 24, 4);
    toolbar->addWidget(m_guard->cancelButton());
    toolbar->addStretch(1);
    m_saveButton = new SaveToolbarButton(false);
    connect(m_saveButton, &SaveToolbarButton::saveRequested, this, &PDFTemplateSettingsView::saveAndConfirm);
    toolbar->addWidget(m_saveButton);
    outer->addLayout(toolbar);

    auto* scroll = pageScrollArea();
    outer->addWidget(scroll, 1);
    auto* canvas = new QWidget;
    auto* canvasRow = new QHBoxLayout(canvas);
    canvasRow->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    // The 48 is twice the 24-point padding that applyPadding() sets in a wide window, so the
    // content itself can reach the maximum width.
    page->setMaximumWidth(maximumContentWidth + 48);
    canvasRow->addStretch(1);
    // With a stretch of 100 against 1 on both sides the page takes nearly the whole width; once it
    // reaches its maximum, the two side stretches share the rest equally and centre it.
    canvasRow->addWidget(page, 100);
    canvasRow->addStretch(1);
    scroll->setWidget(canvas);
    m_pageLayout = new QVBoxLayout(page);
    m_pageLayout->setSpacing(20);

    m_companyLine = new CompanyContextLine(activeCompany);
    m_pageLayout->addWidget(m_companyLine);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    m_columns = columns;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : { left, right }) {
        column->setSpacing(20);
        columns->addLayout(column, 1);
    }
    m_pageLayout->addLayout(columns);
    m_pageLayout->addStretch(1);

    buildTemplateCard(left);
    buildFontAndLogoCard(left);
    buildLayoutCards(left);
    buildAccentCard(left);
    // Holds the letterhead's place between the accent card and the end of the column. It stays
    // empty until loadDraft() makes the section, which needs the draft.
    m_letterheadSlot = new QVBoxLayout;
    m_letterheadSlot->setContentsMargins(0, 0, 0, 0);
    left->addLayout(m_letterheadSlot);
    left->addStretch(1);
    buildPreviewCards(right);
    right->addStretch(1);

    // "Gesichert", over the top of the page for two seconds after a save.
    m_savedConfirmation = new QWidget(this);
    // The style sheet below selects by this name, so background and border apply to the box alone
    // and not to the symbol and text inside it.
    m_savedConfirmation->setObjectName(QStringLiteral("savedConfirmation"));
    m_savedConfirmation->setAttribute(Qt::WA_StyledBackground);
    m_savedConfirmation->setStyleSheet(QStringLiteral("#savedConfirmation { background: %1; border-radius: 10px; border: 1px solid %2; }")
                                           .arg(DesignTokens::withOpacity(palette().window().color(), 0.95).name(QColor::HexArgb),
                                               DesignTokens::border().name(QColor::HexArgb)));
    auto* savedRow = new QHBoxLayout(m_savedConfirmation);
    savedRow->setContentsMargins(18, 12, 18, 12);
    savedRow->setSpacing(8);
    savedRow->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), FontSpec(TextStyle::Body), DesignTokens::green()));
    savedRow->addWidget(new StyledLabel(localized(QStringLiteral("Gesichert")), FontSpec(TextStyle::Body, QFont::Medium), DesignTokens::primary()));
    m_savedConfirmation->hide();

    connect(m_profile, &CurrentCompanyProfile::profileChanged, this, &PDFTemplateSettingsView::updateLogoControls);
    updateLogoControls();
    // Touches the controls of the cards directly, so it may run only after the build methods have
    // created them.
    updateControls();
}

PDFTemplateSettingsView::~PDFTemplateSettingsView()
{
    // Abandons a refresh still under way.
    ++m_generation;
}

CompanyProfile* PDFTemplateSettingsView::profile() const
{
    return m_profile->profile();
}

void PDFTemplateSettingsView::buildTemplateCard(QVBoxLayout* column)
{
    auto* card = new CardContainer(QStringLiteral("design.templates"), QStringLiteral("rectangle.3.group"));
    card->contentLayout()->setSpacing(14);
    auto* gallery = new QWidget;
    auto* grid = new QGridLayout(gallery);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // The order matters beyond the look of the gallery: drawGalleryCard() takes a template from
    // DesignSettings::allTemplates() and its card from m_templateCards by the same index, so both
    // lists have to run alike.
    const QList<std::pair<Template, QString>> templates = {
        { Template::classic, QStringLiteral("design.template.classic") },
        { Template::serif, QStringLiteral("design.template.serif") },
        { Template::minimal, QStringLiteral("design.template.minimal") },
        { Template::compact, QStringLiteral("design.template.compact") },
    };
    int index = 0;
    for (const auto& [kind, key] : templates) {
        auto* item = new TemplateCard(kind, key);
        connect(item, &QAbstractButton::clicked, this, [this, kind] { selectTemplate(kind); });
        // Two cards to a row: index 2 goes to row 1, column 0. applyPadding() places them again
        // when the width calls for another arrangement.
        grid->addWidget(item, index / 2, index % 2);
        m_templateCards.append(item);
        m_galleryGrid = grid;
        ++index;
    }
    card->contentLayout()->addWidget(gallery);
    auto* reset = new QPushButton(localized(QStringLiteral("design.resetToStandard")));
    reset->setObjectName(QStringLiteral("resetToStandard"));
    reset->setFlat(true);
    reset->setCursor(Qt::PointingHandCursor);
    reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; }").arg(DesignTokens::accent().name()));
    connect(reset, &QPushButton::clicked, this, &PDFTemplateSettingsView::resetToStandard);
    m_resetButton = reset;
    card->contentLayout()->addWidget(reset, 0, Qt::AlignLeft);
    m_cards.append(card);
    column->addWidget(card);
}

void PDFTemplateSettingsView::buildFontAndLogoCard(QVBoxLayout* column)
{
    auto* card = new CardContainer(QStringLiteral("design.fontAndLogo"), QStringLiteral("textformat"));
    card->contentLayout()->setSpacing(16);

    // Font menu: two groups under headers that cannot be chosen.
    m_fontMenu = new MenuPickerBox;
    m_fontMenu->setObjectName(QStringLiteral("fontMenu"));
    m_fontModel = new QStandardItemModel(m_fontMenu);
    const auto addGroup = [this](const QString& headerKey, const QList<Family>& families) {
        auto* header = new QStandardItem(localized(headerKey));
        // Without flags the header can be neither selected nor enabled. It also carries no family
        // in its user role, which the handler and updateControls() use to tell it from an entry.
        header->setFlags(Qt::NoItemFlags);
        QFont bold = m_fontMenu->font();
        bold.setBold(true);
        header->setFont(bold);
        m_fontModel->appendRow(header);
        for (Family family : families) {
            const QString name = DesignSettings::displayName(family);
            auto* entry = new QStandardItem(name);
            entry->setData(int(family), Qt::UserRole);
            const QFont face = previewFace(family, m_fontMenu->font());
            entry->setFont(face);
            // A family the machine has no face of its own for says which face draws it.
            if (face.family() != name)
                entry->setToolTip(localized(QStringLiteral("design.font.drawnAs")).arg(face.family()));
            m_fontModel->appendRow(entry);
        }
    };
    addGroup(QStringLiteral("design.font.sansSerif"), sansSerifFamilies());
    addGroup(QStringLiteral("design.font.serif"), serifFamilies());
    m_fontMenu->setModel(m_fontModel);
    // activated is sent for a choice by the user and not for setCurrentIndex, so updateControls()
    // can move the selection without coming back here.
    connect(m_fontMenu, &QComboBox::activated, this, [this](int row) {
        const QVariant family = m_fontModel->item(row)->data(Qt::UserRole);
        if (!family.isValid())
            return;
        // The handlers of this screen work on a copy and hand it to setDesign(). Changing m_design
        // directly would make setDesign() see no difference and skip the controls and the preview.
        DesignSettings changed = m_design;
        changed.fontFamily = Family(family.toInt());
        setDesign(changed);
    });
    card->contentLayout()->addWidget(group({ caption(QStringLiteral("design.font")), m_fontMenu }));

    // The segments have to stand in the order of allDocumentTextSizes(): the handler takes the
    // size from that list by the segment's index, and updateControls() finds the segment with
    // indexOf. The pickers for footer text, logo position and logo size depend on their lists in
    // the same way.
    m_documentTextSize = new SegmentedPicker(localizedList({ QStringLiteral("design.documentTextSize.small"),
        QStringLiteral("design.documentTextSize.standard"), QStringLiteral("design.documentTextSize.medium"),
        QStringLiteral("design.documentTextSize.large") }));
    connect(m_documentTextSize, &SegmentedPicker::segmentChosen, this, [this](int index) {
        DesignSettings changed = m_design;
        changed.documentTextSize = DesignSettings::allDocumentTextSizes().at(index);
        setDesign(changed);
    });
    card->contentLayout()->addWidget(group({ caption(QStringLiteral("design.documentTextSize")), m_documentTextSize,
        hint(QStringLiteral("design.documentTextSizeHint")) }));

    m_footerTextSize = new SegmentedPicker(localizedList({ QStringLiteral("design.footerTextSize.standard"),
        QStringLiteral("design.footerTextSize.medium"), QStringLiteral("design.footerTextSize.large") }));
    connect(m_footerTextSize, &SegmentedPicker::segmentChosen, this, [this](int index) {
        DesignSettings changed = m_design;
        changed.footerTextSize = DesignSettings::allFooterTextSizes().at(index);
        setDesign(changed);
    });
    card->contentLayout()->addWidget(group({ caption(QStringLiteral("design.footerTextSize")), m_footerTextSize,
        hint(QStringLiteral("design.footerTextSizeHint")) }));

    m_logoPosition = new SegmentedPicker(localizedList({ QStringLiteral("design.logoPosition.left"),
        QStringLiteral("design.logoPosition.center"), QStringLiteral("design.logoPosition.right") }));
    connect(m_logoPosition, &SegmentedPicker::segmentChosen, this, [this](int index) {
        DesignSettings changed = m_design;
        changed.logoPosition = DesignSettings::allLogoPositions().at(index);
        setDesign(changed);
    });
    m_logoSize = new SegmentedPicker(localizedList({ QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") }));
    connect(m_logoSize, &SegmentedPicker::segmentChosen, this, [this](int index) {
        DesignSettings changed = m_design;
        changed.logoSize = DesignSettings::allLogoSizes().at(index);
        setDesign(changed);
    });
    // Position and size sit in one box, so updateLogoControls() can exchange them for the hint
    // below with a single call each.
    m_logoControls = group({ group({ caption(QStringLiteral("design.logoPosition")), m_logoPosition }),
                             group({ caption(QStringLiteral("design.logoSize")), m_logoSize }) },
        16);
    card->contentLayout()->addWidget(m_logoControls);
    m_noLogoHint = symbolRow(QStringLiteral("photo"), QStringLiteral("design.noLogoHint"), TextStyle::Body, DesignTokens::tertiary());
    card->contentLayout()->addWidget(m_noLogoHint);
    m_cards.append(card);
    column->addWidget(card);
}

void PDFTemplateSettingsView::buildLayoutCards(QVBoxLayout* column)
{
    auto* columnsCard = new CardContainer(QStringLiteral("design.tableColumns"), QStringLiteral("tablecells"));
    columnsCard->contentLayout()->setSpacing(12);
    m_columnOrder = new SegmentedPicker(localizedList({ QStringLiteral("design.tableColumns.order.descriptionFirst"),
        QStringLiteral("design.tableColumns.order.quantityFirst") }));
    connect(m_columnOrder, &SegmentedPicker::segmentChosen, this, [this](int index) {
        DesignSettings changed = m_design;
        // Segment 0 puts the description first and any other index the quantity; updateControls()
        // maps the value back with the same rule.
        changed.tableColumns.order = index == 0 ? DesignSettings::TableColumns::Order::descriptionFirst
                                                : DesignSettings::TableColumns::Order::quantityFirst;
        setDesign(changed);
    });
    columnsCard->contentLayout()->addWidget(group({ caption(QStringLiteral("design.tableColumns.order")), m_columnOrder }));
    using Columns = DesignSettings::TableColumns;
    // A pointer to member for each switch lets one handler serve the five fields. updateControls()
    // fills the toggles from a list of values in this same order, so a new column has to be added
    // at the same place in both.
    const QList<std::pair<QString, bool Columns::*>> switches = {
        { QStringLiteral("design.tableColumns.position"), &Columns::showPosition },
        { QStringLiteral("design.tableColumns.quantity"), &Columns::showQuantity },
        { QStringLiteral("design.tableColumns.unit"), &Columns::showUnit },
        { QStringLiteral("design.tableColumns.unitPrice"), &Columns::showUnitPrice },
        { QStringLiteral("design.tableColumns.vat"), &Columns::showVat },
    };
    for (const auto& [key, field] : switches) {
        auto* toggle = new ModernToggle(localized(key), QString(), QString(), true);
        // setOn() in updateControls() may raise this signal as well. The flag keeps such a change
        // from being taken for input while the other controls are still being set.
        connect(toggle, &ModernToggle::isOnChanged, this, [this, field](bool on) {
            if (m_updating)
                return;
            DesignSettings changed = m_design;
            changed.tableColumns.*field = on;
            setDesign(changed);
        });
        m_columnToggles.append(toggle);
        columnsCard->contentLayout()->addWidget(toggle);
    }
    columnsCard->contentLayout()->addWidget(hint(QStringLiteral("design.tableColumnsHint")));
    const QColor orange = DesignTokens::orange();
    // The row goes into the card, while the label is kept in the member, so that the visibility
    // can be switched later through its parent.
    auto* quantityRow = symbolRow(QStringLiteral("exclamationmark.triangle"), QStringLiteral("design.tableColumns.quantityWarning"),
        TextStyle::Footnote, orange, &m_quantityWarning);
    auto* vatRow = symbolRow(QStringLiteral("exclamationmark.triangle"), QStringLiteral("design.tableColumns.vatWarning"),
        TextStyle::Footnote, orange, &m_vatWarning);
    columnsCard->contentLayout()->addWidget(quantityRow);
    columnsCard->contentLayout()->addWidget(vatRow);
    m_cards.append(columnsCard);
    column->addWidget(columnsCard);

    auto* infoCard = new CardContainer(QStringLiteral("design.infoBlock"), QStringLiteral("list.bullet.rectangle"));
    infoCard->contentLayout()->setSpacing(12);
    m_infoBlock = new SegmentedPicker(localizedList({ QStringLiteral("design.infoBlock.din"), QStringLiteral("design.infoBlock.right") }));
    connect(m_infoBlock, &SegmentedPicker::segmentChosen, this, [this](int index) {
        DesignSettings changed = m_design;
        // The same rule as for the column order: segment 0 is din, the other one right, and
        // updateControls() reverses it.
        changed.infoBlockAlignment = index == 0 ? DesignSettings::InfoBlockAlignment::din : DesignSettings::InfoBlockAlignment::right;
        setDesign(changed);
    });
    infoCard->contentLayout()->addWidget(m_infoBlock);
    infoCard->contentLayout()->addWidget(hint(QStringLiteral("design.infoBlockHint")));
    m_cards.append(infoCard);
    column->addWidget(infoCard);

    auto* continuationCard = new CardContainer(QStringLiteral("design.continuationPages"), QStringLiteral("doc.on.doc"));
    continuationCard->contentLayout()->setSpacing(12);
    m_repeatHeader = new ModernToggle(QStringLiteral("design.continuationPages.repeatHeader"), QString(), QString(), false);
    connect(m_repeatHeader, &ModernToggle::isOnChanged, this, [this](bool on) {
        if (m_updating)
            return;
        DesignSettings changed = m_design;
        changed.repeatHeaderOnContinuationPages = on;
        setDesign(changed);
    });
    continuationCard->contentLayout()->addWidget(m_repeatHeader);
    continuationCard->contentLayout()->addWidget(hint(QStringLiteral("design.continuationPagesHint")));
    m_cards.append(continuationCard);
    column->addWidget(continuationCard);
}

void PDFTemplateSettingsView::buildAccentCard(QVBoxLayout* column)
{
    auto* card = new CardContainer(QStringLiteral("Akzentfarbe"), QStringLiteral("paintpalette"));
    card->contentLayout()->setSpacing(16);
    m_swatch = new Swatch;
    m_swatch->setObjectName(QStringLiteral("accentSwatch"));
    card->contentLayout()->addWidget(m_swatch);

    auto* presets = new QWidget;
    auto* grid = new QGridLayout(presets);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    int index = 0;
    for (const Preset& preset : presetColors()) {
        auto* button = new PresetButton(preset);
        // The colour is captured by value, so the handler does not depend on the loop variable. A
        // preset takes the same path as typed text, so the text field, the swatch and the
        // checkmarks follow it.
        connect(button, &QAbstractButton::clicked, this, [this, hex = preset.hex] { setAccentColorHex(hex); });
        // Four buttons to a row: the eight presets fill two rows, and index 5 lands in row 1,
        // column 1.
        grid->addWidget(button, index / 4, index % 4);
        m_presets.append(button);
        ++index;
    }
    card->contentLayout()->addWidget(group({ caption(QStringLiteral("Voreinstellungen")), presets }));

    m_colourField = new ModernTextField(QStringLiteral("Eigene Farbe (Hex)"), QStringLiteral("#007AFF"), QStringLiteral("eyedropper"));
    // updateControls() writes the draft's colour into this field; the flag keeps that from coming
    // back as something typed.
    connect(m_colourField, &ModernTextField::textChanged, this, [this](const QString& text) {
        if (!m_updating)
            setAccentColorHex(text);
    });
    card->contentLayout()->addWidget(m_colourField);
    m_invalidColour = wrapped(QStringLiteral("design.accent.invalidHex"), TextStyle::Footnote, DesignTokens::red());
    card->contentLayout()->addWidget(m_invalidColour);
    m_cards.append(card);
    column->addWidget(card);
}

void PDFTemplateSettingsView::buildPreviewCards(QVBoxLayout* column)
{
    auto* preview = new CardContainer(QStringLiteral("Vorschau"), QStringLiteral("doc.richtext"));
    preview->contentLayout()->setSpacing(12);
    // The two captions and the second page are shown while the header repeats on continuation
    // pages; otherwise the first page stands alone without a caption. updateControls() switches
    // them.
    m_firstPageCaption = caption(QStringLiteral("design.preview.firstPage"));
    m_firstPage = new PageView(6, 200);
    m_firstPage->setObjectName(QStringLiteral("firstPagePreview"));
    m_secondPageCaption = caption(QStringLiteral("design.preview.secondPage"));
    m_secondPageCaption->setContentsMargins(0, 4, 0, 0);
    m_secondPage = new PageView(6, 200);
    m_secondPage->setObjectName(QStringLiteral("secondPagePreview"));
    // The casts give the list one element type; without them the braces would mix labels and
    // pages, and the loop would not compile.
    for (QWidget* part : { static_cast<QWidget*>(m_firstPageCaption), static_cast<QWidget*>(m_firstPage),
             static_cast<QWidget*>(m_secondPageCaption), static_cast<QWidget*>(m_secondPage) })
        preview->contentLayout()->addWidget(part);
    preview->contentLayout()->addWidget(wrapped(QStringLiteral("design.previewHint"), TextStyle::Footnote, DesignTokens::secondary()));
    m_cards.append(preview);
    column->addWidget(preview);

    auto* hints = new CardContainer(QStringLiteral("Hinweise"), QStringLiteral("lightbulb"));
    hints->contentLayout()->setSpacing(12);
    hints->contentLayout()->addWidget(symbolRow(QStringLiteral("paintpalette"),
        QStringLiteral("Die Akzentfarbe wird für Überschriften, Tabellenköpfe und Linien auf Ihren PDF-Dokumenten verwendet."),
        TextStyle::Body, DesignTokens::secondary()));
    hints->contentLayout()->addWidget(symbolRow(QStringLiteral("lock.shield"), QStringLiteral("design.existingDocsHint"),
        TextStyle::Body, DesignTokens::tertiary()));
    m_cards.append(hints);
    column->addWidget(hints);
}

// ---- Draft -----------------------------------------------------------------------------------------

void PDFTemplateSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // On the first showing this already reaches draftChanged(), which may start the debounce. The
    // test below then finds the timer active and does not schedule a second time; it covers a
    // screen that comes back without a picture and with no refresh under way.
    loadDraft();
    applyPadding();
    // The preview task starts on appearance, and again with a new key.
    if (!m_refreshRunning && !m_debounce.isActive() && !m_previewImage)
        schedulePreviewRefresh();
}

void PDFTemplateSettingsView::loadDraft()
{
    // The draft is read from the profile once. Hiding and showing the screen again therefore keeps
    // unsaved input instead of replacing it with the stored values.
    if (m_loadedSnapshot)
        return;
    if (CompanyProfile* company = profile()) {
        m_design = company->designSettings();
        m_letterheadData = company->letterheadPDFData();
        // The digest is computed once here and once per change in setLetterheadData(). It must
        // stay in step with the bytes, because the snapshot and the draft key compare the digest
        // in their place.
        m_letterheadDigest = m_letterheadData ? LetterheadRasterizer::digestKey(*m_letterheadData) : QString();
        if (const std::optional<QString> stored = company->accentColorHex()) {
            // A stored colour that cannot be parsed is passed over, and the draft keeps the value
            // it was initialised with.
            if (const std::optional<QString> canonical = HexColor::parse(*stored))
                m_accentColorHex = *canonical;
        }
    }
    // Taken directly after loading and before anything can edit the draft, so hasChanges() starts
    // out false. It is taken without a company as well, from the initial values.
    m_loadedSnapshot = draftSnapshot();
    // The letterhead card reads the draft, so it is made once the draft is there; Swiss by the
    // profile's country.
    if (!m_letterhead) {
        CompanyProfile* company = profile();
        const bool swiss = company && company->companyCountry() == CompanyCountry::switzerland;
        // The section keeps no draft of its own through this binding: it reads the members by way
        // of these functions and writes through the setters, so its changes reach the controls,
        // the change flag and the preview like those of any other control.
        LetterheadSettingsSection::Binding binding;
        binding.design = [this] { return m_design; };
        binding.setDesign = [this](const DesignSettings& design) { setDesign(design); };
        binding.letterheadData = [this] { return m_letterheadData; };
        binding.setLetterheadData = [this](const std::optional<QByteArray>& data) { setLetterheadData(data); };
        m_letterhead = new LetterheadSettingsSection(binding, swiss, m_letterheadServices);
        m_letterheadSlot->addWidget(m_letterhead);
    } else {
        m_letterhead->reload();
    }
    // Brings the loaded values into the controls and, as the screen is already visible during
    // showEvent, starts the first preview if the key differs.
    draftChanged();
}

// A comparable picture of the draft for hasChanges(). The colour goes in canonically, so typing
// the loaded colour in another accepted spelling is no change; text that does not parse goes in as
// typed and does count.
PDFTemplateSettingsView::Snapshot PDFTemplateSettingsView::draftSnapshot() const
{
    Snapshot snapshot;
    snapshot.insert(QStringLiteral("design"), QVariant(QString::fromUtf8(m_design.toJSON())));
    snapshot.insert(QStringLiteral("accentColorHex"), HexColor::parse(m_accentColorHex).value_or(m_accentColorHex));
    // Letterheads are told apart by their whole content, never by a sample of it.
    snapshot.insert(QStringLiteral("letterheadData"),
        m_letterheadData ? QVariant(QVariantList { qlonglong(m_letterheadData->size()), m_letterheadDigest }) : QVariant());
    return snapshot;
}

bool PDFTemplateSettingsView::hasChanges() const
{
    // Before the draft is loaded there is nothing to compare with, and the answer is false.
    return m_loadedSnapshot && *m_loadedSnapshot != draftSnapshot();
}

bool PDFTemplateSettingsView::applyDraft(CompanyProfile& company) const
{
    bool changed = false;
    // Each field is compared before it is set, so saving an unchanged draft leaves the company and
    // its date of change untouched.
    if (m_design != company.designSettings()) {
        company.setDesignSettings(m_design);
        changed = true;
    }
    const std::optional<QByteArray> stored = company.letterheadPDFData();
    // Here the whole bytes are compared, not the digest. The optionals also differ when just one
    // side has a letterhead, so a removed one is written as removed.
    if (stored != m_letterheadData) {
        company.setLetterheadPDFData(m_letterheadData);
        changed = true;
    }
    // Text that is no colour leaves the stored one as it is. A valid colour is written in its
    // canonical form, so a stored value in another spelling is rewritten and counts as a change.
    if (const std::optional<QString> canonical = HexColor::parse(m_accentColorHex)) {
        if (company.accentColorHex() != canonical) {
            company.setAccentColorHex(canonical);
            changed = true;
        }
    }
    if (changed)
        company.setUpdatedAt(Date::now());
    return changed;
}

bool PDFTemplateSettingsView::saveDraft()
{
    CompanyProfile* company = profile();
    if (!company)
        return false;
    // Has to be taken before applyDraft() touches the company, since a failed save rolls back to
    // this state.
    const ChangeSnapshot before = m_context.changeSnapshot();
    applyDraft(*company);
    const Status saved = m_context.saveIfChanged();
    if (saved.ok())
        return true;
    // Puts the company back as it was, while the draft members stay untouched: the user still sees
    // the input and can save again.
    m_context.rollBack(before);
    logSaveFailure(saved.error(), QStringLiteral("Aktion"));
    presentSaveFailureAlert(localized(QStringLiteral("Speichern fehlgeschlagen")),
        saveFailureMessage(saved.error(), AfterSaveFailure::InputKept));
    return false;
}

void PDFTemplateSettingsView::saveAndConfirm()
{
    // The colour is tested first, because applyDraft() would pass over an invalid one and the rest
    // would be stored without it. The shortcut in the condition keeps saveDraft() from running at
    // all in that case.
    if (!HexColor::parse(m_accentColorHex) || !saveDraft())
        return;
    // The saved draft becomes the new reference after a successful save, and draftChanged() then
    // reports that nothing is unsaved. The preview key does not change with a save, so nothing is
    // redrawn for it.
    m_loadedSnapshot = draftSnapshot();
    draftChanged();
    showSavedConfirmation();
}

void PDFTemplateSettingsView::showSavedConfirmation()
{
    m_showingSaved = true;
    // The size has to be settled before the move, which computes the centre from it: a box 140
    // wide in a screen 900 wide goes to x = 380.
    m_savedConfirmation->adjustSize();
    m_savedConfirmation->move((width() - m_savedConfirmation->width()) / 2, 8);
    m_savedConfirmation->show();
    // The box is a sibling of the page's scroll area, not part of its layout, and has to lie above
    // it.
    m_savedConfirmation->raise();
    // Each appearance hides itself; an earlier hiding is not cancelled.
    QTimer::singleShot(savedConfirmationMilliseconds, this, [this] {
        m_showingSaved = false;
        m_savedConfirmation->hide();
    });
}

void PDFTemplateSettingsView::resetToStandard()
{
    // Replaces the design settings as a whole. The accent colour and the letterhead's bytes are
    // separate parts of the draft and stay; the letterhead's settings belong to the design, so the
    // section reads them again afterwards.
    setDesign(DesignSettings::standard());
    if (m_letterhead)
        m_letterhead->reload();
}

void PDFTemplateSettingsView::selectTemplate(Template kind)
{
    // Only the template kind is replaced; font, sizes, columns and the other settings carry over
    // to the new template.
    DesignSettings changed = m_design;
    changed.templateKind = kind;
    setDesign(changed);
}

void PDFTemplateSettingsView::setDesign(const DesignSettings& design)
{
    // Equal values end here, so a control that reports the value just set starts neither another
    // round of updates nor a new preview.
    if (design == m_design)
        return;
    m_design = design;
    draftChanged();
}

void PDFTemplateSettingsView::setAccentColorHex(const QString& text)
{
    if (text == m_accentColorHex)
        return;
    // Kept exactly as typed, even when it is not a colour yet, so updateControls() has no reason
    // to rewrite the field under the user's cursor. The canonical form is worked out where it is
    // needed.
    m_accentColorHex = text;
    draftChanged();
}

void PDFTemplateSettingsView::setLetterheadData(const std::optional<QByteArray>& data)
{
    if (data == m_letterheadData)
        return;
    m_letterheadData = data;
    // Set before draftChanged(), which compares snapshot and key through the digest; with the old
    // digest a new letterhead would go unnoticed.
    m_letterheadDigest = data ? LetterheadRasterizer::digestKey(*data) : QString();
    draftChanged();
}

void PDFTemplateSettingsView::draftChanged()
{
    // Central point after a change to the draft: the controls first, then the change flag, then
    // the preview.
    updateControls();
    const bool changes = hasChanges();
    // The signal is sent when the answer flips, not at each keystroke; m_reportedChanges holds
    // what the listeners were told last.
    if (changes != m_reportedChanges) {
        m_reportedChanges = changes;
        Q_EMIT hasChangesChanged(changes);
    }
    // A new key abandons the running refresh and starts one after the debounce.
    if (isVisible() && m_previewKey != draftKey())
        schedulePreviewRefresh();
}

void PDFTemplateSettingsView::updateControls()
{
    // The former value is restored at the end instead of false, so a nested call does not lift the
    // flag while the outer one is still setting controls.
    const bool wasUpdating = m_updating;
    m_updating = true;
    for (TemplateCard* card : m_templateCards)
        card->setSelected(card->kind() == m_design.templateKind);
    // The button is offered for a design that differs from both the fallback and the standard one.
    m_resetButton->setVisible(m_design != DesignSettings::fallback() && m_design != DesignSettings::standard());
    for (int row = 0; row < m_fontModel->rowCount(); ++row) {
        // Group headers have no data in this role, and an invalid QVariant does not equal a
        // number, so they never match.
        if (m_fontModel->item(row)->data(Qt::UserRole) == QVariant(int(m_design.fontFamily)))
            m_fontMenu->setCurrentIndex(row);
    }
    // indexOf turns the stored value back into the segment's position; this is the reverse of the
    // at(index) in the handlers and holds as long as labels and lists share their order.
    m_documentTextSize->setCurrentIndex(int(DesignSettings::allDocumentTextSizes().indexOf(m_design.documentTextSize)));
    m_footerTextSize->setCurrentIndex(int(DesignSettings::allFooterTextSizes().indexOf(m_design.footerTextSize)));
    m_logoPosition->setCurrentIndex(int(DesignSettings::allLogoPositions().indexOf(m_design.logoPosition)));
    m_logoSize->setCurrentIndex(int(DesignSettings::allLogoSizes().indexOf(m_design.logoSize)));

    const DesignSettings::TableColumns& columns = m_design.tableColumns;
    m_columnOrder->setCurrentIndex(columns.order == DesignSettings::TableColumns::Order::descriptionFirst ? 0 : 1);
    // In the order in which buildLayoutCards() appended the toggles: position, quantity, unit,
    // unit price, VAT. Indexing stays in range only while both have the same length.
    const QList<bool> shown = { columns.showPosition, columns.showQuantity, columns.showUnit, columns.showUnitPrice, columns.showVat };
    for (int index = 0; index < m_columnToggles.size(); ++index)
        m_columnToggles[index]->setOn(shown[index]);
    // The label's parent is the whole row, so the triangle disappears together with the text.
    m_quantityWarning->parentWidget()->setVisible(!columns.showQuantity);
    m_vatWarning->parentWidget()->setVisible(!columns.showVat);
    m_infoBlock->setCurrentIndex(m_design.infoBlockAlignment == DesignSettings::InfoBlockAlignment::din ? 0 : 1);
    m_repeatHeader->setOn(m_design.repeatHeaderOnContinuationPages);

    const std::optional<QString> canonical = HexColor::parse(m_accentColorHex);
    m_swatch->setText(m_accentColorHex);
    // An empty optional equals no string, so text that does not parse leaves the presets
    // unchecked.
    for (PresetButton* preset : m_presets)
        preset->setChecked(canonical == preset->preset().hex);
    // While the user types, the field already holds this text. Setting it again could move the
    // cursor, so it is written just for changes from elsewhere, such as a preset.
    if (m_colourField->text() != m_accentColorHex)
        m_colourField->setText(m_accentColorHex);
    m_invalidColour->setVisible(!canonical);
    // Saving waits for a colour that parses; saveAndConfirm() makes the same test for calls that
    // do not come from the button.
    m_saveButton->setDisabledState(!canonical);

    const bool twoPages = m_design.repeatHeaderOnContinuationPages;
    m_firstPageCaption->setVisible(twoPages);
    m_secondPageCaption->setVisible(twoPages);
    m_secondPage->setVisible(twoPages);
    m_firstPage->setImage(m_previewImage);
    m_secondPage->setImage(m_continuationPreviewImage);
    for (TemplateCard* card : m_templateCards) {
        const auto found = m_galleryImages.constFind(card->kind());
        // A template without a finished picture gets an empty optional, which makes its card show
        // the placeholder with the spinner.
        card->setImage(found == m_galleryImages.cend() ? std::nullopt : std::optional<QImage>(*found));
    }
    m_updating = wasUpdating;
}

void PDFTemplateSettingsView::updateLogoControls()
{
    // Decided by the stored profile, not by the draft.
    CompanyProfile* company = profile();
    // A missing company counts as having no logo, so the hint is shown. The profile's change
    // signal leads here too, so a logo that is added or removed there switches the controls.
    const bool hasLogo = company && company->logoData().has_value();
    m_logoControls->setVisible(hasLogo);
    m_noLogoHint->setVisible(!hasLogo);
}

void PDFTemplateSettingsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyPadding();
    // The confirmation belongs to no layout, so it has to be centred again by hand while it is
    // showing.
    if (m_savedConfirmation->isVisible())
        m_savedConfirmation->move((width() - m_savedConfirmation->width()) / 2, 8);
}

void PDFTemplateSettingsView::applyPadding()
{
    m_compact = width() < compactWidth;
    const int padding = m_compact ? 16 : 24;
    m_pageLayout->setContentsMargins(padding, padding, padding, padding);
    // A narrow window has no room for two columns: the preview follows below the settings.
    m_columns->setDirection(m_compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, the gallery has the page's width: all four templates in one row.
    const int perRow = m_compact ? 4 : 2;
    // Adding a widget that is already in the grid moves it to the new cell, so the cards are not
    // removed first. The fourth card, index 3, sits in row 1, column 1 with two per row and in row
    // 0, column 3 with four.
    for (int index = 0; index < m_templateCards.size(); ++index)
        m_galleryGrid->addWidget(m_templateCards[index], index / perRow, index % perRow);
    for (CardContainer* card : m_cards)
        card->setCompact(m_compact);
}

// ---- Preview ---------------------------------------------------------------------------------------

PDFTemplateSettingsView::DraftKey PDFTemplateSettingsView::draftKey() const
{
    // What the pictures depend on. The digest stands for the letterhead, so comparing two keys
    // does not have to go through the whole PDF; the colour is the text as typed.
    return { m_design, m_accentColorHex, m_letterheadDigest };
}

void PDFTemplateSettingsView::schedulePreviewRefresh()
{
    // Raising the generation makes the steps of a running refresh stale, and start() begins the
    // waiting time anew. A quick series of changes therefore ends in one refresh, after the last
    // of them.
    ++m_generation;
    m_previewKey = draftKey();
    m_debounce.start();
}

void PDFTemplateSettingsView::drawSample(const DesignSettings& design, bool longSample, int pageIndex,
    double widthPoints, quint64 generation, std::function<void(std::optional<QImage>)> apply)
{
    CompanyProfile* company = profile();
    if (!company) {
        // Answers at once and within the call, unlike the normal path, so apply has to be able to
        // run before drawSample() returns.
        apply(std::nullopt);
        return;
    }
    ++m_renderCount;
    // The PDF is drawn on the preview renderer's own thread from the draft as it stands now, and
    // dropped when a newer draft has come meanwhile; the draft's letterhead, also when it has none
    // (then none is drawn).
    using Rendered = std::optional<QByteArray>;
    // The watcher is a child of the screen, and the screen is the context of the connection, so
    // the handler cannot run after the screen is gone.
    auto* watcher = new QFutureWatcher<Rendered>(this);
    connect(watcher, &QFutureWatcher<Rendered>::finished, this,
        [this, watcher, pageIndex, widthPoints, generation, apply = std::move(apply)]() mutable {
            // Comes before the test for staleness, so the watcher of an abandoned drawing is freed
            // as well. In that case apply is not called, and the chain of steps ends here.
            watcher->deleteLater();
            if (isStale(generation))
                return;
            // A future that was cancelled finishes without a result, and asking for one would be
            // invalid. It is treated like a drawing without a PDF.
            const Rendered pdf = watcher->future().resultCount() > 0 ? watcher->result() : std::nullopt;
            pictureOf(pdf, pageIndex, widthPoints, generation, std::move(apply));
        });
    // Set after connecting, so the end of a drawing that is very quick is not missed. The draft's
    // values are handed over as arguments here, on the main thread.
    watcher->setFuture(DesignPreviewRenderer::beside().renderOnOwnThread(
        *company, design, m_accentColorHex, m_letterheadData.value_or(QByteArray()), longSample));
}

void PDFTemplateSettingsView::startRefresh(quint64 generation)
{
    if (isStale(generation))
        return;
    // Stays true until the last gallery card is done or no company is found. A refresh that
    // becomes stale does not reset it; the newer one takes it over.
    m_refreshRunning = true;
    // The letterhead is rasterised off the main thread, only when it is switched on and present;
    // the drawing below then finds it in the rasterizer's cache.
    if (m_design.letterhead.enabled && m_letterheadData) {
        ++m_warmUps;
        auto* watcher = new QFutureWatcher<void>(this);
        connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, generation] {
            watcher->deleteLater();
            // The draft may have changed during the rasterising, which is why drawPreviews() tests
            // the generation again.
            drawPreviews(generation);
        });
        // The bytes are captured by value, so the worker does not touch the member while the main
        // thread may replace it. The returned picture is dropped, as the call is made to fill the
        // cache.
        watcher->setFuture(QtConcurrent::run([data = *m_letterheadData] { (void)DesignPreviewRenderer::previewLetterhead(data); }));
        return;
    }
    drawPreviews(generation);
}

void PDFTemplateSettingsView::drawPreviews(quint64 generation)
{
    if (isStale(generation))
        return;
    // Without a company nothing is drawn and the old pictures stay.
    if (!profile()) {
        m_refreshRunning = false;
        return;
    }
    // The steps run one after another: the first page, then the continuation page if it is wanted,
    // then the gallery cards. The page the user looks at comes first, and each step starts the
    // next from its apply function.
    drawSample(m_design, false, 0, previewWidthPoints, generation, [this, generation](std::optional<QImage> image) {
        m_previewImage = std::move(image);
        m_firstPage->setImage(m_previewImage);
        if (m_design.repeatHeaderOnContinuationPages) {
            // A timer of 0 returns to the event loop before the next step, so input and painting
            // get their turn, and a change made there can still stop the chain.
            QTimer::singleShot(0, this, [this, generation] { drawContinuation(generation); });
            return;
        }
        // Without the repeated header an old second page would no longer fit the draft, so its
        // picture is dropped before the gallery follows.
        m_continuationPreviewImage.reset();
        m_secondPage->setImage(m_continuationPreviewImage);
        QTimer::singleShot(0, this, [this, generation] { drawGalleryCard(generation, 0); });
    });
}

void PDFTemplateSettingsView::drawContinuation(quint64 generation)
{
    if (isStale(generation))
        return;
    // Page index 1 is the second page, counted from 0, and the long sample is asked for so that
    // there is one. The first page uses the short sample and index 0.
    drawSample(m_design, true, 1, previewWidthPoints, generation, [this, generation](std::optional<QImage> image) {
        m_continuationPreviewImage = std::move(image);
        m_secondPage->setImage(m_continuationPreviewImage);
        QTimer::singleShot(0, this, [this, generation] { drawGalleryCard(generation, 0); });
    });
}

void PDFTemplateSettingsView::drawGalleryCard(quint64 generation, int index)
{
    if (isStale(generation))
        return;
    const Template kind = DesignSettings::allTemplates().at(index);
    // Each card shows the whole draft with just the template exchanged, so font, colour and
    // columns in the gallery match the user's settings.
    DesignSettings design = m_design;
    design.templateKind = kind;
    drawSample(design, false, 0, galleryWidthPoints, generation, [this, generation, index, kind](std::optional<QImage> thumbnail) {
        // The map keeps the pictures for updateControls(), which fills the cards again at each
        // change. A failed drawing removes the entry; otherwise that method would bring the old
        // picture back.
        if (thumbnail)
            m_galleryImages.insert(kind, *thumbnail);
        else
            m_galleryImages.remove(kind);
        m_templateCards.at(index)->setImage(thumbnail);
        // With four templates, index 3 is the last: 3 + 1 is not below 4, so the refresh is marked
        // as finished. Only a chain that gets this far is counted.
        if (index + 1 < DesignSettings::allTemplates().size()) {
            QTimer::singleShot(0, this, [this, generation, index] { drawGalleryCard(generation, index + 1); });
            return;
        }
        m_refreshRunning = false;
        ++m_finishedRefreshes;
    });
}

void PDFTemplateSettingsView::pictureOf(const std::optional<QByteArray>& pdf, int pageIndex, double widthPoints,
    quint64 generation, std::function<void(std::optional<QImage>)> apply)
{
    if (!pdf) {
        // A missing PDF still goes to apply, so the picture is cleared and the chain goes on to
        // its next step.
        apply(std::nullopt);
        return;
    }
    // Reading the PDF back into a picture needs nothing of the screen: it runs beside the interface,
    // and its result is dropped when a newer draft has come meanwhile.
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QImage>>::finished, this, [this, watcher, generation, apply = std::move(apply)] {
        watcher->deleteLater();
        // Tested again, since the draft may have changed while the page was read; a stale picture
        // must neither replace a newer one nor continue the old chain.
        if (!isStale(generation))
            apply(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(
        [bytes = *pdf, pageIndex, widthPoints] { return DesignPreviewRenderer::thumbnail(bytes, pageIndex, widthPoints); }));
}

// ---- Parts (tests) -----------------------------------------------------------------------------------

QWidget* PDFTemplateSettingsView::templateCard(Template kind) const
{
    for (TemplateCard* card : m_templateCards) {
        if (card->kind() == kind)
            return card;
    }
    // Null stands for a template that has no card in the gallery, so callers have to test the
    // result.
    return nullptr;
}

QList<StyledLabel*> PDFTemplateSettingsView::visibleColumnWarnings() const
{
    QList<StyledLabel*> shown;
    for (StyledLabel* warning : { m_quantityWarning, m_vatWarning }) {
        // isHidden asks for the row's own setting. isVisible would be false for both rows whenever
        // the screen itself is not shown.
        if (!warning->parentWidget()->isHidden())
            shown.append(warning);
    }
    return shown;
}

QWidget* PDFTemplateSettingsView::swatch() const
{
    return m_swatch;
}

QString PDFTemplateSettingsView::swatchText() const
{
    return m_swatch->label();
}

QStringList PDFTemplateSettingsView::checkedPresets() const
{
    // More than one name would mean that two presets share a colour. The list is empty while the
    // draft's colour is none of the presets or does not parse.
    QStringList names;
    for (PresetButton* preset : m_presets) {
        if (preset->isChecked())
            names.append(preset->preset().name);
    }
    return names;
}

QWidget* PDFTemplateSettingsView::presetButton(const QString& name) const
{
    for (PresetButton* preset : m_presets) {
        // Compared with the untranslated key, so the lookup does not depend on the language of the
        // interface.
        if (preset->preset().name == name)
            return preset;
    }
    return nullptr;
}

int PDFTemplateSettingsView::visiblePreviewPages() const
{
    // Again the page's own setting, so the count is right before the screen is shown. The first
    // page is never hidden here, so the answer is 1 or 2.
    return m_secondPage->isHidden() ? 1 : 2;
}
