// The PDF design screen: how every document of the window's company looks — template, font, text
// sizes, logo, table columns, information block, continuation pages, accent colour and letterhead —
// edited as a draft with a live preview of a sample invoice. Nothing reaches the company profile
// before the user saves.
#pragma once

#include "pdf/settings/DesignSettings.h"
#include "settings/views/LetterheadSettingsSection.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class ActiveCompany;
class CardContainer;
class CompanyContextLine;
class CompanyProfile;
class CurrentCompanyProfile;
class ModernTextField;
class ModernToggle;
class ObjectContext;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QStandardItemModel;
class QVBoxLayout;
class SaveToolbarButton;
class SegmentedPicker;
class StyledLabel;
class UnsavedChangesGuard;

namespace PDFTemplateSettingsParts {
class PageView;
class Swatch;
class PresetButton;
class TemplateCard;
} // namespace PDFTemplateSettingsParts

class PDFTemplateSettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 900;
    static constexpr int compactWidth = 700;
    // The wait after the last edit before the preview is drawn again.
    static constexpr int previewDebounceMilliseconds = 250;
    static constexpr double previewWidthPoints = 340;
    static constexpr double galleryWidthPoints = 130;
    // How long "Gesichert" stays.
    static constexpr int savedConfirmationMilliseconds = 2000;

    struct Preset
    {
        QString hex;
        QString name;
    };
    static const QList<Preset>& presetColors();
    // The font menu's order: Helvetica Neue first, then each group by display name.
    static const QList<DesignSettings::FontFamily>& sansSerifFamilies();
    static const QList<DesignSettings::FontFamily>& serifFamilies();

    // The state the draft is compared by: the design, the colour in canonical form (as typed when
    // it does not parse) and the letterhead's size and content digest.
    using Snapshot = QMap<QString, QVariant>;

    PDFTemplateSettingsView(ObjectContext& context, ActiveCompany& activeCompany,
        LetterheadSettingsSection::Services letterheadServices = {}, QWidget* parent = nullptr);
    ~PDFTemplateSettingsView() override;

    // ---- Draft ------------------------------------------------------------------------------------
    // Copies the stored design, letterhead and colour into the draft once.
    void loadDraft();
    Snapshot draftSnapshot() const;
    bool hasChanges() const;
    // Writes the draft into the profile and saves; on failure rolls back and alerts.
    bool saveDraft();
    // The parts of the draft that differ from the profile, written into it; whether any did.
    bool applyDraft(CompanyProfile& profile) const;
    void saveAndConfirm();
    void resetToStandard();
    void selectTemplate(DesignSettings::Template kind);

    const DesignSettings& design() const { return m_design; }
    void setDesign(const DesignSettings& design);
    const QString& accentColorHex() const { return m_accentColorHex; }
    void setAccentColorHex(const QString& text);
    const std::optional<QByteArray>& letterheadData() const { return m_letterheadData; }
    void setLetterheadData(const std::optional<QByteArray>& data);
    bool showingSaved() const { return m_showingSaved; }
    CompanyProfile* profile() const;

    // ---- Preview ----------------------------------------------------------------------------------
    // Starts a refresh after the debounce; a newer draft abandons it at its next check.
    void schedulePreviewRefresh();
    const std::optional<QImage>& previewImage() const { return m_previewImage; }
    const std::optional<QImage>& continuationPreviewImage() const { return m_continuationPreviewImage; }
    const QMap<DesignSettings::Template, QImage>& galleryImages() const { return m_galleryImages; }
    // Renders and refreshes since the screen was made (tests and benchmarks).
    int renderCount() const { return m_renderCount; }
    int finishedRefreshCount() const { return m_finishedRefreshes; }
    int warmUpCount() const { return m_warmUps; }
    bool isRefreshing() const { return m_refreshRunning; }

    // ---- Parts (tests) ------------------------------------------------------------------------------
    SaveToolbarButton* saveButton() const { return m_saveButton; }
    UnsavedChangesGuard* guard() const { return m_guard; }
    CompanyContextLine* companyLine() const { return m_companyLine; }
    QComboBox* fontMenu() const { return m_fontMenu; }
    SegmentedPicker* documentTextSizePicker() const { return m_documentTextSize; }
    SegmentedPicker* footerTextSizePicker() const { return m_footerTextSize; }
    QWidget* logoControls() const { return m_logoControls; }
    QWidget* noLogoHint() const { return m_noLogoHint; }
    SegmentedPicker* logoPositionPicker() const { return m_logoPosition; }
    SegmentedPicker* logoSizePicker() const { return m_logoSize; }
    QWidget* templateCard(DesignSettings::Template kind) const;
    QWidget* resetButton() const { return m_resetButton; }
    SegmentedPicker* columnOrderPicker() const { return m_columnOrder; }
    // Position, quantity, unit, unit price, VAT.
    const QList<ModernToggle*>& columnToggles() const { return m_columnToggles; }
    // The warnings shown now, top to bottom.
    QList<StyledLabel*> visibleColumnWarnings() const;
    SegmentedPicker* infoBlockPicker() const { return m_infoBlock; }
    ModernToggle* repeatHeaderToggle() const { return m_repeatHeader; }
    QWidget* swatch() const;
    QString swatchText() const;
    // The preset names whose checkmark shows.
    QStringList checkedPresets() const;
    QWidget* presetButton(const QString& name) const;
    ModernTextField* colourField() const { return m_colourField; }
    StyledLabel* invalidColourMessage() const { return m_invalidColour; }
    // Page views shown in the preview card: one, or two with their captions.
    int visiblePreviewPages() const;
    LetterheadSettingsSection* letterheadSection() const { return m_letterhead; }
    QWidget* savedConfirmation() const { return m_savedConfirmation; }
    QList<CardContainer*> cards() const { return m_cards; }

Q_SIGNALS:
    // The user confirmed leaving without saving.
    void dismissRequested();
    void hasChangesChanged(bool hasChanges);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct DraftKey
    {
        DesignSettings design;
        QString accent;
        QString letterheadDigest;
        bool operator==(const DraftKey&) const = default;
    };
    DraftKey draftKey() const;

    void buildTemplateCard(QVBoxLayout* column);
    void buildFontAndLogoCard(QVBoxLayout* column);
    void buildLayoutCards(QVBoxLayout* column);
    void buildAccentCard(QVBoxLayout* column);
    void buildPreviewCards(QVBoxLayout* column);
    // Brings every control in line with the draft and follows a change of the draft key.
    void draftChanged();
    void updateControls();
    void updateLogoControls();
    void applyPadding();
    void showSavedConfirmation();

    // The steps of one refresh; each checks that its refresh is still the newest.
    void startRefresh(quint64 generation);
    void drawPreviews(quint64 generation);
    void drawContinuation(quint64 generation);
    void drawGalleryCard(quint64 generation, int index);
    bool isStale(quint64 generation) const { return generation != m_generation; }
    // Renders a sample with the design and the draft's accent and letterhead, then reads the page
    // back into a picture at the width, both beside the interface.
    void drawSample(const DesignSettings& design, bool longSample, int pageIndex, double widthPoints, quint64 generation,
        std::function<void(std::optional<QImage>)> apply);
    // The page's picture, made off the main thread and applied when the refresh is still current.
    void pictureOf(const std::optional<QByteArray>& pdf, int pageIndex, double widthPoints, quint64 generation,
        std::function<void(std::optional<QImage>)> apply);

    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    CurrentCompanyProfile* m_profile;

    DesignSettings m_design = DesignSettings::fallback();
    QString m_accentColorHex = QStringLiteral("#007AFF");
    std::optional<QByteArray> m_letterheadData;
    QString m_letterheadDigest;
    bool m_showingSaved = false;
    std::optional<QImage> m_previewImage;
    std::optional<QImage> m_continuationPreviewImage;
    QMap<DesignSettings::Template, QImage> m_galleryImages;
    std::optional<Snapshot> m_loadedSnapshot;
    bool m_reportedChanges = false;

    // Preview task: the key it was started for, its generation, and the debounce.
    std::optional<DraftKey> m_previewKey;
    quint64 m_generation = 0;
    QTimer m_debounce;
    bool m_refreshRunning = false;
    int m_renderCount = 0;
    int m_finishedRefreshes = 0;
    int m_warmUps = 0;
    bool m_updating = false;
    bool m_compact = false;

    UnsavedChangesGuard* m_guard = nullptr;
    SaveToolbarButton* m_saveButton = nullptr;
    CompanyContextLine* m_companyLine = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    QBoxLayout* m_columns = nullptr;
    QGridLayout* m_galleryGrid = nullptr;
    QList<CardContainer*> m_cards;
    QList<PDFTemplateSettingsParts::TemplateCard*> m_templateCards;
    QWidget* m_resetButton = nullptr;
    QComboBox* m_fontMenu = nullptr;
    QStandardItemModel* m_fontModel = nullptr;
    SegmentedPicker* m_documentTextSize = nullptr;
    SegmentedPicker* m_footerTextSize = nullptr;
    QWidget* m_logoControls = nullptr;
    QWidget* m_noLogoHint = nullptr;
    SegmentedPicker* m_logoPosition = nullptr;
    SegmentedPicker* m_logoSize = nullptr;
    SegmentedPicker* m_columnOrder = nullptr;
    QList<ModernToggle*> m_columnToggles;
    StyledLabel* m_quantityWarning = nullptr;
    StyledLabel* m_vatWarning = nullptr;
    SegmentedPicker* m_infoBlock = nullptr;
    ModernToggle* m_repeatHeader = nullptr;
    PDFTemplateSettingsParts::Swatch* m_swatch = nullptr;
    QList<PDFTemplateSettingsParts::PresetButton*> m_presets;
    ModernTextField* m_colourField = nullptr;
    StyledLabel* m_invalidColour = nullptr;
    StyledLabel* m_firstPageCaption = nullptr;
    StyledLabel* m_secondPageCaption = nullptr;
    PDFTemplateSettingsParts::PageView* m_firstPage = nullptr;
    PDFTemplateSettingsParts::PageView* m_secondPage = nullptr;
    LetterheadSettingsSection* m_letterhead = nullptr;
    QVBoxLayout* m_letterheadSlot = nullptr;
    LetterheadSettingsSection::Services m_letterheadServices;
    QWidget* m_savedConfirmation = nullptr;
};
