// The place a new quote is written in: the quote editor, optionally for a client handed over, and
// after the first save the saved quote's detail screen in the same place. Leaving the editor
// without saving asks the presentation to close.
#pragma once

#include "company/scope/CompanyScope.h"
#include "quotes/views/QuoteEditorView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class Client;
class CompanyProfile;
class ObjectContext;
class Quote;
class UserDefaults;

class QuoteCaptureFlow : public QWidget
{
    Q_OBJECT

public:
    // Builds the detail screen of a saved quote; the application installs the quote detail here.
    using DetailScreen = std::function<QWidget*(Quote& quote)>;
    static void setDetailScreen(DetailScreen factory);

    // `profile` may be null; `prefilledClient` none for a plain new quote.
    QuoteCaptureFlow(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile, UserDefaults& defaults,
        Client* prefilledClient, ActiveCompany* activeCompany = nullptr, QWidget* parent = nullptr);

    // The detail screen of this flow alone, used instead of the one installed for every flow.
    void setOwnDetailScreen(DetailScreen factory) { m_ownDetailScreen = std::move(factory); }

    // The editor while no quote was saved; null afterwards.
    QuoteEditorView* editor() const { return m_editor; }
    // The detail screen once the quote was saved; null before.
    QWidget* detail() const { return m_detail; }
    Quote* savedQuote() const { return m_savedQuote; }
    bool dismissRequested() const { return m_dismissRequested; }

    // The editor's callbacks.
    void editorDidSave(const QUuid& id);
    void editorDidDismiss();

Q_SIGNALS:
    // The presentation that shows the flow is to close.
    void closeRequested();
    // The editor was replaced by the saved quote (without a detail screen, the flow closes instead).
    void quoteSaved(const QUuid& id);

private:
    ObjectContext& m_context;
    DetailScreen m_ownDetailScreen;
    QPointer<QuoteEditorView> m_editor;
    QWidget* m_detail = nullptr;
    Quote* m_savedQuote = nullptr;
    bool m_dismissRequested = false;
};
