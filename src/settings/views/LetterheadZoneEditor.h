// Where document content may go over a letterhead: the letterhead's first or continuation page
// with the shaded top and bottom zones, moved by dragging their edges or with minus and plus, in
// millimetres. Writes only the three zone fields of the letterhead settings, each through the zone
// rules.
#pragma once

#include "pdf/settings/DesignSettings.h"
#include "pdf/settings/LetterheadZoneRules.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class LetterheadZoneCanvas;
class QLabel;
class SegmentedPicker;
class StyledLabel;
class SymbolButton;
class QPushButton;

class LetterheadZoneEditor : public QWidget
{
    Q_OBJECT

public:
    enum class EditedPage { first, continuation };

    // The letterhead settings of the design being edited, read and written through the host.
    struct Binding
    {
        std::function<DesignSettings::Letterhead()> letterhead;
        std::function<void(const DesignSettings::Letterhead&)> setLetterhead;
    };

    LetterheadZoneEditor(Binding binding, bool isSwiss, QWidget* parent = nullptr);
    ~LetterheadZoneEditor() override;

    // ---- Inputs --------------------------------------------------------------------------------
    // The stored letterhead PDF; new bytes redraw the page pictures and the automatic top.
    void setPdfData(const QByteArray& data);
    // The letterhead has a second page and documents do not repeat their head on it.
    void setHasContinuationPage(bool hasContinuationPage);
    bool hasContinuationPage() const { return m_hasContinuationPage; }
    // Re-reads the settings (after the host changed them) and redraws.
    void refresh();

    // ---- Page ----------------------------------------------------------------------------------
    EditedPage editedPage() const { return m_editedPage; }
    void setEditedPage(EditedPage page);
    // The continuation page is shown and edited (it exists and is chosen).
    bool editsContinuationPage() const;

    // ---- Zones ---------------------------------------------------------------------------------
    // The top rule of the page being edited.
    double clampedTopMM(double valueMM, double bottomMM) const;
    // The top shown for continuation pages: stored, else automatic, else 25 mm.
    double effectiveContinuationTopMM() const;
    // Writes a top to the continuation top when that page is edited, else to the first-page top.
    void commitTopMM(double valueMM);
    // The minus and plus buttons: one millimetre down or up, written at once.
    void adjustTop(double stepMM);
    void adjustBottom(double stepMM);
    // A handle's drag, translation in points downwards and the canvas scale in points per mm; only
    // the drafts change until the drag ends, which writes once.
    void topDragChanged(double translation, double scale);
    void topDragEnded();
    void bottomDragChanged(double translation, double scale);
    void bottomDragEnded();
    // The first page back to 93 mm and the default bottom; the continuation page back to automatic.
    void resetZones();

    // ---- Pictures ------------------------------------------------------------------------------
    // Page pictures 840 points wide (twice the widest canvas).
    static constexpr double pictureWidth = 840;
    const std::optional<QImage>& previewImage() const { return m_previewImage; }
    const std::optional<QImage>& continuationImage() const { return m_continuationImage; }
    // The automatic continuation top of the current bytes; none until computed or without one.
    std::optional<double> automaticContinuationTopMM() const { return m_automaticTopMM; }
    // The page pictures of the current bytes are still being read (beside the interface).
    bool isLoadingPictures() const;
    // The automatic top is still being computed for the current bytes; it follows the pictures.
    bool isComputingAutomaticTop() const;
    std::optional<double> draftTopMM() const { return m_draftTopMM; }
    std::optional<double> draftBottomMM() const { return m_draftBottomMM; }

    // ---- Parts (tests) -------------------------------------------------------------------------
    LetterheadZoneCanvas* canvas() const { return m_canvas; }
    SegmentedPicker* pagePicker() const { return m_pagePicker; }
    QLabel* topValue() const;
    QLabel* bottomValue() const;
    QLabel* note() const;
    SymbolButton* topMinus() const { return m_topMinus; }
    SymbolButton* topPlus() const { return m_topPlus; }
    SymbolButton* bottomMinus() const { return m_bottomMinus; }
    SymbolButton* bottomPlus() const { return m_bottomPlus; }
    QPushButton* resetButton() const { return m_reset; }

private:
    void loadPreviews();
    double currentTopMM() const;
    DesignSettings::Letterhead letterhead() const { return m_binding.letterhead(); }
    void writeLetterhead(const DesignSettings::Letterhead& letterhead);

    Binding m_binding;
    bool m_isSwiss;
    bool m_hasContinuationPage = false;
    EditedPage m_editedPage = EditedPage::first;
    QByteArray m_pdfData;
    QString m_pdfKey;
    std::optional<QImage> m_previewImage;
    std::optional<QImage> m_continuationImage;
    std::optional<double> m_automaticTopMM;
    struct PagePictures
    {
        std::optional<QImage> first;
        std::optional<QImage> continuation;
    };
    QFutureWatcher<PagePictures>* m_picturesTask = nullptr;
    QFutureWatcher<std::optional<double>>* m_automaticTopTask = nullptr;
    std::optional<double> m_dragStartTopMM;
    std::optional<double> m_dragStartBottomMM;
    std::optional<double> m_draftTopMM;
    std::optional<double> m_draftBottomMM;

    SegmentedPicker* m_pagePicker;
    LetterheadZoneCanvas* m_canvas;
    StyledLabel* m_note;
    StyledLabel* m_topValue;
    StyledLabel* m_bottomValue;
    SymbolButton* m_topMinus;
    SymbolButton* m_topPlus;
    SymbolButton* m_bottomMinus;
    SymbolButton* m_bottomPlus;
    QPushButton* m_reset;
};
