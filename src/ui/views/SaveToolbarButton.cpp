// The save button of every editor's toolbar, bound to Ctrl+S.
#include "ui/views/SaveToolbarButton.h"

#include "ui/views/ButtonMnemonics.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/FocusRing.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/PrimaryActionButtonStyle.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/TypedInputCheck.h"

#include "store/LocalizedStrings.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QShortcut>

SaveToolbarButton::SaveToolbarButton(bool isDisabled, QWidget* parent)
    : QAbstractButton(parent)
    // A checkmark, as every other "Speichern" shows: the theme draws the download tray as a
    // download, which saving in place is not.
    , m_icon(QStringLiteral("checkmark"))
    , m_pressed(false, this)
{
    setText(LocalizedStrings::text(QStringLiteral("Speichern")));
    AppScaledFontModifier::apply(this, { TextStyle::Body, QFont::DemiBold });
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The ring keeps a gap round the filled capsule, so that it does not melt into the accent fill.
    FocusRing::setOutline(this, PrimaryActionButtonStyle::capsuleMargins - QMargins(2, 2, 2, 2), FocusRing::capsule);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_shortcut = new QAction(text(), this);
    m_shortcut->setShortcut(QKeySequence::Save);
    m_shortcut->setShortcutContext(Qt::WindowShortcut);
    addAction(m_shortcut);
    setToolTip(LocalizedStrings::text(QStringLiteral("Speichern (Strg+S)")));
    connect(m_shortcut, &QAction::triggered, this, &SaveToolbarButton::activate);
    connect(this, &QAbstractButton::clicked, this, &SaveToolbarButton::requestSave);
    connect(
        this, &QAbstractButton::pressed, this, [this] { m_pressed.animateTo(true, SpringAnimation::quickSpring()); });
    connect(
        this, &QAbstractButton::released, this, [this] { m_pressed.animateTo(false, SpringAnimation::quickSpring()); });
    connect(&m_pressed, &AnimatedProgress::valueChanged, this, qOverload<>(&QWidget::update));
    setDisabledState(isDisabled);
    placeExplanation();
}

void SaveToolbarButton::requestSave()
{
    // A number field of the window that holds no number would be saved with its last good value.
    if (TypedInputCheck::refuse(window()))
        return;
    Q_EMIT saveRequested();
}

void SaveToolbarButton::activate()
{
    if (isEnabled())
        requestSave();
    else if (m_explanation && m_explanation->isEnabled() && !MissingFieldsBanner::refuse(window()))
        TypedInputCheck::refuse(window());
}

bool SaveToolbarButton::acts() const
{
    return isEnabled()
        || (m_explanation && m_explanation->isEnabled()
            && (MissingFieldsBanner::naming(window()) || TypedInputCheck::firstMarked(window())));
}

void SaveToolbarButton::setDisabledState(bool disabled)
{
    setEnabled(!disabled);
    followToolbar();
}

void SaveToolbarButton::placeExplanation()
{
    // A disabled widget's keys never fire: the key that says why nothing is saved sits on the toolbar.
    delete m_explanation;
    m_explanation = nullptr;
    if (QWidget* toolbar = parentWidget()) {
        m_explanation = new QShortcut(QKeySequence::Save, toolbar);
        m_explanation->setContext(Qt::WindowShortcut);
        connect(m_explanation, &QShortcut::activated, this, &SaveToolbarButton::activate);
    }
    followToolbar();
}

void SaveToolbarButton::followToolbar()
{
    m_shortcut->setEnabled(isEnabled());
    // Only one of the two keys at a time, so that Ctrl+S is never ambiguous; a toolbar disabled
    // around the button (an issuing under way) stops both.
    if (m_explanation)
        m_explanation->setEnabled(!isEnabled() && parentWidget()->isEnabled());
}

void SaveToolbarButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        placeExplanation();
    else if (event->type() == QEvent::EnabledChange)
        followToolbar();
    QAbstractButton::changeEvent(event);
}

QSize SaveToolbarButton::sizeHint() const
{
    // The capsule keeps 6 points round it for its shadow.
    return PrimaryActionButtonStyle::labelSize(ButtonMnemonics::drawnTitle(*this), m_icon, font())
        + QSize(
            2 * PrimaryActionButtonStyle::horizontalPadding + 12, 2 * PrimaryActionButtonStyle::verticalPadding + 12);
}

void SaveToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PrimaryActionButtonStyle::paint(painter, rect(), ButtonMnemonics::drawnTitle(*this), m_icon, font(), isEnabled(), m_pressed.value());
}
