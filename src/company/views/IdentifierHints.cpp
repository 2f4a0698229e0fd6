// The hints of the shared identifier checks.
#include "company/views/IdentifierHints.h"

#include "ui/views/StyledLabel.h"

#include <QLineEdit>

namespace IdentifierHints {

CaptionedField::HintKind severity(IdentifierChecks::Kind kind)
{
    // Refusing kinds map to the refusal colour, and a kind that is merely unusual maps to the
    // milder one.
    return IdentifierChecks::refuses(kind) ? CaptionedField::HintKind::refusal : CaptionedField::HintKind::unusual;
}

void prepare(CaptionedField* field, IdentifierChecks::Kind kind, const QStringList& more)
{
    field->keepHintRoomFor(IdentifierChecks::hintTexts(kind) + more);
    // The kind is stored as an int, so a reader of the property has to cast it back.
    field->setProperty(checkProperty, int(kind));
}

void prepare(QWidget* box, StyledLabel* line, IdentifierChecks::Kind kind, const QStringList& more)
{
    line->setWordWrap(true);
    line->keepRoomFor(IdentifierChecks::hintTexts(kind) + more);
    line->setColor(CaptionedField::hintColor(severity(kind)));
    box->setProperty(checkProperty, int(kind));
    box->setProperty(hintLineProperty, QVariant::fromValue<QObject*>(line));
}

StyledLabel* attachLine(QLineEdit* box, IdentifierChecks::Kind kind)
{
    // The label has no parent yet and is owned by nobody until the caller puts it into a layout.
    auto* line = new StyledLabel(QString(), { TextStyle::Caption }, CaptionedField::hintColor(severity(kind)));
    prepare(box, line, kind);
    const auto follow = [box, line, kind] {
        show(line, kind, IdentifierChecks::hint({ kind, box->objectName(), QString(), box->text() }));
    };
    // textChanged reports later changes only, so text already in the box is judged here once.
    follow();
    // With the line as the connection's context, deleting the line also ends the calls into it.
    QObject::connect(box, &QLineEdit::textChanged, line, follow);
    return line;
}

void show(CaptionedField* field, const IdentifierChecks::Field& checked)
{
    show(field, checked.kind, IdentifierChecks::hint(checked));
}

void show(CaptionedField* field, IdentifierChecks::Kind kind, const std::optional<QString>& hint)
{
    field->setHint(hint, severity(kind));
}

void show(StyledLabel* line, IdentifierChecks::Kind kind, const std::optional<QString>& hint)
{
    line->setColor(CaptionedField::hintColor(severity(kind)));
    line->setText(hint.value_or(QString()));
    // Visibility follows the optional and not the text, so a hint that is present but empty would
    // still show the line.
    line->setVisible(hint.has_value());
}

} // namespace IdentifierHints
