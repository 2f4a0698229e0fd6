// The letterhead card of the PDF design screen: the import of a letterhead PDF as first page or as
// continuation page with its checks, the options that put the letterhead to use and take logo,
// sender line and footer out of its way, the zone editor, and replacing or removing the letterhead
// or its continuation page. The card edits the design and the letterhead bytes its host holds;
// storing them with the company is the host's save.
#pragma once

#include "pdf/design/PDFLetterhead.h"
#include "pdf/settings/DesignSettings.h"

#include <QByteArray>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CardContainer;
class QFutureWatcherBase;
class LetterheadZoneEditor;
class ModernToggle;
class QPushButton;
class StyledLabel;

class LetterheadSettingsSection : public QWidget
{
    Q_OBJECT

public:
    // Which page the next imported file provides: the first page (and the second, when the file
    // has one), or the continuation page (the file's first page).
    enum class ImportTarget { main, continuation };

    // The host's unsaved state: the design being edited and the letterhead bytes (none without a
    // letterhead). The card reads them whenever it draws and writes them through the setters.
    struct Binding
    {
        std::function<DesignSettings()> design;
        std::function<void(const DesignSettings&)> setDesign;
        std::function<std::optional<QByteArray>()> letterheadData;
        std::function<void(const std::optional<QByteArray>&)> setLetterheadData;
    };

    struct Services
    {
        // Offers the user one PDF file and answers its path, or none when the picking was
        // cancelled or failed. Empty: the file dialog of the desktop.
        std::function<void(QWidget* parent, std::function<void(std::optional<QString>)> chosen)> pickFile;
    };

    // `isSwiss`: the company's country is Switzerland (the bottom zone keeps the QR bill's room).
    LetterheadSettingsSection(Binding binding, bool isSwiss, Services services = {}, QWidget* parent = nullptr);
    ~LetterheadSettingsSection() override;

    // Re-reads the host's state after the host changed it itself (loaded, saved, reverted).
    void reload();

    // ---- Import ---------------------------------------------------------------------------------
    // Opens the file picker for the given target; nothing while a file is checked.
    void beginImport(ImportTarget target);
    // The picker's answer: reads, checks and composes the file off the interface thread (drawing a
    // hostile file's pages takes up to seconds) while the card says it is checking and its import
    // buttons rest; then on success stores the bytes, switches the letterhead on and normalises the
    // zones, on failure shows the error and changes nothing. None (cancelled) does nothing.
    void handleImport(const std::optional<QString>& path);
    bool isCheckingImport() const { return m_importCheck != nullptr; }
    ImportTarget importTarget() const { return m_importTarget; }
    bool isShowingImporter() const { return m_showingImporter; }
    std::optional<LetterheadImportError> importError() const { return m_importError; }

    // ---- Options ---------------------------------------------------------------------------------
    void setLetterheadEnabled(bool enabled);
    // On only asks (the footer warning); off shows the footer again at once.
    void setHideFooter(bool hide);
    void confirmHideFooter();
    void setShowPageNumbers(bool show);
    void setHideLogo(bool hide);
    void setHideSenderLine(bool hide);
    // Without confirmation: the bytes go and the letterhead settings return to their defaults.
    void removeLetterhead();
    // Keeps only the first page; the zones stay as they are.
    void removeContinuationPage();
    // Brings the stored zones within the zone rules.
    void normalizeZones();

    // ---- Derived state ---------------------------------------------------------------------------
    void refreshPageCount();
    void refreshContinuationPreview();
    // Pages of the stored letterhead; 0 without one or when it cannot be read.
    int pageCount() const { return m_pageCount; }
    const std::optional<QImage>& continuationPreview() const { return m_continuationPreview; }
    bool isSwiss() const { return m_isSwiss; }

    // ---- Parts (tests) ---------------------------------------------------------------------------
    CardContainer* card() const { return m_card; }
    QWidget* checkingNote() const { return m_checking; }
    QWidget* introduction() const { return m_intro; }
    QWidget* options() const { return m_options; }
    QPushButton* uploadButton() const { return m_upload; }
    ModernToggle* useToggle() const { return m_useToggle; }
    ModernToggle* hideLogoToggle() const { return m_hideLogo; }
    ModernToggle* hideSenderLineToggle() const { return m_hideSenderLine; }
    ModernToggle* hideFooterToggle() const { return m_hideFooter; }
    ModernToggle* pageNumbersToggle() const { return m_pageNumbers; }
    StyledLabel* morePagesNote() const { return m_morePages; }
    StyledLabel* swissNote() const { return m_swissNote; }
    // The note of the continuation area that is shown (none or present).
    StyledLabel* continuationNote() const;
    QPushButton* continuationUploadButton() const { return m_continuationUpload; }
    QPushButton* continuationReplaceButton() const { return m_continuationReplace; }
    QPushButton* continuationRemoveButton() const { return m_continuationRemove; }
    QPushButton* replaceButton() const { return m_replace; }
    QPushButton* removeButton() const { return m_remove; }
    QWidget* continuationPicture() const { return m_continuationPicture; }
    LetterheadZoneEditor* zoneEditor() const { return m_zoneEditor; }
    // The open alerts, none while closed.
    QMessageBox* errorAlert() const { return m_errorAlert; }
    QMessageBox* footerWarning() const { return m_footerWarning; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    DesignSettings design() const { return m_binding.design(); }
    std::optional<QByteArray> letterheadData() const { return m_binding.letterheadData(); }
    void writeLetterhead(const DesignSettings::Letterhead& letterhead);
    void writeData(const std::optional<QByteArray>& data);
    void showError(LetterheadImportError error);
    void showFooterWarning();
    void applyImport(const Result<QByteArray, LetterheadImportError>& result);
    // Follows a change of the bytes (page count, continuation picture, editor pictures) and
    // brings every part in line with the state.
    void refresh();

    Binding m_binding;
    bool m_isSwiss;
    Services m_services;
    ImportTarget m_importTarget = ImportTarget::main;
    bool m_showingImporter = false;
    std::optional<LetterheadImportError> m_importError;
    int m_pageCount = 0;
    std::optional<QImage> m_continuationPreview;
    QString m_dataKey;
    bool m_appeared = false;

    CardContainer* m_card;
    QWidget* m_checking;
    QFutureWatcherBase* m_importCheck = nullptr;
    QWidget* m_intro;
    QPushButton* m_upload;
    QWidget* m_options;
    ModernToggle* m_useToggle;
    StyledLabel* m_morePages;
    QWidget* m_enabledBlock;
    LetterheadZoneEditor* m_zoneEditor;
    StyledLabel* m_swissNote;
    ModernToggle* m_hideLogo;
    ModernToggle* m_hideSenderLine;
    ModernToggle* m_hideFooter;
    QWidget* m_pageNumbersRow;
    ModernToggle* m_pageNumbers;
    StyledLabel* m_continuationNote;
    QWidget* m_continuationNone;
    QPushButton* m_continuationUpload;
    QWidget* m_continuationPresent;
    StyledLabel* m_continuationPresentNote;
    QWidget* m_continuationPicture;
    QPushButton* m_continuationReplace;
    QPushButton* m_continuationRemove;
    QPushButton* m_replace;
    QPushButton* m_remove;
    QPointer<QMessageBox> m_errorAlert;
    QPointer<QMessageBox> m_footerWarning;
};
