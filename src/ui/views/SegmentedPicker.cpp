// A row of mutually exclusive segments.
#include "ui/views/SegmentedPicker.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Draws a rounded track with a row of checkable buttons on it, of which one is checked at a time.
// An exclusive button group does the unchecking, and each button's id in it is its index in
// m_segments. A click stores that id in m_current and emits segmentChosen; setCurrentIndex changes
// the same state silently.
constexpr int trackInset = 2;
constexpr qreal trackRadius = 8;

QString segmentStyle()
{
    // The resting border is transparent rather than absent, so a segment keeps its border width
    // when checked. HexArgb names carry the colours' opacity into the style sheet.
    return QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 6px; background: transparent;"
                          " padding: 3px 4px; color: %1; }"
                          "QToolButton:hover:!checked { background: %2; }"
                          "QToolButton:checked { background: white; border-color: %3; color: %4; font-weight: 600; }"
                          "QToolButton:disabled { color: %5; }")
        .arg(DesignTokens::secondary().name(QColor::HexArgb),
            DesignTokens::withOpacity(DesignTokens::secondary(), 0.08).name(QColor::HexArgb),
            DesignTokens::border().name(QColor::HexArgb), DesignTokens::primary().name(QColor::HexArgb),
            DesignTokens::tertiary().name(QColor::HexArgb));
}

} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& segments, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(trackInset, trackInset, trackInset, trackInset);
    row->setSpacing(trackInset);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        auto* button = new QToolButton;
        button->setText(segments.at(i));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setStyleSheet(segmentStyle());
        button->setCursor(Qt::PointingHandCursor);
        AppScaledFontModifier::apply(button, { TextStyle::Subheadline });
        m_group->addButton(button, int(i));
        m_segments.append(button);
        row->addWidget(button);
    }
    m_group->setExclusive(true);
    // Matches m_current's initial 0. Without segments nothing is checked and the index still reads
    // 0.
    if (!m_segments.isEmpty())
        m_segments.first()->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_current = id;
        Q_EMIT segmentChosen(id);
    });
}

// An index out of range leaves the choice as it is. The group reports clicks, not setChecked, so
// no segmentChosen follows.
void SegmentedPicker::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_segments.size())
        return;
    m_current = index;
    m_segments.at(index)->setChecked(true);
}

void SegmentedPicker::setSegmentText(int index, const QString& text)
{
    if (QToolButton* button = segment(index))
        button->setText(text);
}

QToolButton* SegmentedPicker::segment(int index) const
{
    // Gives null for an index out of range, which setSegmentText relies on to ignore it.
    return m_segments.value(index);
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), trackRadius, trackRadius);
    // The track is half as strong while the picker is disabled.
    painter.fillPath(track, DesignTokens::withOpacity(DesignTokens::secondary(), isEnabled() ? 0.12 : 0.06));
}
