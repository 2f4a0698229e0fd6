// A settings row that runs an action: a white symbol on a coloured tile, a title over a subtitle,
// and a chevron; the whole row is the click target.
#pragma once

#include "ui/views/WrappingButton.h"

#include <QColor>

class StyledLabel;

class SettingsActionRow : public WrappingButton
{
    Q_OBJECT

public:
    static constexpr int tileSize = 36;

    // Title and subtitle are keys of the string tables; a click emits clicked().
    SettingsActionRow(const QString& icon, const QColor& iconColor, const QString& titleKey, const QString& subtitleKey,
        QWidget* parent = nullptr);

    QString titleText() const;
    QString subtitleText() const;
    const QString& icon() const { return m_icon; }
    // A disabled row is drawn at half opacity.
    double drawnOpacity() const { return isEnabled() ? 1.0 : 0.5; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_icon;
    QColor m_iconColor;
    StyledLabel* m_title;
    StyledLabel* m_subtitle;
};
