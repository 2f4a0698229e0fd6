// The one-pixel line in the theme's border colour that parts the rows of cards, forms and menus.
#pragma once

class QFrame;
class QWidget;

QFrame* hairline(QWidget* parent = nullptr);
