#pragma once
// The plot toolbar: a separator, one "Save" action (save dialog: PNG, JPEG, BMP, PDF), and at
// its right end the data coordinates under the mouse pointer.

#include <QToolBar>

class Figure;
class QLabel;
class QMouseEvent;

class NavToolbar : public QToolBar {
    Q_OBJECT

public:
    explicit NavToolbar(Figure* figure, QWidget* parent = nullptr);
    QAction* saveAction() const { return save_; }
    QLabel* coordinatesLabel() const { return coordinates_; }

    // Writes the figure to a file whose type follows its extension (.png, .jpg/.jpeg, .bmp,
    // .pdf; raster images at twice the screen resolution). False when it cannot be written.
    static bool writeFigure(Figure* figure, const QString& path);
    // The readout for a point of the axes, e.g. "x=1.23e+03  y=4.5e+05".
    static QString coordinatesText(double x, double y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveFigure();
    void showCoordinates(QMouseEvent* event);
    Figure* figure_;
    QAction* save_ = nullptr;
    QLabel* coordinates_ = nullptr;
    QString lastDirectory_;
};
