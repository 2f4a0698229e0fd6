// One tappable row of the delivery notes card: symbol, title, subtitle and a chevron. (The hint why
// no delivery note can be made yet is DeliveryNoteHintRow.)
#pragma once

#include <QAbstractButton>

class StyledLabel;
class SymbolView;

class DeliveryNoteActionRow : public QAbstractButton
{
    Q_OBJECT

public:
    // `titleKey` and `subtitleKey` go through the string tables.
    DeliveryNoteActionRow(const QString& symbol, const QString& titleKey, const QString& subtitleKey,
        QWidget* parent = nullptr);

    QString titleText() const;
    QString subtitleText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the texts shortened with "…" to the width the row leaves them.
    void elideTexts();

    QString m_titleText;
    QString m_subtitleText;
    StyledLabel* m_title;
    StyledLabel* m_subtitle;
    bool m_hovered = false;
};
