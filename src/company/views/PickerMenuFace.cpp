// The face of a picker menu.
#include "company/views/PickerMenuFace.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

// Draws a focusable input box with the current choice and runs a popup menu from it. A mouse press
// or one of the opening keys leads to openMenu(), which fills a fresh menu through the owner's
// callback and blocks until it closes. The face doesn't change its own texts after a pick; they
// change through setChoice(), which the owner calls.
PickerMenuFace::PickerMenuFace(const QString& symbol, std::function<void(QMenu&)> fillMenu, QWidget* parent)
    : QWidget(parent)
    , m_fillMenu(std::move(fillMenu))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    if (!symbol.isEmpty()) {
        auto* icon = new SymbolView(symbol, { TextStyle::Body }, DesignTokens::secondary());
        icon->setColumnWidth(20);
        row->addWidget(icon);
    }
    m_leading = new StyledLabel(QString(), { TextStyle::Body }, DesignTokens::primary());
    m_leading->setVisible(false);
    row->addWidget(m_leading);
    m_text = new StyledLabel(QString(), { TextStyle::Body }, DesignTokens::primary());
    row->addWidget(m_text, 1);
    row->addWidget(
        new SymbolView(QStringLiteral("chevron.up.chevron.down"), { TextStyle::Caption }, DesignTokens::secondary()));
}

void PickerMenuFace::setChoice(const QString& leading, const QString& text, bool isPlaceholder)
{
    m_leading->setText(leading);
    // A hidden label also drops its spacing in the row, so without a leading text the choice moves
    // up to the symbol or the edge.
    m_leading->setVisible(!leading.isEmpty());
    m_text->setText(text);
    m_text->setColor(isPlaceholder ? DesignTokens::secondary() : DesignTokens::primary());
}

QString PickerMenuFace::leadingText() const
{
    return m_leading->text();
}

QString PickerMenuFace::text() const
{
    return m_text->text();
}

void PickerMenuFace::openMenu()
{
    QMenu menu(this);
    MenuPickerBox::applyMenuStyle(&menu);
    m_fillMenu(menu);
    // The menu lives on the stack, so this pointer is valid just while the call below runs its
    // event loop, and it is cleared before the menu goes out of scope.
    m_menu = &menu;
    MenuPickerBox::execAtChoice(menu, MenuPickerBox::placeUnder(menu, *this));
    m_menu = nullptr;
}

void PickerMenuFace::mousePressEvent(QMouseEvent*)
{
    openMenu();
}

void PickerMenuFace::keyPressEvent(QKeyEvent* event)
{
    // An opening key counts as handled here and doesn't travel on to the parent. Other keys go to
    // the base class, which leaves them ignored so that the parent widgets can react.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Down)
        openMenu();
    else
        QWidget::keyPressEvent(event);
}

void PickerMenuFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FieldFrame::paintFieldBackground(painter, rect(), 8);
    FieldFrame::paintFieldBorder(painter, rect(), 8);
}
