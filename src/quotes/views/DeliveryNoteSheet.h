// The form in which the user makes a delivery note for a quote or invoice: the lines delivered
// with their quantities (read in the company's notation, with partial- and over-delivery hints),
// the delivery date, the customer's order number, a delivery address and texts; the prompt when the
// number cannot be confirmed. The sheet never writes to the store; the service does.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "quotes/DeliveryNoteService.h"
#include "ui/views/EditorSheet.h"

#include <functional>
#include <memory>
#include <optional>

class CompanyProfile;
class NumberAuthority;
class ObjectContext;
class QAbstractButton;
class QLineEdit;
class QMessageBox;
class QVBoxLayout;

class DeliveryNoteSheet : public EditorSheet
{
    Q_OBJECT

public:
    // `onCreated` runs once a note is stored; the presenter closes the sheet. `authority` confirms
    // the number; none numbers locally.
    DeliveryNoteSheet(ObjectContext& context, DeliveryNoteService::Source source, const CompanyProfile& profile,
        std::function<void()> onCreated, std::shared_ptr<NumberAuthority> authority, QWidget* parent = nullptr);
    ~DeliveryNoteSheet() override;

    // Opens the sheet window-modal over the parent's window with the application's number authority;
    // it closes itself after a note was stored, then `onCreated` runs.
    static DeliveryNoteSheet* present(QWidget* parent, ObjectContext& context, DeliveryNoteService::Source source,
        const CompanyProfile& profile, std::function<void()> onCreated);

    // ---- Form state (what the controls show) ----------------------------------------------------
    const QList<DeliveryNoteService::Item>& items() const;
    bool isSelected(const ObjectID& id) const;
    void toggle(const ObjectID& id);
    QString quantityText(const ObjectID& id) const;
    void setQuantityText(const ObjectID& id, const QString& text);
    // The whole text read as every quantity field reads it, in the company's notation: none for an
    // empty text, a negative number or anything that is no number.
    static std::optional<double> parseQuantity(const QString& text);
    // "3" or "2,5" ("2.5" for a Swiss company): at most four fraction digits.
    static QString quantityNumberText(double value);
    // "Teillieferung (im Beleg 5 Stück)" or "Mehr als im Beleg (5 Stück)"; none when it matches.
    std::optional<QString> quantityHint(const DeliveryNoteService::Item& item) const;
    // A ticked goods line whose quantity is missing, unreadable or not above 0.
    bool hasInvalidQuantity() const;
    bool isQuantityInvalid(const ObjectID& id) const;
    bool canCreate() const;
    // Ticks, quantities, date, references, address or texts differ from those the sheet opened with.
    bool hasChanges() const override;
    DeliveryNoteService::Input makeInput() const;
    QString referenceLine() const;
    void setDeliveryDate(const Date& date);
    void setPurchaseOrderReference(const QString& text);
    void setHeaderNote(const QString& text);
    void setFooterNote(const QString& text);
    void addDeliveryAddress();
    void removeDeliveryAddress();
    bool hasDeliveryAddress() const;
    DeliveryAddress deliveryAddress() const;
    void setDeliveryAddress(const DeliveryAddress& address);
    bool showsIncompleteAddress() const;

    // ---- Creating -------------------------------------------------------------------------------
    void startCreation();
    void createWithoutGuarantee();
    bool isWorking() const;
    QAbstractButton* createButton() const;
    // The number prompt and the error alert while they are open.
    QMessageBox* uncertaintyPrompt() const;
    QMessageBox* errorAlert() const;
    QLineEdit* quantityField(const ObjectID& id) const;

private:
    void seed();
    void build();
    // The parts of the form, top to bottom.
    QWidget* buildLinesCard();
    // One delivered line: the tick with its texts, and the quantity with its unit unless it is text.
    void addLineRow(QVBoxLayout* rows, const DeliveryNoteService::Item& item,
        const std::optional<DocumentLanguage>& language);
    QWidget* buildDetailsCard();
    QWidget* buildTextsCard();
    void refresh();
    void refreshRow(qsizetype index);
    void showUncertainty();
    void showError(const QString& text);
    DeliveryNoteService service() const;

    struct State;
    std::unique_ptr<State> d;
};
