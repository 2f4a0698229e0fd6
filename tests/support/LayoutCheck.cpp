// The layout check of the widget tests.
#include "LayoutCheck.h"

#include "TestSupport.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>

namespace LayoutCheck {

namespace {

QString describe(const QWidget* widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    if (text.isEmpty())
        text = widget->accessibleName();
    text = text.simplified();
    if (text.size() > 40)
        text = text.left(39) + QChar(0x2026);
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

QString sizeText(QSize size) { return QStringLiteral("%1×%2").arg(size.width()).arg(size.height()); }

// Qt's own internals (scroll bar containers, the viewport) are not the screen's controls.
bool isInternal(const QWidget* widget)
{
    // The focus ring is drawn just outside its control on purpose, so a window's edge may clip it.
    // A line edit places its clear button itself, inside its own frame.
    return widget->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QScrollBar*>(widget)
        || widget->inherits("FocusRing") || widget->inherits("QLineEditIconButton");
}

bool insideScrollBar(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QScrollBar*>(w))
            return true;
    return false;
}

// The smallest size a layout gives the widget when its container has the room, as Qt's own layouts
// work it out from the size policy, the hints and an explicit minimum.
QSize smallestSize(const QWidget* widget)
{
    const QSizePolicy policy = widget->sizePolicy();
    const QSize hint = widget->sizeHint();
    const QSize minimumHint = widget->minimumSizeHint();
    const QSize explicitMinimum = widget->minimumSize();
    auto along = [](QSizePolicy::Policy p, int hinted, int minimumHinted, int explicitly) {
        if (explicitly > 0)
            return explicitly;
        if (p == QSizePolicy::Ignored)
            return 0;
        if (p & QSizePolicy::ShrinkFlag)
            return std::max(minimumHinted, 0);
        return std::max({ hinted, minimumHinted, 0 });
    };
    int width = along(policy.horizontalPolicy(), hint.width(), minimumHint.width(), explicitMinimum.width());
    int height = along(policy.verticalPolicy(), hint.height(), minimumHint.height(), explicitMinimum.height());
    if (widget->hasHeightForWidth() && explicitMinimum.height() <= 0 && policy.verticalPolicy() != QSizePolicy::Ignored) {
        const int needed = widget->heightForWidth(widget->width());
        if (needed >= 0)
            height = needed;
    }
    return { width, height };
}

bool manages(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && manages(item->layout(), widget))
            return true;
    }
    return false;
}

const QAbstractScrollArea* scrollAreaOfViewport(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget ? widget->parentWidget() : nullptr);
    return area && area->viewport() == widget ? area : nullptr;
}

// The content of a scroll area is reachable when its bar scrolls as far as the content runs past the
// view: a bar left hidden or with a stale range shows the content cut with no way to it.
void checkScrollRange(const QScrollArea* area, QStringList& found)
{
    const QWidget* content = area->widget();
    const QWidget* view = area->viewport();
    const auto unreachable = [](const QScrollBar* bar, int run, int room) {
        const int reach = bar->isVisibleTo(bar->window()) ? bar->maximum() - bar->minimum() : 0;
        return run - room - reach > 1;
    };
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && unreachable(area->verticalScrollBar(), content->height(), view->height()))
        found << QStringLiteral("%1 is %2 high in a %3 high view whose scroll bar reaches %4")
                     .arg(describe(content))
                     .arg(content->height())
                     .arg(view->height())
                     .arg(area->verticalScrollBar()->isVisible() ? area->verticalScrollBar()->maximum() : 0);
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && unreachable(area->horizontalScrollBar(), content->width(), view->width()))
        found << QStringLiteral("%1 is %2 wide in a %3 wide view whose scroll bar reaches %4")
                     .arg(describe(content))
                     .arg(content->width())
                     .arg(view->width())
                     .arg(area->horizontalScrollBar()->isVisible() ? area->horizontalScrollBar()->maximum() : 0);
}

void checkReach(const QWidget* widget, QStringList& found)
{
    const QWidget* parent = widget->parentWidget();
    if (const QAbstractScrollArea* area = scrollAreaOfViewport(parent)) {
        const QRect content = widget->geometry();
        if (content.width() > parent->width() + 1 && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            found << QStringLiteral("%1 is %2 wide in a %3 wide view that does not scroll sideways")
                         .arg(describe(widget)).arg(content.width()).arg(parent->width());
        if (content.height() > parent->height() + 1 && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            found << QStringLiteral("%1 is %2 high in a %3 high view that does not scroll")
                         .arg(describe(widget)).arg(content.height()).arg(parent->height());
        else if (const auto* scrollArea = qobject_cast<const QScrollArea*>(area); scrollArea && scrollArea->widget() == widget)
            checkScrollRange(scrollArea, found);
        return;
    }
    if (!parent->rect().adjusted(-1, -1, 1, 1).contains(widget->geometry()))
        found << QStringLiteral("%1 at %2,%3 size %4 is cut off by %5 of size %6")
                     .arg(describe(widget))
                     .arg(widget->x())
                     .arg(widget->y())
                     .arg(sizeText(widget->size()), describe(parent), sizeText(parent->size()));
}

// How wide the label's text runs when laid out in the given room as QLabel lays it out: a plain
// label on its lines as they stand, a wrapping or rich one broken at word boundaries only, so that a
// word longer than the room runs past it.
int textRun(const QLabel* label, int room)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich && !label->wordWrap()) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        return widest;
    }
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    document.setDefaultTextOption(option);
    if (rich)
        document.setHtml(text);
    else
        document.setPlainText(text);
    document.setTextWidth(label->wordWrap() ? room : -1);
    return int(std::ceil(document.idealWidth()));
}

// A paint device that keeps the texts drawn on it and draws nothing: what a widget that lays out its
// own text shows of it, read before any pixel is set.
class DrawnTexts : public QPaintDevice
{
public:
    explicit DrawnTexts(QSize size)
        : m_size(size)
    {
    }
    ~DrawnTexts() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 256;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return User; }

        QStringList texts;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// A widget that draws its own text (a card or a button that fits its title itself) shows it cut
// when a piece it draws ends or starts at an ellipsis that its text does not hold. Letter case is
// the font's to change.
bool drawsTextCut(QWidget* widget, const QString& text)
{
    const QChar ellipsis(0x2026);
    if (text.contains(ellipsis) || text.contains(QLatin1String("...")) || widget->size().isEmpty())
        return false;
    DrawnTexts device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const QString whole = text.simplified();
    for (const QString& drawn : device.texts()) {
        if (!drawn.contains(ellipsis))
            continue;
        bool ofText = false;
        bool allOfText = true;
        for (const QString& piece : drawn.split(ellipsis, Qt::SkipEmptyParts)) {
            const QString part = piece.simplified();
            if (part.isEmpty())
                continue;
            ofText = true;
            allOfText = allOfText && whole.contains(part, Qt::CaseInsensitive);
        }
        if (ofText && allOfText)
            return true;
    }
    return false;
}

// A label or a button whose text is wider than the width it was given shows it cut on the right,
// whatever minimum a layout or an explicit width allowed it.
void checkText(QWidget* widget, QStringList& found)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty()) {
        const int inset = 2 * label->margin() + std::max(label->indent(), 0);
        const int room = label->contentsRect().width() - inset;
        const int run = textRun(label, room);
        if (run > room + 1)
            found << QStringLiteral("%1 needs %2 wide for its text and has %3").arg(describe(widget)).arg(run + inset).arg(room + inset);
        return;
    }
    // A button that declares a minimum below its hint fits its text itself: it may shrink or wrap it.
    // Whichever, what a button draws must not cut its text.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty()) {
        const int needed = button->sizeHint().width();
        if (button->minimumSizeHint().width() >= needed && button->width() + 1 < needed)
            found << QStringLiteral("%1 is %2 wide, its text needs %3").arg(describe(widget)).arg(button->width()).arg(needed);
        else if (!widget->property("cutsTextByDesign").toBool() && drawsTextCut(widget, button->text()))
            found << QStringLiteral("%1 draws its text cut short at %2 wide").arg(describe(widget)).arg(button->width());
    }
}

// How far the rows of an item view run: they are no widgets of their own, and a view that does not
// scroll sideways keeps no range for what lies past its edge. The first rows stand for a long list.
int rowsRun(const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return 0;
    const QModelIndex root = view->rootIndex();
    const int rows = std::min(model->rowCount(root), 500);
    const int lastColumn = model->columnCount(root) - 1;
    int run = 0;
    for (int row = 0; row < rows && lastColumn >= 0; ++row) {
        const QRect rect = view->visualRect(model->index(row, lastColumn, root));
        if (rect.isValid())
            run = std::max(run, rect.right() + 1);
    }
    return run;
}

// A screen fits its window sideways; only a view marked for it lets the user pan.
void checkSideways(const QWidget* widget, const QWidget* screen, QStringList& found)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    if (!area || area->property("scrollsSideways").toBool())
        return;
    const QScrollBar* bar = area->horizontalScrollBar();
    if (bar->isVisibleTo(screen)) {
        if (bar->maximum() > bar->minimum())
            found << QStringLiteral("%1 scrolls sideways by %2 at %3 wide")
                         .arg(describe(widget))
                         .arg(bar->maximum() - bar->minimum())
                         .arg(area->width());
        return;
    }
    // A scroll area's widgets are checked against its viewport one by one.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(area)) {
        const int run = rowsRun(view);
        if (run > view->viewport()->width() + 1)
            found << QStringLiteral("%1 draws rows %2 wide in a %3 wide view that does not scroll sideways")
                         .arg(describe(widget))
                         .arg(run)
                         .arg(view->viewport()->width());
    }
}

// Whether a style sheet on the widget itself or a rule for its kind on a widget around it (or the
// application) gives it a face of its own: a fill or a frame. A sheet that only sets a colour leaves
// the platform's face.
bool housed(const QWidget* widget, QLatin1StringView kind)
{
    const auto givesFace = [](const QString& sheet) {
        return sheet.contains(QLatin1String("background")) || sheet.contains(QLatin1String("border"));
    };
    if (givesFace(widget->styleSheet()))
        return true;
    for (const QWidget* around = widget->parentWidget(); around; around = around->parentWidget())
        if (around->styleSheet().contains(kind) && givesFace(around->styleSheet()))
            return true;
    return qApp->styleSheet().contains(kind) && givesFace(qApp->styleSheet());
}

// One look per role on every screen: push buttons, tool buttons and fields that the platform draws
// as it does in any program stand out beside the house controls. Controls that paint themselves
// are subclasses and are not asked; a tool button without a frame that shows only a symbol or a
// plain text is a symbol button, and a line edit without a frame lives inside a house field.
void checkHouseLook(const QWidget* widget, QStringList& found)
{
    const QMetaObject* kind = widget->metaObject();
    if (kind == &QPushButton::staticMetaObject) {
        // A flat button is a toolbar's text action or a clickable row: the platform draws no face.
        if (!static_cast<const QPushButton*>(widget)->isFlat() && !housed(widget, QLatin1StringView("QPushButton")))
            found << QStringLiteral("%1 is a plain platform button").arg(describe(widget));
    } else if (kind == &QToolButton::staticMetaObject) {
        const auto* button = static_cast<const QToolButton*>(widget);
        // The platform's arrow stays the platform's whatever sheet the button has.
        if (button->arrowType() != Qt::NoArrow)
            found << QStringLiteral("%1 shows the platform's arrow").arg(describe(widget));
        else if (!button->autoRaise() && !housed(widget, QLatin1StringView("QToolButton")))
            found << QStringLiteral("%1 is a plain platform button").arg(describe(widget));
    } else if (kind == &QLineEdit::staticMetaObject) {
        const auto* edit = static_cast<const QLineEdit*>(widget);
        const QWidget* parent = widget->parentWidget();
        const bool part = qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
        if (edit->hasFrame() && !part && !housed(widget, QLatin1StringView("QLineEdit")))
            found << QStringLiteral("%1 is a plain platform field").arg(describe(widget));
    }
}

// The room a scroll bar takes beside or below the view: the bar and its container's spacing.
int barRoom(const QScrollBar* bar, const QWidget* screen)
{
    if (!bar->isVisibleTo(screen))
        return 0;
    const QWidget* container = bar->parentWidget();
    const bool vertical = bar->orientation() == Qt::Vertical;
    const QWidget* counted = container && !qobject_cast<const QAbstractScrollArea*>(container) ? container : bar;
    return vertical ? counted->width() : counted->height();
}

// A scroll bar says there is more to see; one shown while everything fits takes room for nothing:
// a bar with nothing to scroll, or one that scrolls into empty room below a page that would fit the
// view at the width it had without the bar.
void checkNeedlessBars(const QWidget* widget, const QWidget* screen, QStringList& found)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    if (!area)
        return;
    for (const QScrollBar* bar : { area->verticalScrollBar(), area->horizontalScrollBar() })
        if (bar->isVisibleTo(screen) && bar->maximum() <= bar->minimum())
            found << QStringLiteral("%1 shows a %2 scroll bar with nothing to scroll")
                         .arg(describe(widget),
                             bar->orientation() == Qt::Vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
    const auto* scrollArea = qobject_cast<const QScrollArea*>(area);
    const QScrollBar* vertical = area->verticalScrollBar();
    if (!scrollArea || !scrollArea->widgetResizable() || !scrollArea->widget() || !vertical->isVisibleTo(screen)
        || vertical->maximum() <= vertical->minimum())
        return;
    const QWidget* content = scrollArea->widget();
    if (!content->hasHeightForWidth())
        return;
    const QWidget* view = area->viewport();
    const int width = std::min(view->width() + barRoom(vertical, screen), content->maximumWidth());
    const int room = view->height() + barRoom(area->horizontalScrollBar(), screen);
    const int needed = std::max(content->heightForWidth(width), content->minimumSize().height());
    if (needed <= room)
        found << QStringLiteral("%1 needs %2 high at %3 wide and fits its %4 high view, yet scrolls by %5")
                     .arg(describe(content))
                     .arg(needed)
                     .arg(width)
                     .arg(room)
                     .arg(vertical->maximum() - vertical->minimum());
}

// An animation that never ends by itself: looping for ever, or without a length, as a busy bar's.
bool endless(const QAbstractAnimation* animation)
{
    return animation->loopCount() == -1 || animation->duration() < 0;
}

// Widgets that animate for as long as they show: their pixels never settle, so they do not count.
QList<QRect> endlessAreas(QWidget* screen)
{
    QList<QRect> areas;
    const QList<QAbstractAnimation*> animations = screen->findChildren<QAbstractAnimation*>();
    for (const QAbstractAnimation* animation : animations) {
        auto* owner = qobject_cast<QWidget*>(animation->parent());
        if (owner && owner->isVisible() && animation->state() == QAbstractAnimation::Running && endless(animation))
            areas << QRect(owner->mapTo(screen, QPoint(0, 0)), owner->size());
    }
    return areas;
}

// Where every shown widget stands, with the range of each scroll bar.
QString geometry(QWidget* screen)
{
    QString text = sizeText(screen->size());
    const QList<QWidget*> widgets = screen->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        if (!widget->isVisibleTo(screen))
            continue;
        text += QStringLiteral(";%1,%2,%3,%4").arg(widget->x()).arg(widget->y()).arg(widget->width()).arg(widget->height());
        // A scroll bar takes its range after the content's layout has run; a picture waits for it.
        if (const auto* bar = qobject_cast<const QScrollBar*>(widget))
            text += QStringLiteral("[%1,%2,%3,%4]").arg(bar->minimum()).arg(bar->maximum()).arg(bar->pageStep()).arg(bar->value());
    }
    return text;
}

// What the window last drew of the screen, from its backing store: after the events are sent it
// holds every repaint, and reading it costs no drawing. A null image where the window has no such
// store or is not shown.
QImage shownPixels(QWidget* screen)
{
    QWidget* window = screen->window();
    const QWindow* handle = window->windowHandle();
    QBackingStore* store = window->backingStore();
    if (!screen->isVisible() || !handle || !handle->isExposed() || !store)
        return {};
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    if (!image || image->isNull())
        return {};
    const qreal ratio = image->devicePixelRatio();
    const QRect area(screen->mapTo(window, QPoint(0, 0)) * ratio, screen->size() * ratio);
    if (!image->rect().contains(area))
        return {};
    QImage shown = image->copy(area);
    shown.setDevicePixelRatio(ratio);
    return shown;
}

// The drawn pixels: animations of colour and opacity move no widget, but they change the picture.
size_t pixels(QWidget* screen)
{
    QImage drawn = shownPixels(screen);
    if (drawn.isNull())
        drawn = screen->grab().toImage();
    if (const QList<QRect> busy = endlessAreas(screen); !busy.isEmpty()) {
        // The painter works in the image's device-independent pixels.
        QPainter painter(&drawn);
        for (const QRect& area : busy)
            painter.fillRect(area, Qt::black);
    }
    return qHash(QByteArrayView(drawn.constBits(), drawn.sizeInBytes()));
}

bool animating(QWidget* screen)
{
    const QList<QAbstractAnimation*> animations = screen->findChildren<QAbstractAnimation*>();
    for (const QAbstractAnimation* animation : animations)
        if (animation->state() == QAbstractAnimation::Running && !endless(animation))
            return true;
    return false;
}

} // namespace

QList<WindowSize> windowSizes(const QWidget* screen)
{
    // A sheet's own minimum stands for the main window's; a screen lives in a main window.
    const QSize own = screen->minimumSize();
    if (qobject_cast<const QDialog*>(screen) && !own.isEmpty())
        return sheetSizes(own);
    return { { QStringLiteral("-min"), minimumWindow.expandedTo(own) }, { QString(), standardWindow.expandedTo(own) },
        { QStringLiteral("-tall"), tallWindow.expandedTo(own) } };
}

QList<WindowSize> sheetSizes(QSize minimum)
{
    return { { QStringLiteral("-min"), minimum }, { QString(), standardWindow.expandedTo(minimum) },
        { QStringLiteral("-tall"), tallWindow.expandedTo(minimum) } };
}

void settle(QWidget* screen)
{
    // The screen has settled when none of its animations runs and delivering what the event loop
    // holds, its layouts first, moves no widget and changes no pixel. Drawing the whole screen is
    // the dear part: the pixels are compared only once the geometry has held for a round.
    QString last = geometry(screen);
    std::optional<size_t> drawn;
    for (int round = 0; round < 200; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        TestSupport::deliverQueued();
        if (animating(screen)) {
            TestSupport::waitUntil([screen] { return !animating(screen); }, 4000);
            drawn.reset();
            continue;
        }
        const QString now = geometry(screen);
        if (now != last) {
            last = now;
            drawn.reset();
            continue;
        }
        const size_t picture = pixels(screen);
        if (drawn == picture)
            return;
        drawn = picture;
    }
}

QStringList problems(QWidget* screen)
{
    QStringList found;
    const QList<QWidget*> widgets = screen->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->isWindow() || !widget->isVisibleTo(screen) || insideScrollBar(widget))
            continue;
        if (widget->property("elided").toBool())
            found << QStringLiteral("%1 shows its text cut short").arg(describe(widget));
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget); edit && edit->text().isEmpty()) {
            // An empty field shows its prompt; a line edit keeps a few pixels beside the text.
            const QMargins margins = edit->textMargins();
            const int room = edit->width() - 6 - margins.left() - margins.right();
            if (edit->fontMetrics().horizontalAdvance(edit->placeholderText()) > room)
                found << QStringLiteral("%1 cuts its prompt \"%2\" at %3 wide")
                             .arg(describe(widget), edit->placeholderText())
                             .arg(edit->width());
        }
        if (!isInternal(widget)) {
            checkReach(widget, found);
            checkText(widget, found);
            checkSideways(widget, screen, found);
            checkHouseLook(widget, found);
            checkNeedlessBars(widget, screen, found);
            if (!widget->layout()) {
                const QSize smallest = smallestSize(widget);
                if (widget->width() + 1 < smallest.width() || widget->height() + 1 < smallest.height())
                    found << QStringLiteral("%1 is %2, smaller than its least size %3")
                                 .arg(describe(widget), sizeText(widget->size()), sizeText(smallest));
            }
        }
        const QLayout* layout = widget->layout();
        if (!layout)
            continue;
        QList<const QWidget*> managed;
        for (const QObject* child : widget->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (sibling && !sibling->isWindow() && sibling->isVisibleTo(screen) && manages(layout, sibling))
                managed << sibling;
        }
        for (qsizetype i = 0; i < managed.size(); ++i)
            for (qsizetype j = i + 1; j < managed.size(); ++j) {
                const QRect overlap = managed[i]->geometry().intersected(managed[j]->geometry());
                if (overlap.width() > 1 && overlap.height() > 1)
                    found << QStringLiteral("%1 overlaps %2 by %3").arg(describe(managed[i]), describe(managed[j]), sizeText(overlap.size()));
            }
    }
    return found;
}

namespace {

// A control the user aims at with the pointer: it takes focus by Tab or click, or it is a button.
bool isTarget(const QWidget* widget, const QWidget* screen)
{
    if (widget->isWindow() || isInternal(widget) || insideScrollBar(widget) || !widget->isVisibleTo(screen))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || (widget->focusPolicy() & Qt::ClickFocus)
        || (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

QStringList drawnTexts(QWidget* widget)
{
    DrawnTexts device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}

Places places(QWidget* screen)
{
    settle(screen);
    Places found;
    for (QWidget* widget : screen->findChildren<QWidget*>()) {
        if (isTarget(widget, screen))
            found.append({ widget, QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size()) });
    }
    return found;
}

QStringList moved(const Places& before, QWidget* screen)
{
    const Places now = places(screen);
    QHash<const QWidget*, QRect> standing;
    for (const Place& place : now)
        standing.insert(place.widget.data(), place.rect);
    QStringList found;
    for (const Place& place : before) {
        const QWidget* widget = place.widget.data();
        if (!widget || !standing.contains(widget))
            continue;
        // A scroll area is only the frame of a form: the form's own controls are compared, and a
        // frame that gives up room at its top while its form is scrolled by as much moves none.
        if (qobject_cast<const QScrollArea*>(widget))
            continue;
        const QRect is = standing.value(widget);
        if (place.rect.topLeft() != is.topLeft()) {
            found.append(QStringLiteral("%1 moved from %2,%3 to %4,%5")
                             .arg(describe(widget))
                             .arg(place.rect.x())
                             .arg(place.rect.y())
                             .arg(is.x())
                             .arg(is.y()));
        }
    }
    found.sort();
    return found;
}

QStringList movedThrough(QWidget* screen, const QList<Step>& steps, const QString& folder, const QString& pictureName)
{
    QStringList found;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps.at(i);
        const Places before = places(screen);
        step.apply();
        if (step.done && !TestSupport::waitUntil(step.done)) {
            found << QStringLiteral("%1: did not take effect").arg(step.name);
            continue;
        }
        for (const QString& move : moved(before, screen))
            found << QStringLiteral("%1: %2").arg(step.name, move);
        QString name = pictureName;
        if (name.endsWith(QLatin1String(".png")))
            name.chop(4);
        name += QStringLiteral("-%1.png").arg(i + 1);
        if (!screen->grab().save(QDir(folder).filePath(name)))
            found << QStringLiteral("%1: the picture could not be saved").arg(name);
    }
    return found;
}

QStringList checkAtWindowSizes(QWidget* screen, const QString& folder, const QString& pictureName)
{
    return checkAtSizes(screen, windowSizes(screen), folder, pictureName);
}

QStringList checkAtSizes(
    QWidget* screen, const QList<WindowSize>& sizes, const QString& folder, const QString& pictureName)
{
    QStringList found;
    const bool wasVisible = screen->isVisible();
    const QSize before = screen->size();
    for (const WindowSize& size : sizes) {
        screen->resize(size.size);
        if (!screen->isVisible())
            screen->show();
        settle(screen);
        QString name = pictureName;
        name.insert(name.endsWith(QLatin1String(".png")) ? name.size() - 4 : name.size(), size.suffix);
        if (!name.endsWith(QLatin1String(".png")))
            name += QLatin1String(".png");
        if (!screen->grab().save(QDir(folder).filePath(name)))
            found << QStringLiteral("%1: the picture could not be saved").arg(name);
        for (const QString& problem : problems(screen))
            found << QStringLiteral("%1 at %2: %3").arg(pictureName, sizeText(screen->size()), problem);
    }
    screen->resize(before);
    if (!wasVisible)
        screen->hide();
    settle(screen);
    return found;
}

QStringList picture(QWidget* widget, const QString& folder, const QString& pictureName)
{
    QString name = pictureName;
    if (!name.endsWith(QLatin1String(".png")))
        name += QLatin1String(".png");
    const bool screenOrSheet = widget->isWindow() && !qobject_cast<QMessageBox*>(widget) && !qobject_cast<QMenu*>(widget);
    if (screenOrSheet)
        return checkAtWindowSizes(widget, folder, name);
    settle(widget);
    if (!widget->grab().save(QDir(folder).filePath(name)))
        return { QStringLiteral("%1: the picture could not be saved").arg(name) };
    return {};
}

} // namespace LayoutCheck
