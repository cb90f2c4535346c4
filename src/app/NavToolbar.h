#pragma once
// The plot toolbar: a separator, one "Save" action (save dialog: PNG, JPEG, BMP, PDF), and at
// its right end the data coordinates under the mouse pointer.

#include <QToolBar>

class Figure;
class QLabel;

class NavToolbar : public QToolBar {
    Q_OBJECT

public:
    explicit NavToolbar(Figure* figure, QWidget* parent = nullptr);
    QAction* saveAction() const { return save_; }

private:
    void saveFigure();
    Figure* figure_;
    QAction* save_ = nullptr;
    QLabel* coordinates_ = nullptr;
};
