// The client card painting.
#include "partners/views/ClientRowCardDelegate.h"

#include "partners/ClientListModel.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints client cards from the model's roles, working inwards from both edges: selection mark and
// avatar take space from the left, chevron and invoice figures from the right, and name and
// details share what remains. Each drawing helper returns the width it used, so the next element
// can be placed beside it. Symbols, card frames and the avatar ground are kept as pixmaps in
// mutable members, because painting is const. sizeHint() and paint() use the same paddings, fonts
// and line spacing and have to be changed together.
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 12;
constexpr int avatarSize = 44;
constexpr int gap = 12;

QFont nameFont()
{
    return ScaledFont::font({ TextStyle::Body, QFont::DemiBold });
}
QFont amountFont()
{
    return ScaledFont::font({ TextStyle::Body, std::nullopt, true });
}
QFont detailFont()
{
    return ScaledFont::font({ TextStyle::Subheadline });
}
QFont captionFont()
{
    return ScaledFont::font({ TextStyle::Caption });
}

// Right-aligned text ending at `right`; returns its width.
int drawRight(QPainter& painter, int right, int y, int height, const QString& text, const QFont& font, const QColor& color)
{
    // The text is measured in full and never elided, so the caller has to subtract the returned
    // width from the space left for other text.
    const int width = QFontMetrics(font).horizontalAdvance(text);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(right - width, y, width, height), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
    return width;
}

} // namespace

const QPixmap& ClientRowCardDelegate::symbol(const QString& name, int side, const QColor& color, double devicePixelRatio) const
{
    // Everything that changes the pixels is part of the key, including the colour's alpha and the
    // pixel ratio, so a window moved to a screen with another ratio gets symbols of its own.
    const QString key = name + QLatin1Char('/') + QString::number(side) + QLatin1Char('/') + QString::number(color.rgba())
        + QLatin1Char('/') + QString::number(devicePixelRatio);
    auto found = m_symbols.find(key);
    if (found == m_symbols.end())
        found = m_symbols.insert(key, SymbolIcon::pixmap(name, side, color, devicePixelRatio));
    return *found;
}

void ClientRowCardDelegate::paintSymbol(
    QPainter& painter, const QRectF& rect, const QString& name, const QFont& font, const QColor& color) const
{
    const int side = SymbolIcon::edge(font);
    const QPixmap& drawn = symbol(name, side, color, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    // A symbol without a pixmap is skipped, but callers still reserve its space, so the text
    // beside it does not shift.
    if (drawn.isNull())
        return;
    const QPointF centre = rect.center();
    // The target is in logical points, the source is the whole pixmap in its own pixels; this
    // keeps the symbol at `side` points on any pixel ratio.
    painter.drawPixmap(QRectF(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side), drawn, QRectF(drawn.rect()));
}

// A symbol and its text from the left edge; returns the width used.
int ClientRowCardDelegate::drawItem(
    QPainter& painter, int x, int y, int maxWidth, int height, const QString& symbol, const QString& text) const
{
    const QFont font = detailFont();
    const QFontMetrics metrics(font);
    const int symbolWidth = metrics.height();
    // Without room for any text the item is left out entirely: with a line height of 18, a
    // maxWidth of 22 draws nothing and 23 leaves one point for text.
    if (maxWidth <= symbolWidth + 4)
        return 0;
    paintSymbol(painter, QRectF(x, y, symbolWidth, height), symbol, font, DesignTokens::secondary());
    painter.setFont(font);
    painter.setPen(DesignTokens::secondary());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth - symbolWidth - 4);
    painter.drawText(QRect(x + symbolWidth + 4, y, maxWidth - symbolWidth - 4, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown);
    // Measures the elided text, not the full one, so the next item follows what is really visible.
    return symbolWidth + 4 + metrics.horizontalAdvance(shown);
}

const QPixmap& ClientRowCardDelegate::cardFrame(QSize size, bool selected, bool hovered, double devicePixelRatio) const
{
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    // The base colour belongs to the key so that a changed palette does not bring back cards in
    // the old ground. A selected, unhovered card of 600 by 68 on white at ratio 1 gives
    // "600x68/10/1/4294967295".
    const QString key = QStringLiteral("%1x%2/%3%4/%5/%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(selected))
                            .arg(int(hovered))
                            .arg(devicePixelRatio)
                            .arg(base.rgba());
    auto found = m_frames.find(key);
    if (found != m_frames.end())
        return *found;
    // A resized list leaves frames of other widths behind.
    if (m_frames.size() > 16)
        m_frames.clear();
    // The shadow reaches two points below the card.
    QPixmap frame(QSize(size.width(), size.height() + 3) * devicePixelRatio);
    // Set before the painter starts, so that all coordinates below are logical points.
    frame.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined; the corners outside the rounded outline and the strip
    // below it have to start transparent.
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    // The half-point inset puts a one-point border on whole pixels. At a height of 68 the outline
    // ends at 67.5 and its shadow at 69.5, inside the 71 points of the pixmap.
    ground.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 10, 10);
    painter.fillPath(ground.translated(0, 2), DesignTokens::withOpacity(Qt::black, 0.04));
    painter.fillPath(ground, base);
    if (hovered)
        painter.fillPath(ground, DesignTokens::withOpacity(DesignTokens::accent(), 0.05));
    painter.setPen(QPen(selected ? DesignTokens::accent() : DesignTokens::border(), selected ? 1.5 : 1));
    painter.drawPath(ground);
    // Ended before the insertion, since copying a pixmap that is still being painted on makes Qt
    // duplicate its pixels.
    painter.end();
    // The reference points into the hash and a later call may clear it, so it is for immediate
    // use, not for keeping.
    return *m_frames.insert(key, frame);
}

const QPixmap& ClientRowCardDelegate::avatarGround(double devicePixelRatio) const
{
    // A single pixmap is kept, so a different pixel ratio replaces it.
    if (!m_avatarGround.isNull() && m_avatarGround.devicePixelRatio() == devicePixelRatio)
        return m_avatarGround;
    QPixmap ground(QSize(avatarSize, avatarSize) * devicePixelRatio);
    ground.setDevicePixelRatio(devicePixelRatio);
    ground.fill(Qt::transparent);
    QPainter painter(&ground);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, avatarSize, avatarSize), 10, 10);
    painter.fillPath(path, DesignTokens::withOpacity(DesignTokens::accent(), 0.10));
    painter.end();
    m_avatarGround = ground;
    return m_avatarGround;
}

QSize ClientRowCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: the list gives every row its whole width, scroll bar or not.
    const int lines = QFontMetrics(nameFont()).height() + (isCompact() ? 6 : 4) + QFontMetrics(detailFont()).height();
    // The taller of avatar and text decides: two lines of 42 in all stay below the avatar's 44,
    // giving 44 + 24 = 68 plus the card spacing, which paint() takes off again.
    return QSize(0, std::max(avatarSize, lines) + 2 * verticalPadding + cardSpacing);
}

void ClientRowCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A client deleted or detached meanwhile draws nothing.
    if (index.data(ClientListModel::NameRole).isNull())
        return;
    // Three states in one role: an invalid value means that no selection is going on, a valid
    // false an unmarked card, a valid true a marked one.
    const QVariant selectedState = index.data(ClientListModel::SelectedRole);
    const bool selecting = selectedState.isValid();
    const bool selected = selectedState.toBool();

    // The view's painter is shared between rows. The early return above stands before this line,
    // so each save meets its restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the spacing goes above and half below, so two neighbouring cards are one whole
    // cardSpacing apart.
    const QRect outer = option.rect.adjusted(2, cardSpacing / 2, -2, -cardSpacing / 2);
    const QRectF card = QRectF(outer).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->drawPixmap(outer.topLeft(),
        cardFrame(outer.size(), selected, option.state & QStyle::State_MouseOver,
            painter->device() ? painter->device()->devicePixelRatioF() : 1.0));

    const QRect inner = card.toRect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    int left = inner.left();
    if (selecting) {
        const QFont markFont = ScaledFont::font({ TextStyle::Title3 });
        const int markWidth = QFontMetrics(markFont).height();
        paintSymbol(*painter, QRectF(left, inner.top(), markWidth, inner.height()),
            selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), markFont,
            selected ? DesignTokens::accent() : DesignTokens::secondary());
        left += markWidth + gap;
    }

    const QRect avatar(left, inner.center().y() - avatarSize / 2, avatarSize, avatarSize);
    painter->drawPixmap(avatar.topLeft(), avatarGround(painter->device() ? painter->device()->devicePixelRatioF() : 1.0));
    if (index.data(ClientListModel::IsCompanyRole).toBool()) {
        const QFont symbolFont = ScaledFont::font({ TextStyle::Title3 });
        paintSymbol(*painter, QRectF(avatar), QStringLiteral("building.2"), symbolFont, DesignTokens::accent());
    } else {
        painter->setFont(ScaledFont::font({ TextStyle::Headline, QFont::Bold }));
        painter->setPen(DesignTokens::accent());
        painter->drawText(avatar, Qt::AlignCenter | Qt::TextDontClip, index.data(ClientListModel::InitialsRole).toString());
    }
    // QRect::right() is the last column inside, hence the 1: an avatar starting at 18 ends at 61,
    // and the text starts at 74.
    left = avatar.right() + 1 + gap;

    int right = inner.right();
    if (!selecting) {
        const QFont chevronFont = detailFont();
        const int chevronWidth = QFontMetrics(chevronFont).height();
        // `right` is an inclusive column here too: with right at 400 and a width of 18 the chevron
        // covers 383 to 400, and the text then ends at 370.
        paintSymbol(*painter, QRectF(right - chevronWidth + 1, inner.top(), chevronWidth, inner.height()),
            QStringLiteral("chevron.right"), chevronFont, DesignTokens::tertiary());
        right -= chevronWidth + gap;
    }

    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics detailMetrics(detailFont());
    const int lineSpacing = isCompact() ? 6 : 4;
    const int textHeight = nameMetrics.height() + lineSpacing + detailMetrics.height();
    // Both lines are centred as one block. Heights of 20 and 18 with a spacing of 4 make 42, so
    // around a centre of 34 the lines start at 13 and 37.
    const int firstLine = inner.center().y() - textHeight / 2;
    const int secondLine = firstLine + nameMetrics.height() + lineSpacing;
    const int invoices = index.data(ClientListModel::InvoiceCountRole).toInt();
    const QString total = index.data(ClientListModel::TotalTextRole).toString();
    const QString count = index.data(ClientListModel::CountTextRole).toString();
    const QString number = index.data(ClientListModel::CustomerNumberRole).toString();
    const QString place = index.data(ClientListModel::PlaceRole).toString();
    const QString name = index.data(ClientListModel::NameRole).toString();

    // Each line has its own right limit, because in the compact layout the sum shortens only the
    // name and the count only the details.
    int nameRight = right;
    int itemsRight = right;
    if (isCompact()) {
        if (invoices > 0)
            nameRight -= drawRight(*painter, right, firstLine, nameMetrics.height(), total, amountFont(), DesignTokens::primary()) + gap;
        if (invoices > 0) {
            itemsRight -= drawRight(*painter, right, secondLine, detailMetrics.height(), count, captionFont(),
                              DesignTokens::tertiary())
                + gap;
        }
    } else {
        // The trailing column: "Neu", or the count above the sum.
        if (invoices == 0) {
            const int width = drawRight(*painter, right, inner.center().y() - detailMetrics.height() / 2,
                detailMetrics.height(), LocalizedStrings::text(QStringLiteral("Neu")), detailFont(), DesignTokens::tertiary());
            nameRight -= width + gap;
            itemsRight = nameRight;
        } else {
            const int countWidth = drawRight(*painter, right, firstLine, nameMetrics.height(), count, detailFont(),
                DesignTokens::secondary());
            const int totalWidth = drawRight(*painter, right, secondLine, detailMetrics.height(), total, amountFont(),
                DesignTokens::primary());
            // The wider of the two texts sets the column for both lines: a count of 70 and a sum
            // of 90 take 90 + 12 off the right edge.
            nameRight -= std::max(countWidth, totalWidth) + gap;
            itemsRight = nameRight;
        }
    }
    painter->setFont(nameFont());
    painter->setPen(DesignTokens::primary());
    // On a very narrow card the figures can reach past `left`; the width is then held at 0 instead
    // of turning negative.
    painter->drawText(QRect(left, firstLine, std::max(0, nameRight - left), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        nameMetrics.elidedText(name, Qt::ElideRight, std::max(0, nameRight - left)));

    int x = left;
    const int height = detailMetrics.height();
    // Number, place and e-mail are placed in this order, each in what the previous one left, so
    // the e-mail is the first to be shortened or dropped. The compact layout omits the e-mail
    // altogether.
    if (!number.isEmpty() && (!isCompact() || m_sortedByNumber))
        x += drawItem(*painter, x, secondLine, itemsRight - x, height, QStringLiteral("number"), number) + gap;
    if (!place.isEmpty() && x < itemsRight)
        x += drawItem(*painter, x, secondLine, itemsRight - x, height, QStringLiteral("mappin"), place) + gap;
    const QString email = index.data(ClientListModel::EmailRole).toString();
    if (!isCompact() && !email.isEmpty() && x < itemsRight)
        drawItem(*painter, x, secondLine, itemsRight - x, height, QStringLiteral("envelope"), email);
    painter->restore();
}
