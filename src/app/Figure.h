// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small plotting layer on QCustomPlot: one axes placed by fractions of the figure, linear or
// log10 axes with decade ticks, grids with opacity, line and marker series, a legend at the
// best of the standard places, and a redraw. Only what the workflows need. The user zooms
// with the wheel and pans by dragging, on both axes; a double-click brings the full view back.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <qcustomplot.h>

class Figure : public QCustomPlot {
    Q_OBJECT

public:
    explicit Figure(QWidget* parent = nullptr);

    // Removes every series, label and legend entry; the figure is empty again (no axes shown,
    // linear scales, grid off, colour cycle back at its first colour).
    void clear();
    // Axes placed by fractions of the figure's height/width (0 = bottom/left, 1 = top/right);
    // a negative left keeps the default left margin. Kept on resize.
    void setAxesFractions(double top, double bottom, double left = -1.0);
    void setLogX(bool on);
    void setLogY(bool on);
    // A solid line; an invalid colour takes the next default colour (the first one first).
    // An empty legend text leaves the series out of the legend. The legend text may hold a
    // line break and "$R^{2}$", shown as R with a superscript 2.
    void plotLine(const QVector<double>& x, const QVector<double>& y, const QString& legend = {},
                  const QColor& color = QColor(), double opacity = 1.0);
    // Markers (circles unless another shape is given) without a connecting line; size is the
    // diameter in points (1/72 in).
    void plotMarkers(const QVector<double>& x, const QVector<double>& y, const QColor& color, double size,
                     const QString& legend = {},
                     QCPScatterStyle::ScatterShape shape = QCPScatterStyle::ssCircle, bool hollow = false);
    void setLabels(const QString& xLabel, const QString& yLabel, int pointSize);
    void setGrid(double majorOpacity, double minorOpacity);
    // Shows the legend at the standard place covering the fewest plotted points (ties: upper right).
    void showLegend();
    void redraw();
    // Back to the full view of the data after a zoom or pan (also a double-click).
    void resetView();

    // For tests and the toolbar.
    int seriesCount() const;
    QStringList legendTexts() const;
    QString xLabel() const;
    QString yLabel() const;
    // Where the legend sits inside the axes (one of the nine standard places); 0 while hidden.
    Qt::Alignment legendAlignment() const;
    // The rectangle of the axes in widget pixels, as the fractions give it for the current size.
    QRectF plotArea() const;
    // The widget pixel of a data point under the current ranges and scales.
    QPointF toPixel(double x, double y) const;

    // The figure as a picture at `scale` times its on-screen size (times the screen's pixel ratio).
    QPixmap picture(double scale = 1.0);
    // Writes the figure as an SVG drawing of its on-screen size; false when it cannot be written.
    bool saveSvg(const QString& path);

    // Turns the simple math markup of legends ("$R^{2}$") into plain text with superscripts.
    static QString mathToText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void fitTickCount(QCPAxis* axis);  // log axes: no more decade labels than fit along it
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Series {
        QCPCurve* curve;
        QVector<double> x, y;  // as given; the curve holds only the points the scales can show
        bool line;
    };
    void addSeries(const QVector<double>& x, const QVector<double>& y, QCPCurve* curve, bool line);
    void setLog(QCPAxis* axis, bool on);
    void showAxes(bool on);
    void refreshData();
    void autoscale();
    void applyFractions();
    void placeLegend();
    QColor nextColor();

    QVector<Series> series_;
    double top_ = 0.88, bottom_ = 0.11, left_ = 0.125, right_ = 0.9;
    int labelPt_ = 0;  // the axis titles' size as asked; 0 until setLabels
    void fitLabelFonts(const QRectF& area);
    bool logX_ = false, logY_ = false;
    bool legendOn_ = false;
    int colorIndex_ = 0;
};
