// The original viewer sheet.
#include "expenses/views/ExpenseOriginalViewer.h"

#include "expenses/views/ExpenseOriginalPreview.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the sheet from top to bottom: a bar with the title and the "Fertig" button, a separator
// line, and the preview, which takes all remaining height. Creating the preview already starts its
// loading, so the sheet can appear with the spinner while the bytes are read. The button accepts
// the dialog; present() is the way to open a sheet that cleans up after itself.
ExpenseOriginalViewer::ExpenseOriginalViewer(const ExpenseOriginalSource& source, const QString& title,
    const std::optional<PDFHighlight>& highlight, ExpenseEInvoiceSupport eInvoice, QWidget* window)
    : SheetDialog(window)
{
    setWindowTitle(title);
    // "Fertig", then the preview's own controls.
    setTabInReadingOrder(true);
    setMinimumSize(640, 720);
    resize(760, 900);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 12, 20, 12);
    auto* heading = new StyledLabel(title, FontSpec(TextStyle::Headline), DesignTokens::primary(), this);
    bar->addWidget(heading, 1);
    m_done = new QPushButton(LocalizedStrings::text(QStringLiteral("Fertig")), this);
    // As the default button it also answers the Return key.
    m_done->setDefault(true);
    m_done->setCursor(Qt::PointingHandCursor);
    m_done->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(m_done);
    column->addLayout(bar);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    column->addWidget(line);
    m_preview = new ExpenseOriginalPreview(source, highlight, std::move(eInvoice), this);
    column->addWidget(m_preview, 1);
}

ExpenseOriginalViewer* ExpenseOriginalViewer::present(const ExpenseOriginalSource& source, const QString& title,
    const std::optional<PDFHighlight>& highlight, ExpenseEInvoiceSupport eInvoice, QWidget* anchor)
{
    // The anchor may be any nested widget, so its top-level window becomes the parent; without an
    // anchor the sheet has none.
    auto* viewer
        = new ExpenseOriginalViewer(source, title, highlight, std::move(eInvoice), anchor ? anchor->window() : nullptr);
    // The returned pointer is valid only until the sheet closes, so a caller that keeps it must
    // watch for its deletion.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // Qualified because the static present() of this class hides the inherited one.
    viewer->SheetDialog::present();
    return viewer;
}
