// The banner that names the required fields still empty.
#include "ui/views/MissingFieldsBanner.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"

#include <QVBoxLayout>

MissingFieldsBanner::MissingFieldsBanner(const QStringList& missingFields, QWidget* parent)
    : FormBanner(3, parent)
{
    column()->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Pflichtfelder fehlen")),
        { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary()));
    m_message = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    m_message->setWordWrap(true);
    column()->addWidget(m_message);
    setMissingFields(missingFields);
}

QString MissingFieldsBanner::message(const QStringList& missingFields)
{
    QStringList names;
    for (const QString& field : missingFields)
        names.append(LocalizedStrings::text(field));
    return LocalizedStrings::format(
        QStringLiteral("Um speichern zu können, füllen Sie bitte: %@"), { names.join(QStringLiteral(", ")) });
}

void MissingFieldsBanner::setMissingFields(const QStringList& missingFields)
{
    m_missingFields = missingFields;
    m_message->setText(message(missingFields));
    setVisible(!missingFields.isEmpty());
}
