// The wizard's first step: a dashed card that asks for the CSV file and offers the template.
#pragma once

#include <QWidget>

class ModernActionButton;
class QPushButton;

class CSVImportFileStep : public QWidget
{
    Q_OBJECT

public:
    explicit CSVImportFileStep(QWidget* parent = nullptr);

    ModernActionButton* chooseButton() const { return m_choose; }
    QPushButton* templateButton() const { return m_template; }

Q_SIGNALS:
    void chooseFileRequested();
    void templateRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_card;
    ModernActionButton* m_choose;
    QPushButton* m_template;
};
