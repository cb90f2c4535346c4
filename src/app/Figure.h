#pragma once
// A small plotting layer on QCustomPlot: one axes placed by fractions of the figure, linear or
// log10 axes with decade ticks, grids with opacity, line and marker series, a legend at the
// best of the standard places, and a redraw. Only what the workflows need.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <qcustomplot.h>

class Figure : public QCustomPlot {
    Q_OBJECT

public:
    explicit Figure(QWidget* parent = nullptr);

    // Removes every series, label and legend entry; the figure is empty again.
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
    // Circle markers without a connecting line.
    void plotMarkers(const QVector<double>& x, const QVector<double>& y, const QColor& color,
                     double size, const QString& legend = {});
    void setLabels(const QString& xLabel, const QString& yLabel, int pointSize);
    void setGrid(double majorOpacity, double minorOpacity);
    // Shows the legend at the standard place covering the fewest plotted points (ties: upper right).
    void showLegend();
    void redraw();

    // For tests and the toolbar.
    int seriesCount() const;
    QStringList legendTexts() const;
    QString xLabel() const;
    QString yLabel() const;
};
