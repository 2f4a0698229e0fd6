// The segmented control for the application's text size: three segments with a growing letter A,
// the chosen one on a raised pill that slides to a new choice. The choice is stored at once under
// "appTextSize", from where every window follows it.
#pragma once

#include "ui/AppTextSize.h"
#include "ui/views/AnimatedProgress.h"

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

class UserDefaults;

class TextSizePicker : public QWidget
{
    Q_OBJECT

public:
    explicit TextSizePicker(UserDefaults& defaults, QWidget* parent = nullptr);

    // The size the stored value stands for: 2 large, 1 larger, anything else standard.
    AppTextSize current() const;
    static AppTextSize sizeForStoredValue(int rawValue);
    // The letter size of a segment before the text-size factor.
    static double letterSize(AppTextSize size);
    QAbstractButton* segment(AppTextSize size) const;
    // Where the pill is drawn now (it slides between segments).
    QRectF pillRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh(bool animated);
    QRectF segmentRect(int index) const;

    UserDefaults& m_defaults;
    QList<QAbstractButton*> m_segments;
    QVariantAnimation m_pill { this };
    QRectF m_pillFrom;
    QRectF m_pillTo;
};
