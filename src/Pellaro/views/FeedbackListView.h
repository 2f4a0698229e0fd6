// The entries of one kind: new answers first, then status sections that fold, a search that ignores
// case and diacritics, a refresh button, a vote button on every wish, and the loading, empty and
// error states.
#pragma once

#include "Pellaro/FeedbackItem.h"
#include "Pellaro/FeedbackSection.h"
#include "Pellaro/views/FeedbackDetailView.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class FeedbackStore;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class FeedbackListView : public QWidget
{
    Q_OBJECT

public:
    enum class Content { loading, empty, error, noResults, list };

    FeedbackListView(FeedbackKind kind, FeedbackStore& store, QWidget* parent = nullptr);

    FeedbackKind kind() const { return m_kind; }
    void setKind(FeedbackKind kind);

    // ---- What is shown
    Content content() const { return m_content; }
    bool isSearching() const;
    QList<FeedbackSection> visibleSections() const;
    QList<FeedbackItem> newResponses() const;
    bool isExpanded(const FeedbackSection& section) const;
    // A term passes where it occurs in the title or the description, ignoring case and diacritics.
    static bool matches(const FeedbackItem& item, const QString& term);
    static QString folded(const QString& text);
    static QString responseReason(const FeedbackItem& item);

    // ---- Actions
    void setSearchTerm(const QString& term);
    void toggleExpansion(const QString& sectionId);
    void openDetail(const FeedbackItem& item);
    void refresh();
    void retry();

    QLineEdit* searchField() const { return m_search; }
    QPushButton* refreshButton() const { return m_refresh; }
    QWidget* listContent() const { return m_rows; }
    FeedbackDetailView* detailSheet() const { return m_detail; }

private:
    void rebuild();
    QWidget* entryRow(const FeedbackItem& item, QWidget* parent);
    QWidget* newResponseRow(const FeedbackItem& item, QWidget* parent);
    QWidget* sectionHeader(const FeedbackSection& section, QWidget* parent);

    FeedbackKind m_kind;
    FeedbackStore& m_store;
    QString m_searchTerm;
    QHash<QString, bool> m_expansionOverrides;
    Content m_content = Content::empty;
    QPointer<FeedbackDetailView> m_detail;
    QLineEdit* m_search;
    QPushButton* m_refresh;
    QStackedWidget* m_stack;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;
    QLabel* m_errorTitle;
    QLabel* m_noResults;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    QHash<Content, QWidget*> m_pages;
};
