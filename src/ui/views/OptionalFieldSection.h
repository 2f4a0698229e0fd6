// A framed group around a field the user added: a heading with an optional caption and a remove
// button that hides the field again.
#pragma once

#include <QWidget>

class QVBoxLayout;
class StyledLabel;
class SymbolButton;

class OptionalFieldSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 10;
    static constexpr int padding = 12;
    static constexpr int contentSpacing = 10;

    // The section takes ownership of the content.
    OptionalFieldSection(
        const QString& titleKey, const QString& captionKey, QWidget* content, QWidget* parent = nullptr);

    StyledLabel* title() const { return m_title; }
    StyledLabel* caption() const { return m_caption; }
    SymbolButton* removeButton() const { return m_remove; }
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledLabel* m_title;
    StyledLabel* m_caption = nullptr;
    SymbolButton* m_remove;
    QWidget* m_content;
};
