// A row of mutually exclusive segments.
#include "ui/views/SegmentedPicker.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/ScaledFont.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

SegmentedPicker::SegmentedPicker(const QStringList& segments, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        auto* button = new QToolButton;
        button->setText(segments.at(i));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        AppScaledFontModifier::apply(button, { TextStyle::Subheadline });
        m_group->addButton(button, int(i));
        m_segments.append(button);
        row->addWidget(button);
    }
    m_group->setExclusive(true);
    if (!m_segments.isEmpty())
        m_segments.first()->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_current = id;
        Q_EMIT segmentChosen(id);
    });
}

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
    return m_segments.value(index);
}
