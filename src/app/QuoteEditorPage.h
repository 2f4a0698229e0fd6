// The quote editor pushed over the quote list of a window: the new-quote flow for a new quote or one
// for a client, the editor for a copy; each with the unsaved-changes guard that asks before the
// input is thrown away and at quit.
#pragma once

#include <QUuid>

#include <functional>

class Client;
class CompanyProfile;
class Quote;
class QWidget;
struct AppServices;

namespace QuoteEditorPage {

// `saved` runs with the saved quote's id when the list is to show it; `leave` takes the page off
// the list. `profile` may be null. A new quote's page shows `detail(quote)` once saved, where given.
QWidget* make(const AppServices& services, CompanyProfile* profile, Client* client, Quote* duplicateSource,
    std::function<void(const QUuid&)> saved, std::function<void()> leave,
    std::function<QWidget*(Quote&)> detail = {});

// A new quote for `client` pushed over the client's screen: in the client's own company, whichever
// company the window shows, with that company's `profile` (may be null). After the first save the
// page shows `detail(quote)` in place of the editor; `leave` takes the page away.
QWidget* makeForClient(const AppServices& services, Client& client, CompanyProfile* profile,
    std::function<QWidget*(Quote&)> detail, std::function<void()> leave);

} // namespace QuoteEditorPage
