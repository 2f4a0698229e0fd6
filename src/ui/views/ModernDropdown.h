// A labelled box that picks one option out of a list through a pop-up menu; the box always shows
// the text of the current selection and the menu marks the option of the same identity.
#pragma once

#include "ui/views/CaptionedField.h"

#include <QVariant>

#include <functional>

class QMenu;
class StyledLabel;
class SymbolView;

class ModernDropdown : public CaptionedField
{
    Q_OBJECT

public:
    using LabelForOption = std::function<QString(const QVariant&)>;
    using Identity = std::function<QVariant(const QVariant&)>;

    // The identity defaults to the option itself.
    ModernDropdown(const QString& titleKey, const QVariantList& options, const QVariant& selection,
        LabelForOption labelForOption, Identity identity = {}, QWidget* parent = nullptr);

    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& selection);
    const QVariantList& options() const { return m_options; }
    void setOptions(const QVariantList& options);
    // The text in the box: the label of the current selection.
    QString shownText() const;

    // Fills a menu with one item per option in order, one checked: the selection, else the first option
    // of its identity.
    void populateMenu(QMenu& menu);
    // Opens the menu under the box.
    void openMenu();

Q_SIGNALS:
    void selectionChanged(const QVariant& selection);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariant identityOf(const QVariant& option) const;

    QVariantList m_options;
    QVariant m_selection;
    LabelForOption m_labelForOption;
    Identity m_identity;
    StyledLabel* m_text;
    SymbolView* m_chevron;
};
