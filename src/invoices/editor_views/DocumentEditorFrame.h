// The frame the invoice, quote and recurring-template editors share: the toolbar with the title,
// "Abbrechen" and the save button, the scrolling form whose two card columns stand one above the
// other in a narrow window, the banners of what is missing and of the record changed elsewhere, the
// one alert a screen shows at a time, and the pickers its cards open. The frame follows the
// screen's width, tells each showing of the screen to the editor and each change of its answer
// about unsaved input to the guard, and leaves the screen the host's way.
#pragma once

#include "catalog/UnitCreationRequest.h"
#include "company/scope/CompanyScope.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ActiveCompany;
class CardContainer;
class CatalogItem;
struct FieldRefusals;
class DiscountFieldRow;
struct EInvoiceAmounts;
class Client;
class LineItemListView;
class CompanyProfile;
class CompanyScope;
class FormNoticeBand;
class LineItemEditing;
class MissingFieldsBanner;
class ModernTextArea;
class ObjectContext;
class ProfileIncompleteBanner;
class QFrame;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SaveToolbarButton;
class StyledLabel;
class UnitCreationSheet;
class UserDefaults;

class DocumentEditorFrame
{
public:
    // Picks catalog items for the positions; returns at once, the picked items arrive through the
    // callback (none when cancelled).
    // Offers the catalog items of the document's company, whichever company the window shows.
    using CatalogPicker = std::function<void(
        QWidget* anchor, const CompanyScope& scope, std::function<void(QList<const CatalogItem*>)> picked)>;

    // What the window hands each editor it opens: its store context, the company it shows (the
    // profile may be null) and the user's defaults.
    struct Services
    {
        ObjectContext& context;
        CompanyScope scope;
        CompanyProfile* profile;
        UserDefaults& defaults;
    };

    struct Setup
    {
        // The save button and its Ctrl+S.
        std::function<void()> save {};
        // With it, the banner that asks for the company's tax identifiers stands above the form and
        // its button runs this.
        std::function<void()> openProfile {};
        // What stands first on the form, above the banners (the company line); none when it gives null.
        std::function<QWidget*(QWidget* content)> header {};
        // Runs at every showing of the screen: the editor fills its form on the first.
        std::function<void()> appear {};
        // The editor's answer whether its input is unsaved, and the screen's signal that tells a
        // new answer to the guard (see updateHasChanges).
        std::function<bool()> hasChanges {};
        std::function<void(bool)> hasChangesChanged {};
        // How the host takes the screen away; without it, leaving closes the screen's window.
        std::function<void()> dismiss {};
    };

    // Builds the frame into `screen`, which has no layout yet.
    DocumentEditorFrame(QWidget& screen, Setup setup);
    ~DocumentEditorFrame();
    DocumentEditorFrame(const DocumentEditorFrame&) = delete;
    DocumentEditorFrame& operator=(const DocumentEditorFrame&) = delete;

    StyledLabel* titleLabel() const { return m_title; }
    QPushButton* cancelButton() const { return m_cancel; }
    SaveToolbarButton* saveButton() const { return m_save; }
    // The banner with what is still missing; the editor fills and shows it.
    MissingFieldsBanner* missingFieldsBanner() const { return m_missingBanner; }
    // The band above the form for what comes up while the user works there (the banner of the
    // record gone elsewhere, which the host installs): it moves no field.
    FormNoticeBand* noticeBand() const { return m_noticeBand; }
    // Only with `Setup::openProfile`; the editor shows it while the profile lacks what it asks for.
    ProfileIncompleteBanner* profileBanner() const { return m_profileBanner; }
    // The banner lists what is missing, and the save waits until nothing is, and while `saveWaits`.
    void showMissing(const QStringList& missing, bool saveWaits = false);
    // The same for refusals that name wrong values besides the empty fields.
    void showRefusals(const FieldRefusals& refusals, bool saveWaits = false);
    // Tells `Setup::hasChangesChanged` the editor's answer when it differs from the one told last
    // (at first: no changes).
    void updateHasChanges();
    // Leaves the screen without saving, by `Setup::dismiss` when given.
    void leave() const;
    QVBoxLayout* leftColumn() const { return m_left; }
    QVBoxLayout* rightColumn() const { return m_right; }

    // A card with an empty content column at the end of `column`, found again by its title.
    CardContainer* addCard(QVBoxLayout* column, const QString& title, const QString& icon);
    // The card "Notizen": the text above the positions and the text below the totals.
    struct Notes
    {
        CardContainer* card = nullptr;
        ModernTextArea* header = nullptr;
        ModernTextArea* footer = nullptr;
        // Shows the document's texts; an area that already shows its text keeps its cursor.
        void show(const QString& headerText, const QString& footerText) const;
    };
    Notes addNotesCard(QVBoxLayout* column);
    CardContainer* card(const QString& title) const;
    // A card at the end of the left column that comes and goes with what the user types: where the
    // columns stand one above the other it stands at the end of the right one, below which nothing
    // moves when it appears.
    void keepLastWhenStacked(CardContainer* card);
    // A card of the right column that the work comes to right after a card of the left one (the
    // positions after the client): Tab goes there next, and where the columns stand one above the
    // other it stands right below that card.
    void placeNextTo(CardContainer* card, CardContainer* after);
    // Tab and Shift+Tab on the screen: every control in reading order, toolbar first, then the left
    // column and the right one. The screen's own focusNextPrevChild hands over to this.
    bool focusNextPrevChild(bool next);
    // The size classes of the screen's width: compact cards and insets below 700 pixels, the columns
    // stacked below 980. Runs at each new size of the screen.
    void fitToWidth(int width);

    // A new window-modal alert on the screen that deletes itself when closed, in place of the one
    // shown before; the caller adds the buttons and opens it.
    QMessageBox* replaceAlert(QMessageBox::Icon icon, const QString& title, const QString& text);
    QMessageBox* alert() const { return m_alert; }

    // The form's header: the line naming the document's company (with `activeCompany`, while the
    // user keeps several).
    static QWidget* companyHeader(QWidget* content, ActiveCompany* activeCompany, const CompanyScope& documentCompany);
    // The thin line between the toolbar and the form, and between rows of a card.
    static QFrame* divider(QWidget* parent);
    // The document discount's row says when a fixed discount exceeds what it is taken from and how
    // much is taken instead; nothing while the document's figures are withheld.
    static void showCappedDiscount(
        DiscountFieldRow* row, const EInvoiceAmounts& amounts, bool isPercentage, double value, bool withheld);
    // Leaves the screen without saving: `dismiss` when given, otherwise its window closes.
    static void leave(QWidget& screen, const std::function<void()>& dismiss);
    // "Kunde", then "Positionen", for what a document lacks before it can be saved.
    static QStringList missingDocumentFields(bool hasClient, bool hasPositions);
    // The client picker as a sheet on the screen; every selection goes to `chosen` at once.
    static void pickClient(
        QWidget& screen, const Services& services, Client* selected, std::function<void(Client*)> chosen);
    // The catalog's picker, which the application installs for every document editor; none: the
    // positions' catalog button opens nothing.
    static void setCatalogPicker(CatalogPicker picker);
    // Runs the picker, if any; the picked items reach `add` only while the screen lives.
    static void pickCatalogItems(
        const CatalogPicker& picker, QWidget& screen, const CompanyScope& scope,
        std::function<void(const QList<const CatalogItem*>&)> add);
    // The same with the installed picker.
    static void pickCatalogItems(
        QWidget& screen, const CompanyScope& scope, std::function<void(const QList<const CatalogItem*>&)> add);
    // The sheet on the screen that creates an own unit when a row of `list` asks for one: `apply`
    // gives the unit to that row, and the list offers it from then on.
    static UnitCreationSheet* unitCreation(QWidget& screen, ObjectContext& context, LineItemListView* list,
        CompanyProfile* profile, std::function<void(const UnitCreationRequest&, const QString& unit)> apply);
    // A unit created for a position's request: that position takes it; no target, or an unknown
    // one, changes nothing.
    static void applyCreatedUnit(LineItemEditing& editor, const UnitCreationRequest& request, const QString& unit);
    // No profile, or a non-Swiss profile with neither tax number nor VAT ID.
    static bool isProfileIncomplete(const CompanyProfile* profile);

private:
    QWidget& m_screen;
    Setup m_setup;
    StyledLabel* m_title = nullptr;
    QPushButton* m_cancel = nullptr;
    SaveToolbarButton* m_save = nullptr;
    ProfileIncompleteBanner* m_profileBanner = nullptr;
    MissingFieldsBanner* m_missingBanner = nullptr;
    FormNoticeBand* m_noticeBand = nullptr;
    QWidget* m_columns = nullptr;
    QWidget* m_leftWidget = nullptr;
    QList<CardContainer*> m_lastWhenStacked;
    // Cards of the right column and the left-column card each follows, for the stacked columns.
    QList<std::pair<CardContainer*, CardContainer*>> m_nextTo;
    QVBoxLayout* m_left = nullptr;
    QVBoxLayout* m_right = nullptr;
    QVBoxLayout* m_form = nullptr;
    QList<CardContainer*> m_cards;
    QPointer<QMessageBox> m_alert;
    // Watches the screen for its showings and new sizes.
    QObject* m_screenEvents = nullptr;
    // Whether the screen was shown before: its first showing puts the focus in the first field.
    bool m_shown = false;
    // The answer about unsaved input told last.
    bool m_toldHasChanges = false;
};
