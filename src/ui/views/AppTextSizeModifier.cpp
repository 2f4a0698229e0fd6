// The text size at a window root.
#include "ui/views/AppTextSizeModifier.h"

#include "ui/views/ScaledFont.h"

#include "store/UserDefaults.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

// Reads the stored text size at the call and again whenever its key changes; each time the shared
// font scale gets the new factor first, then the root its default font.
void AppTextSizeModifier::apply(QWidget* root, UserDefaults& defaults)
{
    // The lambda is kept by the connection below and outlives this call, so it holds the defaults
    // weakly; root is the connection's context object, which ends the connection when it is
    // destroyed.
    auto follow = [root, source = QPointer<UserDefaults>(&defaults)] {
        if (!source)
            return;
        const int raw = AppTextSize::storedRawValue(*source);
        AppFontScale::shared().setFactor(AppTextSize::factorForStoredValue(raw));
        applyDefaultFont(root, raw);
    };
    follow();
    QObject::connect(&defaults, &UserDefaults::valueChanged, root, [follow](const QString& key) {
        if (key == QLatin1String(AppTextSize::defaultsKey))
            follow();
    });
}

void AppTextSizeModifier::applyDefaultFont(QWidget* root, int rawValue)
{
    if (rawValue != AppTextSize::Larger && rawValue != AppTextSize::Large) {
        // An empty font resolves nothing, so the root inherits the desktop's own body font again.
        root->setFont(QFont());
        return;
    }
    // Family and style come from the desktop font; a body size of 10 at a factor of 1.5 would give
    // 15 points.
    QFont font = QGuiApplication::font();
    font.setPointSizeF(ScaledFont::preferredPointSize(TextStyle::Body) * AppTextSize::factorForStoredValue(rawValue));
    font.setWeight(QFont::Normal);
    root->setFont(font);
}
