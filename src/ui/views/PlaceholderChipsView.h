// The placeholders available under a document-text or e-mail field as chips; a click copies the
// placeholder to the clipboard and confirms the copy on the chip for a moment.
#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class PlaceholderChip;
class StyledLabel;

class PlaceholderChipsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int confirmationMs = 1500;

    // Title and hint come localised from the caller.
    PlaceholderChipsView(
        const QString& title, const QString& hint, const QStringList& tokens, QWidget* parent = nullptr);

    const std::optional<QString>& copiedToken() const { return m_copiedToken; }
    const QList<PlaceholderChip*>& chips() const { return m_chips; }
    StyledLabel* title() const { return m_title; }
    StyledLabel* hint() const { return m_hint; }
    void copy(const QString& token);

private:
    void setCopiedToken(const std::optional<QString>& token);

    std::optional<QString> m_copiedToken;
    QList<PlaceholderChip*> m_chips;
    StyledLabel* m_title;
    StyledLabel* m_hint;
};
