// The look the form banners share.
#include "ui/views/FormBanner.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Builds a row of an icon and an empty column, which callers fill through column(), and paints the
// box behind them from the same orange as the icon.
FormBanner::FormBanner(int columnSpacing, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    m_icon
        = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Body }, DesignTokens::orange());
    row->addWidget(m_icon, 0, Qt::AlignTop);
    // Made without a parent: addLayout() below hands it to the row, so widgets added to it later
    // become the banner's children.
    m_column = new QVBoxLayout;
    m_column->setSpacing(columnSpacing);
    // Stretch 1 against the icon's 0 gives the column all the spare width.
    row->addLayout(m_column, 1);
}

void FormBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FieldFrame::paintRoundedRect(painter, rect(), cornerRadius, DesignTokens::withOpacity(DesignTokens::orange(), 0.1),
        DesignTokens::withOpacity(DesignTokens::orange(), 0.35), 1);
}
