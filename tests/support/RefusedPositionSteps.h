// The steps a user takes in a document editor (an invoice's, a quote's, a recurring template's) that
// leaves a refused text in a position: "abc" typed into the first position's price, then the next
// position added, which closes the line; then Strg+S.
#pragma once

#include "TestSupport.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/LineItemRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace RefusedPositionSteps {

// Opens the first position of `list`, types `typed` over its price and adds the next position.
// Answers the first position's id.
inline QUuid typeIntoFirstPriceAndAddNext(LineItemListView& list, const QUuid& first, const QString& typed)
{
    list.setEditingLineItemID(first);
    TestSupport::deliverQueued();
    auto* row = qobject_cast<LineItemRow*>(list.rowWidget(first));
    EXPECT_NE(row, nullptr);
    if (!row || !row->editForm())
        return first;
    QLineEdit* price = row->editForm()->priceField()->lineEdit();
    price->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(TestSupport::waitUntil([price] { return price->hasFocus(); }));
    price->selectAll();
    QTest::keyClicks(price, typed);
    list.addPosition();
    TestSupport::deliverQueued();
    return first;
}

// The closed first line shows the refused text and no sum, and names itself for a refusal.
inline void expectClosedLineRefused(LineItemListView& list, const QUuid& first, const QString& typed)
{
    auto* row = qobject_cast<LineItemRow*>(list.rowWidget(first));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->inputs().isEditing);
    EXPECT_EQ(row->priceCell()->text(), typed);
    EXPECT_EQ(row->totalCell()->text(), TypedInputCheck::withheldFigure());
    EXPECT_TRUE(TypedInputCheck::isMarked(row->totalCell()));
}

// Strg+S on `screen`: refused with an alert that names the position's price box and the reason.
// Answers the alert's message, below its headline.
inline QString saveByKeyboardAndReadTheRefusal(QWidget& screen)
{
    QApplication::setActiveWindow(&screen);
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    TestSupport::deliverQueued();
    auto* alert = screen.findChild<QMessageBox*>();
    if (!alert)
        return QString();
    const QString said = alert->informativeText();
    delete alert;
    return said;
}

} // namespace RefusedPositionSteps
