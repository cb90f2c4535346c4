// SPDX-License-Identifier: GPL-3.0-or-later
// The form, the plotting layer and the plot toolbar.
#include "Figure.h"
#include "NavToolbar.h"
#include "espera.h"

#include <QAction>
#include <QClipboard>
#include <QSignalSpy>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <memory>

// Exercises the loaded window form, a plotting widget and its toolbar, judging them by public
// state, pixel positions and files written. Plotting tests add series to a figure, set scales or
// labels and call redraw() before reading results that depend on layout; where pixels matter the
// figure is first shown at a fixed size. Mouse and wheel events are sent straight to the figure,
// so their effect can be read as soon as the call returns. The tests share no member, but the save
// folder and the default locale belong to the whole process. The registration below lets QFETCH
// and the data table carry Qt::Alignment values.
Q_DECLARE_METATYPE(Qt::Alignment)

namespace {

// Null means either that the file could not be opened or that the loader rejected it, so one check
// in the caller covers both. The path is relative, so the working directory matters.
std::unique_ptr<QWidget> loadForm() {
    QFile file(QStringLiteral("GUI.ui"));  // the tests run beside the copied assets
    if (!file.open(QFile::ReadOnly)) return nullptr;
    QUiLoader loader;
    return std::unique_ptr<QWidget>(loader.load(&file));
}

// A fresh figure of a known size, laid out so that pixel positions are final.
std::unique_ptr<Figure> figureOfSize(int w, int h) {
    auto f = std::make_unique<Figure>();
    f->resize(w, h);
    // A hidden widget gets its resize event only when shown, so the size is final once the window
    // is exposed. If that takes longer than kEsperaMs the figure is destroyed and null is
    // returned.
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get(), kEsperaMs)) return nullptr;
    return f;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it fills the table whose rows run the slot of the same name.
class FigureTest : public QObject {
    Q_OBJECT

private slots:
    void formHoldsEveryNamedWidgetAndLayout();
    void legendGoesToTheEmptiestStandardPlace_data();
    void legendGoesToTheEmptiestStandardPlace();
    void legendTiesGoToUpperRightAndAPlacedLegendCoversNoPoint();
    void logAxesSkipNonPositiveDataAndTickAtDecades();
    void aConstantWithRoundingNoiseIsShownFlat();
    void axesFollowTheirFractionsOnResize();
    void seriesTakeTheColourCycleOpacityAndLegendTexts();
    void mathMarkupBecomesSuperscripts_data();
    void mathMarkupBecomesSuperscripts();
    void clearLeavesAnEmptyFigure();
    void toolbarHasSaveAndCopyAndShowsCoordinates();
    void savedFiguresAreWrittenAtDoubleResolution();
    void wheelZoomsDragPansAndDoubleClickResetsBothAxes();
    void svgAndClipboardCopiesHoldTheFigure();
    void savedPicturesWriteTheSameNumbersInEveryLocale();
    void saveFolderIsRememberedAcrossToolbarsAndRuns();
};

// Checks the form as a contract: code that looks widgets up by object name gets null if one is
// renamed in the form, and that shows only at run time.
void FigureTest::formHoldsEveryNamedWidgetAndLayout() {
    auto form = loadForm();
    QVERIFY2(form, "GUI.ui did not load");
    auto* window = qobject_cast<QMainWindow*>(form.get());
    QVERIFY(window);
    QVERIFY(window->centralWidget());
    QVERIFY(window->findChild<QMenuBar*>());
    QVERIFY(window->findChild<QStatusBar*>());

    // Pairs of object name and class name. The class is kept as text because inherits() compares
    // it with the meta-object's names, which also accepts subclasses.
    const QList<QPair<QString, const char*>> widgets = {{"tabWidget", "QTabWidget"},
                                                        {"tableWidget", "QTableWidget"},
                                                        {"spinBox", "QSpinBox"},
                                                        {"datButton", "QPushButton"},
                                                        {"le_temp", "QLineEdit"},
                                                        {"le_temp_copy", "QLineEdit"},
                                                        {"comboBox", "QComboBox"},
                                                        {"comboBox_2", "QComboBox"},
                                                        {"labC1", "QLabel"},
                                                        {"lineC1", "QLineEdit"},
                                                        {"labC2", "QLabel"},
                                                        {"lineC2", "QLineEdit"},
                                                        {"resButton", "QPushButton"},
                                                        {"resButton2", "QPushButton"},
                                                        {"compData", "QPushButton"},
                                                        {"saveButt", "QPushButton"},
                                                        {"toolButton", "QToolButton"},
                                                        {"lineEdit", "QLineEdit"},
                                                        {"lineEdit_2", "QLineEdit"},
                                                        {"lineEdit_3", "QLineEdit"},
                                                        {"lineEdit_4", "QLineEdit"},
                                                        {"lineEdit_5", "QLineEdit"},
                                                        {"le_r2", "QLineEdit"},
                                                        {"le_sesy", "QLineEdit"},
                                                        {"lb_r2", "QLabel"},
                                                        {"le_f", "QLineEdit"},
                                                        {"le_m", "QLineEdit"},
                                                        {"img", "QLabel"},
                                                        {"img2", "QLabel"},
                                                        {"img3", "QLabel"},
                                                        {"label", "QLabel"},
                                                        {"label_2", "QLabel"},
                                                        {"label_3", "QLabel"},
                                                        {"label_4", "QLabel"},
                                                        {"label_10", "QLabel"},
                                                        {"label_12", "QLabel"},
                                                        {"label_13", "QLabel"},
                                                        {"label_14", "QLabel"},
                                                        {"label_15", "QLabel"},
                                                        {"label_16", "QLabel"},
                                                        {"label_17", "QLabel"},
                                                        {"label_18", "QLabel"},
                                                        {"label_20", "QLabel"},
                                                        {"label_21", "QLabel"},
                                                        {"label_22", "QLabel"},
                                                        {"label_23", "QLabel"},
                                                        {"label_24", "QLabel"}};
    for (const auto& [name, cls] : widgets) {
        auto* w = form->findChild<QWidget*>(name);
        // A failed QVERIFY2 returns from the test, so the inherits() call below never sees a null
        // pointer.
        QVERIFY2(w, qPrintable("missing " + name));
        QVERIFY2(w->inherits(cls), qPrintable(name + " is not a " + cls));
    }

    auto* tabs = form->findChild<QTabWidget*>("tabWidget");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 0);
    auto* table = form->findChild<QTableWidget*>("tableWidget");
    QCOMPARE(table->columnCount(), 4);
    // Compared with the spin box's own value, not a fixed number, so the form's default count may
    // change as long as the table starts with the same number of rows.
    QCOMPARE(table->rowCount(), form->findChild<QSpinBox*>("spinBox")->value());
    auto* method = form->findChild<QComboBox*>("comboBox");
    QCOMPARE(method->count(), 2);
    QCOMPARE(method->itemText(0), QString("Arrhenius"));
    QCOMPARE(method->itemText(1), QString("Williams-Landel-Ferry"));
    QCOMPARE(method->currentIndex(), 0);
    QCOMPARE(form->findChild<QComboBox*>("comboBox_2")->count(), 2);
    QCOMPARE(form->findChild<QComboBox*>("comboBox_2")->currentIndex(), 0);
    // These fields must not accept typing, while le_f, checked next, must stay editable.
    for (const char* name :
         {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5", "le_r2", "le_sesy", "le_m"})
        QVERIFY2(form->findChild<QLineEdit*>(name)->isReadOnly(), name);
    QVERIFY(!form->findChild<QLineEdit*>("le_f")->isReadOnly());

    // The plot layouts sit on the tabs the workflows switch to.
    const QList<QPair<QString, int>> layouts = {
        {"verticalLayout", 2}, {"verticalLayout_12", 1}, {"verticalLayout_13", 1}};
    for (const auto& [name, tab] : layouts) {
        auto* layout = form->findChild<QVBoxLayout*>(name);
        QVERIFY2(layout, qPrintable("missing layout " + name));
        // parentWidget() gives the widget that a layout manages, even through nested layouts. A
        // layout moved into a frame on the same tab would therefore fail here, not only one moved
        // to another tab.
        QCOMPARE(layout->parentWidget(), tabs->widget(tab));
    }
    QCOMPARE(form->findChild<QLineEdit*>("le_f")->window(), form.get());
    QVERIFY(tabs->widget(2)->isAncestorOf(form->findChild<QLineEdit*>("le_f")));
}

// A dense cloud of points over the whole axes except one corner or edge: the legend must go there.
void FigureTest::legendGoesToTheEmptiestStandardPlace_data() {
    // The hole is in data units with y growing upwards, so a hole at high y belongs to AlignTop
    // although QRectF calls its smaller y the top.
    QTest::addColumn<QRectF>("hole");  // data region left empty, in a 0..10 x 0..10 cloud
    QTest::addColumn<Qt::Alignment>("expected");
    // The corner holes run one unit past the cloud, here 6 to 11 on both axes, so the points on
    // the border at 10 are removed too.
    QTest::newRow("upper right empty") << QRectF(6, 6, 5, 5) << (Qt::AlignTop | Qt::AlignRight);
    QTest::newRow("upper left empty") << QRectF(-1, 6, 5, 5) << (Qt::AlignTop | Qt::AlignLeft);
    QTest::newRow("lower left empty") << QRectF(-1, -1, 5, 5) << (Qt::AlignBottom | Qt::AlignLeft);
    QTest::newRow("lower right empty") << QRectF(6, -1, 5, 5) << (Qt::AlignBottom | Qt::AlignRight);
    // Spans x from 2.5 to 7.5 and leaves points in both upper corners, so only the middle of the
    // top edge is free.
    QTest::newRow("top centre empty") << QRectF(2.5, 6, 5, 5) << (Qt::AlignTop | Qt::AlignHCenter);
    QTest::newRow("centre empty") << QRectF(2.5, 3, 5, 4) << (Qt::AlignVCenter | Qt::AlignHCenter);
}

void FigureTest::legendGoesToTheEmptiestStandardPlace() {
    QFETCH(QRectF, hole);
    QFETCH(Qt::Alignment, expected);
    auto f = figureOfSize(640, 480);
    QVector<double> x, y;
    // The step 0.25 is exact in binary, so each loop takes 41 values from 0 to 10.
    // QRectF::contains counts the edges as inside: the hole at (6, 6) removes 17 x 17 = 289 of the
    // 1681 points and leaves 1392.
    for (double i = 0; i <= 10.001; i += 0.25)
        for (double j = 0; j <= 10.001; j += 0.25)
            if (!hole.contains(i, j)) x << i, y << j;
    f->setAxesFractions(0.95, 0.1);
    f->plotMarkers(x, y, Qt::red, 3, "points");
    f->showLegend();
    f->redraw();
    // Read only after redraw(), when the axis ranges and the legend's size are known.
    QCOMPARE(f->legendAlignment(), expected);
}

void FigureTest::legendTiesGoToUpperRightAndAPlacedLegendCoversNoPoint() {
    auto f = figureOfSize(700, 500);
    f->setAxesFractions(0.98, 0.2);
    // Nothing near any corner except the upper right, where a curve bends flat.
    const QVector<double> x = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A constant y runs across the middle of the axes and leaves the corners equally free, which
    // makes the tie that upper right must win.
    const QVector<double> flat = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    f->plotLine(x, flat, "flat");
    f->showLegend();
    f->redraw();
    QCOMPARE(f->legendAlignment(), Qt::AlignTop | Qt::AlignRight);

    // These markers fill the upper right corner. They have no legend text, so the legend keeps its
    // single entry and its size, and only the new points can push it away.
    f->plotMarkers({9.5, 9.8, 10, 9.7}, {8, 9, 10, 9.5}, Qt::red, 5);
    f->redraw();
    // The inner parentheses are needed, since != binds tighter than |. The new place is left open;
    // it only has to differ from the old one, without a second call to showLegend().
    QVERIFY(f->legendAlignment() != (Qt::AlignTop | Qt::AlignRight));
    // The legend as actually drawn covers none of the points, and the layer's pixel mapping
    // agrees with the plot's own.
    const QRectF box = f->legend->outerRect();
    for (int i = 0; i < x.size(); ++i) {
        const QPointF p = f->toPixel(x[i], flat[i]);
        QVERIFY(!box.contains(p));
        // Less than one pixel of difference is allowed between the two mappings, which leaves room
        // for rounding but not for a stale range after the markers changed the y axis.
        QVERIFY(std::abs(p.x() - f->xAxis->coordToPixel(x[i])) < 1.0);
        QVERIFY2(std::abs(p.y() - f->yAxis->coordToPixel(flat[i])) < 1.0,
                 qPrintable(QString("%1 %2").arg(p.y()).arg(f->yAxis->coordToPixel(flat[i]))));
    }
}

void FigureTest::logAxesSkipNonPositiveDataAndTickAtDecades() {
    auto f = figureOfSize(800, 500);
    QVector<double> x, y;
    // Gives 21 points: x from 1e-10 to 1e10, and y from 1000 at k = -10 to 21000 at k = 10.
    for (int k = -10; k <= 10; ++k) x << std::pow(10.0, k), y << 1e3 * (k + 11);
    x << 0 << -5 << 1e3;
    y << 2e4 << 3e4 << -1;  // each extra point has a non-positive coordinate
    f->plotLine(x, y, "curve");
    // The logarithmic scales are set after the data, so points already plotted must be filtered
    // too, not just those added later.
    f->setLogX(true);
    f->setLogY(true);
    f->redraw();

    auto* curve = qobject_cast<QCPCurve*>(f->plottable(0));
    // Of the 24 points given, (0, 2e4), (-5, 3e4) and (1e3, -1) cannot be placed on two log axes,
    // which leaves 21.
    QCOMPARE(curve->dataCount(), 21);
    for (QCPAxis* axis : {f->xAxis, f->yAxis}) {
        QCOMPARE(axis->scaleType(), QCPAxis::stLogarithmic);
        QVERIFY(axis->range().lower > 0);
    }
    // Strict comparisons: the range must reach beyond the outermost points, so that none sits on
    // the frame.
    QVERIFY(f->xAxis->range().lower < 1e-10 && f->xAxis->range().upper > 1e10);
    QVERIFY(f->yAxis->range().lower < 1e3 && f->yAxis->range().upper > 2.1e4);
    const QVector<double> ticks = f->xAxis->tickVector();
    QVERIFY(ticks.size() >= 5);
    for (double t : ticks) {
        // A tick at a decade has a whole number as its logarithm, such as -10 for 1e-10. The
        // tolerance absorbs the rounding of log10, while a tick at 2 would give 0.301 and fail.
        const double k = std::log10(t);
        QVERIFY2(std::abs(k - std::round(k)) < 1e-9, qPrintable(QString::number(t)));
    }

    // Back to linear: every finite point is shown again.
    f->setLogX(false);
    f->setLogY(false);
    // Reads the same curve object as before and without a redraw: the figure must keep the full
    // data, and the setters must refill this curve rather than replace it, or the pointer would
    // dangle.
    QCOMPARE(curve->dataCount(), 24);
}

// A constant phase angle fitted by a parabola comes back 20 ± a few units in the last place: the
// axis shows a flat line at 20 in a range of about a degree, not that rounding noise blown up.
void FigureTest::aConstantWithRoundingNoiseIsShownFlat() {
    auto f = figureOfSize(800, 500);
    QVector<double> x, y;
    // The factor k % 3 - 1 cycles through -1, 0 and 1. Doubles near 20 are about 3.6e-15 apart, so
    // 7e-15 moves a value by two such steps.
    for (int k = 0; k < 20; ++k) x << 1.5 + 0.1 * k, y << 20.0 + (k % 3 - 1) * 7e-15;
    f->plotLine(x, y, "curve");
    f->redraw();
    // The message prints 17 significant digits, enough to tell neighbouring doubles apart; with
    // fewer, a range blown up from noise would read as 20 .. 20.
    QVERIFY2(f->yAxis->range().lower <= 19.5 && f->yAxis->range().upper >= 20.5,
             qPrintable(QString("%1 .. %2").arg(f->yAxis->range().lower, 0, 'g', 17).arg(f->yAxis->range().upper, 0, 'g', 17)));
    f->setLogY(true);  // and in decades on a log axis
    // The linear range of about a degree has a ratio near 1.05, so a ratio above 3 shows that
    // setLogY() computed a new range at once, without a redraw.
    QVERIFY(f->yAxis->range().upper / f->yAxis->range().lower > 3.0);
}

void FigureTest::axesFollowTheirFractionsOnResize() {
    auto f = figureOfSize(800, 500);
    f->setAxesFractions(0.98, 0.2, 0.2);
    f->redraw();
    // At 800 x 500 the left edge is 0.2 * 800 = 160, the top (1 - 0.98) * 500 = 10 and the bottom
    // 500 - 0.2 * 500 = 400. QRect's second corner is the last pixel inside, hence the - 1.
    QCOMPARE(f->axisRect()->rect(), QRect(QPoint(160, 10), QPoint(720 - 1, 400 - 1)));
    f->resize(1000, 600);
    f->redraw();
    QCOMPARE(f->axisRect()->top(), 12);      // (1 - 0.98) * 600
    QCOMPARE(f->axisRect()->bottom(), 479);  // 0.2 * 600 from the bottom edge
    QCOMPARE(f->axisRect()->left(), 200);
}

void FigureTest::seriesTakeTheColourCycleOpacityAndLegendTexts() {
    // Never shown: colours, texts and fonts need no final pixel layout.
    Figure f;
    f.plotLine({1, 2}, {1, 2}, "T = 70.0");
    // Has no legend text, so it counts as a series but adds no legend entry. Its explicit red
    // takes no turn in the colour cycle.
    f.plotMarkers({1, 2}, {1, 2}, Qt::red, 5);
    f.plotLine({1, 2}, {2, 3}, "T = 70", Qt::black, 0.5);
    f.plotLine({1, 2}, {3, 4}, "Ajuste grado 3 \n$R^{2}$ = 0.988");
    f.setLabels("Frecuencia reducida (Hz)", "|E*| (psi)", 12);

    QCOMPARE(f.seriesCount(), 4);
    QCOMPARE(f.legendTexts(), QStringList({"T = 70.0", "T = 70", "Ajuste grado 3 \nR² = 0.988"}));
    QCOMPARE(f.plottable(0)->pen().color().name(), QString("#1f77b4"));
    // rgb() reports an opaque colour whatever the alpha is, so opacity needs its own check. That
    // one has a tolerance because alpha is stored as an integer, where 0.5 has no exact value.
    QCOMPARE(f.plottable(2)->pen().color().rgb(), QColor(Qt::black).rgb());
    QVERIFY(std::abs(f.plottable(2)->pen().color().alphaF() - 0.5) < 0.01);
    QCOMPARE(f.plottable(3)->pen().color().name(), QString("#ff7f0e"));  // black took no turn
    auto* markers = qobject_cast<QCPCurve*>(f.plottable(1));
    // Markers are a curve too, the same class as a line, with the connecting line turned off and a
    // scatter shape set.
    QCOMPARE(markers->lineStyle(), QCPCurve::lsNone);
    QCOMPARE(markers->scatterStyle().shape(), QCPScatterStyle::ssCircle);
    QCOMPARE(markers->scatterStyle().brush().color(), QColor(Qt::red));
    QCOMPARE(f.xLabel(), QString("Frecuencia reducida (Hz)"));
    QCOMPARE(f.yLabel(), QString("|E*| (psi)"));
    QCOMPARE(f.xAxis->labelFont().pointSize(), 12);
}

void FigureTest::mathMarkupBecomesSuperscripts_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("shown");
    QTest::newRow("R squared") << "Cubic adjusment \n$R^{2}$ = 0.988"
                               << "Cubic adjusment \nR² = 0.988";
    QTest::newRow("no braces") << "$x^3$"
                               << "x³";
    // The minus sign must be raised along with the digits, and the text after the closing dollar
    // stays as it is.
    QTest::newRow("negative power") << "$10^{-5}$ Hz"
                                    << "10⁻⁵ Hz";
    QTest::newRow("plain text") << "T = 70.0"
                                << "T = 70.0";
    // One dollar opens no markup without a second to close it, so the sign must survive.
    QTest::newRow("lone dollar") << "cost $5"
                                 << "cost $5";
}

void FigureTest::mathMarkupBecomesSuperscripts() {
    QFETCH(QString, markup);
    QFETCH(QString, shown);
    QCOMPARE(Figure::mathToText(markup), shown);
}

void FigureTest::clearLeavesAnEmptyFigure() {
    auto f = figureOfSize(600, 400);
    f->setAxesFractions(0.98, 0.2);
    f->plotLine({1, 10, 100}, {1, 10, 100}, "a");
    f->plotMarkers({1, 10}, {1, 10}, Qt::red, 5);
    f->setLogX(true);
    f->setLogY(true);
    f->setLabels("x", "y", 12);
    f->setGrid(0.5, 0.2);
    f->showLegend();
    f->redraw();
    // An alignment without flags counts as false and stands for no legend. This check proves that
    // there was one, so that its absence after clear() means something.
    QVERIFY(f->legendAlignment());

    f->clear();
    f->redraw();
    QCOMPARE(f->seriesCount(), 0);
    QVERIFY(f->legendTexts().isEmpty());
    QVERIFY(!f->legendAlignment());
    QVERIFY(f->xLabel().isEmpty() && f->yLabel().isEmpty());
    // Scales are reset along with the series; a log axis left over would drop non-positive points
    // from the next plot.
    QCOMPARE(f->xAxis->scaleType(), QCPAxis::stLinear);
    QVERIFY(!f->xAxis->visible());
    QVERIFY(!f->xAxis->grid()->visible());

    // Drawing again after a clear starts the colour cycle anew and shows a legend again.
    f->plotLine({1, 2}, {1, 2}, "b");
    f->showLegend();
    f->redraw();
    // The line drawn before the clear had used the first colour, so without a restart this one
    // would get the second, #ff7f0e.
    QCOMPARE(f->plottable(0)->pen().color().name(), QString("#1f77b4"));
    QCOMPARE(f->legendTexts(), QStringList{"b"});
    QVERIFY(f->legendAlignment());
}

void FigureTest::toolbarHasSaveAndCopyAndShowsCoordinates() {
    auto f = figureOfSize(600, 400);
    NavToolbar bar(f.get());
    QList<QAction*> actions = bar.actions();
    int buttons = 0;
    // Separators and widget actions, such as one holding a label, are not buttons and are left out
    // of the count.
    for (QAction* a : actions)
        if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a)) ++buttons;
    QCOMPARE(buttons, 2);
    QVERIFY(actions.first()->isSeparator());
    QCOMPARE(actions.at(1), bar.saveAction());
    QCOMPARE(actions.at(2), bar.copyAction());
    QCOMPARE(bar.saveAction()->text(), QString("Save"));
    QCOMPARE(bar.saveAction()->toolTip(), QString("Save the figure"));
    QVERIFY(!bar.saveAction()->icon().isNull());

    // Four significant digits: 1234.4 loses its decimal, and 450000 needs more than four digits
    // before the point, so it turns to exponent form.
    QCOMPARE(NavToolbar::coordinatesText(1234.4, 450000), QString("x=1234  y=4.5e+05"));

    f->setAxesFractions(0.9, 0.1, 0.1);
    f->plotLine({1, 10}, {100, 1000}, "");
    f->setLogX(true);
    f->redraw();
    // Rounded to a whole pixel, as a mouse reports it, so the values shown can differ slightly
    // from 3 and 500; the checks below allow 2 %.
    const QPoint inside = f->toPixel(3.0, 500).toPoint();
    // No button is held, so this is plain hovering and not a drag.
    QMouseEvent move(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &move);
    // One line, or two where the toolbar is short of room for both.
    const QStringList parts = bar.coordinatesLabel()->text().split(QRegularExpression("  |\n"));
    QCOMPARE(parts.size(), 2);
    // mid(2) drops the leading "x=" before the number is read. Dividing by the expected value
    // makes the tolerance relative.
    QVERIFY2(std::abs(parts[0].mid(2).toDouble() / 3.0 - 1) < 0.02, qPrintable(parts[0]));
    QVERIFY2(std::abs(parts[1].mid(2).toDouble() / 500.0 - 1) < 0.02, qPrintable(parts[1]));
    // The axes start 0.1 * 600 = 60 pixels from the left and 40 from the top, so (2, 2) lies in
    // the margin and the label must be emptied.
    QMouseEvent outside(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &outside);
    QVERIFY(bar.coordinatesLabel()->text().isEmpty());
}

void FigureTest::savedFiguresAreWrittenAtDoubleResolution() {
    auto f = figureOfSize(400, 300);
    f->plotLine({1, 2, 3}, {3, 1, 2}, "a");
    f->showLegend();
    f->redraw();
    QTemporaryDir dir;
    for (const char* name : {"f.png", "f.jpg", "f.bmp"}) {
        const QString path = dir.filePath(name);
        QVERIFY2(NavToolbar::writeFigure(f.get(), path), name);
        // The file is read back, and an unreadable image has size 0 x 0, so this also catches a
        // file that is not a valid picture.
        QCOMPARE(QImage(path).size(), QSize(800, 600));
    }
    const QString pdf = dir.filePath("f.pdf");
    QVERIFY(NavToolbar::writeFigure(f.get(), pdf));
    QFile file(pdf);
    QVERIFY(file.open(QFile::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    // The format follows from the extension, and one that names no known format must report
    // failure.
    QVERIFY(!NavToolbar::writeFigure(f.get(), dir.filePath("f.txt")));
}

void FigureTest::wheelZoomsDragPansAndDoubleClickResetsBothAxes() {
    auto f = figureOfSize(600, 400);
    f->setAxesFractions(0.9, 0.1, 0.1);
    f->plotLine({1, 10, 100}, {100, 1000, 10000}, "");
    f->setLogX(true);
    f->setLogY(true);
    f->redraw();
    const QCPRange x0 = f->xAxis->range(), y0 = f->yAxis->range();
    const QPointF centre = f->plotArea().center();
    // On a log axis the visible width is the ratio of the ends: 1 to 100 gives 2. Zooming changes
    // this number and panning does not.
    auto decades = [](const QCPRange& r) { return std::log10(r.upper / r.lower); };

    // The angle of 120 is one notch of an ordinary wheel, turned forward, with the pointer at the
    // middle of the plot.
    QWheelEvent wheel(centre, f->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.get(), &wheel);
    QVERIFY(decades(f->xAxis->range()) < decades(x0) * 0.95);
    QVERIFY(decades(f->yAxis->range()) < decades(y0) * 0.95);
    QCOMPARE(f->xAxis2->range(), f->xAxis->range());  // the closing box follows
    QCOMPARE(f->yAxis2->range(), f->yAxis->range());

    const QCPRange x1 = f->xAxis->range(), y1 = f->yAxis->range();
    // Widget y grows downwards, so +40 drags down while -60 drags left.
    const QPoint from = centre.toPoint(), to = from + QPoint(-60, 40);
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A move has no button that caused it; the held button is in the second argument. The release
    // is the reverse: left caused it and none remains down.
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    for (QMouseEvent* e : {&press, &move, &release}) QApplication::sendEvent(f.get(), e);
    QVERIFY(f->xAxis->range().lower > x1.lower);  // dragged left: later data comes into view
    QVERIFY(f->yAxis->range().lower > y1.lower);  // dragged down: higher data comes into view
    // Panning on a log axis multiplies both ends by the same factor, so the number of decades must
    // stay equal up to rounding.
    QVERIFY(std::abs(decades(f->xAxis->range()) - decades(x1)) < 1e-9);

    QTest::mouseDClick(f.get(), Qt::LeftButton, Qt::NoModifier, from);
    // Compared with the ranges from before the zoom, x0 and y0, not with those between zoom and
    // drag, so the reset must undo both.
    QVERIFY(std::abs(f->xAxis->range().lower / x0.lower - 1) < 1e-12);
    QVERIFY(std::abs(f->yAxis->range().upper / y0.upper - 1) < 1e-12);
}

void FigureTest::svgAndClipboardCopiesHoldTheFigure() {
    auto f = figureOfSize(400, 300);
    f->setAxesFractions(0.9, 0.1, 0.1);
    f->plotLine({1, 2, 3}, {3, 1, 2}, "a");
    f->setLabels("Frecuencia reducida (Hz)", "y", 10);
    f->redraw();
    QTemporaryDir dir;
    const QString svg = dir.filePath("f.svg");
    QVERIFY(NavToolbar::writeFigure(f.get(), svg));
    QFile file(svg);
    QVERIFY(file.open(QFile::ReadOnly));
    const QByteArray text = file.readAll();
    // The drawing keeps the widget's logical size of 400 x 300; the doubling of saved bitmaps does
    // not apply to it.
    QVERIFY(text.contains("<svg") && text.contains("viewBox=\"0 0 400 300\""));
    // Finding the words in the bytes shows that labels are written as text, not as outlines.
    QVERIFY(text.contains("Frecuencia reducida"));
    QVERIFY(!NavToolbar::writeFigure(f.get(), dir.filePath("no/such/folder/f.svg")));

    NavToolbar bar(f.get());
    QSignalSpy copied(&bar, &NavToolbar::figureCopied);
    // Emptied first, so an image found afterwards can only come from the copy action.
    QGuiApplication::clipboard()->clear();
    bar.copyAction()->trigger();
    QCOMPARE(copied.count(), 1);
    const QImage image = QGuiApplication::clipboard()->image();
    // The copy has the screen's own pixels: 400 x 300 at a ratio of 1, 800 x 600 at 2.
    QCOMPARE(image.size(), QSize(400, 300) * f->devicePixelRatioF());
}

namespace {
// The toolbar with its save dialog answered: a path in `folder`, and where it opened kept.
class AnsweredToolbar : public NavToolbar {
public:
    using NavToolbar::NavToolbar;
    // Left empty, it acts as a cancelled dialog.
    QString answer;
    QString openedAt;

protected:
    // The type argument is left untouched, so the type proposed by the toolbar stays chosen. The
    // start path ends in a file name, so only its folder is kept.
    QString askPath(const QString& start, const QString&, QString*) override {
        openedAt = QFileInfo(start).absolutePath();
        return answer;
    }
};
}  // namespace

void FigureTest::saveFolderIsRememberedAcrossToolbarsAndRuns() {
    QTemporaryDir config, dir;
    // Set before a toolbar saves, so that on platforms using this variable the remembered folder
    // goes to the temporary directory and not to the user's settings. It stays set for the rest of
    // the process.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    auto f = figureOfSize(300, 200);
    f->plotLine({1, 2}, {1, 2}, "");
    {
        // Lives only in this block: once it is destroyed, the folder can reach the next toolbar
        // only through stored settings.
        AnsweredToolbar first(f.get());
        first.answer = dir.filePath("chart");  // no extension: the chosen type's (PNG) is added
        QSignalSpy saved(&first, &NavToolbar::figureSaved);
        first.saveFigure();
        QCOMPARE(saved.count(), 1);
        QVERIFY(QFile::exists(dir.filePath("chart.png")));
    }
    AnsweredToolbar later(f.get());  // another toolbar, as in a later run: same folder
    later.saveFigure();              // cancelled
    QCOMPARE(later.openedAt, QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(NavToolbar::rememberedDirectory(), QFileInfo(dir.path()).absoluteFilePath());
}

// The desktop's locale (es_ES, de_DE: decimal comma) must not reach the tick labels: the SVG is
// the same, byte for byte, as under C, and its numbers have points.
void FigureTest::savedPicturesWriteTheSameNumbersInEveryLocale() {
    QTemporaryDir dir;
    auto svgUnder = [&](const QString& nombre) {
        // Set before the figure is created, so that widgets and number formatting start out under
        // this locale.
        QLocale::setDefault(QLocale(nombre));
        auto f = figureOfSize(400, 300);
        f->plotLine({0.1, 0.2, 0.35}, {0.5, 1.25, 2.5}, "a");
        f->setLabels("x", "y", 10);
        f->redraw();
        const QString ruta = dir.filePath(nombre + ".svg");
        QByteArray bytes;
        QFile file(ruta);
        // On failure the bytes stay empty. The check for a number in the C result below then
        // fails, so empty results cannot pass as equal.
        if (NavToolbar::writeFigure(f.get(), ruta) && file.open(QFile::ReadOnly)) bytes = file.readAll();
        return bytes;
    };
    const QByteArray c = svgUnder(QStringLiteral("C"));
    const QByteArray es = svgUnder(QStringLiteral("es_ES")), de = svgUnder(QStringLiteral("de_DE"));
    // Restored before the checks, because a failing one returns at once and would leave the German
    // locale set for later tests.
    QLocale::setDefault(QLocale::system());
    // Several labels are accepted because the tick spacing is not fixed here; what counts is the
    // decimal point. On failure the last 2000 bytes are printed.
    QVERIFY2(c.contains(">0.2<") || c.contains(">0.20<") || c.contains(">0.25<"), c.right(2000).constData());
    QCOMPARE(es, c);
    QCOMPARE(de, c);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FigureTest)
#include "figure_test.moc"
