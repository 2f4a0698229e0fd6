// Small pieces the client and supplier forms share: their titled cards, the menu pickers in their
// field boxes, hint lines and dividers.
#pragma once

#include <QString>

class CardContainer;
class FormNoticeBand;
class ModernMenuField;
class QComboBox;
class QFrame;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SaveToolbarButton;
class StyledLabel;

namespace PartnerFormControls {

constexpr int sectionSpacing = 20;

// An editor's page: the toolbar with title, "Abbrechen" and Save above a divider, and below it a
// scrolling column at most 900 wide, centred, 24 in from the edges, its blocks 20 apart.
struct FormPage
{
    QPushButton* cancel = nullptr;
    SaveToolbarButton* save = nullptr;
    // Between the toolbar and the form, for what comes up while the user works in the form.
    FormNoticeBand* band = nullptr;
    QVBoxLayout* column = nullptr;
};
FormPage formPage(QWidget* owner, const QString& title);

// A titled card whose fields stand 14 apart in its content column.
CardContainer* card(const QString& titleKey, const QString& icon);
// A frameless menu picker in body size that takes the whole width of its box.
QComboBox* menuPicker();
// The labelled box with symbol around a picker.
ModernMenuField* menuField(const QString& labelKey, const QString& icon, QComboBox* picker);
// Selects the entry carrying the value; an unknown value selects nothing.
void selectValue(QComboBox* picker, const QString& value);
// A wrapped caption-size line in the secondary colour, its text looked up in the string tables.
StyledLabel* hint(const QString& key);
// A thin horizontal line in the border colour.
QFrame* divider();

} // namespace PartnerFormControls
