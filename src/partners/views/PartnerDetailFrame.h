// The frame the client and supplier details share: the toolbar with the partner's name, "Löschen"
// and "Bearbeiten" above the scrolled page, the editor that replaces the page in place, the one open
// alert, the header box with its figures, and the leaving once the partner is gone.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class CardContainer;
class ModernActionButton;
class ObjectContext;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class RoundedBox;
class StyledLabel;

class PartnerDetailFrame : public QWidget
{
    Q_OBJECT

public:
    ModernActionButton* editButton() const { return m_edit; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* content() const { return m_content; }
    // The open confirmation or refusal, while one shows.
    QMessageBox* openAlert() const { return m_alert; }
    // The card with the given object name, none when it is not shown.
    CardContainer* card(const QString& name) const;

    // "Bearbeiten": the partner's editor in place of the page.
    virtual void showEditor() = 0;

Q_SIGNALS:
    // The partner was deleted or trashed, here or elsewhere: the screen is to be left.
    void closeRequested();

protected:
    // The header box: its row of identity and figures, and the row the figures go into.
    struct Header
    {
        RoundedBox* box = nullptr;
        QHBoxLayout* row = nullptr;
        QHBoxLayout* stats = nullptr;
    };

    // `removeName` names the "Löschen" button for lookups; empty leaves it unnamed.
    PartnerDetailFrame(ObjectContext& context, const QString& removeName, const QString& editName, QWidget* parent);

    virtual bool isGone() const = 0;
    // Draws the page anew; `toTop` starts it scrolled to the top.
    virtual void rebuild(bool toTop) = 0;
    // "Löschen": the screen's confirmation or refusal.
    virtual void requestRemoval() = 0;

    ObjectContext& context() const { return m_context; }
    ModernActionButton* removeButton() const { return m_remove; }
    StyledLabel* titleLabel() const { return m_title; }
    QWidget* openEditorPage() const { return m_editor; }
    bool isCompact() const { return width() > 0 && width() < 700; }
    int pageMargin() const { return isCompact() ? 16 : 24; }

    // The tinted box with the accent's fill and border at the given strengths; the caller fills its
    // row and ends it with the figures, which `addStat` adds.
    static Header header(const QString& objectName, qreal fillOpacity, qreal borderOpacity);
    static void addStat(QHBoxLayout* stats, const QString& value, const char* label);

    // Shows the page's new content; with `keepScrolled` the page stays where it was scrolled to.
    void showContent(QWidget* content, bool keepScrolled);
    // Closes the open alert and remembers the new one.
    void showAlert(QMessageBox* alert);
    // Shows the editor in place of the page, until `closeEditor`.
    void openEditor(QWidget* editor);
    // Back to the page; the editor is forgotten at once, so "Bearbeiten" right after opens a new one.
    void closeEditor();
    // A change of the partner: the screen leaves once it is gone (looking again after a rolled-back
    // deletion), unless its editor holds input, and draws anew while the page shows.
    void modelChanged();

private:
    bool editorHoldsInput() const;

    ObjectContext& m_context;
    QStackedWidget* m_pages;
    QWidget* m_main;
    StyledLabel* m_title;
    ModernActionButton* m_remove;
    ModernActionButton* m_edit;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<QMessageBox> m_alert;
    bool m_closing = false;
};
