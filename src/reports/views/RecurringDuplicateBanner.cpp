// The banner of one recurring-duplicate report.
#include "reports/views/RecurringDuplicateBanner.h"

#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the banner once in its constructor: icon, title and message on top, below them a wrapping
// area with one chip per invoice and the dismiss button beside it. Clicks only run the two
// callbacks handed in; hiding the banner or recording the dismissal is left to the caller. The
// report is read during construction alone, while the chips and the button are kept for the
// accessors. paintEvent draws the tinted ground beneath the children.
RecurringDuplicateBanner::RecurringDuplicateBanner(const RecurringDuplicate& duplicate,
    std::function<void(Invoice*)> openInvoice, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recurringDuplicateBanner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new SymbolView(QStringLiteral("doc.on.doc.fill"), FontSpec(TextStyle::Title3), DesignTokens::orange(), this),
        0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new StyledLabel(
        LocalizedStrings::format(QStringLiteral("recurring.duplicate.title %@"), { duplicate.templateName() }),
        FontSpec(TextStyle::Subheadline, QFont::DemiBold), DesignTokens::primary(), this);
    title->setWordWrap(true);
    auto* message = new StyledLabel(duplicate.message(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    message->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(message);
    top->addLayout(texts, 1);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto* chipArea = new QWidget(this);
    auto* flow = new CustomLayout(ChipFlowLayout(8), chipArea);
    flow->setContentsMargins(0, 0, 0, 0);
    for (Invoice* invoice : duplicate.invoices()) {
        auto* chip = new QPushButton(duplicate.draftLabel(*invoice), chipArea);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
        // The lambda holds its own copy of the callback but only a raw pointer to the invoice, so
        // the invoice has to live as long as its chip can be clicked.
        connect(chip, &QPushButton::clicked, this, [openInvoice, invoice] {
            // Calling an empty std::function throws, so without a callback the click does nothing.
            if (openInvoice)
                openInvoice(invoice);
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    // The stretch gives the chips the width the dismiss button leaves over, and they wrap within
    // it.
    bottom->addWidget(chipArea, 1);
    bottom->addSpacing(8);
    m_dismiss = new QPushButton(LocalizedStrings::text(QStringLiteral("recurring.duplicate.dismiss")), this);
    m_dismiss->setFlat(true);
    m_dismiss->setObjectName(QStringLiteral("dismissDuplicate"));
    connect(m_dismiss, &QPushButton::clicked, this, [onDismiss] {
        if (onDismiss)
            onDismiss();
    });
    bottom->addWidget(m_dismiss, 0, Qt::AlignVCenter);
    column->addLayout(bottom);
}

void RecurringDuplicateBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel of inset centres the one-pixel outline on whole pixels: at a width of 200 the
    // path runs from 0.5 to 199.5, and the stroke is not cut off at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, DesignTokens::withOpacity(DesignTokens::orange(), 0.07));
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::orange(), 0.25), 1));
    painter.drawPath(path);
}
