// The look of the feedback screens' own controls, in the measures of the host's forms: buttons on a
// rounded face (the default action filled with the accent, the others lightly filled and outlined),
// text fields in a rounded, lightly filled box whose border takes the accent while typing goes there,
// captions over the form's sections and the kinds' tabs as one segmented control. The package calls
// no code of the host, so the measures live here; the accent comes from the configuration.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QPushButton;
class QTabBar;
class QWidget;

namespace PellaroLook {

// The default action of a screen: filled with the accent, white text.
void setPrimary(QPushButton* button, const QColor& accent);
// Every other action: a light fill, a thin outline and the text colour.
void setSecondary(QPushButton* button);
// A line edit or plain text edit in the rounded box; a group box's own frame gives way to a caption.
QString fieldStyleSheet(const QColor& accent, const QWidget* widget);
// The section captions of a form built from group boxes.
QString sectionStyleSheet(const QWidget* widget);
// Tabs drawn as the segments of one rounded control, the chosen one raised on white.
void setSegmented(QTabBar* tabs);

} // namespace PellaroLook
