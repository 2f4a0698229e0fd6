// The dashboard's banner slot about the other companies of the store. No condition of the system
// turns it on, so it stays hidden; its look is ready for the day one does.
#pragma once

#include <QPointer>
#include <QWidget>

class ObjectContext;

class OtherCompaniesBanner : public QWidget
{
    Q_OBJECT

public:
    explicit OtherCompaniesBanner(ObjectContext& viewContext, QWidget* parent = nullptr);

    bool isShown() const { return m_isShown; }
    // How often the banner looked at the store again (when shown, and on each change of it).
    int evaluationCount() const { return m_evaluations; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void evaluate();

    QWidget* m_banner;
    bool m_isShown = false;
    int m_evaluations = 0;
};
