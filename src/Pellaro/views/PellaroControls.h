// The look of the feedback screens' own controls, in the measures of the host's forms: buttons on a
// rounded face (the default action filled with the accent, the others lightly filled and outlined),
// text fields in a rounded, lightly filled box whose border takes the accent while typing goes there,
// captions over the form's sections and the kinds' tabs as one segmented control. The package calls
// no code of the host, so the measures live here; the accent comes from the configuration.
#pragma once

#include <QColor>
#include <QIcon>
#include <QMessageBox>
#include <QString>

#include <optional>

class QProgressBar;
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
// Tells a host's focus indicator, by the dynamic property hosts read, that the field is drawn with
// the rounded box's corners, so a ring drawn round it follows them instead of squaring them off.
void setRoundedField(QWidget* field);
// A progress bar in the host's look: a thin rounded track that the accent fills, also while busy.
void setProgressBar(QProgressBar* bar, const QColor& accent);
// The section captions of a form built from group boxes.
QString sectionStyleSheet(const QWidget* widget);
// The chevron of a section that folds: pointing right while folded, down while open.
QIcon disclosureIcon(bool open, const QColor& colour);
// Tabs drawn as the segments of one rounded control, the chosen one raised on white.
void setSegmented(QTabBar* tabs);
// An alert in the look of the host's: the symbol of its kind drawn in its tint (the accent for
// information, orange for a warning) in place of the platform's, the message semibold over a quieter
// informative text, a readable width, and its buttons in the actions' look (a lone one or the
// confirming one filled), the title bar naming the application and the body saying the title. Roles
// and answers stay the box's own; call it once the texts and buttons are set.
void setAlert(QMessageBox* box, const QColor& accent);
// The symbol an information or warning alert shows; null for other kinds, which keep the platform's.
QPixmap alertSymbol(QMessageBox::Icon icon, const QColor& accent, qreal devicePixelRatio);
inline constexpr int alertSymbolEdge = 40;
// The warning triangle of a placeholder for content that is not available, as an outline in the
// given colour.
QPixmap unavailableSymbol(const QColor& colour, qreal devicePixelRatio);
inline constexpr int unavailableSymbolEdge = 48;
// The secondary text colour of the widget's palette.
QColor secondaryTextColour(const QWidget* widget);

} // namespace PellaroLook
