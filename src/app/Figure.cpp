// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figure.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The default colour cycle (the "tab10" palette most scientific plots use); a series drawn
// without a colour takes the next one.
const char* const kColorCycle[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                   "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
constexpr int kColorCycleSize = int(sizeof kColorCycle / sizeof kColorCycle[0]);

// Default edges of the axes as fractions of the figure when no caller sets them.
constexpr double kDefaultLeft = 0.125;
constexpr double kDefaultRight = 0.9;

constexpr double kLineWidthPx = 2.0;  // about 1.5 pt on a 96 dpi screen
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kAutoscaleMargin = 0.05;  // share of the data span added at each end
constexpr int kLegendPad = 7;              // px between the legend and the axes' edge
constexpr int kLegendFontMinPt = 7;        // the smallest legend type on a narrow plot
constexpr int kTickFontPt = 10;
constexpr int kLegendFontPt = 10;
constexpr double kMinLabelPt = 7.0;  // the smallest an axis title is made to fit its axis
const QColor kGridColor(0xb0, 0xb0, 0xb0);

// The room an axis needs beside the plot (ticks, tick labels, title and their paddings, in px):
// QCPAxis works it out for its own automatic margins but keeps the calls protected; a subclass
// may name them, and a pointer to the member so formed calls them on any axis. The tick labels
// are set up for the current range first, so a zoom or new data is measured as drawn.
struct MargenEje : QCPAxis {
    static int de(QCPAxis* axis) {
        if (!axis->visible()) return 0;
        void (QCPAxis::*preparar)() = &MargenEje::setupTickVectors;
        int (QCPAxis::*calcular)() = &MargenEje::calculateMargin;
        bool QCPAxis::*vigente = &MargenEje::mCachedMarginValid;
        (axis->*preparar)();
        axis->*vigente = false;
        return (axis->*calcular)();
    }
};

// Major ticks at powers of ten, at most as many as the axis has room for and never more than
// kMaxMajor (a longer range labels every second or third decade; a short axis, as on a
// 1920x1080 screen at 200 %, every 4th, 5th or 10th); minor ticks at 2..9 x 10^k when every
// decade is labelled, otherwise at the unlabelled decades. Under 1.6 decades the stock log
// ticker (linear ticks) takes over.
class DecadeTicker : public QCPAxisTickerLog {
public:
    static constexpr int kMaxMajor = 11;
    void setMostMajor(int n) { most_ = std::clamp(n, 2, kMaxMajor); }

protected:
    double getTickStep(const QCPRange& range) override {
        const double decades = std::log10(range.upper / range.lower);
        narrow_ = !(decades >= 1.6);
        if (narrow_) return QCPAxisTickerLog::getTickStep(range);
        const double step = std::max(1.0, std::ceil(decades / most_));
        if (step <= 3) return step;
        for (double round : {4.0, 5.0, 10.0})
            if (step <= round) return round;
        return 10 * std::ceil(step / 10);
    }
    QVector<double> createTickVector(double step, const QCPRange& range) override {
        if (narrow_ || !(range.lower > 0)) return QCPAxisTickerLog::createTickVector(step, range);
        // One tick beyond each end so that minor ticks fill the whole axis.
        const int first = int(std::floor(std::log10(range.lower) / step) * step);
        const int last = int(std::ceil(std::log10(range.upper) / step) * step);
        QVector<double> ticks;
        for (int k = first; k <= last; k += int(step)) ticks.append(std::pow(10.0, k));
        return ticks;
    }
    QVector<double> createSubTickVector(int count, const QVector<double>& ticks) override {
        if (narrow_) return QCPAxisTickerLog::createSubTickVector(count, ticks);
        QVector<double> sub;
        for (int i = 0; i + 1 < ticks.size(); ++i) {
            const int k1 = int(std::lround(std::log10(ticks[i])));
            const int k2 = int(std::lround(std::log10(ticks[i + 1])));
            if (k2 - k1 == 1) {
                for (int m = 2; m <= 9; ++m) sub.append(m * ticks[i]);
            } else {
                for (int k = k1 + 1; k < k2; ++k) sub.append(std::pow(10.0, k));
            }
        }
        return sub;
    }

private:
    bool narrow_ = false;
    int most_ = kMaxMajor;
};

bool intersects(const QRectF& r, QPointF a, QPointF b) {
    if (r.contains(a) || r.contains(b)) return true;
    const QLineF seg(a, b);
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& e : edges)
        if (seg.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

}  // namespace

Figure::Figure(QWidget* parent) : QCustomPlot(parent) {
    setBackground(Qt::white);
    // The axes write their tick labels through the widget's locale, the desktop's by default:
    // "0,5" under es_ES. The program writes every number with a point, on screen and in the
    // saved pictures alike.
    setLocale(QLocale::c());
    setMinimumSize(200, 150);
    setMouseTracking(true);  // the toolbar reads the coordinates under a hovering pointer
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->insetLayout()->setMargins(QMargins(kLegendPad, kLegendPad, kLegendPad, kLegendPad));
    QFont tickFont = font();
    tickFont.setPointSize(kTickFontPt);
    for (QCPAxis* axis : axisRect()->axes()) {
        axis->setTickLabelFont(tickFont);
        axis->setTickLength(0, 5);
        axis->setSubTickLength(0, 3);
        axis->grid()->setVisible(false);
        axis->grid()->setZeroLinePen(Qt::NoPen);
    }
    // The top and right axes only close the box around the plot.
    for (QCPAxis* axis : {xAxis2, yAxis2}) {
        axis->setTicks(false);
        axis->setTickLabels(false);
    }
    legend->setBorderPen(QPen(QColor(0xcc, 0xcc, 0xcc)));
    legend->setBrush(QColor(255, 255, 255, 204));
    legend->setIconSize(28, 14);
    QFont legendFont = font();
    legendFont.setPointSize(kLegendFontPt);
    legend->setFont(legendFont);
    // Wheel zoom and drag pan move both axes of each direction, so the closing box follows.
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeDragAxes({xAxis, xAxis2}, {yAxis, yAxis2});
    axisRect()->setRangeZoomAxes({xAxis, xAxis2}, {yAxis, yAxis2});
    clear();
}

void Figure::resetView() {
    autoscale();
    placeLegend();
    replot();
}

void Figure::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    if (xAxis->visible()) resetView();
}

QPixmap Figure::picture(double scale) {
    const double ratio = devicePixelRatioF();
    QPixmap p = toPixmap(0, 0, scale * ratio);
    p.setDevicePixelRatio(ratio);
    return p;
}

bool Figure::saveSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size());
    svg.setViewBox(QRect(QPoint(0, 0), size()));
    svg.setTitle(QStringLiteral("Korvel-Vistrel"));
    QCPPainter painter;
    if (!painter.begin(&svg)) return false;
    toPainter(&painter, width(), height());
    return painter.end();
}

void Figure::clear() {
    clearPlottables();
    series_.clear();
    colorIndex_ = 0;
    legendOn_ = false;
    legend->setVisible(false);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setLabel(QString());
        axis->grid()->setVisible(false);
        axis->grid()->setSubGridVisible(false);
    }
    setLog(xAxis, false);
    setLog(yAxis, false);
    logX_ = logY_ = false;
    xAxis->setRange(0, 1);
    yAxis->setRange(0, 1);
    showAxes(false);
    applyFractions();
}

void Figure::setAxesFractions(double top, double bottom, double left) {
    top_ = top;
    bottom_ = bottom;
    left_ = left < 0 ? kDefaultLeft : left;
    right_ = kDefaultRight;
    showAxes(true);
    applyFractions();
    placeLegend();
}

void Figure::setLogX(bool on) {
    logX_ = on;
    setLog(xAxis, on);
    refreshData();
}

void Figure::setLogY(bool on) {
    logY_ = on;
    setLog(yAxis, on);
    refreshData();
}

void Figure::setLog(QCPAxis* axis, bool on) {
    QCPAxis* twin = axis == xAxis ? xAxis2 : yAxis2;
    for (QCPAxis* a : {axis, twin}) {
        a->setScaleType(on ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
        if (on)
            a->setTicker(QSharedPointer<QCPAxisTicker>(new DecadeTicker));
        else
            a->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        fitTickCount(a);
        // Log axes show 10^k labels and minor ticks; linear axes show neither.
        a->setNumberFormat(on ? "eb" : "gbd");
        a->setNumberPrecision(on ? 0 : 6);
        a->setSubTicks(on);
    }
}

void Figure::showAxes(bool on) {
    for (QCPAxis* axis : axisRect()->axes()) axis->setVisible(on);
}

QColor Figure::nextColor() { return QColor(kColorCycle[colorIndex_++ % kColorCycleSize]); }

void Figure::plotLine(const QVector<double>& x, const QVector<double>& y, const QString& legendText,
                      const QColor& color, double opacity) {
    QColor c = color.isValid() ? color : nextColor();
    c.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    auto* curve = new QCPCurve(xAxis, yAxis);
    curve->setPen(QPen(c, kLineWidthPx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    curve->setName(mathToText(legendText));
    if (legendText.isEmpty()) curve->removeFromLegend();
    addSeries(x, y, curve, true);
}

void Figure::plotMarkers(const QVector<double>& x, const QVector<double>& y, const QColor& color, double size,
                         const QString& legendText, QCPScatterStyle::ScatterShape shape, bool hollow) {
    auto* curve = new QCPCurve(xAxis, yAxis);
    curve->setLineStyle(QCPCurve::lsNone);
    curve->setScatterStyle(QCPScatterStyle(shape, color, hollow ? QColor(Qt::transparent) : color, size * kPixelsPerPoint));
    curve->setName(mathToText(legendText));
    if (legendText.isEmpty()) curve->removeFromLegend();
    addSeries(x, y, curve, false);
}

void Figure::addSeries(const QVector<double>& x, const QVector<double>& y, QCPCurve* curve, bool line) {
    const int n = std::min(x.size(), y.size());
    series_.append({curve, x.mid(0, n), y.mid(0, n), line});
    showAxes(true);
    refreshData();
}

// Hands each curve the points the current scales can show: finite, and positive on a log axis.
void Figure::refreshData() {
    for (Series& s : series_) {
        QVector<double> xs, ys;
        for (int i = 0; i < s.x.size(); ++i) {
            const double x = s.x[i], y = s.y[i];
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            if ((logX_ && x <= 0) || (logY_ && y <= 0)) continue;
            xs.append(x);
            ys.append(y);
        }
        s.curve->setData(xs, ys);
    }
    autoscale();
    placeLegend();
}

// Fits both ranges to the shown data with a small margin (in decades on a log axis).
void Figure::autoscale() {
    auto fit = [this](QCPAxis* axis, QCPAxis* twin, bool log, bool isX) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const Series& s : series_) {
            for (auto it = s.curve->data()->constBegin(); it != s.curve->data()->constEnd(); ++it) {
                const double v = isX ? it->key : it->value;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        if (!(lo <= hi)) {
            lo = log ? 1.0 : 0.0;
            hi = log ? 10.0 : 1.0;
        }
        // A span within rounding of one value (a constant phase angle's fitted curve differs from
        // it in the last digits) is shown as that value, not as its rounding noise magnified.
        const auto llano = [](double a, double b) { return b - a <= 1e-9 * std::max({std::abs(a), std::abs(b), 1e-300}); };
        if (log) {
            double a = std::log10(lo), b = std::log10(hi);
            if (llano(a, b)) a = b = (a + b) / 2.0;
            const double m = b > a ? (b - a) * kAutoscaleMargin : 0.5;
            lo = std::pow(10.0, a - m);
            hi = std::pow(10.0, b + m);
        } else {
            if (llano(lo, hi)) lo = hi = (lo + hi) / 2.0;
            const double m =
                hi > lo ? (hi - lo) * kAutoscaleMargin : std::max(std::abs(lo) * kAutoscaleMargin, 0.5);
            lo -= m;
            hi += m;
        }
        axis->setRange(lo, hi);
        twin->setRange(lo, hi);
    };
    fit(xAxis, xAxis2, logX_, true);
    fit(yAxis, yAxis2, logY_, false);
}

void Figure::setLabels(const QString& xText, const QString& yText, int pointSize) {
    QFont font = this->font();
    font.setPointSize(pointSize);
    xAxis->setLabel(mathToText(xText));
    yAxis->setLabel(mathToText(yText));
    xAxis->setLabelFont(font);
    yAxis->setLabelFont(font);
    labelPt_ = pointSize;
}

// An axis title is drawn centred on its axis; one longer than the figure leaves it room for (a
// tall title beside a short plot, on a small screen) is set smaller, down to kMinLabelPt,
// rather than cut at both ends; back at its own size once the plot is large enough again.
void Figure::fitLabelFonts(const QRectF& area) {
    if (labelPt_ <= 0) return;
    const QRect v = viewport();
    const QPointF c = area.center();
    const double alto = 2 * std::min(c.y() - v.top(), v.bottom() + 1 - c.y());
    const double ancho = 2 * std::min(c.x() - v.left(), v.right() + 1 - c.x());
    for (auto [axis, largo] : {std::pair{xAxis, ancho}, std::pair{yAxis, alto}}) {
        QFont font = axis->labelFont();
        font.setPointSize(labelPt_);
        const int texto = QFontMetrics(font).horizontalAdvance(axis->label());
        if (texto > largo && texto > 0)
            font.setPointSizeF(std::max(kMinLabelPt, std::floor(labelPt_ * largo / texto * 2) / 2));
        if (font != axis->labelFont()) axis->setLabelFont(font);
    }
}

void Figure::setGrid(double majorOpacity, double minorOpacity) {
    QColor major = kGridColor, minor = kGridColor;
    major.setAlphaF(majorOpacity);
    minor.setAlphaF(minorOpacity);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setPen(QPen(major, 1, Qt::SolidLine));
        axis->grid()->setSubGridPen(QPen(minor, 1, Qt::SolidLine));
        axis->grid()->setVisible(true);
        // Minor lines appear where the axis has minor ticks (log axes).
        axis->grid()->setSubGridVisible(true);
    }
}

void Figure::showLegend() {
    legendOn_ = true;
    placeLegend();
}

void Figure::redraw() {
    applyFractions();
    placeLegend();
    replot();
}

int Figure::seriesCount() const { return plottableCount(); }

QStringList Figure::legendTexts() const {
    QStringList texts;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
            texts << item->plottable()->name();
    return texts;
}

QString Figure::xLabel() const { return xAxis->label(); }
QString Figure::yLabel() const { return yAxis->label(); }

Qt::Alignment Figure::legendAlignment() const {
    if (!legend->visible()) return {};
    return axisRect()->insetLayout()->insetAlignment(0);
}

QRectF Figure::plotArea() const {
    // The viewport, not the widget's size: it is what the plot lays out and draws in.
    const QRect v = viewport();
    double left = v.left() + std::round(left_ * v.width());
    double bottom = v.top() + std::round((1 - bottom_) * v.height());
    // On a small figure (a laptop screen, a large text scale) the fractions leave less room than
    // the tick labels and the axis titles take: the left and bottom edges then move in just
    // enough that no title is cut, keeping at least a quarter of the figure for the data.
    auto* self = const_cast<Figure*>(this);
    left = std::max(left, std::min<double>(v.left() + MargenEje::de(self->yAxis), v.left() + 0.75 * v.width()));
    bottom = std::min(bottom, std::max<double>(v.bottom() + 1 - MargenEje::de(self->xAxis),
                                               v.top() + 0.25 * v.height()));
    return QRectF(QPointF(left, v.top() + std::round((1 - top_) * v.height())),
                  QPointF(v.left() + std::round(right_ * v.width()), bottom));
}

QPointF Figure::toPixel(double x, double y) const {
    auto frac = [](const QCPAxis* axis, double v) {
        const QCPRange r = axis->range();
        if (axis->scaleType() == QCPAxis::stLogarithmic)
            return std::log10(v / r.lower) / std::log10(r.upper / r.lower);
        return (v - r.lower) / (r.upper - r.lower);
    };
    const QRectF area = plotArea();
    return {area.left() + frac(xAxis, x) * area.width(),
            area.bottom() - 1 - frac(yAxis, y) * area.height()};  // QRect's bottom row
}

QString Figure::mathToText(const QString& text) {
    static const QRegularExpression math(QStringLiteral("\\$([^$]*)\\$"));
    static const QRegularExpression sup(QStringLiteral("\\^\\{([^}]*)\\}|\\^(.)"));
    static const QString plain = QStringLiteral("0123456789+-()n");
    static const QString raised = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁽⁾ⁿ");
    QString out;
    int last = 0;
    for (auto it = math.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        QString inner = m.captured(1);
        QString piece;
        int pos = 0;
        for (auto s = sup.globalMatch(inner); s.hasNext();) {
            const auto sm = s.next();
            piece += inner.mid(pos, sm.capturedStart() - pos);
            const QString exp = sm.captured(1).isNull() ? sm.captured(2) : sm.captured(1);
            for (QChar c : exp) {
                const int k = plain.indexOf(c);
                piece += k >= 0 ? raised[k] : c;
            }
            pos = sm.capturedEnd();
        }
        piece += inner.mid(pos);
        out += piece;
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

// As many decade labels as the axis holds side by side ("10^-10" wide across, two lines of
// text up), from the axis' length at the margins the fractions give.
void Figure::fitTickCount(QCPAxis* axis) {
    auto* ticker = dynamic_cast<DecadeTicker*>(axis->ticker().data());
    if (!ticker) return;
    const QMargins m = axisRect()->margins();
    const QFontMetrics fm(axis->tickLabelFont());
    const bool across = axis->orientation() == Qt::Horizontal;
    const int length = across ? width() - m.left() - m.right() : height() - m.top() - m.bottom();
    const int label = across ? fm.horizontalAdvance(QStringLiteral("10-10")) + fm.averageCharWidth() * 2
                             : fm.height() * 2;
    ticker->setMostMajor(length / std::max(1, label));
}

void Figure::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);  // sets the new viewport and replots at once
    applyFractions();
    for (QCPAxis* a : {xAxis, yAxis, xAxis2, yAxis2}) fitTickCount(a);
    placeLegend();
    replot(rpQueuedRefresh);
}

// The axes' margins in pixels follow the fractions and the current widget size.
void Figure::applyFractions() {
    fitLabelFonts(plotArea());
    const QRectF area = plotArea();
    const QRect v = viewport();
    axisRect()->setMargins(QMargins(int(area.left()) - v.left(), int(area.top()) - v.top(),
                                    v.right() + 1 - int(area.right()), v.bottom() + 1 - int(area.bottom())));
}

// Tries the nine standard places in the usual order of preference and keeps the first one whose
// box covers the fewest plotted points and line segments.
void Figure::placeLegend() {
    const bool any = legendOn_ && legend->itemCount() > 0;
    legend->setVisible(any);
    if (!any) return;

    const Qt::Alignment places[] = {Qt::AlignTop | Qt::AlignRight,      Qt::AlignTop | Qt::AlignLeft,
                                    Qt::AlignBottom | Qt::AlignLeft,    Qt::AlignBottom | Qt::AlignRight,
                                    Qt::AlignVCenter | Qt::AlignRight,  Qt::AlignVCenter | Qt::AlignLeft,
                                    Qt::AlignBottom | Qt::AlignHCenter, Qt::AlignTop | Qt::AlignHCenter,
                                    Qt::AlignVCenter | Qt::AlignHCenter};

    QVector<QVector<QPointF>> pixels;
    for (const Series& s : series_) {
        QVector<QPointF> p;
        for (auto it = s.curve->data()->constBegin(); it != s.curve->data()->constEnd(); ++it)
            p.append(toPixel(it->key, it->value));
        pixels.append(p);
    }

    const QRectF area = plotArea().adjusted(kLegendPad, kLegendPad, -kLegendPad, -kLegendPad);
    // A legend wider than a narrow plot (a short screen at 200 %) takes a smaller type, down to
    // kLegendFontMinPt, before it would cover the axis title beside it.
    QFont legendFont = legend->font();
    for (int pt = kLegendFontPt; pt >= kLegendFontMinPt; --pt) {
        legendFont.setPointSize(pt);
        legend->setFont(legendFont);
        if (legend->minimumOuterSizeHint().width() <= area.width()) break;
    }
    const QSizeF size = legend->minimumOuterSizeHint();
    Qt::Alignment best = places[0];
    int bestBadness = std::numeric_limits<int>::max();
    for (Qt::Alignment place : places) {
        double x = area.left(), y = area.top();
        if (place & Qt::AlignRight) x = area.right() - size.width();
        if (place & Qt::AlignHCenter) x = area.center().x() - size.width() / 2;
        if (place & Qt::AlignBottom) y = area.bottom() - size.height();
        if (place & Qt::AlignVCenter) y = area.center().y() - size.height() / 2;
        const QRectF box(QPointF(x, y), size);
        int badness = 0;
        for (int i = 0; i < series_.size(); ++i) {
            const QVector<QPointF>& p = pixels[i];
            for (int j = 0; j < p.size(); ++j) {
                if (box.contains(p[j])) ++badness;
                if (series_[i].line && j > 0 && intersects(box, p[j - 1], p[j])) ++badness;
            }
        }
        if (badness < bestBadness) {
            bestBadness = badness;
            best = place;
        }
    }
    axisRect()->insetLayout()->setInsetAlignment(0, best);
}
