// A row of mutually exclusive segments, one of them chosen.
#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

class SegmentedPicker : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedPicker(const QStringList& segments, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    void setSegmentText(int index, const QString& text);
    QToolButton* segment(int index) const;

Q_SIGNALS:
    // Only for a choice the user made.
    void segmentChosen(int index);

protected:
    // The track behind the segments; the chosen one stands on it as a white, outlined capsule.
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
    QList<QToolButton*> m_segments;
    int m_current = 0;
};
