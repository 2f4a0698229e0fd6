// One card of a group of which the user picks exactly one, like a radio group: symbol, title and
// subtitle, and a radio mark; the whole card is the click target.
#pragma once

#include "ui/views/AnimatedProgress.h"
#include "ui/views/ChoiceRowContent.h"
#include "ui/views/WrappingButton.h"

#include <QPointer>
#include <QVariant>

#include <memory>

class SelectionBinding;
class StyledLabel;
class SymbolView;

class ModernOptionCard : public WrappingButton
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 10;
    static constexpr int padding = 12;
    static constexpr int spacing = 12;
    static constexpr int iconColumnWidth = 28;
    static constexpr int radioSize = 20;

    ModernOptionCard(const QString& titleKey, const QString& subtitleKey, const QString& icon, const QVariant& value,
        SelectionBinding* selection, QWidget* parent = nullptr);

    const QVariant& value() const { return m_value; }
    bool isSelected() const;

    SymbolView* icon() const { return m_content->icon; }
    StyledLabel* title() const { return m_content->title; }
    StyledLabel* subtitle() const { return m_content->subtitle; }
    // Where the radio mark is drawn, in the card's coordinates.
    QRect radioRect() const;
    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void selectionDidChange();

    QVariant m_value;
    QPointer<SelectionBinding> m_selection;
    std::unique_ptr<ChoiceRowContent> m_content;
    AnimatedProgress m_progress;
};
