// The compact choice menu of the payment views.
#include "payments/views/MenuChoiceButton.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>

namespace {

// Paints a text with a chevron, opens a menu on a click and remembers one index. That index
// selects both the checked action and the face text, so items, faces and menu actions share one
// order. A choice in the menu passes through setCurrentIndex() and then emits chosen(); a call
// from code changes the index silently, so a host can write its state back without a loop.
constexpr int chevronGap = 4;

} // namespace

// Faces count only when there is one for each item; a list of another length gives way to the item
// texts.
MenuChoiceButton::MenuChoiceButton(const QStringList& items, const QStringList& faces, QWidget* parent)
    : QAbstractButton(parent)
    , m_items(items)
    , m_faces(faces.size() == items.size() ? faces : items)
    , m_menu(new QMenu(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The focus shows as the focus ring, rounded as the menu buttons are.
    setProperty(FocusRing::radiusProperty, 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AppScaledFontModifier::apply(this, { TextStyle::Body });
    MenuPickerBox::applyMenuStyle(m_menu);
    auto* group = new QActionGroup(this);
    for (int i = 0; i < m_items.size(); ++i) {
        QAction* action = m_menu->addAction(m_items[i]);
        action->setCheckable(true);
        action->setChecked(i == m_current);
        group->addAction(action);
        // The index is set before the signal, so a listener reading currentIndex() already gets
        // the new choice.
        connect(action, &QAction::triggered, this, [this, i] {
            setCurrentIndex(i);
            Q_EMIT chosen(i);
        });
    }
    connect(this, &QAbstractButton::clicked, this, [this] { MenuPickerBox::popupAtChoice(*m_menu, mapToGlobal(QPoint(0, height()))); });
}

// An index outside the list leaves the old choice in place: with three items, -1 and 3 do nothing.
void MenuChoiceButton::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_current = index;
    const QList<QAction*> actions = m_menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == index);
    setText(faceText());
    updateGeometry();
    update();
}

QString MenuChoiceButton::faceText() const
{
    // value() gives an empty text when there are no items, where plain indexing would be out of
    // range.
    return m_faces.value(m_current);
}

QSize MenuChoiceButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QFont caption = ScaledFont::font({ TextStyle::Caption });
    const int chevron = SymbolIcon::edge(caption);
    // As wide as its widest face: choosing moves neither the button nor what stands beside it.
    int widest = 0;
    for (const QString& face : m_faces)
        widest = std::max(widest, metrics.horizontalAdvance(face));
    // A widest face of 80 and a chevron of 10 give 80 + 4 + 10 + 4 = 98; of the last 4, 2 lie left
    // of the text.
    return { widest + chevronGap + chevron + 4, std::max(metrics.height(), chevron) + 6 };
}

void MenuChoiceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = isEnabled() ? DesignTokens::accent() : DesignTokens::tertiary();
    const QFontMetrics metrics(font());
    const QRect textRect(2, 0, metrics.horizontalAdvance(faceText()), height());
    painter.setPen(color);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, faceText());
    const QFont caption = ScaledFont::font({ TextStyle::Caption });
    const int edge = SymbolIcon::edge(caption);
    // The chevron follows the current face, so a short choice leaves its spare width at the right.
    SymbolIcon::paint(painter, QRectF(textRect.right() + chevronGap, (height() - edge) / 2.0, edge, edge),
        QStringLiteral("chevron.up.chevron.down"), caption, color);
}
