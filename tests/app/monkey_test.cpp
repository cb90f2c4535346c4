// SPDX-License-Identifier: GPL-3.0-or-later
// A random walk of the real window: clicks on buttons and tabs, keys, typing into cells and
// fields, the row count, the selectors, menu items, files loaded and saved, and every dialog
// answered. Run under the sanitizer build it turns any memory or undefined-behaviour fault that
// a user could reach by hand into a failing test.
//
// Each walk prints its seed first and every event as it happens ("monkey 12: type ..."), so the
// events that led to a crash or a sanitizer report are in the test's output. One walk uses a
// fixed seed, one a new seed each run; KV_MONKEY_SEED=N replays walk N alone, and
// KV_MONKEY_EVENTS=N sets the number of events of each walk.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "harness.h"

namespace {

constexpr unsigned kFixedSeed = 20261216;
// About a minute for both walks under AddressSanitizer on a shared two-core machine.
constexpr int kDefaultEvents = 2000;

// Texts typed into cells and fields: numbers of every kind, decimal commas, words, the
// non-finite ones, extremes, and text no field expects.
const char* const kTextos[] = {"70",     "14",    "2322.6", "0.1",    "25",     "1e-3",  "-5",     "0",
                               "nan",    "inf",   "-inf",   "1e308",  "1e-320", "abc",   "",       "2322,6",
                               "1,234",  " 12 ",  "9.372",  "-459.67", "19",    "92",    "1e6",    "\xC3\xB1",
                               "999999", "0.5",   "130",    "100",    "40",     "-273.15", "1_000", "--1"};

using VentanaMono = VentanaPruebaBase;

// The walk's events and their log. Every random choice comes from one generator, so a seed
// replays the same walk.
class Mono {
public:
    Mono(VentanaMono& w, unsigned seed, const QString& carpeta) : w_(w), azar_(seed), carpeta_(carpeta) {
        std::fprintf(stderr, "monkey seed %u (replay: KV_MONKEY_SEED=%u)\n", seed, seed);
    }

    void paso(int i) {
        numero_ = i;
        static const std::vector<std::pair<int, void (Mono::*)()>> eventos = {
            {10, &Mono::pulsarBoton}, {4, &Mono::cambiarPestana}, {12, &Mono::escribirCelda},
            {6, &Mono::escribirCampo}, {4, &Mono::cambiarFilas},  {4, &Mono::cambiarSelector},
            {6, &Mono::accionMenu},    {8, &Mono::tecla},         {4, &Mono::seleccionar},
            {3, &Mono::pegar},         {3, &Mono::cargarArchivo}, {3, &Mono::exportar},
            {2, &Mono::cambiarIdioma}, {4, &Mono::resolverEjemplo}, {5, &Mono::raton},
        };
        int total = 0;
        for (const auto& e : eventos) total += e.first;
        int r = entero(0, total - 1);
        for (const auto& e : eventos) {
            if (r < e.first) {
                (this->*e.second)();
                break;
            }
            r -= e.first;
        }
        QCoreApplication::processEvents();
    }

private:
    int entero(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar_); }
    template <class T>
    T& uno(std::vector<T>& v) {
        return v[std::size_t(entero(0, int(v.size()) - 1))];
    }
    QString texto() { return QString::fromUtf8(kTextos[entero(0, int(std::size(kTextos)) - 1)]); }
    void log(const QString& que) {
        std::fprintf(stderr, "monkey %d: %s\n", numero_, que.toUtf8().constData());
        std::fflush(stderr);
    }

    template <class T>
    std::vector<T*> visibles() {
        std::vector<T*> v;
        for (T* x : w_.findChildren<T*>())
            if (x->isVisible() && x->isEnabled()) v.push_back(x);
        return v;
    }

    void pulsarBoton() {
        auto botones = visibles<QAbstractButton>();
        if (botones.empty()) return;
        QAbstractButton* b = uno(botones);
        log(QStringLiteral("click %1 \"%2\"").arg(b->objectName(), b->text()));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void cambiarPestana() {
        QTabWidget* t = w_.tabWidget;
        const int i = entero(0, t->count() - 1);
        log(QStringLiteral("tab %1").arg(i));
        t->setCurrentIndex(i);
    }
    void escribirCelda() {
        QTableWidget* t = w_.tableWidget;
        if (t->rowCount() == 0) return;
        const int f = entero(0, t->rowCount() - 1), c = entero(0, t->columnCount() - 1);
        const QString x = texto();
        log(QStringLiteral("cell %1,%2 = \"%3\"").arg(f).arg(c).arg(x));
        t->setCurrentCell(f, c);
        t->setItem(f, c, new QTableWidgetItem(x));
    }
    void escribirCampo() {
        auto campos = visibles<QLineEdit>();
        std::vector<QLineEdit*> editables;
        for (QLineEdit* c : campos)
            if (!c->isReadOnly()) editables.push_back(c);
        if (editables.empty()) return;
        QLineEdit* c = uno(editables);
        const QString x = texto();
        log(QStringLiteral("type %1 \"%2\"").arg(c->objectName(), x));
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        escribir(c, x);
        if (entero(0, 1)) QTest::keyClick(c, Qt::Key_Return);
    }
    // QTest::keyClicks takes ASCII only: other characters arrive as a key event with text.
    static void escribir(QWidget* destino, const QString& x) {
        for (const QChar ch : x) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(destino, ch.toLatin1());
            } else {
                QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(destino, &pulsada);
            }
        }
    }
    void cambiarFilas() {
        auto* s = hijo<QSpinBox>(w_, "spinBox");
        const int n = entero(0, 3) == 0 ? entero(1, 999) : entero(1, 40);
        log(QStringLiteral("rows %1").arg(n));
        s->setValue(n);
    }
    void cambiarSelector() {
        auto combos = visibles<QComboBox>();
        if (combos.empty()) return;
        QComboBox* c = uno(combos);
        const int i = entero(0, c->count() - 1);
        log(QStringLiteral("select %1 %2").arg(c->objectName()).arg(i));
        w_.respuestaConversion = entero(0, 1);
        c->setCurrentIndex(i);
    }
    void accionMenu() {
        std::vector<QAction*> acciones;
        for (QAction* a : w_.menuBar()->findChildren<QAction*>())
            if (a->isEnabled() && !a->menu() && !a->isSeparator() && !a->text().isEmpty()) acciones.push_back(a);
        for (QAction* a : w_.findChildren<QAction*>())
            if (a->isEnabled() && !a->menu() && !a->isSeparator() && !a->text().isEmpty()) acciones.push_back(a);
        if (acciones.empty()) return;
        QAction* a = uno(acciones);
        prepararRespuestas();
        log(QStringLiteral("menu %1 \"%2\"").arg(a->objectName(), a->text()));
        a->trigger();
    }
    void tecla() {
        static const std::vector<QKeySequence> teclas = {
            QKeySequence::Copy,  QKeySequence::Cut,   QKeySequence::Paste, QKeySequence::Undo,
            QKeySequence::Redo,  QKeySequence::Delete, QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Tab),
            QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Escape),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QKeySequence(Qt::Key_Backspace)};
        QWidget* destino = entero(0, 1) ? static_cast<QWidget*>(w_.tableWidget) : QApplication::focusWidget();
        if (!destino) destino = &w_;
        const QKeySequence k = teclas[std::size_t(entero(0, int(teclas.size()) - 1))];
        log(QStringLiteral("key %1 to %2").arg(k.toString(), destino->objectName()));
        destino->setFocus();
        QTest::keySequence(destino, k);
    }
    // The plots: wheel zoom, drag, double-click back to the full view, pointer moves.
    void raton() {
        std::vector<QWidget*> graficos;
        for (QWidget* g : visibles<QWidget>())
            if (g->inherits("QCustomPlot")) graficos.push_back(g);
        if (graficos.empty()) return;
        QWidget* g = uno(graficos);
        const QPoint a(entero(0, g->width() - 1), entero(0, g->height() - 1));
        const QPoint b(entero(0, g->width() - 1), entero(0, g->height() - 1));
        switch (entero(0, 3)) {
        case 0: {
            const int paso = entero(0, 1) ? 120 : -120 * entero(1, 20);
            log(QStringLiteral("wheel %1 at %2,%3 on %4").arg(paso).arg(a.x()).arg(a.y()).arg(g->objectName()));
            QWheelEvent rueda(a, g->mapToGlobal(a), QPoint(), QPoint(0, paso), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(g, &rueda);
            break;
        }
        case 1:
            log(QStringLiteral("drag %1,%2 to %3,%4 on %5").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).arg(g->objectName()));
            QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, a);
            QTest::mouseMove(g, b);
            QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, b);
            break;
        case 2:
            log(QStringLiteral("double-click %1,%2 on %3").arg(a.x()).arg(a.y()).arg(g->objectName()));
            QTest::mouseDClick(g, Qt::LeftButton, Qt::NoModifier, a);
            break;
        default:
            log(QStringLiteral("move %1,%2 on %3").arg(a.x()).arg(a.y()).arg(g->objectName()));
            QTest::mouseMove(g, a);
            break;
        }
    }
    void seleccionar() {
        QTableWidget* t = w_.tableWidget;
        if (t->rowCount() == 0) return;
        const int f0 = entero(0, t->rowCount() - 1), f1 = entero(f0, t->rowCount() - 1);
        const int c0 = entero(0, 3), c1 = entero(c0, 3);
        log(QStringLiteral("select cells %1,%2 to %3,%4").arg(f0).arg(c0).arg(f1).arg(c1));
        t->clearSelection();
        t->setRangeSelected(QTableWidgetSelectionRange(f0, c0, f1, c1), true);
        t->setCurrentCell(f0, c0, QItemSelectionModel::NoUpdate);
    }
    void pegar() {
        QStringList filas;
        const int n = entero(1, 8);
        for (int f = 0; f < n; ++f) {
            QStringList celdas;
            const int c = entero(1, 6);
            for (int k = 0; k < c; ++k) celdas << texto();
            filas << celdas.join(QLatin1Char('\t'));
        }
        const QString x = filas.join(entero(0, 1) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        log(QStringLiteral("paste \"%1\"").arg(QString(x).replace(QLatin1Char('\t'), QLatin1String("\\t"))
                                                   .replace(QLatin1Char('\n'), QLatin1String("\\n"))
                                                   .replace(QLatin1Char('\r'), QLatin1String("\\r"))));
        QApplication::clipboard()->setText(x);
        w_.tableWidget->setFocus();
        QTest::keySequence(w_.tableWidget, QKeySequence::Paste);
    }
    void prepararRespuestas() {
        // Files: a fixture (good or hostile), a file written earlier, a missing one, or cancel.
        QStringList abrir = QDir(QStringLiteral(KV_APP_FIXTURES)).entryList({"*.csv"}, QDir::Files);
        for (QString& f : abrir) f = QStringLiteral(KV_APP_FIXTURES "/") + f;
        abrir << carpeta_ + QStringLiteral("/salida.csv") << carpeta_ + QStringLiteral("/no-hay.csv") << QString();
        w_.rutaAbrir = abrir[entero(0, int(abrir.size()) - 1)];
        static const char* const nombres[] = {"salida.csv", "salida.xlsx", "bloque.inp", "", "no-hay/x.csv"};
        const QString nombre = QString::fromLatin1(nombres[entero(0, 4)]);
        w_.rutaGuardar = nombre.isEmpty() ? QString() : carpeta_ + QLatin1Char('/') + nombre;
        w_.respuestaUnidades = entero(0, 1);
        w_.respuestaSalir = false;  // the walk goes on: "exit" is asked and declined
    }
    void cargarArchivo() {
        prepararRespuestas();
        log(QStringLiteral("load \"%1\"").arg(w_.rutaAbrir));
        w_.cargar();
    }
    void exportar() {
        prepararRespuestas();
        log(QStringLiteral("export \"%1\"").arg(w_.rutaGuardar));
        w_.save();
    }
    void cambiarIdioma() {
        const bool es = entero(0, 1);
        log(es ? QStringLiteral("language Es") : QStringLiteral("language In"));
        es ? w_.idEsp() : w_.idIng();
    }
    // Sound data now and then, so the walk reaches the result tabs and their buttons.
    void resolverEjemplo() {
        const int filas = entero(1, 30);
        const bool si = entero(0, 1);
        log(QStringLiteral("example %1 rows %2").arg(filas).arg(si ? "SI" : "US"));
        w_.respuestaConversion = false;
        ::resolverEjemplo(w_, si, filas);
    }

    VentanaMono& w_;
    std::mt19937 azar_;
    QString carpeta_;
    int numero_ = 0;
};

// Answers whatever modal dialog or popup is open, from inside its own event loop: message
// boxes by a button, file dialogs by a file in the walk's folder or a cancel. Each answer is
// queued, so the timer's slot has returned when the answer opens a dialog of its own (a file
// dialog asks before replacing a file) and the timer can answer that one too.
class Contestador : public QObject {
public:
    Contestador(unsigned seed, const QString& carpeta) : azar_(seed ^ 0x5eed), carpeta_(carpeta) {
        connect(&reloj_, &QTimer::timeout, this, &Contestador::contestar);
        reloj_.start(20);
    }

private:
    void contestar() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            std::fprintf(stderr, "monkey: close popup %s\n", popup->metaObject()->className());
            popup->close();
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        const bool aceptar = std::uniform_int_distribution<int>(0, 1)(azar_);
        if (auto* caja = qobject_cast<QMessageBox*>(modal)) {
            const auto botones = caja->buttons();
            QAbstractButton* b =
                botones.isEmpty() ? nullptr
                                  : botones[std::uniform_int_distribution<int>(0, botones.size() - 1)(azar_)];
            std::fprintf(stderr, "monkey: answer \"%s\" with \"%s\"\n",
                         caja->text().left(60).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData(),
                         b ? b->text().toUtf8().constData() : "(close)");
            QPointer<QAbstractButton> boton = b;
            QPointer<QMessageBox> c = caja;
            luego([boton, c] { boton ? boton->click() : c ? c->reject() : void(); });
        } else if (auto* dialogo = qobject_cast<QFileDialog*>(modal)) {
            std::fprintf(stderr, "monkey: file dialog %s\n", aceptar ? "answered" : "cancelled");
            QPointer<QFileDialog> d = dialogo;
            const QString ruta = carpeta_ + QStringLiteral("/figura.svg");
            luego([d, aceptar, ruta] {
                if (!d) return;
                if (!aceptar) return d->reject();
                d->selectFile(ruta);
                static_cast<QDialog*>(d.data())->accept();  // QFileDialog::accept, reached as QDialog's
            });
        } else if (auto* otro = qobject_cast<QDialog*>(modal)) {
            std::fprintf(stderr, "monkey: close dialog %s\n", otro->metaObject()->className());
            QPointer<QDialog> d = otro;
            luego([d] { if (d) d->reject(); });
        } else {
            QPointer<QWidget> m = modal;
            luego([m] { if (m) m->close(); });
        }
    }
    template <class F>
    void luego(F f) {
        QMetaObject::invokeMethod(this, f, Qt::QueuedConnection);
    }

    QTimer reloj_;
    std::mt19937 azar_;
    QString carpeta_;
};

int numeroDeEventos() {
    const QByteArray n = qgetenv("KV_MONKEY_EVENTS");
    return n.isEmpty() ? kDefaultEvents : std::max(1, n.toInt());
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vaciarAlmacen(); }

    void randomWalk_data() {
        QTest::addColumn<unsigned>("seed");
        const QByteArray replay = qgetenv("KV_MONKEY_SEED");
        if (!replay.isEmpty()) {
            QTest::newRow("replayed seed") << unsigned(replay.toULong());
            return;
        }
        QTest::newRow("fixed seed") << kFixedSeed;
        QTest::newRow("new seed") << unsigned(std::random_device{}());
    }

    void randomWalk() {
        QFETCH(unsigned, seed);
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        // Figures are saved in the walk's folder, never beside the program.
        almacen().setValue(QStringLiteral("Figure_Directory"), carpeta.path());
        QPointer<VentanaMono> w = new VentanaMono;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Contestador contestador(seed, carpeta.path());
        Mono mono(*w, seed, carpeta.path());
        const int eventos = numeroDeEventos();
        for (int i = 0; i < eventos; ++i) {
            mono.paso(i);
            QVERIFY2(w && w->isVisible(), qPrintable(QStringLiteral("the window closed at event %1").arg(i)));
        }
        std::fprintf(stderr, "monkey seed %u: %d events, no fault\n", seed, eventos);
        delete w.data();
    }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    MonkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
