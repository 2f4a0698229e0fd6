// A button that opens a menu of actions in the action buttons' look.
#include "ui/views/MenuActionButton.h"

#include "ui/views/ButtonMnemonics.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/SymbolIcon.h"

#include "store/LocalizedStrings.h"

#include <QPainter>

namespace {
// Takes the behaviour of a QToolButton but leaves its look to ModernActionButton, which both
// measures and paints the face. The size and the painting use the same title, symbol and font, so
// they have to change together.
const QString menuChevron = QStringLiteral("chevron.down");
constexpr int menuChevronGap = 6;
}

MenuActionButton::MenuActionButton(
    const QString& titleKey, const QString& icon, ModernActionButton::ActionStyle style, QWidget* parent)
    : QToolButton(parent)
    , m_symbol(icon)
    , m_style(style)
{
    setText(LocalizedStrings::text(titleKey));
    AppScaledFontModifier::apply(this, { TextStyle::Subheadline, QFont::Medium });
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setPopupMode(QToolButton::InstantPopup);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A button without a symbol keeps its title even in icon-only style, as it would otherwise show
// just the chevron.
QString MenuActionButton::shownTitle() const
{
    return toolButtonStyle() == Qt::ToolButtonIconOnly && !m_symbol.isEmpty() ? QString() : ButtonMnemonics::drawnTitle(*this);
}

QSize MenuActionButton::sizeHint() const
{
    const QSize face = ModernActionButton::faceSize(shownTitle(), m_symbol, font());
    // Room for the chevron beside the face: with a symbol edge of 16, the button is 22 wider.
    return { face.width() + SymbolIcon::edge(font()) + menuChevronGap, face.height() };
}

// The base class is not called, so the style adds no frame or menu arrow of its own.
void MenuActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ModernActionButton::paintFace(painter, rect(), shownTitle(), m_symbol, font(), m_style, isEnabled(), menuChevron);
}
