// The review banner.
#include "expenses/views/ExpenseReviewBanner.h"

#include "expenses/ExpenseNoticeTexts.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out an icon, a title over a wrapping message, and an optional button in one row, over a
// tinted rounded card drawn by paintEvent(). The title starts empty, so setCount() has to be
// called before the banner says anything about the number.
ExpenseReviewBanner::ExpenseReviewBanner(std::function<void()> onReview, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("tray.full.fill"), FontSpec(TextStyle::Title3), DesignTokens::orange(), this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline, QFont::DemiBold), DesignTokens::primary(), this);
    texts->addWidget(m_title);
    auto* message = new StyledLabel(LocalizedStrings::text(QStringLiteral("expense.review.banner.message")),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    message->setWordWrap(true);
    texts->addWidget(message);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    // An empty callback creates no button, and reviewButton() then returns null.
    if (onReview) {
        m_review = new QPushButton(LocalizedStrings::text(QStringLiteral("Prüfen")), this);
        m_review->setObjectName(QStringLiteral("review"));
        m_review->setCursor(Qt::PointingHandCursor);
        m_review->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                               " padding: 5px 14px; font-weight: 600; }")
                .arg(DesignTokens::orange().name()));
        // The callback moves into the connection and lives as long as the button and the banner
        // do; `onReview` must not be used after this.
        connect(m_review, &QPushButton::clicked, this, std::move(onReview));
        row->addWidget(m_review);
    }
}

void ExpenseReviewBanner::setCount(int count)
{
    // Only the text changes: a count of zero does not hide the banner, which is left to its owner.
    m_title->setText(ExpenseHintTexts::reviewBannerTitle(count));
}

void ExpenseReviewBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::orange(), 0.25), 1));
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::orange(), 0.07));
    // Inset by half the pen's width so the one-pixel border lies on whole pixels inside the
    // widget: at a width of 300 it runs from 0.5 to 299.5 and is not cut off at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
