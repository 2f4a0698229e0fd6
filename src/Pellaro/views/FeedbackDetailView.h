// One feedback entry in full, as a sheet: status, votes, date, title, description and the team's
// answer. It shows the copy it was given and sends nothing.
#pragma once

#include "Pellaro/FeedbackItem.h"

#include <QDialog>

#include <optional>

class QLabel;

class FeedbackDetailView : public QDialog
{
    Q_OBJECT

public:
    FeedbackDetailView(const FeedbackItem& item, std::optional<QColor> accentColor, QWidget* parent = nullptr);

    // Day, abbreviated month and year in German, no time.
    static QString shortDate(double secondsSince1970);

    const FeedbackItem& item() const { return m_item; }
    QLabel* votesLabel() const { return m_votes; }
    QWidget* answerBlock() const { return m_answer; }
    QLabel* answerDateLabel() const { return m_answerDate; }

private:
    FeedbackItem m_item;
    QLabel* m_votes = nullptr;
    QWidget* m_answer = nullptr;
    QLabel* m_answerDate = nullptr;
};
