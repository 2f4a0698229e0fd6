// What the root of every window applies once: the window follows the stored text size, and at the
// two larger sizes text that declares no font of its own gets a body font of the chosen size.
#pragma once

class QWidget;
class UserDefaults;

class AppTextSizeModifier
{
public:
    // Follows "appTextSize" of the given defaults for as long as the root lives.
    static void apply(QWidget* root, UserDefaults& defaults);
    // The root's default font for a stored raw value: the body size times the factor at the larger
    // sizes; at the standard size (or an unknown value) no explicit font.
    static void applyDefaultFont(QWidget* root, int rawValue);
};
