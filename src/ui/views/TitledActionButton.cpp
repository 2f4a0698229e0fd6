// The row-shaped button with a title, a subtitle and a chevron.
#include "ui/views/TitledActionButton.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds a clickable row of title, subtitle and chevron for subclasses to complete. A subclass
// passes its hover mode here and then fills its row layout through addTexts(), which creates the
// labels. titleText() and subtitleText() read those labels, so they may be called only after it.
TitledActionButton::TitledActionButton(Hover hover, QWidget* parent)
    : WrappingButton(parent)
    , m_hover(hover)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (hover == Hover::repaints)
        setAttribute(Qt::WA_Hover);
}

void TitledActionButton::addTexts(
    QHBoxLayout* row, const QString& titleKey, const QString& subtitleKey, const Texts& texts)
{
    // Column and labels are made without a parent; the widget that carries the row layout takes
    // them over.
    auto* column = new QVBoxLayout;
    column->setSpacing(texts.spacing);
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), texts.titleFont, DesignTokens::primary());
    m_subtitle
        = new StyledLabel(LocalizedStrings::text(subtitleKey), { TextStyle::Subheadline }, DesignTokens::secondary());
    if (texts.titleWraps) {
        m_title->setWordWrap(true);
        // A minimum of one pixel lets the layout narrow the label below its natural width, so that
        // the text wraps.
        m_title->setMinimumSize(1, 1);
    }
    m_subtitle->setWordWrap(true);
    m_subtitle->setMinimumSize(1, 1);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    // The stretch gives the texts all spare width and pushes the chevron to the end.
    row->addLayout(column, 1);
    row->addWidget(new SymbolView(QStringLiteral("chevron.right"), texts.chevronFont, DesignTokens::quaternary()), 0,
        texts.chevronAlignment);
    // The button's own text repeats the title, so code and assistive tools that ask the button
    // itself find it.
    setText(m_title->text());
    setAccessibleName(m_title->text());
    setAccessibleDescription(m_subtitle->text());
}

QString TitledActionButton::titleText() const
{
    return m_title->text();
}

QString TitledActionButton::subtitleText() const
{
    return m_subtitle->text();
}

void TitledActionButton::enterEvent(QEnterEvent* event)
{
    WrappingButton::enterEvent(event);
    if (m_hover == Hover::repaints)
        update();
}

void TitledActionButton::leaveEvent(QEvent* event)
{
    WrappingButton::leaveEvent(event);
    if (m_hover == Hover::repaints)
        update();
}
