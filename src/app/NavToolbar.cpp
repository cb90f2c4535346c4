// SPDX-License-Identifier: GPL-3.0-or-later
#include "NavToolbar.h"

#include "Figure.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>
#include <QStyle>

namespace {

constexpr double kRasterScale = 2.0;  // raster exports at twice the on-screen size
constexpr int kJpegQuality = 95;

// In the order of kExtensions; translated when the dialog opens.
const char* const kFilters[] = {QT_TRANSLATE_NOOP("NavToolbar", "Imagen PNG (*.png)"),
                                QT_TRANSLATE_NOOP("NavToolbar", "Imagen JPEG (*.jpg *.jpeg)"),
                                QT_TRANSLATE_NOOP("NavToolbar", "Mapa de bits (*.bmp)"),
                                QT_TRANSLATE_NOOP("NavToolbar", "Documento PDF (*.pdf)"),
                                QT_TRANSLATE_NOOP("NavToolbar", "Gráfico vectorial SVG (*.svg)")};
const char* const kExtensions[] = {"png", "jpg", "bmp", "pdf", "svg"};

QSettings store() { return QSettings(QStringLiteral("Korvel-Vistrel"), QStringLiteral("AppData")); }

// Four significant digits, exponent form for large and small magnitudes ("4.5e+05").
QString number(double v) { return QString::number(v, 'g', 4); }

}  // namespace

NavToolbar::NavToolbar(Figure* figure, QWidget* parent) : QToolBar(parent), figure_(figure) {
    setMovable(false);
    setIconSize(QSize(22, 22));
    addSeparator();
    // "Save" and its tooltip are the toolbar's fixed texts, the same in every language.
    save_ = addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"));
    save_->setToolTip(QStringLiteral("Save the figure"));
    connect(save_, &QAction::triggered, this, &NavToolbar::saveFigure);
    copy_ = addAction(QIcon::fromTheme(QStringLiteral("edit-copy"),
                                       style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                      tr("Copiar"));
    copy_->setToolTip(tr("Copiar la figura al portapapeles"));
    connect(copy_, &QAction::triggered, this, &NavToolbar::copyFigure);

    // The readout takes whatever width the actions leave, and asks for none: a plot beside a
    // panel at 200 % would otherwise put it behind the toolbar's overflow arrow. Where both
    // coordinates do not fit on one line, they take two.
    coordinates_ = new QLabel(this);
    coordinates_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coordinates_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(coordinates_);

    if (figure_) {
        connect(figure_, &QCustomPlot::mouseMove, this, &NavToolbar::showCoordinates);
        figure_->installEventFilter(this);
    }
}

const char* const NavToolbar::kDirectoryKey = "Figure_Directory";

void NavToolbar::setTexts(const QString& copyText, const QString& copyTip, const QString& canvasTip) {
    copy_->setText(copyText);
    copy_->setToolTip(copyTip);
    coordinates_->setToolTip(canvasTip);
}

QString NavToolbar::rememberedDirectory() { return store().value(QLatin1String(kDirectoryKey)).toString(); }

QString NavToolbar::coordinatesText(double x, double y) {
    return QStringLiteral("x=%1  y=%2").arg(number(x), number(y));
}

void NavToolbar::showCoordinates(QMouseEvent* event) {
    const QCPAxisRect* rect = figure_->axisRect();
    if (!figure_->xAxis->visible() || !rect->rect().contains(event->pos())) {
        coordinates_->clear();
        return;
    }
    QString text = coordinatesText(figure_->xAxis->pixelToCoord(event->pos().x()),
                                   figure_->yAxis->pixelToCoord(event->pos().y()));
    if (coordinates_->fontMetrics().horizontalAdvance(text) > coordinates_->width())
        text.replace(QStringLiteral("  "), QStringLiteral("\n"));
    coordinates_->setText(text);
}

bool NavToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == figure_ && event->type() == QEvent::Leave) coordinates_->clear();
    return QToolBar::eventFilter(watched, event);
}

bool NavToolbar::writeFigure(Figure* figure, const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "pdf") return figure->savePdf(path);
    if (ext == "jpg" || ext == "jpeg") return figure->saveJpg(path, 0, 0, kRasterScale, kJpegQuality);
    if (ext == "bmp") return figure->saveBmp(path, 0, 0, kRasterScale);
    if (ext == "png") return figure->savePng(path, 0, 0, kRasterScale);
    if (ext == "svg") return figure->saveSvg(path);
    return false;
}

QString NavToolbar::askPath(const QString& start, const QString& filters, QString* selected) {
    return QFileDialog::getSaveFileName(this, tr("Guardar la figura"), start, filters, selected);
}

void NavToolbar::copyFigure() {
    QGuiApplication::clipboard()->setPixmap(figure_->picture());
    emit figureCopied();
}

void NavToolbar::saveFigure() {
    QStringList filters;
    for (const char* f : kFilters) filters << tr(f);
    QString selected = filters.first();
    const QString last = rememberedDirectory();
    const QString start =
        QDir(last.isEmpty() ? QDir::currentPath() : last).filePath(QStringLiteral("figure.png"));
    QString path = askPath(start, filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty()) return;
    // A name typed without a known extension takes the one of the chosen file type.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext != "png" && ext != "jpg" && ext != "jpeg" && ext != "bmp" && ext != "pdf" && ext != "svg")
        path += '.' + QString::fromLatin1(kExtensions[std::max(0, int(filters.indexOf(selected)))]);
    QSettings settings = store();
    settings.setValue(QLatin1String(kDirectoryKey), QFileInfo(path).absolutePath());
    if (writeFigure(figure_, path))
        emit figureSaved(path);
    else
        QMessageBox::critical(this, tr("Guardar la figura"),
                              tr("No se pudo escribir %1").arg(QDir::toNativeSeparators(path)));
}
