// The segmented control for the application's text size.
#include "ui/views/TextSizePicker.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/AppFontScale.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Draws a row of checkable letter buttons over a pill and stores the clicked size in the defaults.
// A click writes the raw value; the defaults' change signal then calls refresh(), which reads the
// size back and checks the matching segment, so a change made elsewhere takes the same path as a
// click. The picker paints the pill itself, beneath its child segments, at the geometry the layout
// gave them. Segments are looked up by raw value, so the sizes have to be listed in the order of
// their raw values, starting at 0.
constexpr int segmentHeight = 26;
constexpr int letterPadding = 4;
constexpr int trackPadding = 3;
constexpr int segmentSpacing = 2;

// One segment: the letter A in its size, standing on the segment's baseline.
class Segment : public QAbstractButton
{
public:
    Segment(AppTextSize size, QWidget* parent)
        : QAbstractButton(parent)
        , m_size(size)
    {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(segmentHeight + letterPadding);
        setText(QStringLiteral("A"));
        setToolTip(size.title());
        setAccessibleName(size.title());
        // letterFont() is worked out anew at each paint, so a repaint is enough to pick up a new
        // factor.
        connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, [this] { update(); });
    }

    QFont letterFont() const
    {
        QFont font;
        // The segment's own size is scaled as body text first and then by the application's
        // factor, so the three letters keep their proportions at every factor.
        font.setPointSizeF(ScaledFont::scaledMetric(TextSizePicker::letterSize(m_size), TextStyle::Body)
            * AppFontScale::shared().factor());
        font.setWeight(QFont::DemiBold);
        return font;
    }

    QSize sizeHint() const override { return { int(std::ceil(QFontMetricsF(letterFont()).height())) + 16, segmentHeight + letterPadding }; }

protected:
    // A click would otherwise toggle the checked state. Left empty, it leaves that state to
    // refresh(), and clicking the chosen segment again does not uncheck it.
    void nextCheckState() override { }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(letterFont());
        painter.setPen(isChecked() ? DesignTokens::accent() : DesignTokens::secondary());
        // The text rectangle is 26 high in a widget of 30, which leaves the letter padding free
        // beneath the letter.
        painter.drawText(QRectF(0, 0, width(), segmentHeight), Qt::AlignHCenter | Qt::AlignBottom, text());
    }

private:
    AppTextSize m_size;
};

} // namespace

TextSizePicker::TextSizePicker(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
{
    setAccessibleName(LocalizedStrings::text(QStringLiteral("textSize.title")));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(trackPadding, trackPadding, trackPadding, trackPadding);
    row->setSpacing(segmentSpacing);
    for (const AppTextSize size : AppTextSize::allCases()) {
        auto* segment = new Segment(size, this);
        // Only the stored value is written here; the checked segment and the pill follow from the
        // defaults' signal.
        connect(segment, &QAbstractButton::clicked, this,
            [this, size] { m_defaults.setValue(QString::fromLatin1(AppTextSize::defaultsKey), size.rawValue()); });
        row->addWidget(segment);
        m_segments.append(segment);
    }
    const SpringAnimation spring = SpringAnimation::standardSpring();
    // The animation only supplies a progress from 0 to 1; pillRect() turns it into a position, so
    // no geometry is stored in it.
    m_pill.setDuration(spring.durationMs());
    m_pill.setEasingCurve(spring.curve());
    m_pill.setStartValue(0.0);
    m_pill.setEndValue(1.0);
    connect(&m_pill, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(AppTextSize::defaultsKey))
            refresh(true);
    });
    // Checks the stored size's segment without animation; it has to come after the loop that fills
    // the list.
    refresh(false);
}

AppTextSize TextSizePicker::sizeForStoredValue(int rawValue)
{
    if (rawValue == AppTextSize::Large)
        return AppTextSize::Large;
    if (rawValue == AppTextSize::Larger)
        return AppTextSize::Larger;
    return AppTextSize::Standard;
}

AppTextSize TextSizePicker::current() const
{
    return sizeForStoredValue(AppTextSize::storedRawValue(m_defaults));
}

double TextSizePicker::letterSize(AppTextSize size)
{
    switch (size.value()) {
    case AppTextSize::Standard:
        return 11;
    case AppTextSize::Larger:
        return 13.5;
    case AppTextSize::Large:
        return 16;
    }
    return 11;
}

QAbstractButton* TextSizePicker::segment(AppTextSize size) const
{
    // An index outside the list gives a null pointer.
    return m_segments.value(size.rawValue());
}

QRectF TextSizePicker::segmentRect(int index) const
{
    const QAbstractButton* button = m_segments.value(index);
    return button ? QRectF(button->geometry()) : QRectF();
}

QRectF TextSizePicker::pillRect() const
{
    // At rest the pill is the chosen segment's rectangle, read from the live geometry, so it
    // follows a new layout by itself.
    if (m_pill.state() != QAbstractAnimation::Running || m_pillFrom.isNull())
        return segmentRect(current().rawValue());
    const double p = m_pill.currentValue().toDouble();
    const QRectF to = segmentRect(current().rawValue());
    // Left edge and width are interpolated, top and height taken from the target. From left 3 and
    // width 50 to left 55 and width 60, a progress of 0.5 gives left 29 and width 55.
    return { m_pillFrom.left() + (to.left() - m_pillFrom.left()) * p, to.top(),
        m_pillFrom.width() + (to.width() - m_pillFrom.width()) * p, to.height() };
}

QSize TextSizePicker::sizeHint() const
{
    // With three segments at the minimum of 44 this is 6 + 4 + 132 = 142 wide, and the height is
    // 26 + 4 + 6 = 36.
    int width = 2 * trackPadding + segmentSpacing * (int(m_segments.size()) - 1);
    for (const QAbstractButton* button : m_segments)
        width += std::max(button->sizeHint().width(), 44);
    return { width, segmentHeight + letterPadding + 2 * trackPadding };
}

void TextSizePicker::refresh(bool animated)
{
    const AppTextSize chosen = current();
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments[i]->setChecked(i == chosen.rawValue());
        m_segments[i]->update();
    }
    if (animated) {
        // The pill slides from where it is drawn now, whatever the reduce-motion setting says.
        m_pillFrom = pillRect();
        m_pill.stop();
        m_pill.start();
    }
    // The pill belongs to the picker's own painting, so updating the segments alone would not
    // redraw it.
    update();
}

void TextSizePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void TextSizePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(track, DesignTokens::withOpacity(DesignTokens::primary(), 0.06));
    const QRectF pill = pillRect();
    // With no segment to stand on, only the track is drawn.
    if (pill.isEmpty())
        return;
    QPainterPath shadow;
    // The shadow is the pill moved down by 1 and grown by half a pixel on each side, so a thin rim
    // shows beneath the capsule painted over it.
    shadow.addRoundedRect(pill.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5), pill.height() / 2, pill.height() / 2);
    painter.fillPath(shadow, DesignTokens::shadow(int(255 * 0.15)));
    QPainterPath capsule;
    capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.fillPath(capsule, palette().window());
}
