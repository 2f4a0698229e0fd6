// The preview's row cards.
#include "csv_import/views/PreviewRowCardDelegate.h"

#include "csv_import/CSVImportViewModel.h"
#include "csv_import/views/PreviewRowListModel.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ModernCheckBox.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Draws preview rows as cards and turns clicks and typing on them into changes of the import.
// Painting takes a row's state from the list model's roles, while the check box and the text
// fields write straight to the view model behind m_rows.wizard(). The rectangles of check box and
// edit button come from the same functions for drawing and for hit testing, so what is seen is
// what reacts. Row height, divider and field geometry are computed from the same constants and
// must be changed together.
QColor statusColour(PreviewRowListModel::StatusKind kind)
{
    switch (kind) {
    case PreviewRowListModel::StatusKind::errors: return DesignTokens::red();
    case PreviewRowListModel::StatusKind::duplicate:
    case PreviewRowListModel::StatusKind::warnings: return DesignTokens::orange();
    case PreviewRowListModel::StatusKind::ready: return PreviewRowListModel::readyColour();
    }
    return DesignTokens::secondary();
}

// Duplicates and warnings share one colour, so the symbol is what tells them apart. The empty name
// after the switch answers a number outside the enum, which the cast in paint() could let through.
QString statusSymbol(PreviewRowListModel::StatusKind kind)
{
    switch (kind) {
    case PreviewRowListModel::StatusKind::errors: return QStringLiteral("exclamationmark.triangle.fill");
    case PreviewRowListModel::StatusKind::duplicate: return QStringLiteral("doc.on.doc");
    case PreviewRowListModel::StatusKind::warnings: return QStringLiteral("info.circle");
    case PreviewRowListModel::StatusKind::ready: return QStringLiteral("checkmark.circle");
    }
    return {};
}

} // namespace

// The list model is held by reference and has to outlive the delegate; the field list is the
// delegate's own and fixes the height of every expanded card.
PreviewRowCardDelegate::PreviewRowCardDelegate(PreviewRowListModel& rows, QList<ImportFieldSpec> fields, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rows(rows)
    , m_fields(std::move(fields))
{ }

// The gap between cards is part of the item and is cut off here at the bottom. A collapsed item of
// 300 by 72 gives a card of 297 by 63.
QRectF PreviewRowCardDelegate::cardRect(const QRect& item) { return QRectF(item).adjusted(1.5, 1, -1.5, -spacing); }

// Centred in the header height: (40 - 22) / 2 = 9, so the box starts 21 below the item's top.
QRect PreviewRowCardDelegate::checkBoxRect(const QRect& item)
{
    return QRect(item.left() + padding, item.top() + padding + (headerHeight - checkBoxSize) / 2, checkBoxSize, checkBoxSize);
}

// QRect::right() is the last pixel inside, not the edge after it: an item from 0 with width 300
// has right() 299, and the button starts at 261.
QRect PreviewRowCardDelegate::editButtonRect(const QRect& item)
{
    return QRect(item.right() - padding - 26, item.top() + padding + (headerHeight - 26) / 2, 26, 26);
}

// A collapsed card takes 12 + 40 + 12 + 8 = 72.
QSize PreviewRowCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    int height = padding + headerHeight + padding + spacing;
    // The 9 is the same offset below the header that updateEditorGeometry() uses, and each field
    // takes its height plus a gap of 8. With three fields the card grows by 9 + 3 * 36 = 117 to
    // 189; if the two formulas differ, the fields run over the card's lower edge.
    if (index.data(PreviewRowListModel::ExpandedRole).toBool())
        height += 9 + int(m_fields.size()) * (fieldHeight + 8);
    return { 0, height };
}

void PreviewRowCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect item = option.rect;
    const bool include = index.data(PreviewRowListModel::IncludeRole).toBool();
    // The role carries the enum as an int, since that needs no meta type registration.
    const auto kind = PreviewRowListModel::StatusKind(index.data(PreviewRowListModel::StatusKindRole).toInt());
    const bool expanded = index.data(PreviewRowListModel::ExpandedRole).toBool();
    // The view paints its items with one painter, so opacity, pen, brush and font set here must be
    // undone by restore() or they would leak into the next card.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A row left out is dimmed as a whole; its border keeps telling its status.
    painter->setOpacity(include ? 1.0 : 0.5);
    const QRectF card = cardRect(item);
    // The shadow goes first, one pixel lower than the card, so that the card painted over it
    // leaves only a thin lower rim visible.
    painter->setPen(Qt::NoPen);
    painter->setBrush(DesignTokens::shadow(10));
    painter->drawRoundedRect(card.translated(0, 1), 10, 10);
    painter->setBrush(QApplication::palette().color(QPalette::Base));
    // Warnings and ready rows keep this neutral border; only errors and duplicates colour it.
    QColor border = DesignTokens::withOpacity(DesignTokens::secondary(), 0.10);
    if (kind == PreviewRowListModel::StatusKind::errors)
        border = DesignTokens::withOpacity(DesignTokens::red(), 0.30);
    else if (kind == PreviewRowListModel::StatusKind::duplicate)
        border = DesignTokens::withOpacity(DesignTokens::orange(), 0.30);
    painter->setPen(QPen(border, 1));
    painter->drawRoundedRect(card, 10, 10);

    const QRect box = checkBoxRect(item);
    ModernCheckBox::paintBox(*painter, QRectF(box).adjusted(2, 2, -2, -2), include, true);

    const QRect edit = editButtonRect(item);
    SymbolIcon::icon(expanded ? QStringLiteral("chevron.up") : QStringLiteral("pencil"), DesignTokens::secondary())
        .paint(painter, edit.adjusted(5, 5, -5, -5));

    const int textLeft = box.right() + 10;
    // The text gets what is left between box and button, 10 clear on each side. In an item 300
    // wide that is 261 - 10 - 43 = 208.
    const int textWidth = edit.left() - 10 - textLeft;
    const QFont titleFont = ScaledFont::font(FontSpec(TextStyle::Subheadline, QFont::DemiBold));
    const QFont statusFont = ScaledFont::font(FontSpec(TextStyle::Caption));
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics statusMetrics(statusFont);
    // Title and status together stand in the middle of the header, level with the check box.
    const int textHeight = titleMetrics.height() + 3 + statusMetrics.height();
    // Scaled fonts can make the two lines taller than the header; the lower bound of 0 then lets
    // them run over at the bottom instead of starting above the header.
    const int top = item.top() + padding + std::max(0, (headerHeight - textHeight) / 2);
    painter->setFont(titleFont);
    painter->setPen(include ? DesignTokens::primary() : DesignTokens::secondary());
    painter->drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        titleMetrics.elidedText(index.data(PreviewRowListModel::TitleRole).toString(), Qt::ElideRight, textWidth));
    const QColor colour = statusColour(kind);
    const int statusTop = top + titleMetrics.height() + 3;
    const int iconSize = statusMetrics.height();
    SymbolIcon::icon(statusSymbol(kind), colour).paint(painter, QRect(textLeft, statusTop, iconSize, iconSize));
    painter->setFont(statusFont);
    painter->setPen(colour);
    // Icon width and gap come off both the rectangle and the eliding width, so a long list of
    // errors ends in an ellipsis before the edit button.
    painter->drawText(QRect(textLeft + iconSize + 4, statusTop, textWidth - iconSize - 4, statusMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        statusMetrics.elidedText(index.data(PreviewRowListModel::StatusRole).toString(), Qt::ElideRight, textWidth - iconSize - 4));
    if (expanded) {
        painter->setPen(QPen(DesignTokens::border(), 1));
        // The line sits inside the 9 pixels between header and fields. The added 0.5 puts a pen of
        // width 1 on the pixel's centre, where antialiasing does not spread it over two rows.
        const int y = item.top() + padding + headerHeight + 4;
        painter->drawLine(QPointF(card.left() + padding, y + 0.5), QPointF(card.right() - padding, y + 0.5));
    }
    painter->restore();
}

// Builds one widget holding all fields of the card. The values are read once, here, and each edit
// is written at once, which is why setEditorData() and setModelData() are empty. A value changed
// elsewhere while the editor is open does not appear in it.
QWidget* PreviewRowCardDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("rowFields"));
    editor->setAutoFillBackground(false);
    auto* grid = new QGridLayout(editor);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 130);
    CSVImportViewModel& model = m_rows.wizard();
    // A plain index must not be kept beyond this call. The persistent one follows its row and
    // turns invalid when the model is reset, so an editor that is still alive cannot write into
    // another row.
    const QPersistentModelIndex row(index);
    int line = 0;
    for (const ImportFieldSpec& field : m_fields) {
        auto* title = new QLabel(field.title);
        title->setAutoFillBackground(false);
        title->setFont(ScaledFont::font(FontSpec(TextStyle::Caption)));
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, DesignTokens::secondary());
        title->setPalette(palette);
        title->setFixedWidth(130);
        auto* value = new QLineEdit(model.value(index.row(), field.key));
        value->setObjectName(QStringLiteral("value.") + field.key);
        value->setPlaceholderText(field.title);
        value->setFont(ScaledFont::font(FontSpec(TextStyle::Subheadline)));
        // Together with the vertical spacing of 8 this gives the 36 per field that sizeHint()
        // reckons with.
        value->setFixedHeight(fieldHeight);
        FieldFrame::styleLineEdit(value, 3, 8);
        // textEdited fires for the user's typing only, not for text set by code, so filling the
        // field does not write back. Each keystroke goes to the view model without waiting for the
        // editor to close.
        connect(value, &QLineEdit::textEdited, this, [&model, row, key = field.key](const QString& text) {
            if (row.isValid())
                model.setValue(row.row(), key, text);
        });
        // Both widgets were created without a parent; adding them to the editor's layout makes
        // them its children, and they are deleted with it.
        grid->addWidget(title, line, 0);
        grid->addWidget(value, line, 1);
        ++line;
    }
    return editor;
}

// Places the fields below the header, just inside the card's side padding. For an item 300 wide
// they start at 13 and are 273 wide; the height matches the field share in sizeHint().
void PreviewRowCardDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QRect item = option.rect;
    const int top = item.top() + padding + headerHeight + 9;
    editor->setGeometry(item.left() + padding + 1, top, item.width() - 2 * padding - 3, int(m_fields.size()) * (fieldHeight + 8));
}

// Acts on the release of the mouse button; returning false leaves every other event to the view's
// usual handling.
bool PreviewRowCardDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The clickable area is 4 larger on each side than the box, 30 by 30 instead of 22 by 22.
    if (checkBoxRect(option.rect).adjusted(-4, -4, 4, 4).contains(position)) {
        CSVImportViewModel& model = m_rows.wizard();
        model.setInclude(index.row(), !model.include(index.row()));
        return true;
    }
    if (editButtonRect(option.rect).contains(position)) {
        // The delegate changes no expansion state itself; it only reports the press to whoever is
        // connected.
        Q_EMIT expansionToggled(index);
        return true;
    }
    return false;
}
