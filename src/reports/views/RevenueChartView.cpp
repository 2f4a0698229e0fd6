// The painted income-and-expense chart.
#include "reports/views/RevenueChartView.h"

#include "reports/RevenueChartLabels.h"
#include "reports/views/ReportStyle.h"

#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/AppFontScale.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Paints a card of monthly bars and offers those bars to assistive technology as children of the
// chart. The points set the value scale in axisMarks, the fonts and the scale set the area in
// plotRect, and band and barRect divide that area; painting, pointer selection and the accessible
// children share this geometry, so they agree. The geometry is worked out anew on request and not
// stored. The selection is held as a month label, and a change of it passes through
// setSelectedLabel, which asks for a repaint.
constexpr double padding = 20;
// The widest shadow layer is shifted down by 4 and, at the default side room of 6, grows 6
// outwards: it reaches 6 - 4 = 2 above the card and 6 + 4 = 10 below it.
constexpr double topRoom = 2;
constexpr double bottomRoom = 10;
constexpr double labelGap = 6;

QColor cyan()
{
    return DesignTokens::cyan();
}

// A scale of round steps (1, 2, 2.5, 5 times a power of ten) that covers zero and every value.
QList<double> niceMarks(double low, double high)
{
    // Zero has to be on the scale because bars grow from it.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // With no points or only zero amounts the range would be empty; the logarithm below and the
    // callers' division by the range need it to be positive.
    if (high - low <= 0)
        high = low + 1;
    // Aims at about four steps. For 0 to 900, rough is 225 and power 100; the factor 2.5 is the
    // first to reach it, so the step is 250 and the marks are 0, 250, 500, 750 and 1000.
    const double rough = (high - low) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Stands in with the largest step should rounding keep every factor just below rough.
    double step = power * 10;
    for (double factor : { 1.0, 2.0, 2.5, 5.0, 10.0 }) {
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    }
    QList<double> marks;
    // Starts at the multiple of the step at or below low and runs on until high is covered. The
    // limit stays just under a full step, so a high of exactly 1000 with step 250 does not gain a
    // mark at 1250. A sum that only rounding keeps from zero becomes exactly 0.
    for (double mark = std::floor(low / step) * step; mark < high + step * 0.999; mark += step)
        marks.append(std::abs(mark) < step * 1e-9 ? 0 : mark);
    // The range spans more than one step, so there are at least two marks and callers may divide
    // by last minus first.
    return marks;
}

// One bar for assistive technology: its month, its series and its amount, and where it is drawn.
class ChartBarAccessible : public QAccessibleInterface
{
public:
    ChartBarAccessible(RevenueChartView* chart, qsizetype index, int series)
        : m_chart(chart)
        , m_index(index)
        , m_series(series)
    { }

    // The chart pointer clears itself when the widget is destroyed, while an assistive client may
    // still hold this bar; the text and the rectangle are therefore asked for only after this
    // check.
    bool isValid() const override { return m_chart && m_index < m_chart->points().size(); }
    // A bar is no QObject, so Qt cannot find it by object; ChartAccessible registers it and keeps
    // its id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_chart ? m_chart->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_chart.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? m_chart->barDescription(m_index, m_series) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Rounds outwards so that the whole bar is covered, then moves to screen coordinates,
        // which accessibility clients expect.
        const QRect local = m_chart->barRect(m_index, m_series).toAlignedRect();
        return QRect(m_chart->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_chart || !m_chart->isVisible();
        return state;
    }

private:
    QPointer<RevenueChartView> m_chart;
    qsizetype m_index;
    int m_series;
};

// The chart with one child per bar, month by month, income before expenses.
class ChartAccessible : public QAccessibleWidget
{
public:
    explicit ChartAccessible(RevenueChartView* chart)
        : QAccessibleWidget(chart, QAccessible::Chart)
    { }
    ~ChartAccessible() override
    {
        // Registration gave the bars to Qt's accessibility cache, which would keep them after the
        // chart's interface is gone; deleting by id removes and frees them.
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        return int(chart()->points().size()) * chart()->seriesCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (!m_children.contains(index)) {
            // Children run month by month: with two series, child 5 is month 5 / 2 = 2 and series
            // 5 % 2 = 1, the expenses of the third month. A bar is created on first request and
            // reused afterwards, so clients see a stable object.
            auto* bar = new ChartBarAccessible(chart(), index / chart()->seriesCount(), index % chart()->seriesCount());
            m_children.insert(index, QAccessible::registerAccessibleInterface(bar));
        }
        return QAccessible::accessibleInterface(m_children.value(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Finds only bars that child() has already created; others give -1.
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The position is in screen coordinates, like the bars' rectangles. The search creates the
        // bars it passes.
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface* bar = child(index);
            if (bar && bar->rect().contains(x, y))
                return bar;
        }
        return nullptr;
    }

private:
    RevenueChartView* chart() const { return static_cast<RevenueChartView*>(widget()); }

    // Child index to registered id; mutable because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* chartAccessibility(const QString& className, QObject* object)
{
    // The text must equal the class name that Q_OBJECT reports, or the chart falls back to a plain
    // widget interface without bars. Returning null leaves other classes to the remaining
    // factories.
    if (className == QLatin1String("RevenueChartView") && object && object->isWidgetType())
        return new ChartAccessible(static_cast<RevenueChartView*>(object));
    return nullptr;
}

} // namespace

// Members are initialised in the order the header declares them, so m_labels can read m_points
// after the list has been moved in. Declaring m_labels before m_points would break that. Labels
// and series names are fetched once, here.
RevenueChartView::RevenueChartView(const QString& title, const QString& subtitle, QList<IncomeExpensePoint> points,
    bool showsExpenses, double axisLabelSize, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_points(std::move(points))
    , m_showsExpenses(showsExpenses)
    , m_axisLabelSize(axisLabelSize)
    , m_labels(monthLabels(m_points, DateFormatting::currentLocaleIdentifier()))
    , m_incomeName(LocalizedStrings::text(QStringLiteral("Einnahmen")))
    , m_expenseName(LocalizedStrings::text(QStringLiteral("Ausgaben")))
{
    setObjectName(QStringLiteral("revenueChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    // A function-local static runs its initialiser once per process, so further charts do not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&chartAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    // Without tracking, Qt reports pointer moves only while a button is held, and hovering would
    // select nothing.
    setMouseTracking(true);
    // Its labels grow with the app's text size, and the chart's height with them.
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, [this] {
        // Makes the layout ask for sizeHint again; a repaint alone would keep the old height.
        updateGeometry();
        update();
    });
}

QStringList RevenueChartView::monthLabels(const QList<IncomeExpensePoint>& points, const QString& locale)
{
    // The dates keep the order of the points, because label i is later taken to belong to point i.
    QList<Date> starts;
    starts.reserve(points.size());
    for (const IncomeExpensePoint& point : points)
        starts.append(point.start);
    return RevenueChartLabels::monthLabels(starts, locale);
}

QString RevenueChartView::monthTitle(const Date& start, const QString& locale)
{
    return RevenueChartLabels::monthTitle(start, locale);
}

void RevenueChartView::setSelectedLabel(const QString& label)
{
    // Pointer moves arrive far more often than the month changes; an equal label needs no repaint.
    if (label == m_selectedLabel)
        return;
    m_selectedLabel = label;
    update();
}

std::optional<qsizetype> RevenueChartView::selectedIndex() const
{
    if (m_selectedLabel.isEmpty())
        return std::nullopt;
    // The first match wins, so two months with equal labels could not be told apart. A label that
    // is not in the list counts as no selection.
    const qsizetype index = m_labels.indexOf(m_selectedLabel);
    return index < 0 ? std::nullopt : std::optional<qsizetype>(index);
}

double RevenueChartView::opacity(qsizetype index) const
{
    if (m_selectedLabel.isEmpty())
        return 1.0;
    // An index out of range is dimmed rather than read.
    return index >= 0 && index < m_labels.size() && m_labels[index] == m_selectedLabel ? 1.0 : dimmedOpacity;
}

QRectF RevenueChartView::barRect(qsizetype index, int series) const
{
    const QRectF plot = plotRect();
    // The lowest and highest marks are the plot's bottom and top. On a scale from 0 to 1000 in a
    // plot 160 high, 250 lies 40 above the bottom. paintEvent places its grid lines by the same
    // formula, and the two must stay alike or bars and lines drift apart.
    const QList<double> marks = axisMarks();
    const double low = marks.first();
    const double high = marks.last();
    const auto yOf = [&](double value) { return plot.bottom() - (value - low) / (high - low) * plot.height(); };
    const QRectF month = band(index);
    const int count = seriesCount();
    // The bars of a month share 70 percent of its band, each at most 28 wide. A band of 40 with
    // two series gives 40 * 0.7 / 2 = 14 each, and the group starts 14 left of the centre.
    const double barWidth = std::min(28.0, month.width() * 0.7 / count);
    const double groupLeft = month.center().x() - barWidth * count / 2;
    // The index must name an existing point; the accessible bars check isValid() before they ask.
    const double value = series == 0 ? m_points[index].income : m_points[index].expenses;
    const double y = yOf(value);
    const double zero = yOf(0);
    // One pixel off each side leaves a gap of 2 between neighbours. Taking min and max keeps the
    // rectangle upright for a negative amount, whose bar hangs below the zero line.
    return QRectF(QPointF(groupLeft + barWidth * series + 1, std::min(y, zero)),
        QPointF(groupLeft + barWidth * (series + 1) - 1, std::max(y, zero)));
}

QString RevenueChartView::barDescription(qsizetype index, int series) const
{
    const double value = series == 0 ? m_points[index].income : m_points[index].expenses;
    // value() yields an empty text where a point has no label.
    return LocalizedStrings::text(QStringLiteral("Monat")) + QStringLiteral(": ") + m_labels.value(index) + QStringLiteral(", ")
        + LocalizedStrings::text(QStringLiteral("Art")) + QStringLiteral(": ") + (series == 0 ? m_incomeName : m_expenseName)
        + QStringLiteral(", ") + LocalizedStrings::text(QStringLiteral("Betrag")) + QStringLiteral(": ")
        + CurrencyStore::format(value);
}

double RevenueChartView::headerHeight() const
{
    // Adds up the title line, the legend line and the gaps below them. paintEvent lays out the
    // heading with the same fonts and the same 16, so a change belongs in both.
    const QFontMetricsF title(ReportStyle::sizedFont(15, QFont::DemiBold));
    double height = title.height() + 16;
    if (m_showsExpenses)
        height += QFontMetricsF(ReportStyle::sizedFont(12, QFont::Normal)).height() + 8;
    return height;
}

QFont RevenueChartView::axisFont() const
{
    return ReportStyle::sizedFont(m_axisLabelSize, QFont::Medium);
}

QList<double> RevenueChartView::axisMarks() const
{
    double low = 0;
    double high = 0;
    // Hidden expenses count as 0, so they cannot stretch the scale of an income-only chart.
    for (const IncomeExpensePoint& point : m_points) {
        low = std::min({ low, point.income, m_showsExpenses ? point.expenses : 0.0 });
        high = std::max({ high, point.income, m_showsExpenses ? point.expenses : 0.0 });
    }
    return niceMarks(low, high);
}

double RevenueChartView::axisLabelWidth() const
{
    const QFontMetricsF metrics(axisFont());
    double width = 0;
    // Measures all marks, since the highest one need not have the longest text: a negative mark
    // also carries a sign.
    for (double mark : axisMarks())
        width = std::max(width, metrics.horizontalAdvance(CurrencyStore::format(mark)));
    return width;
}

QRectF RevenueChartView::plotRect() const
{
    const QFontMetricsF axis(axisFont());
    // Half a text line above the plot leaves room for the top mark's label, which is centred on
    // its grid line; a full line and the gap below hold the month labels. With an axis line of 14
    // and a plotHeight() of 176, the bars get 176 - 14 - 6 - 7 = 149.
    const double top = topRoom + padding + headerHeight() + axis.height() / 2;
    const double bottom = topRoom + padding + headerHeight() + plotHeight() - axis.height() - labelGap;
    return QRectF(QPointF(m_sideRoom + padding, top),
        QPointF(width() - m_sideRoom - padding - axisLabelWidth() - labelGap, bottom));
}

QRectF RevenueChartView::band(qsizetype index) const
{
    const QRectF plot = plotRect();
    // Keeps the division by the number of points from meeting zero.
    if (m_points.isEmpty())
        return {};
    const double width = plot.width() / double(m_points.size());
    return QRectF(plot.left() + width * double(index), plot.top(), width, plot.height());
}

QSizeF RevenueChartView::bubbleSize(qsizetype index) const
{
    const QFontMetricsF title(ReportStyle::sizedFont(12, QFont::DemiBold));
    const QFontMetricsF row(ReportStyle::sizedFont(11, QFont::DemiBold));
    const IncomeExpensePoint& point = m_points[index];
    double width = title.horizontalAdvance(monthTitle(point.start, DateFormatting::currentLocaleIdentifier()));
    const auto rowWidth = [&](const QString& name, double amount) {
        // Dot 6, gap 6, name, at least 8 between, amount: the row as paintBubble draws it.
        return 6 + 6 + row.horizontalAdvance(name) + 8 + row.horizontalAdvance(CurrencyStore::format(amount));
    };
    width = std::max(width, rowWidth(m_incomeName, point.income));
    double height = title.height() + 4 + row.height();
    if (m_showsExpenses) {
        width = std::max(width, rowWidth(m_expenseName, point.expenses));
        height += 4 + row.height();
    }
    // The padding of 10 at each side and 8 above and below, which paintBubble takes off again.
    return { width + 20, height + 16 };
}

std::optional<QRectF> RevenueChartView::bubbleRect() const
{
    const std::optional<qsizetype> index = selectedIndex();
    if (!index)
        return std::nullopt;
    const QSizeF size = bubbleSize(*index);
    const QRectF plot = plotRect();
    const QRectF month = band(*index);
    // Inside the plot, at its top, beside the selected month: above the plot it covered the title,
    // the subtitle and the axis's top mark, and over the month it would hide the bars it names.
    // After the month where there is room, else before it; centred on it in a plot too narrow.
    constexpr double gap = 4;
    // In a plot from 50 to 450, a bubble of 120 for the month 250 to 290 starts at 294 and fits.
    // For the month 400 to 440 it would end at 564, so it moves to 400 - 4 - 120 = 276.
    double left = month.right() + gap;
    if (left + size.width() > plot.right())
        left = month.left() - gap - size.width();
    // std::clamp needs its lower bound not above its upper one. For a bubble wider than the plot
    // the inner max makes both equal, and the bubble starts at the plot's left edge.
    if (left < plot.left())
        left = std::clamp(month.center().x() - size.width() / 2, plot.left(),
            std::max(plot.left(), plot.right() - size.width()));
    return QRectF(QPointF(left, plot.top() + gap), size);
}

void RevenueChartView::setSideRoom(double room)
{
    // The side room changes only the inner width, not the size hint, so a repaint is enough.
    m_sideRoom = room;
    update();
}

QSize RevenueChartView::sizeHint() const
{
    // Sums the same parts that painting uses; rounding up keeps fractional font heights from
    // cutting the lower edge.
    return { 480, int(std::ceil(topRoom + 2 * padding + headerHeight() + plotHeight() + bottomRoom)) };
}

QSize RevenueChartView::minimumSizeHint() const
{
    return { 10, sizeHint().height() };
}

void RevenueChartView::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF plot = plotRect();
    const QPointF at = event->position();
    QString label;
    // Only the horizontal position counts, so the month's label and the space above its bars
    // select it too. The right edge is excluded, as it would give an index one past the end.
    if (!m_points.isEmpty() && at.x() >= plot.left() && at.x() < plot.right()) {
        // The reverse of band(): with the plot starting at 50, 400 wide and holding 10 points, x =
        // 175 gives 125 / 40, cut to 3, the fourth month.
        const auto index = qsizetype((at.x() - plot.left()) / (plot.width() / double(m_points.size())));
        if (index >= 0 && index < m_labels.size())
            label = m_labels[index];
    }
    // Left empty beside the plot, which clears the selection.
    setSelectedLabel(label);
    QWidget::mouseMoveEvent(event);
}

void RevenueChartView::leaveEvent(QEvent* event)
{
    setSelectedLabel(QString());
    QWidget::leaveEvent(event);
}

void RevenueChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(m_sideRoom, topRoom, -m_sideRoom, -bottomRoom);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    // The shadow widens only as far as the side room, which the widget's edge would otherwise cut.
    for (int step = 1; step <= 4; ++step) {
        QPainterPath blur;
        // The layers grow by even steps and overlap, so the shadow is densest at the card and
        // thins outwards.
        const double spread = m_sideRoom / 2.0 * step;
        blur.addRoundedRect(card.adjusted(-spread / 2, 4 - spread / 2, spread / 2, 4 + spread / 2), 16, 16);
        painter.fillPath(blur, DesignTokens::shadow(int(255 * 0.04 / 4)));
    }
    painter.fillPath(shape, palette().base());
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::primary(), 0.06), 1));
    painter.drawPath(shape);

    // Heading: title, and the subtitle on the same baseline at the trailing edge.
    const QFont titleFont = ReportStyle::sizedFont(15, QFont::DemiBold);
    const QFont subtitleFont = ReportStyle::sizedFont(11, QFont::Medium);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const double baseline = topRoom + padding + titleMetrics.ascent();
    painter.setFont(subtitleFont);
    painter.setPen(DesignTokens::secondary());
    const double subtitleWidth = subtitleMetrics.horizontalAdvance(m_subtitle);
    painter.drawText(QPointF(width() - m_sideRoom - padding - subtitleWidth, baseline), m_subtitle);
    painter.setFont(titleFont);
    painter.setPen(DesignTokens::primary());
    // The subtitle keeps its full width and the title gives way: at width 480, side room 6 and a
    // subtitle of 80, the title has 480 - 52 - 80 - 8 = 340 before it is elided.
    painter.drawText(QPointF(m_sideRoom + padding, baseline),
        titleMetrics.elidedText(m_title, Qt::ElideRight, width() - 2 * (m_sideRoom + padding) - subtitleWidth - 8));

    // The gradient spans the given shape's own height, so a short bar and the legend dot show the
    // whole run of colour.
    const auto incomeFill = [](const QRectF& bar) {
        QLinearGradient fill(bar.bottomLeft(), bar.topLeft());
        fill.setColorAt(0, DesignTokens::blue());
        fill.setColorAt(1, DesignTokens::withOpacity(cyan(), 0.7));
        return fill;
    };
    const auto expenseFill = [](const QRectF& bar) {
        QLinearGradient fill(bar.bottomLeft(), bar.topLeft());
        fill.setColorAt(0, DesignTokens::orange());
        fill.setColorAt(1, DesignTokens::withOpacity(ReportStyle::pink(), 0.7));
        return fill;
    };

    if (m_showsExpenses) {
        const QFont legendFont = ReportStyle::sizedFont(12, QFont::Normal);
        const QFontMetricsF legend(legendFont);
        painter.setFont(legendFont);
        double x = m_sideRoom + padding;
        const double top = topRoom + padding + titleMetrics.height() + 16;
        for (int series = 0; series < 2; ++series) {
            const QRectF dot(x, top + (legend.height() - 8) / 2, 8, 8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(series == 0 ? incomeFill(dot) : expenseFill(dot));
            painter.drawEllipse(dot);
            const QString& name = series == 0 ? m_incomeName : m_expenseName;
            painter.setPen(DesignTokens::secondary());
            painter.drawText(QPointF(x + 14, top + legend.ascent()), name);
            // Dot and gap take 14, then the name, then 14 before the next entry.
            x += 14 + legend.horizontalAdvance(name) + 14;
        }
    }

    // Currency axis at the trailing edge with its grid lines.
    const QRectF plot = plotRect();
    const QList<double> marks = axisMarks();
    const double low = marks.first();
    const double high = marks.last();
    const auto yOf = [&](double value) { return plot.bottom() - (value - low) / (high - low) * plot.height(); };
    const QFont axis = axisFont();
    const QFontMetricsF axisMetrics(axis);
    painter.setFont(axis);
    for (double mark : marks) {
        const double y = yOf(mark);
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::primary(), 0.1), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(DesignTokens::secondary());
        // Text is placed by its baseline; lowering it by about half the ascent centres the amount
        // on its line.
        painter.drawText(QPointF(plot.right() + labelGap, y + axisMetrics.ascent() / 2 - 1), CurrencyStore::format(mark));
    }

    const std::optional<qsizetype> selected = selectedIndex();
    // Drawn before the bars, so they cover the rule.
    if (selected) {
        const double x = band(*selected).center().x();
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.3), 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    const int series = seriesCount();
    const double radius = m_showsExpenses ? 4 : 6;
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const QRectF month = band(i);
        // Fades only the bars; the opacity is reset before the label, so month names stay fully
        // legible.
        painter.setOpacity(opacity(i));
        for (int s = 0; s < series; ++s) {
            const QRectF bar = barRect(i, s);
            // A zero amount has no height and draws no bar.
            if (bar.height() <= 0)
                continue;
            QPainterPath path;
            // Half the height or width is the largest usable radius: a bar 3 high gets 1.5 instead
            // of 4 or 6.
            const double r = std::min({ radius, bar.height() / 2, bar.width() / 2 });
            path.addRoundedRect(bar, r, r);
            painter.fillPath(path, s == 0 ? incomeFill(bar) : expenseFill(bar));
        }
        painter.setOpacity(1);
        painter.setPen(DesignTokens::secondary());
        const QString label = i < m_labels.size() ? m_labels[i] : QString();
        painter.drawText(QRectF(month.left(), plot.bottom() + labelGap, month.width(), axisMetrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, axisMetrics.elidedText(label, Qt::ElideRight, month.width()));
    }

    // Comes last so that the bubble lies over bars of neighbouring months.
    if (selected) {
        if (const std::optional<QRectF> bubble = bubbleRect())
            paintBubble(painter, *selected, *bubble);
    }
}

// Expects a rectangle from bubbleRect(): texts are neither elided nor clipped here, so fonts, gaps
// and rows have to match bubbleSize().
void RevenueChartView::paintBubble(QPainter& painter, qsizetype index, const QRectF& rect) const
{
    QPainterPath shape;
    shape.addRoundedRect(rect, 8, 8);
    for (int step = 1; step <= 3; ++step) {
        QPainterPath blur;
        const double spread = 2.0 * step;
        blur.addRoundedRect(rect.adjusted(-spread / 2, 2 - spread / 2, spread / 2, 2 + spread / 2), 8, 8);
        painter.fillPath(blur, DesignTokens::shadow(int(255 * 0.08 / 3)));
    }
    painter.fillPath(shape, palette().base());
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::primary(), 0.08), 1));
    // After a legend the painter still holds the last dot's gradient as its brush, and drawPath
    // would fill the bubble with it.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    const QFont titleFont = ReportStyle::sizedFont(12, QFont::DemiBold);
    const QFont nameFont = ReportStyle::sizedFont(11, QFont::Normal);
    const QFont amountFont = ReportStyle::sizedFont(11, QFont::DemiBold);
    const QFontMetricsF title(titleFont);
    const QFontMetricsF row(amountFont);
    const IncomeExpensePoint& point = m_points[index];
    const QRectF content = rect.adjusted(10, 8, -10, -8);
    painter.setFont(titleFont);
    painter.setPen(DesignTokens::primary());
    painter.drawText(QPointF(content.left(), content.top() + title.ascent()),
        monthTitle(point.start, DateFormatting::currentLocaleIdentifier()));
    double top = content.top() + title.height() + 4;
    // Each call moves top down by one row and its gap, so the order of calls is the order of rows.
    // Name and amount share the amount font's ascent and thus one baseline.
    const auto drawRow = [&](const QColor& color, const QString& name, double amount) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(content.left(), top + (row.height() - 6) / 2, 6, 6));
        painter.setFont(nameFont);
        painter.setPen(DesignTokens::secondary());
        painter.drawText(QPointF(content.left() + 12, top + row.ascent()), name);
        painter.setFont(amountFont);
        painter.setPen(DesignTokens::primary());
        const QString text = CurrencyStore::format(amount);
        // Right-aligned, so amounts of different length end at the same edge.
        painter.drawText(QPointF(content.right() - row.horizontalAdvance(text), top + row.ascent()), text);
        top += row.height() + 4;
    };
    drawRow(DesignTokens::blue(), m_incomeName, point.income);
    if (m_showsExpenses)
        drawRow(DesignTokens::orange(), m_expenseName, point.expenses);
}
