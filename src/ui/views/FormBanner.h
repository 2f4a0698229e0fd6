// The look the form banners share: an orange warning triangle beside a column of texts in a
// tinted, framed box that spans the available width.
#pragma once

#include <QWidget>

class QVBoxLayout;
class SymbolView;

class FormBanner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 10;
    static constexpr int padding = 12;
    static constexpr int spacing = 10;

    FormBanner(int columnSpacing, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    SymbolView* icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    SymbolView* m_icon;
};
