// The discard question of the unsaved-changes guard, as the tests of editors find and answer it.
#pragma once

#include "TestSupport.h"

#include "ui/views/UnsavedChangesGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace UnsavedChangesQuestion {

// The question shown over the window of `widget`, waiting for it; null when none came.
inline QMessageBox* shown(const QWidget* widget, int timeoutMs = 2000)
{
    QMessageBox* found = nullptr;
    TestSupport::waitUntil(
        [&] {
            found = widget->window()->findChild<QMessageBox*>(QStringLiteral("unsavedChangesConfirmation"));
            return found && found->isVisible();
        },
        timeoutMs);
    return found && found->isVisible() ? found : nullptr;
}

// Whether a question is open anywhere.
inline bool isOpen()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("unsavedChangesConfirmation") && top->isVisible())
            return true;
    }
    return false;
}

// Clicks the button of the role: DestructiveRole throws the input away, RejectRole keeps editing.
inline void answer(QMessageBox* box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "the question has no button of that role";
}

// The ways a user leaves a sheet without saving.
enum class Way { cancelButton, escape, closeButton };

inline const char* name(Way way)
{
    switch (way) {
    case Way::cancelButton:
        return "Abbrechen";
    case Way::escape:
        return "Escape";
    case Way::closeButton:
        return "close button";
    }
    return "";
}

// The sheet's own "Abbrechen".
inline QAbstractButton* cancelButton(const QWidget* sheet)
{
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>()) {
        // The text as it reads, without the letter marked for Alt.
        if (QString(button->text()).remove(QLatin1Char('&')) == QStringLiteral("Abbrechen") && button->isVisible() && button->window() == sheet->window())
            return button;
    }
    return nullptr;
}

inline void leave(QWidget* sheet, Way way)
{
    switch (way) {
    case Way::cancelButton:
        if (QAbstractButton* button = cancelButton(sheet))
            button->click();
        else
            ADD_FAILURE() << "the sheet has no \"Abbrechen\"";
        break;
    case Way::escape:
        QTest::keyClick(sheet, Qt::Key_Escape);
        break;
    case Way::closeButton:
        sheet->close();
        break;
    }
    QApplication::processEvents();
}

// One editor sheet as the table of a guard test names it: how it opens with real data (shown), how
// a user changes one input, whether that input is still there, and whether anything was stored.
struct SheetCase
{
    const char* name;
    std::function<QDialog*()> open;
    std::function<void(QDialog*)> edit;
    std::function<bool(QDialog*)> keepsInput;
    std::function<bool()> storedNothing;
};

// Each way out: an unchanged sheet leaves at once without a question; a changed one asks, "keep
// editing" keeps the sheet with its input, "discard" closes it; nothing is stored on either path.
inline void expectGuarded(const SheetCase& sheetCase)
{
    // A sheet may delete itself once closed.
    auto gone = [](const QPointer<QDialog>& sheet) { return !sheet || !sheet->isVisible(); };
    for (Way way : { Way::cancelButton, Way::escape, Way::closeButton }) {
        SCOPED_TRACE(std::string(sheetCase.name) + " / " + name(way));
        {
            QPointer<QDialog> sheet(sheetCase.open());
            ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet && sheet->isVisible(); }));
            leave(sheet, way);
            EXPECT_TRUE(gone(sheet)) << "an unchanged sheet leaves at once";
            EXPECT_FALSE(isOpen());
            delete sheet.data();
        }
        QPointer<QDialog> sheet(sheetCase.open());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet && sheet->isVisible(); }));
        sheetCase.edit(sheet);
        leave(sheet, way);
        QMessageBox* question = shown(sheet);
        ASSERT_NE(question, nullptr) << "typed input is not thrown away unasked";
        EXPECT_EQ(question->text(), UnsavedChangesGuard::alertTitle());
        answer(question, QMessageBox::RejectRole);
        TestSupport::deliverQueued();
        ASSERT_FALSE(gone(sheet)) << "keep editing stays";
        EXPECT_TRUE(sheetCase.keepsInput(sheet));

        leave(sheet, way);
        question = shown(sheet);
        ASSERT_NE(question, nullptr);
        answer(question, QMessageBox::DestructiveRole);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return gone(sheet); })) << "discard leaves";
        EXPECT_TRUE(sheetCase.storedNothing());
        delete sheet.data();
    }
}

} // namespace UnsavedChangesQuestion
