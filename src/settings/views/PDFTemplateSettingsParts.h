// The PDF design screen's own controls: the page pictures, the accent swatch, the preset colour
// buttons and the template cards.
#pragma once

#include "pdf/design/HexColor.h"
#include "settings/views/PDFTemplateSettingsView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace PDFTemplateSettingsParts {

using Template = DesignSettings::Template;

// The A4 proportion of a page placeholder.
inline constexpr double pageAspect = 210.0 / 297.0;

// Fill, clip and outline made from the same rectangle and radius share one curve, so their edges
// match. The radius is in the units of the rectangle, not a percentage.
inline QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Text that is no colour gives an invalid QColor, which callers have to expect: PresetButton tests
// isValid(), Swatch parses first. The components are passed on as fractions, so they have to lie
// between 0 and 1.
inline QColor colourOf(const QString& hex)
{
    const std::optional<PDFColor> colour = HexColor::makeColor(hex);
    if (!colour)
        return {};
    return QColor::fromRgbF(float(colour->red), float(colour->green), float(colour->blue));
}

// A page picture scaled to fit with its own proportions, or an A4 placeholder with a spinner while
// there is none; clipped round, outlined and shadowed.
class PageView : public QWidget
{
public:
    explicit PageView(double radius, int minimumWidth)
        : m_radius(radius)
        , m_spinner(new ActivityIndicator(minimumWidth > 100 ? 18 : 12, this))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Without this flag in the policy a layout would not ask heightForWidth, and the page
        // would get a height unrelated to its width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setMinimumWidth(minimumWidth);
    }
    void setImage(const std::optional<QImage>& image)
    {
        m_image = image;
        m_spinner->setVisible(!m_image);
        // The new picture may have other proportions than the last one or the placeholder, so the
        // layout has to ask for the height again; update() alone would repaint within the old
        // size.
        updateGeometry();
        update();
    }
    bool hasImage() const { return m_image.has_value(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // A null picture has height 0 and falls back to the A4 proportion, which also keeps the
        // division valid. pageRect() uses the same rule, and the two have to agree.
        const double aspect = m_image && m_image->height() > 0 ? double(m_image->width()) / m_image->height() : pageAspect;
        // The 4 and the 6 are the margins that pageRect() takes off: 2 left and right, 1 above and
        // 5 below for the shadow. A width of 340 leaves 336 for an A4 page, which needs 475.2,
        // rounded up to 476, and 482 with the margins.
        return int(std::ceil((width - 4) / aspect)) + 6;
    }
    QSize sizeHint() const override { return { 340, heightForWidth(340) }; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The spinner is a child without a layout, so it is centred by hand on the page and not on
        // the widget, whose margins are uneven.
        const QRectF page = pageRect();
        m_spinner->move(int(page.center().x() - m_spinner->width() / 2.0), int(page.center().y() - m_spinner->height() / 2.0));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF page = pageRect();
        // Shadow: black at 8 %, 2 points down.
        painter.fillPath(rounded(page.translated(0, 2), m_radius), DesignTokens::shadow(20));
        const QPainterPath clip = rounded(page, m_radius);
        // The clip holds for the picture or the placeholder alone. It is restored before the
        // outline, because half of the pen's width lies outside the path and would be cut off.
        painter.save();
        painter.setClipPath(clip);
        if (m_image) {
            // White paper first, so transparent parts of a picture do not show the window behind
            // it.
            painter.fillRect(page, Qt::white);
            painter.drawImage(page, *m_image);
        } else {
            painter.fillRect(page, palette().window().color());
            painter.fillRect(page, DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
        }
        painter.restore();
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::primary(), 0.08), 1));
        painter.drawPath(clip);
    }

private:
    QRectF pageRect() const
    {
        const double aspect = m_image && m_image->height() > 0 ? double(m_image->width()) / m_image->height() : pageAspect;
        const QRectF room = QRectF(rect()).adjusted(2, 1, -2, -5);
        // The page takes the full width first and gives way when it becomes too high. In a room of
        // 336 by 300 an A4 page would need a height of 475.2, so it gets 300 and a width of about
        // 212, centred and flush with the top.
        double width = room.width();
        double height = width / aspect;
        if (height > room.height()) {
            height = room.height();
            width = height * aspect;
        }
        return { room.center().x() - width / 2, room.top(), width, height };
    }

    double m_radius;
    std::optional<QImage> m_image;
    ActivityIndicator* m_spinner;
};

// The accent colour across the card's width with its canonical text, or a neutral ground with the
// typed text upper-cased.
class Swatch : public QWidget
{
public:
    Swatch() { setFixedHeight(56); }
    void setText(const QString& typed)
    {
        const std::optional<QString> canonical = HexColor::parse(typed);
        m_valid = canonical.has_value();
        // Input that does not parse is still shown, so the user sees what was typed. The colour
        // below is read from the canonical text, which may be dereferenced only in the valid case.
        m_label = canonical.value_or(typed.toUpper());
        m_colour = m_valid ? colourOf(*canonical) : QColor();
        update();
    }
    const QString& label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = rounded(QRectF(rect()), 10);
        painter.fillPath(shape, m_valid ? m_colour : DesignTokens::withOpacity(DesignTokens::secondary(), 0.15));
        QFont font = ScaledFont::monospacedFace();
        font.setWeight(QFont::DemiBold);
        font.setPointSizeF(this->font().pointSizeF() * 1.1);
        painter.setFont(font);
        painter.setPen(m_valid ? QColor(Qt::white) : DesignTokens::secondary());
        painter.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    bool m_valid = false;
    QString m_label;
    QColor m_colour;
};

// One accent preset: its colour with a checkmark while chosen, and its name below.
class PresetButton : public QAbstractButton
{
public:
    explicit PresetButton(const PDFTemplateSettingsView::Preset& preset)
        : m_preset(preset)
    {
        // The object name keeps the untranslated key, while the visible text is localized.
        setObjectName(preset.name);
        setCursor(Qt::PointingHandCursor);
        setText(LocalizedStrings::text(preset.name));
        setMinimumWidth(80);
        // 42 for the colour, 6 for the gap, one line of text and 4 below it. paintEvent() draws
        // with the same figures: the name starts at 42 + 6 = 48, so a change here needs one there.
        setFixedHeight(42 + 6 + fontMetrics().height() + 4);
    }
    const PDFTemplateSettingsView::Preset& preset() const { return m_preset; }
    // Keeps its own flag beside the base class's checked state, as the button is not made
    // checkable and a click must not toggle it. The base method is not virtual, so it has to be
    // called through a PresetButton.
    void setChecked(bool checked)
    {
        m_checked = checked;
        update();
    }
    bool isChecked() const { return m_checked; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF swatch(0, 0, width(), 42);
        QColor colour = colourOf(m_preset.hex);
        if (!colour.isValid())
            colour = DesignTokens::blue();
        painter.fillPath(rounded(swatch, 8), colour);
        if (m_checked) {
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.setPen(Qt::white);
            painter.drawText(swatch, Qt::AlignCenter, QStringLiteral("✓"));
        }
        painter.setFont(font());
        painter.setPen(DesignTokens::secondary());
        painter.drawText(QRectF(0, 48, width(), height() - 48), Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    PDFTemplateSettingsView::Preset m_preset;
    bool m_checked = false;
};

// A template of the gallery: its thumbnail (or a placeholder), outlined in the accent colour while
// chosen, and its name with a checkmark below.
class TemplateCard : public QAbstractButton
{
public:
    TemplateCard(Template kind, const QString& labelKey)
        : m_kind(kind)
        , m_page(new PageView(4, 110))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(DesignSettings::rawValue(kind));
        // The card's height follows from its width through the page picture inside, so the card
        // needs the flag as well; heightForWidth() below passes the question to the layout.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(m_page);
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addStretch(1);
        m_check = new SymbolView(QStringLiteral("checkmark.circle.fill"), FontSpec(TextStyle::Caption), DesignTokens::accent());
        row->addWidget(m_check);
        m_label = new StyledLabel(LocalizedStrings::text(labelKey), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
        row->addWidget(m_label);
        row->addStretch(1);
        column->addLayout(row);
        // The whole card is the click target.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Comes last because it uses the check symbol and the label, both created above.
        setSelected(false);
    }
    Template kind() const { return m_kind; }
    void setImage(const std::optional<QImage>& image) { m_page->setImage(image); }
    bool hasImage() const { return m_page->hasImage(); }
    // The checkmark and the name's colour belong to child widgets and change at once; the outline
    // is drawn by the card itself and needs the update().
    void setSelected(bool selected)
    {
        m_selected = selected;
        m_check->setVisible(selected);
        m_label->setColor(selected ? DesignTokens::primary() : DesignTokens::secondary());
        update();
    }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The outline over the thumbnail.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Repeats the margins and the fitting of PageView::pageRect() in the card's coordinates,
        // with the A4 proportion fixed. If those margins change, these have to follow, or the
        // outline leaves the edge of the page.
        const QRectF page = QRectF(m_page->geometry()).adjusted(2, 1, -2, -5);
        const double aspect = pageAspect;
        double width = page.width();
        double height = width / aspect;
        if (height > page.height()) {
            height = page.height();
            width = height * aspect;
        }
        const QRectF frame(page.center().x() - width / 2, page.top(), width, height);
        painter.setPen(m_selected ? QPen(DesignTokens::accent(), 2.5) : QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.2), 1));
        painter.drawPath(rounded(frame, 4));
    }

private:
    Template m_kind;
    PageView* m_page;
    SymbolView* m_check;
    StyledLabel* m_label;
    bool m_selected = false;
};

} // namespace PDFTemplateSettingsParts
