// The form in which the user chooses the open lines of a quote that go into a partial invoice:
// open lines with ticks, the lines invoiced before marked "Abgerechnet", the sum of the choice.
// It writes nothing: the presenter makes the invoice from the lines handed over.
#pragma once

#include "store/ObjectID.h"
#include "ui/views/EditorSheet.h"

#include <QSet>

#include <functional>
#include <memory>

class QAbstractButton;
class Quote;
class QuoteLineItem;

class QuotePartialInvoiceSheet : public EditorSheet
{
    Q_OBJECT

public:
    QuotePartialInvoiceSheet(Quote& quote, std::function<void(const QList<QuoteLineItem*>&)> onCreate,
        QWidget* parent = nullptr);
    ~QuotePartialInvoiceSheet() override;

    // Ordered standard lines not yet invoiced, and ordered text lines.
    QList<QuoteLineItem*> selectableLines() const;
    QList<QuoteLineItem*> selectedLines() const;
    QList<QuoteLineItem*> selectedBillableLines() const;
    void toggle(const QuoteLineItem* line);
    bool isSelected(const QuoteLineItem* line) const;
    // The line's gross after its own discount.
    double lineAmount(const QuoteLineItem& line) const;
    // The texts of the preview rows, top to bottom.
    QStringList previewLabels() const;
    QString sumText() const;

    void create();
    // The ticks differ from those the sheet opened with.
    bool hasChanges() const override;
    QAbstractButton* createButton() const;

private:
    void build();
    void refresh();

    struct State;
    std::unique_ptr<State> d;
};
