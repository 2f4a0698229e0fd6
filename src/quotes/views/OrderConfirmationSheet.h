// The form in which the user makes (or makes anew) the order confirmation of a quote: the ordered
// lines ticked, the ordered sum, references, delivery date and address, texts; the number prompt
// when a number cannot be confirmed. The service writes the quote; the sheet only asks.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "quotes/OrderConfirmationService.h"
#include "ui/views/EditorSheet.h"

#include <functional>
#include <memory>
#include <optional>

class CompanyProfile;
class NumberAuthority;
class ObjectContext;
class QAbstractButton;
class QMessageBox;
class QVBoxLayout;
class Quote;
class QuoteLineItem;

class OrderConfirmationSheet : public EditorSheet
{
    Q_OBJECT

public:
    OrderConfirmationSheet(ObjectContext& context, Quote& quote, const CompanyProfile& profile,
        std::function<void()> onCreated, std::shared_ptr<NumberAuthority> authority, QWidget* parent = nullptr);
    // Closing the sheet while numbers wait in the prompt gives them up.
    ~OrderConfirmationSheet() override;

    // Window-modal with the application's number authority; closes itself after a stored confirmation.
    static OrderConfirmationSheet* present(QWidget* parent, ObjectContext& context, Quote& quote,
        const CompanyProfile& profile, std::function<void()> onCreated);

    QList<QuoteLineItem*> offeredLines() const;
    bool isSelected(const QuoteLineItem* line) const;
    void toggle(const QuoteLineItem* line);
    int orderedCount() const;
    QString titleText() const;
    QString createTitle() const;
    // The notes above the cards (draft quote, earlier confirmation kept as replaced).
    QStringList notes() const;
    // The texts of the preview rows, top to bottom.
    QStringList previewLabels() const;
    QString sumText() const;
    OrderConfirmationService::Input makeInput() const;
    // What the confirmation would be made of differs from what the sheet opened with.
    bool hasChanges() const override;
    QString headerNote() const;
    QString footerNote() const;

    void startCreation();
    void createWithoutGuarantee();
    QAbstractButton* createButton() const;
    QMessageBox* uncertaintyPrompt() const;
    QMessageBox* errorAlert() const;

private:
    void build();
    // The parts of the form, top to bottom.
    void addNotes(QVBoxLayout* column);
    QWidget* buildLinesCard();
    // One offered line that ticks on and off; a standard line shows its quantity and gross.
    QWidget* lineToggle(QuoteLineItem& line, bool standard, int standardNumber,
        const std::optional<DocumentLanguage>& language);
    QWidget* buildDetailsCard();
    void buildAddressSection();
    QWidget* buildTextsCard();
    void refresh();
    void showUncertainty();
    void showError(const QString& text);
    void abandonPending();
    OrderConfirmationService service() const;

    struct State;
    std::unique_ptr<State> d;
};
