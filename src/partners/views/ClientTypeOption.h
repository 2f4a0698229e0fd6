// One of the two choices of the client type ("Privatperson", "Unternehmen"): symbol and title centred
// on a rounded card tinted in the accent colour while chosen.
#pragma once

#include <QAbstractButton>

class ClientTypeOption : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 10;
    static constexpr int verticalPadding = 14;
    static constexpr int spacing = 10;

    ClientTypeOption(const QString& titleKey, const QString& symbol, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_symbol;
    bool m_selected = false;
};
