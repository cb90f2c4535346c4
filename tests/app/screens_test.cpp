// SPDX-License-Identifier: GPL-3.0-or-later
// The window on small and scaled screens: where it opens, the minimum it keeps, a remembered
// place thrown away once it is off the screens, and on short screens every control of every
// tab shown at once, whole: no panel scrolls, no text is cut in the fields, labels, buttons
// and axis titles.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

#include "Figure.h"
#include "harness.h"

namespace {

// The title bar and borders a window manager adds (logical px): as large as the window allows for.
const QMargins kBordes(6, 36, 6, 6);
const QSize kFormulario(1200, 680);  // the form's size and minimum, from GUI.ui
const QSize kMinimoFormulario(760, 440);

// Every widget of `raiz` that is shown and whose text must be read whole.
void revisarTextos(QWidget* raiz, const QString& donde) {
    for (QLabel* l : raiz->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull()) continue;
        const QString quien = donde + ": label " + l->objectName() + " \"" + l->text() + "\"";
        if (l->wordWrap())
            QVERIFY2(l->heightForWidth(l->width()) <= l->height() + 1,  // padding and frame included
                     qPrintable(quien + QString(" %1 px high, needs %2 at %3 px wide")
                                            .arg(l->height()).arg(l->heightForWidth(l->width())).arg(l->width())));
        else
            QVERIFY2(l->minimumSizeHint().width() <= l->width(), qPrintable(quien));
    }
    for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        const QString quien = donde + ": button " + b->objectName() + " \"" + b->text() + "\"";
        QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(quien));
    }
}

// No panel of the tab scrolls, and every shown control has at least its smallest size and lies
// inside the tab (a layout squeezed below its minimum draws its widgets over each other or
// past the tab's edge). Tables and lists scroll their own rows: they are not looked into.
void revisarControles(QWidget* pestana, const QString& donde) {
    for (QScrollArea* a : pestana->findChildren<QScrollArea*>())
        if (a->isVisible())
            QVERIFY2(a->verticalScrollBar()->maximum() == 0 && a->horizontalScrollBar()->maximum() == 0,
                     qPrintable(donde + ": scroll area " + a->objectName() + " scrolls"));
    const QRect dentro = pestana->rect();
    for (QWidget* c : pestana->findChildren<QWidget*>()) {
        QWidget* padre = c->parentWidget();
        if (!c->isVisible() || qobject_cast<QAbstractScrollArea*>(padre) || qobject_cast<QAbstractSpinBox*>(padre) ||
            qobject_cast<QComboBox*>(padre))
            continue;
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                             qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c) ||
                             qobject_cast<QLabel*>(c) || qobject_cast<QAbstractItemView*>(c) ||
                             qobject_cast<Figure*>(c);
        if (!control || qobject_cast<QToolButton*>(c)) continue;
        const QString quien = donde + ": " + c->metaObject()->className() + " " + c->objectName();
        const QSize minimo = c->minimumSizeHint().expandedTo(c->minimumSize());
        QVERIFY2(c->height() >= minimo.height(),
                 qPrintable(quien + QString(" %1 px high, needs %2").arg(c->height()).arg(minimo.height())));
        const QRect r(c->mapTo(pestana, QPoint(0, 0)), c->size());
        QVERIFY2(dentro.contains(r), qPrintable(quien + QString(" at %1,%2 %3x%4 past the tab's %5x%6")
                                                          .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                          .arg(dentro.width()).arg(dentro.height())));
    }
}

// The axis titles and tick labels of a drawn figure lie inside it: the room left of and below
// the axes holds the widest tick label and a line of the title.
void revisarEjes(Figure* f, const QString& donde) {
    if (!f->isVisible() || !f->xAxis->visible() || f->xLabel().isEmpty()) return;
    f->replot();
    const QRectF area = f->plotArea();
    const QFontMetrics marcas(f->xAxis->tickLabelFont()), titulo(f->xAxis->labelFont());
    int anchoMarcas = 0;
    for (const QString& t : f->yAxis->tickVectorLabels()) anchoMarcas = std::max(anchoMarcas, marcas.horizontalAdvance(t));
    const QString quien = donde + ": figure " + f->objectName();
    QVERIFY2(area.left() >= anchoMarcas + titulo.height(), qPrintable(quien + " (left)"));
    QVERIFY2(f->height() - area.bottom() >= marcas.height() + titulo.height(), qPrintable(quien + " (bottom)"));
    // The titles, centred on their axes, inside the figure.
    const QRect v = f->viewport();
    const QPointF c = area.center();
    const QFontMetrics tituloY(f->yAxis->labelFont());
    QVERIFY2(tituloY.horizontalAdvance(f->yLabel()) <= 2 * std::min(c.y() - v.top(), v.bottom() + 1 - c.y()) + 1,
             qPrintable(quien + QString(" (y title: %1 px beside a %2x%3 plot area)")
                                    .arg(tituloY.horizontalAdvance(f->yLabel())).arg(area.width()).arg(area.height())));
    QVERIFY2(titulo.horizontalAdvance(f->xLabel()) <= 2 * std::min(c.x() - v.left(), v.right() + 1 - c.x()) + 1,
             qPrintable(quien + " (x title)"));
}

// Lets the layouts below `w` settle: events are processed until a pass moves or resizes no
// widget (a tab shown lays out its panels, whose new widths lay out their columns in the next
// pass). It counts passes, not milliseconds, so a loaded machine settles the same way.
void asentar(QWidget* w) {
    const auto geometrias = [w] {
        QVector<QRect> g;
        for (const QWidget* h : w->findChildren<QWidget*>()) g << h->geometry();
        return g;
    };
    QVector<QRect> antes;
    for (int pasada = 0; pasada < 50; ++pasada) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVector<QRect> ahora = geometrias();
        if (ahora == antes) return;
        antes = std::move(ahora);
    }
    qWarning("the layouts below %s did not settle in 50 passes", qPrintable(w->objectName()));
}

}  // namespace

class ScreensTest : public QObject {
    Q_OBJECT
    AlmacenTemporal almacen_;

private slots:
    void init() { vaciarAlmacen(); }

    // A first start on each screen: the whole frame, title bar included, inside the available
    // area; the form's size kept where it fits; a minimum that fits too.
    void firstPlaceAndMinimumFitTheScreen_data() {
        QTest::addColumn<QRect>("disponible");
        QTest::addColumn<bool>("tamanoDelFormulario");
        QTest::newRow("1366x768, 40 px panel below") << QRect(0, 0, 1366, 728) << true;
        QTest::newRow("1920x1080 at 200 %") << QRect(0, 0, 960, 540) << false;
        QTest::newRow("1024x640") << QRect(0, 0, 1024, 640) << false;
        QTest::newRow("panel on top and left") << QRect(64, 32, 1302, 736) << true;
        QTest::newRow("second screen right of the first") << QRect(1920, 0, 1366, 768) << true;
        QTest::newRow("800x600") << QRect(0, 0, 800, 600) << false;
    }
    void firstPlaceAndMinimumFitTheScreen() {
        QFETCH(QRect, disponible);
        QFETCH(bool, tamanoDelFormulario);
        const QRect lugar = Ventana::colocacionInicial(kFormulario, disponible, kBordes);
        const QRect marco(lugar.topLeft(), lugar.size().grownBy(kBordes));
        QVERIFY2(disponible.contains(marco), qPrintable(QString("frame %1,%2 %3x%4")
                                                            .arg(marco.x()).arg(marco.y())
                                                            .arg(marco.width()).arg(marco.height())));
        QCOMPARE(lugar.size() == kFormulario, tamanoDelFormulario);
        // Centred where it fits: as far from the left edge as from the right, to a pixel.
        if (tamanoDelFormulario)
            QVERIFY(std::abs((marco.left() - disponible.left()) - (disponible.right() - marco.right())) <= 13);
        const QSize minimo = Ventana::minimoEnPantalla(kMinimoFormulario, disponible, kBordes);
        QVERIFY(minimo.grownBy(kBordes).width() <= disponible.width());
        QVERIFY(minimo.grownBy(kBordes).height() <= disponible.height());
    }

    void savedPlaceIsKeptOnlyOnAScreen_data() {
        QTest::addColumn<QRect>("marco");
        QTest::addColumn<bool>("guardado");
        QTest::newRow("on the laptop screen") << QRect(83, 20, 1200, 716) << true;
        QTest::newRow("on the second screen") << QRect(2000, 10, 1200, 716) << true;
        QTest::newRow("maximised, border past the edge") << QRect(-4, -4, 1374, 736) << true;
        QTest::newRow("title bar above the screen") << QRect(-238, -100, 2412, 1402) << false;
        QTest::newRow("screen unplugged") << QRect(3500, 100, 1200, 716) << false;
        QTest::newRow("across both screens") << QRect(1300, 100, 1200, 716) << false;
        QTest::newRow("larger than the screen now is") << QRect(0, 0, 1400, 780) << false;
    }
    void savedPlaceIsKeptOnlyOnAScreen() {
        QFETCH(QRect, marco);
        QFETCH(bool, guardado);
        const QVector<QRect> pantallas{QRect(0, 0, 1366, 728), QRect(1366, 0, 1920, 1080)};
        QCOMPARE(Ventana::lugarEnPantalla(marco, pantallas), guardado);
    }

    // The real window on the offscreen screen (800x600, smaller than the form): it opens inside
    // it, and a place saved off every screen is forgotten at the next start.
    void realWindowOpensOnTheScreenAndForgetsAPlaceOffIt() {
        const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
        {
            VentanaPruebaBase w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
            QVERIFY(disponible.contains(w.frameGeometry()));
            QVERIFY(w.minimumSize().width() <= disponible.width() &&
                    w.minimumSize().height() <= disponible.height());
            w.move(disponible.right() + 2000, 300);  // as if left on a screen since unplugged
            QTRY_COMPARE_WITH_TIMEOUT(w.pos().x(), disponible.right() + 2000, kEsperaMs);
            w.close();
        }
        VentanaPruebaBase w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        QVERIFY2(disponible.contains(w.frameGeometry()),
                 qPrintable(QString("at %1,%2").arg(w.x()).arg(w.y())));
    }

    // On a 1920x1080 screen at 200 % (960x540 logical px) and on a 1024x640 one, the window as
    // large as the screen leaves, after a solve and a model comparison, in both languages, the
    // WLF constants shown: on every tab each control whole and inside the tab, nothing to
    // scroll, labels, buttons and axis titles whole, and the parameter fields wide enough for
    // their longest value.
    void everyControlShowsOnShortScreens_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QSize>("pantalla");
        for (const auto& [nombre, codigo] : {std::pair{"Spanish", "Es"}, std::pair{"English", "In"}}) {
            QTest::newRow(qPrintable(QString("%1, 960x540").arg(nombre))) << codigo << QSize(960, 540);
            QTest::newRow(qPrintable(QString("%1, 1024x640").arg(nombre))) << codigo << QSize(1024, 640);
        }
    }
    void everyControlShowsOnShortScreens() {
        QFETCH(QString, idioma);
        QFETCH(QSize, pantalla);
        VentanaPruebaBase w;
        if (idioma == "In") w.idIng();
        resolverEjemplo(w);
        w.compData->click();  // the Checkup plots drawn too
        auto* comparar = hijo<QPushButton>(w, "btnCompararModelos");
        comparar->click();
        QTRY_VERIFY_WITH_TIMEOUT(comparar->isEnabled(), kEsperaMs);
        hijo<QComboBox>(w, "comboBox")->setCurrentIndex(1);  // WLF: C1, C2 and their check box shown as well
        const QSize cliente = pantalla.shrunkBy(kBordes);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        w.resize(cliente);
        QTRY_COMPARE_WITH_TIMEOUT(w.size(), cliente, kEsperaMs);
        for (int i = 0; i < w.tabWidget->count(); ++i) {
            w.tabWidget->setCurrentIndex(i);
            QWidget* pestana = w.tabWidget->currentWidget();
            asentar(pestana);
            const QString donde = QString("%1 %2x%3 tab %4")
                                      .arg(idioma).arg(pantalla.width()).arg(pantalla.height())
                                      .arg(w.tabWidget->tabText(i));
            revisarControles(pestana, donde);
            revisarTextos(pestana, donde);
            for (Figure* f : pestana->findChildren<Figure*>()) revisarEjes(f, donde);
        }
        // The longest texts the parameter fields show: five decimals with a sign and two
        // integer digits, ΔEa with seven integer digits, the no-variation words; a glassy modulus
        // read at a frequency (4.5 million psi).
        w.tabWidget->setCurrentIndex(2);
        const QString sinVariacion = idioma == "Es" ? "sin variación" : "no variation";
        for (const auto& [campo, texto] :
             std::vector<std::pair<const char*, QString>>{{"lineEdit", "-10.12345"}, {"lineEdit_2", "-10.12345"},
                                                          {"lineEdit_3", "-10.12345"}, {"lineEdit_4", "-10.12345"},
                                                          {"lineEdit_5", "-1234567.89"}, {"le_r2", sinVariacion},
                                                          {"le_sesy", sinVariacion}, {"le_m", "4512345.67"}}) {
            auto* f = hijo<QLineEdit>(w, campo);
            const int cabe = f->width() - 2 * f->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, f) - 4;
            QVERIFY2(f->fontMetrics().horizontalAdvance(texto) <= cabe, campo);
        }
    }
};

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
