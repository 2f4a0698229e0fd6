// The hints of the shared identifier checks beneath the fields of every form that takes an
// identifier: the same words, one colour per severity, and the room of every hint the field may
// show kept from the start, so that nothing below the field moves when one comes or goes.
#pragma once

#include "model/IdentifierChecks.h"
#include "ui/views/CaptionedField.h"

#include <QStringList>

#include <optional>

class QLineEdit;
class QWidget;
class StyledLabel;

namespace IdentifierHints {

// What a field's hint weighs: a value no form keeps refuses the save, any other unusual value is
// asked about once.
CaptionedField::HintKind severity(IdentifierChecks::Kind kind);

// The names of the dynamic properties by which a box says which check it is under and which line
// shows that check's hint.
inline constexpr const char* checkProperty = "identifierCheck";
inline constexpr const char* hintLineProperty = "identifierHintLine";

// The field takes its hints from the check of `kind`; its line keeps the room of them and of `more`
// (texts the form itself may show there).
void prepare(CaptionedField* field, IdentifierChecks::Kind kind, const QStringList& more = {});
// The same for a box with a line of its own beneath it.
void prepare(QWidget* box, StyledLabel* line, IdentifierChecks::Kind kind, const QStringList& more = {});

// A line of its own beneath a plain box of a form that does not build its fields from these controls
// (the feedback form): prepared for `kind`, showing the hint of the box's text as it changes. The
// caller puts it beneath the box.
StyledLabel* attachLine(QLineEdit* box, IdentifierChecks::Kind kind);

// Shows the hint of the field's text, or none, in the colour of the check's severity.
void show(CaptionedField* field, const IdentifierChecks::Field& checked);
void show(CaptionedField* field, IdentifierChecks::Kind kind, const std::optional<QString>& hint);
void show(StyledLabel* line, IdentifierChecks::Kind kind, const std::optional<QString>& hint);

} // namespace IdentifierHints
