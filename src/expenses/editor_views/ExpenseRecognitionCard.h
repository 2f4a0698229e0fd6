// The expense editor's card of recognised values: what was read from the receipt, each value a chip
// that shows on the original where it was found, the values the user changed since marked, the apply
// button while the values are not taken over, and the offer to create the recognised seller.
#pragma once

#include "receipts/ReceiptRecognitionDraft.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class StyledLabel;

class ExpenseRecognitionCard : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        ReceiptRecognitionDraft draft;
        bool isApplied = false;
        bool offersApply = false;
        // The recognised fields whose value the form no longer holds.
        QSet<ReceiptRecognitionDraft::Field> changedFields;
        std::optional<QString> newSupplierName;
    };
    struct Actions
    {
        std::function<void()> apply;
        std::function<void(ReceiptRecognitionDraft::Field)> showEvidence;
        std::function<void()> createSupplier;
    };

    ExpenseRecognitionCard(const Content& content, Actions actions, QWidget* parent = nullptr);

    // The chip of a recognised field; none for a field without a value.
    QPushButton* chip(ReceiptRecognitionDraft::Field field) const;
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* createSupplierButton() const { return m_createSupplier; }
    StyledLabel* statusLabel() const { return m_status; }

    // "Lieferant", "Nummer" …: the chip's label.
    static QString fieldLabel(ReceiptRecognitionDraft::Field field);
    // The recognised value as the chip shows it; empty for a field shown by its label alone.
    static QString fieldValue(const ReceiptRecognitionDraft& draft, ReceiptRecognitionDraft::Field field);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* linkButton(const QString& title, std::function<void()> action);

    QHash<ReceiptRecognitionDraft::Field, QPushButton*> m_chips;
    StyledLabel* m_status = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_createSupplier = nullptr;
};
