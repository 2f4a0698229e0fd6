// A row with a title and a switch, for a yes/no setting.
#include "ui/views/ModernToggle.h"

#include "ui/views/ChoiceRowContent.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Combines a checkable button with a painted switch. The button's checked state serves clicks and
// assistive technologies, while a separate flag records the value last announced; setOn() keeps
// the two equal. Each real change recolours the symbol, animates the progress that places the knob
// and tints the track, and emits one signal.
ModernToggle::ModernToggle(
    const QString& titleKey, const QString& subtitleKey, const QString& icon, bool isOn, QWidget* parent)
    : WrappingButton(parent)
    , m_on(isOn)
    , m_progress(isOn, this)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setCheckable(true);
    // Set before toggled is connected below, so the initial state is not reported as a change.
    setChecked(isOn);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    m_content = std::make_unique<ChoiceRowContent>(row,
        ChoiceRowContent::Look { { TextStyle::Subheadline }, iconColumnWidth, { TextStyle::Subheadline }, 1,
            QSize(trackWidth, trackHeight) },
        titleKey, subtitleKey, icon);

    setText(m_content->accessibleText());
    setAccessibleName(text());
    if (m_content->icon)
        m_content->icon->setColor(m_on ? DesignTokens::accent() : DesignTokens::secondary());
    connect(&m_progress, &AnimatedProgress::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, &ModernToggle::setOn);
}

void ModernToggle::setOn(bool on)
{
    // From code, setChecked() emits toggled, which enters this method again; that inner call does
    // the work and the outer one then returns at the next test. After a click the button is
    // already checked and this step is skipped.
    if (isChecked() != on)
        setChecked(on);
    if (on == m_on)
        return;
    m_on = on;
    if (m_content->icon)
        m_content->icon->setColor(m_on ? DesignTokens::accent() : DesignTokens::secondary());
    m_progress.animateTo(m_on, SpringAnimation::standardSpring());
    Q_EMIT isOnChanged(m_on);
}

QRect ModernToggle::trackRect() const
{
    return m_content->markSpace->geometry();
}

QRectF ModernToggle::knobRect() const
{
    const QRectF track = trackRect();
    // 38 - 18 - 2 * 2 = 16 points of travel. At progress 0.5 the knob starts 2 + 8 = 10 from the
    // track's left; at 1 it ends 2 short of the right edge.
    const double travel = trackWidth - knobSize - 2 * knobInset;
    return { track.left() + knobInset + travel * m_progress.value(), track.top() + knobInset, double(knobSize),
        double(knobSize) };
}

void ModernToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::blend(
        DesignTokens::withOpacity(DesignTokens::secondary(), 0.2), DesignTokens::accent(), m_progress.value()));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const QRectF knob = knobRect();
    // The shadow, slightly larger and one point lower, is painted first so that only its rim shows
    // around the knob.
    painter.setBrush(DesignTokens::shadow(38));
    painter.drawEllipse(knob.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}
