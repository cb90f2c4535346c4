// SPDX-License-Identifier: GPL-3.0-or-later
// A random walk of the real window: clicks on buttons and tabs, keys, typing into cells and
// fields, the row count, the selectors, menu items, files loaded and saved, and every dialog
// answered. Run under the sanitizer build it turns any memory or undefined-behaviour fault that
// a user could reach by hand into a failing test.
//
// A walk takes events until it has taken its number of them or spent its time budget, whichever
// comes first, and says which ("ended by: events" or "ended by: time budget"): a slow machine
// walks less far, never fails for being slow. A fault (a sanitizer report, a crash, the window
// gone) fails the test. Each walk prints its seed first and every event as it happens
// ("monkey 12: type ..."), so the events that led to a fault are in the test's output.
//
// The test command walks the fixed seeds of kFixedWalks, so its verdict is the same on every
// run; scripts/monkey.sh walks a new seed (or replays one) for longer. The environment sets a
// walk: KV_MONKEY_SEED=N walks seed N alone, KV_MONKEY_EVENTS=N and KV_MONKEY_SECONDS=S set its
// events and time budget.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// The walks of the test command: a seed and its number of events. A fault that a new seed
// finds (scripts/monkey.sh) joins this table with its seed and the events it needs, so the test
// command finds it again on every run.
struct Paseo {
    unsigned seed;
    int eventos;
};
constexpr Paseo kFixedWalks[] = {{20261216, 2000}, {4021937, 2000}};
// About 35 s a walk under AddressSanitizer on a quiet two-core machine.
constexpr int kDefaultEvents = 2000;
// The walk the same-seed test takes twice: enough events to load, solve, plot and save.
constexpr int kComparedEvents = 200;

using Milisegundos = std::chrono::milliseconds;

// QtTest ends a test function after QTEST_FUNCTION_TIMEOUT ms, 300 s when unset.
Milisegundos limiteDeQtTest() {
    const int ms = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT");
    return Milisegundos(ms > 0 ? ms : 300'000);
}

// A walk's time budget: KV_MONKEY_SECONDS, else 100 s, and never more than a third of QtTest's
// limit: the event under way when the budget runs out (a solve of 999 rows with its plots
// takes seconds under the sanitizers on a loaded machine) and closing the window have the rest.
Milisegundos presupuesto() {
    const Milisegundos tope = limiteDeQtTest() / 3;
    const QByteArray pedido = qgetenv("KV_MONKEY_SECONDS");
    const Milisegundos segundos = pedido.isEmpty()
                                      ? Milisegundos(100'000)
                                      : Milisegundos(std::llround(std::max(0.0, pedido.toDouble()) * 1000.0));
    if (segundos <= tope) return segundos;
    std::fprintf(stderr,
                 "monkey: a budget of %g s is more than a third of QtTest's limit of %g s; %g s it is "
                 "(raise QTEST_FUNCTION_TIMEOUT for a longer walk)\n",
                 segundos.count() / 1000.0, limiteDeQtTest().count() / 1000.0, tope.count() / 1000.0);
    return tope;
}

// Texts typed into cells and fields: numbers of every kind, decimal commas, words, the
// non-finite ones, extremes, and text no field expects.
const char* const kTextos[] = {"70",     "14",    "2322.6", "0.1",    "25",     "1e-3",  "-5",     "0",
                               "nan",    "inf",   "-inf",   "1e308",  "1e-320", "abc",   "",       "2322,6",
                               "1,234",  " 12 ",  "9.372",  "-459.67", "19",    "92",    "1e6",    "\xC3\xB1",
                               "999999", "0.5",   "130",    "100",    "40",     "-273.15", "1_000", "--1"};

using VentanaMono = VentanaPruebaBase;

// The walk's log: each line printed as it happens (the events before a crash or a sanitizer
// report are in the test's output) and kept, so that two walks can be compared. Paths into the
// walk's folder and the fixtures are written relative to them: the same walk logs the same
// text wherever its temporary folder is.
class Bitacora {
public:
    explicit Bitacora(const QString& carpeta) : carpeta_(carpeta) {}
    void operator()(const QString& que) {
        QString linea = QStringLiteral("%1: %2").arg(evento).arg(que);
        linea.replace(carpeta_, QStringLiteral("<walk>"))
            .replace(QStringLiteral(KV_APP_FIXTURES), QStringLiteral("<fixtures>"));
        std::fprintf(stderr, "monkey %s\n", linea.toUtf8().constData());
        std::fflush(stderr);
        lineas << linea;
    }
    int evento = 0;  // the event under way
    QStringList lineas;

private:
    QString carpeta_;
};

// The walk's events. Every random choice comes from one generator, so a seed replays the same
// walk.
class Mono {
public:
    Mono(VentanaMono& w, unsigned seed, const QString& carpeta, Bitacora& log)
        : w_(w), azar_(seed), carpeta_(carpeta), log(log) {}

    void paso(int i) {
        log.evento = i;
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
        const int antes = log.lineas.size();
        for (const auto& e : eventos) {
            if (r < e.first) {
                (this->*e.second)();
                break;
            }
            r -= e.first;
        }
        // An event that found nothing to act on (no enabled button, no rows) is logged too: the
        // log has a line for every event taken.
        if (log.lineas.size() == antes) log(QStringLiteral("nothing to act on"));
    }

private:
    int entero(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar_); }
    template <class T>
    T& uno(std::vector<T>& v) {
        return v[std::size_t(entero(0, int(v.size()) - 1))];
    }
    QString texto() { return QString::fromUtf8(kTextos[entero(0, int(std::size(kTextos)) - 1)]); }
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
    Bitacora& log;
};

// Answers each modal dialog and closes each popup as it shows, from inside the dialog's own
// event loop: message boxes by a button, file dialogs by a file in the walk's folder or a
// cancel. The answer is chosen when the dialog shows and queued, so the code that showed it
// has entered its loop when the answer comes; an answer that opens a dialog of its own (a file
// dialog asks before replacing a file) is answered the same way, and a dialog still open after
// its answer (the replacing declined) is answered again. Nothing here waits on a clock: the
// same walk meets and answers the same dialogs on any machine.
class Contestador : public QObject {
public:
    Contestador(unsigned seed, const QString& carpeta, Bitacora& log)
        : azar_(seed ^ 0x5eed), carpeta_(carpeta), log(log) {
        qApp->installEventFilter(this);  // removed when this object goes
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Show || !objeto->isWidgetType()) return false;
        auto* v = static_cast<QWidget*>(objeto);
        if (v->windowType() == Qt::Popup) {
            log(QStringLiteral("close popup %1").arg(QLatin1String(v->metaObject()->className())));
            QPointer<QWidget> p = v;
            QMetaObject::invokeMethod(
                this,
                [p] {
                    if (p) p->close();
                },
                Qt::QueuedConnection);
        } else if (v->isWindow() && v->isModal() && !pendientes_.contains(v)) {
            contestar(v);
        }
        return false;
    }

private:
    void contestar(QWidget* modal) {
        const bool aceptar = std::uniform_int_distribution<int>(0, 1)(azar_);
        std::function<void()> respuesta;
        if (auto* caja = qobject_cast<QMessageBox*>(modal)) {
            const auto botones = caja->buttons();
            QAbstractButton* b =
                botones.isEmpty() ? nullptr
                                  : botones[std::uniform_int_distribution<int>(0, botones.size() - 1)(azar_)];
            log(QStringLiteral("answer \"%1\" with \"%2\"")
                    .arg(caja->text().left(60).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                         b ? b->text() : QStringLiteral("(close)")));
            QPointer<QAbstractButton> boton = b;
            QPointer<QMessageBox> c = caja;
            respuesta = [boton, c] { boton ? boton->click() : c ? c->reject() : void(); };
        } else if (auto* dialogo = qobject_cast<QFileDialog*>(modal)) {
            log(aceptar ? QStringLiteral("file dialog answered") : QStringLiteral("file dialog cancelled"));
            QPointer<QFileDialog> d = dialogo;
            const QString ruta = carpeta_ + QStringLiteral("/figura.svg");
            respuesta = [d, aceptar, ruta] {
                if (!d) return;
                if (!aceptar) return d->reject();
                d->selectFile(ruta);
                static_cast<QDialog*>(d.data())->accept();  // QFileDialog::accept, reached as QDialog's
            };
        } else if (auto* otro = qobject_cast<QDialog*>(modal)) {
            log(QStringLiteral("close dialog %1").arg(QLatin1String(otro->metaObject()->className())));
            QPointer<QDialog> d = otro;
            respuesta = [d] {
                if (d) d->reject();
            };
        } else {
            log(QStringLiteral("close window %1").arg(QLatin1String(modal->metaObject()->className())));
            QPointer<QWidget> m = modal;
            respuesta = [m] {
                if (m) m->close();
            };
        }
        // Pending from now until the answer has returned: a dialog the answer opens, answered
        // and closed inside it, must not answer this one a second time.
        pendientes_.insert(modal);
        QMetaObject::invokeMethod(
            this,
            [this, respuesta, modal] {
                respuesta();
                pendientes_.remove(modal);
                QWidget* abierto = QApplication::activeModalWidget();
                if (abierto && !pendientes_.contains(abierto)) contestar(abierto);
            },
            Qt::QueuedConnection);
    }

    std::mt19937 azar_;
    QString carpeta_;
    Bitacora& log;
    QSet<QWidget*> pendientes_;  // compared only, never followed: a dialog may be gone
};

int numeroDeEventos(int porDefecto) {
    const QByteArray n = qgetenv("KV_MONKEY_EVENTS");
    return n.isEmpty() ? porDefecto : std::max(1, n.toInt());
}

// How a walk ended.
struct Recorrido {
    int hechos = 0;          // events taken
    bool porTiempo = false;  // ended by its time budget, not by its number of events
    QString resumen;         // the line printed last
    QString fallo;           // empty unless the walk found a fault
    QStringList registro;    // the log, one line an event or answer, "N: what"
    // The log of events 0 to n-1.
    QStringList hasta(int n) const {
        QStringList antes;
        for (const QString& l : registro)
            if (l.section(QLatin1Char(':'), 0, 0).toInt() < n) antes << l;
        return antes;
    }
};

// The model comparison runs on a thread of its own and keeps its button disabled meanwhile.
bool comparando(QWidget& w) {
    auto* b = w.findChild<QAbstractButton*>(QStringLiteral("btnCompararModelos"));
    return b && b->testAttribute(Qt::WA_ForceDisabled);
}

// One walk of `seed` in a window of its own, with the settings and the clipboard emptied first:
// a seed walks the same way alone or after other walks.
Recorrido caminar(unsigned seed, int eventos, Milisegundos tiempo) {
    Recorrido r;
    vaciarAlmacen();
    QApplication::clipboard()->clear();
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        r.fallo = QStringLiteral("no temporary folder");
        return r;
    }
    // Figures are saved in the walk's folder, never beside the program.
    almacen().setValue(QStringLiteral("Figure_Directory"), carpeta.path());
    std::fprintf(stderr,
                 "monkey seed %u: up to %d events in %g s (replay: KV_MONKEY_SEED=%u, or bash "
                 "scripts/monkey.sh --seed %u)\n",
                 seed, eventos, tiempo.count() / 1000.0, seed, seed);
    QPointer<VentanaMono> w = new VentanaMono;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    if (!QTest::qWaitForWindowExposed(w, kEsperaMs)) {
        r.fallo = QStringLiteral("the window was never shown");
        delete w.data();
        return r;
    }
    Bitacora log(carpeta.path());
    Contestador contestador(seed, carpeta.path(), log);
    Mono mono(*w, seed, carpeta.path(), log);
    QElapsedTimer reloj;
    reloj.start();
    const auto quedaTiempo = [&] { return reloj.elapsed() < tiempo.count(); };
    while (r.hechos < eventos && !r.porTiempo) {
        if (!quedaTiempo()) {
            r.porTiempo = true;
            break;
        }
        mono.paso(r.hechos++);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!w || !w->isVisible()) {
            r.fallo = QStringLiteral("the window closed at event %1").arg(r.hechos - 1);
            break;
        }
        // The next event finds the comparison done, however fast this machine is; if the budget
        // runs out first, the walk ends here.
        while (comparando(*w) && !r.porTiempo) {
            QTest::qWait(5);
            r.porTiempo = !quedaTiempo();
        }
    }
    const double segundos = reloj.elapsed() / 1000.0;
    // A comparison still running is let finish: its thread must not outlive the test.
    if (w && !QTest::qWaitFor([&] { return !comparando(*w); }, kEsperaMs) && r.fallo.isEmpty())
        r.fallo = QStringLiteral("the model comparison was still running %1 s after the walk")
                      .arg(kEsperaMs / 1000);
    delete w.data();
    r.resumen = QStringLiteral("monkey seed %1: %2 of %3 events in %4 s, ended by: %5, %6")
                    .arg(seed)
                    .arg(r.hechos)
                    .arg(eventos)
                    .arg(segundos, 0, 'f', 1)
                    .arg(r.porTiempo ? QStringLiteral("time budget (%1 s)").arg(tiempo.count() / 1000.0)
                                     : QStringLiteral("events"))
                    .arg(r.fallo.isEmpty() ? QStringLiteral("no fault") : r.fallo);
    std::fprintf(stderr, "%s\n", r.resumen.toUtf8().constData());
    r.registro = log.lineas;
    return r;
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    // The fixed walks, or the walk of KV_MONKEY_SEED alone.
    void randomWalk_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("eventos");
        const QByteArray replay = qgetenv("KV_MONKEY_SEED");
        if (!replay.isEmpty()) {
            bool ok = false;
            const unsigned seed = replay.toUInt(&ok);
            if (!ok)
                qFatal("KV_MONKEY_SEED=%s is not a seed (a whole number from 0 to 4294967295)",
                       replay.constData());
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed)))
                << seed << numeroDeEventos(kDefaultEvents);
            return;
        }
        for (const Paseo& p : kFixedWalks)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(p.seed)))
                << p.seed << numeroDeEventos(p.eventos);
    }
    void randomWalk() {
        QFETCH(unsigned, seed);
        QFETCH(int, eventos);
        const Recorrido r = caminar(seed, eventos, presupuesto());
        QVERIFY2(r.fallo.isEmpty(), qPrintable(r.resumen));
    }

    // A seed is a walk: the same seed logs the same events and answers twice over. (The second
    // walk takes as many events as the first managed within half the budget.)
    void sameSeedWalksTheSameWay() {
        const Milisegundos mitad = presupuesto() / 2;
        const Recorrido a = caminar(kFixedWalks[0].seed, kComparedEvents, mitad);
        QVERIFY2(a.fallo.isEmpty(), qPrintable(a.resumen));
        QVERIFY(a.hechos > 0);
        const Recorrido b = caminar(kFixedWalks[0].seed, a.hechos, mitad);
        QVERIFY2(b.fallo.isEmpty(), qPrintable(b.resumen));
        QVERIFY(b.hechos > 0);
        const int comunes = std::min(a.hechos, b.hechos);
        QCOMPARE(b.hasta(comunes), a.hasta(comunes));
    }

    // A budget far too small for the events asked ends the walk cleanly, by time, saying how far
    // it got.
    void timeBudgetEndsTheWalkAndSaysHowFar() {
        constexpr int kMuchos = 1'000'000;
        const Recorrido r = caminar(kFixedWalks[0].seed, kMuchos, Milisegundos(300));
        QVERIFY2(r.fallo.isEmpty(), qPrintable(r.resumen));
        QVERIFY(r.porTiempo);
        QVERIFY(r.hechos < kMuchos);
        QVERIFY2(r.resumen.startsWith(QStringLiteral("monkey seed %1: %2 of %3 events in ")
                                          .arg(kFixedWalks[0].seed)
                                          .arg(r.hechos)
                                          .arg(kMuchos)),
                 qPrintable(r.resumen));
        QVERIFY2(r.resumen.contains(QStringLiteral("ended by: time budget (0.3 s), no fault")),
                 qPrintable(r.resumen));
        // Every event taken is in the log, and none after.
        if (r.hechos > 0) QCOMPARE(r.registro.last().section(QLatin1Char(':'), 0, 0).toInt(), r.hechos - 1);
    }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    MonkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
