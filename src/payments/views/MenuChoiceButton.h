// A compact menu whose face is the current choice's text followed by an up-down chevron; each item
// shows a check mark while it is the current choice. It keeps its own width instead of stretching.
#pragma once

#include <QAbstractButton>
#include <QStringList>

class QMenu;

class MenuChoiceButton : public QAbstractButton
{
    Q_OBJECT

public:
    // `items` are the item texts in order; `faces` (when given) what the face shows for each.
    MenuChoiceButton(const QStringList& items, const QStringList& faces = {}, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QMenu* menu() const { return m_menu; }
    QString faceText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // Only for a choice the user made, also when it is the current one.
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_items;
    QStringList m_faces;
    QMenu* m_menu;
    int m_current = 0;
};
