// The body of the invoice editor's card "Positionen": a column header, the VAT and flat-rate hints,
// one row per line (position, free text or page break), the exemption picker and the bar that adds
// positions, catalog items, free texts and page breaks. Rows are kept by the line's id and updated
// in place, so a field being typed in keeps its text and focus while rows come and go.
#pragma once

#include "catalog/UnitCreationRequest.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemListSource.h"
#include "invoices/editor_views/PositionRowParts.h"

#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CompanyProfile;
class FlatRateMismatchHint;
class LineItemRow;
class ModernActionButton;
class PageBreakRow;
class QVBoxLayout;
class StyledLabel;
class TextItemRow;
class VATChoiceHint;
class VATExemptionPicker;

class LineItemListView : public QWidget
{
    Q_OBJECT

public:
    // `profile` may be null; it gives the country, the own units and the labour-cost offer.
    LineItemListView(InvoiceEditorViewModel& model, const CompanyProfile* profile, QWidget* parent = nullptr);
    // The list over another editor's rows; `source` outlives the list.
    LineItemListView(LineItemListSource& source, const CompanyProfile* profile, QWidget* parent = nullptr);

    // The company of the document, once the editor knows it; the rows and the exemption picker follow.
    void setProfile(const CompanyProfile* profile);
    // The company's own units changed (a unit was just created for a row).
    void reloadCustomUnits();

    // ---- The screen's view state that the list drives ------------------------------------------
    const std::optional<QUuid>& editingLineItemID() const { return m_editingID; }
    void setEditingLineItemID(const std::optional<QUuid>& id);
    // Opens the first line whose box holds a text it refuses, so that the box stands built and
    // marked and a refused save takes the focus to it rather than to what lies beside a closed line.
    // False when no line holds one or it is open already.
    bool openFirstRefusal();
    // What an editor's save runs first: a box of the editor that holds a refused text takes the
    // focus and says why (a closed line's box once its line has opened); false when none does.
    static bool refuseSave(QWidget* editor, LineItemListView* lines);
    const std::optional<QUuid>& focusLineItemID() const { return m_focusID; }

    // ---- Actions of the buttons and rows --------------------------------------------------------
    void addPosition();
    void addFreeText();
    void addPageBreak();
    void moveUp(const QUuid& id);
    void moveDown(const QUuid& id);
    void remove(const QUuid& id);
    // Opening one row closes the other; tapping the open row closes it.
    void toggleEditing(const QUuid& id);

    // ---- Rules ---------------------------------------------------------------------------------
    // Standard lines up to and including this one; 0 when the line is not in the list.
    static int positionNumber(const QUuid& id, const QList<LineItemFormData>& lines);
    // Not at the first (last) index and not a correction; a line not found may move either way.
    static PositionRowMoves movePermission(const QUuid& id, const QList<LineItemFormData>& lines, bool locked);
    // Germany, a country not known, or no profile.
    static bool offersLaborCost(const CompanyProfile* profile);
    bool isLocked() const;
    // Whether the rows use the column layout: the list is wide enough for the name beside the three
    // number columns.
    bool showsColumns() const { return m_showsColumns; }
    static constexpr int columnLayoutMinimumWidth = 560;
    // The chord that presses "+ Position" from anywhere in the editor's window.
    static QKeySequence addPositionShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P); }

    // ---- Parts ---------------------------------------------------------------------------------
    QWidget* header() const { return m_header; }
    QWidget* emptyState() const { return m_empty; }
    VATChoiceHint* vatChoiceHint() const { return m_vatChoiceHint; }
    FlatRateMismatchHint* flatRateHint() const { return m_flatRateHint; }
    VATExemptionPicker* exemptionPicker() const { return m_exemptionPicker; }
    StyledLabel* lockNotice() const { return m_lockNotice; }
    QWidget* addBar() const { return m_addBar; }
    ModernActionButton* addButton(int index) const;
    // The row widget of a line, whatever its kind; null for an unknown id.
    QWidget* rowWidget(const QUuid& id) const;
    LineItemRow* positionRow(const QUuid& id) const;
    TextItemRow* textRow(const QUuid& id) const;
    PageBreakRow* pageBreakRow(const QUuid& id) const;
    // The row widgets in their shown order.
    QList<QWidget*> orderedRows() const;

Q_SIGNALS:
    // "Katalog": the screen shows the catalog picker and appends what is picked.
    void catalogRequested();
    // A row's unit menu asked for a new own unit for its line.
    void unitCreationRequested(const UnitCreationRequest& request);

private:
    LineItemListView(std::unique_ptr<LineItemListSource> owned, LineItemListSource* source,
        const CompanyProfile* profile, QWidget* parent);

    struct Entry
    {
        QString kind;
        QWidget* frame = nullptr;
        QWidget* row = nullptr;
        // What the row was last given; an unchanged row is not touched again.
        std::optional<LineItemFormData> shownLine;
        qsizetype index = -1;
        int number = 0;
        bool editing = false;
        bool last = false;
        bool locked = false;
        quint64 contextVersion = 0;
    };
    void refresh();
    void refreshRows();
    void refreshHints();
    void refreshExemption();
    // What every row of one refresh shares, worked out once.
    struct RowContext
    {
        bool locked = false;
        bool offersLaborCost = false;
        QList<VATChoice> vatChoices;
        TaxMode taxMode = TaxMode::regular;
        bool pricesIncludeVat = false;
        bool showsColumns = true;
        QStringList customUnits;
        bool operator==(const RowContext&) const = default;
    };
    RowContext m_context;
    quint64 m_contextVersion = 0;
    Entry makeEntry(const LineItemFormData& line, bool locked);
    void updateEntry(Entry& entry, const LineItemFormData& line, qsizetype index, int number, const RowContext& context);
    // The row's line is shown as it is and only its place changed.
    void movePlace(Entry& entry, const LineItemFormData& line, qsizetype index, int number, bool last);
    // Whether the row shows the line as it is: the same line, perhaps at another position.
    static bool showsSame(const std::optional<LineItemFormData>& shown, const LineItemFormData& line);
    void writeLine(const LineItemFormData& line);
    // Grows the list to the height its rows need, before its layout runs.
    void growToContent();
    qsizetype indexOf(const QUuid& id) const;
    CompanyCountry companyCountry() const;

    std::unique_ptr<LineItemListSource> m_ownedSource;
    LineItemListSource& m_model;
    const CompanyProfile* m_profile;
    QStringList m_customUnits;
    std::optional<QUuid> m_editingID;
    std::optional<QUuid> m_focusID;
    // The edit form of the row closed last, for the next row that opens.
    LineItemEditFormSpare m_spareForm;
    QHash<QUuid, Entry> m_entries;
    QList<QUuid> m_shownOrder;
    QVBoxLayout* m_rowsLayout;
    QWidget* m_header;
    QWidget* m_empty;
    QVBoxLayout* m_hintsLayout;
    VATChoiceHint* m_vatChoiceHint;
    FlatRateMismatchHint* m_flatRateHint = nullptr;
    std::optional<Date> m_flatRateHintDate;
    QVBoxLayout* m_exemptionLayout;
    VATExemptionPicker* m_exemptionPicker = nullptr;
    StyledLabel* m_lockNotice;
    QWidget* m_addBar;
    QList<ModernActionButton*> m_addButtons;
    bool m_refreshing = false;
    bool m_showsColumns = true;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
