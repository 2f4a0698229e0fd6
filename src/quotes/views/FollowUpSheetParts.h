// The pieces the follow-up sheets share: the scrolling column, header, footnote and button row,
// dividers, the lines ticked on and off, the preview card, the number prompt and the error alert,
// and the decimal texts of the form.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

class Client;
class CompanyProfile;
class DeliveryNoteAddressFields;
class EditorSheet;
class ModernActionButton;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLayout;
class QMessageBox;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class QuoteLineItem;
class StyledLabel;
class SymbolView;

namespace FollowUpSheetParts {

// Opens the sheet window-modal; it is deleted once closed.
void openWindowModal(QDialog* sheet);
// Opens a follow-up sheet window-modal over the window of `parent`'s choosing. Once its document is
// stored, the sheet runs `createdSlot`: that accepts the sheet while it is still there, then runs
// `onCreated`.
void presentWindowModal(QDialog* sheet, std::function<void()>& createdSlot, std::function<void()> onCreated);
// The window a presented sheet opens over: `parent`'s, none without a parent.
QWidget* presentingWindow(QWidget* parent);

// After a document was made without the number's guarantee: a failure goes to `showError` with its
// description, a stored document runs `onCreated`, a document not stored does nothing.
template <typename Failure>
void finishWithoutGuarantee(const std::variant<bool, Failure>& result,
    const std::function<void(const QString&)>& showError, const std::function<void()>& onCreated)
{
    if (const Failure* failure = std::get_if<Failure>(&result)) {
        showError(failure->description());
        return;
    }
    if (std::get<bool>(result) && onCreated)
        onCreated();
}

// Symbol, title and subtitle, centred.
void addHeader(QVBoxLayout* column, const QString& symbol, const QColor& color, const QString& title,
    const QString& subtitle);
void addFootnote(QVBoxLayout* column, const QString& text);
// "Abbrechen" (asks first while input is unsaved, then rejects the sheet) and the primary button,
// which is returned; on a sheet whose column scrolls they stay pinned below it.
ModernActionButton* addButtons(QVBoxLayout* column, EditorSheet* dialog, const QString& title, const QString& symbol);
// The hairline between rows, of the sheets and of the quote detail's cards alike.
QFrame* divider(int indent = 0);
// The cards' disclosure of earlier documents: an accent title after the theme's chevron, without a
// button face; checked while open. setDisclosureOpen turns the chevron with the checked state.
QToolButton* disclosure(const QString& title);
void setDisclosureOpen(QToolButton* disclosure, bool open);

// A line that is one flat button ("lineToggle"): a row with the tick in front, the caller adds the
// rest to `row`.
struct ToggleRow
{
    QPushButton* button = nullptr;
    QHBoxLayout* row = nullptr;
    SymbolView* tick = nullptr;
};
ToggleRow toggleRow(int verticalMargin);
// The tick of a chosen line, or the empty circle.
void setTicked(SymbolView* tick, bool on);
// The card "Vorschau" added to the column; returns the widget whose layout takes the preview rows.
QWidget* addPreview(QVBoxLayout* column);
// The preview rows' texts, top to bottom: a summary row's title, a label's text.
QStringList previewLabels(const QWidget* preview);
// Deletes every item of the layout with its widget.
void clear(QLayout* layout);

// The prompt when a number could not be confirmed: "Erneut versuchen", "Trotzdem erstellen (ohne
// Garantie)" and "Abbrechen" (also closing it); each calls its function after the prompt is gone.
QMessageBox* numberPrompt(QWidget* parent, const QString& document, const QString& text, std::function<void()> retry,
    std::function<void()> withoutGuarantee, std::function<void()> cancel);
QMessageBox* errorAlert(QWidget* parent, const QString& text);

// The value in the active company's number form with at most `digits` fraction digits, trailing
// zeros dropped: "2,5", "1.234" or, for a Swiss company, "2.5", "1’234".
QString decimalText(double value, int digits);
// A percentage without its sign: "30", or "12,5" in a German locale.
QString percentNumberText(double value);
// The preview row "Rabatt des Angebots (10 %) wird übernommen".
QWidget* percentDiscountRow(double percent);
// A line's gross after its own discount, not rounded: the amount shown beside a ticked line.
double lineGross(const QuoteLineItem& line, bool pricesIncludeVat);
// The delivery address form in the company's country's form, with the warning that it is incomplete
// (the text of `warningKey`) beneath it; the sheet shows the warning when it applies.
struct AddressPart
{
    QWidget* content = nullptr;
    DeliveryNoteAddressFields* fields = nullptr;
    StyledLabel* warning = nullptr;
};
AddressPart addressPart(const CompanyProfile& profile, const QString& warningKey);
// The country a new delivery address starts with: the client's as an ISO code when it resolves (else
// as given), without a client the company's country.
QString deliveryCountry(const Client* client, const CompanyProfile& profile);

} // namespace FollowUpSheetParts
