// The e-mail check the host hands the feedback form: the package calls no code of the host, so the
// host puts its own check on the box, and the box says what every form of the host says of an address,
// in the same words and colour, beneath it in a line that keeps their room from the start. Without a
// check installed the box asks only for the shape the server takes.
#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace PellaroEmailCheck {

struct Check
{
    // Puts the check on the box and returns the line beneath it that shows the check's words.
    std::function<QWidget*(QLineEdit* box)> attach;
    // Whether an address passes the check; a required address must.
    std::function<bool(const QString& text)> accepts;
};

// Replaces the check the forms opened from now on take; an empty one removes it.
void install(Check check);
const Check& installed();

} // namespace PellaroEmailCheck
