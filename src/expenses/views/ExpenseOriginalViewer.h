// The sheet that shows an original large: its preview under a title, closed with "Fertig".
#pragma once

#include "expenses/views/ExpenseEInvoiceSupport.h"
#include "settings/PDFHighlight.h"
#include "ui/views/SheetDialog.h"

#include <optional>

class ExpenseOriginalPreview;
class ExpenseOriginalSource;
class QPushButton;

class ExpenseOriginalViewer : public SheetDialog
{
    Q_OBJECT

public:
    ExpenseOriginalViewer(const ExpenseOriginalSource& source, const QString& title,
        const std::optional<PDFHighlight>& highlight, ExpenseEInvoiceSupport eInvoice, QWidget* window);

    // Shows the sheet over the window of `anchor`; it deletes itself once closed.
    static ExpenseOriginalViewer* present(const ExpenseOriginalSource& source, const QString& title,
        const std::optional<PDFHighlight>& highlight, ExpenseEInvoiceSupport eInvoice, QWidget* anchor);

    ExpenseOriginalPreview* preview() const { return m_preview; }
    QPushButton* doneButton() const { return m_done; }

private:
    ExpenseOriginalPreview* m_preview;
    QPushButton* m_done;
};
