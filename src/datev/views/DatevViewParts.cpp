// Shared pieces of the DATEV screens.
#include "datev/views/DatevViewParts.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int compactWidth = 500;
constexpr int settleMilliseconds = 30;

// The page of the scroll area: the column centred, its padding narrower in a narrow window.
class CentredPage : public QWidget
{
public:
    CentredPage(QWidget* column, int maximumWidth, QScrollArea* area)
        : m_area(area)
    {
        m_row = new QHBoxLayout(this);
        column->setMaximumWidth(maximumWidth);
        m_row->addStretch(1);
        m_row->addWidget(column, 100);
        m_row->addStretch(1);
        applyPadding(width());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        applyPadding(event->size().width());
        QWidget::resizeEvent(event);
        scheduleFit();
    }
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest)
            scheduleFit();
        return handled;
    }

private:
    // Wrapped texts need more height in a narrower column. The scroll area sizes the page by its
    // height for the width it has, but only when it lays itself out; once the layouts of the turn have
    // settled after a change of the content, it is asked to again.
    void scheduleFit()
    {
        if (m_fitScheduled)
            return;
        m_fitScheduled = true;
        // Rows made in this turn are polished when first laid out, and their texts may wrap anew
        // then: the height is asked once the loop is idle, and once more after that pass.
        QTimer::singleShot(0, this, [this] {
            m_area->setWidgetResizable(true);
            QTimer::singleShot(settleMilliseconds, this, [this] {
                m_fitScheduled = false;
                m_area->setWidgetResizable(true);
            });
        });
    }

    void applyPadding(int width)
    {
        const int padding = width < compactWidth ? 16 : 24;
        m_row->setContentsMargins(padding, padding, padding, padding);
    }

    QScrollArea* m_area;
    QHBoxLayout* m_row;
    bool m_fitScheduled = false;
};

} // namespace

namespace DatevViewParts {

QWidget* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("color: %1; background: %1; border: none;")
                            .arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

StyledLabel* wrappedLabel(const QString& text, const FontSpec& font, const QColor& color)
{
    auto* label = new StyledLabel(text, font, color);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* symbolRow(const QString& symbol, const QColor& symbolColor, const FontSpec& symbolFont, const QString& text,
    const QColor& textColor, const FontSpec& textFont, int spacing, int symbolColumn)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    auto* icon = new SymbolView(symbol, symbolFont, symbolColor);
    if (symbolColumn > 0)
        icon->setColumnWidth(symbolColumn);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(wrappedLabel(text, textFont, textColor), 1, Qt::AlignTop);
    return row;
}

QWidget* tintedBox(QWidget* content, const QColor& color, double opacity, int padding)
{
    auto* box = new RoundedBox(8);
    box->setFill(DesignTokens::withOpacity(color, opacity));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
    return box;
}

QScrollArea* scrollingColumn(QVBoxLayout*& column, int maximumWidth, int spacing)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* columnWidget = new QWidget;
    column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    area->setWidget(new CentredPage(columnWidget, maximumWidth, area));
    return area;
}

} // namespace DatevViewParts
