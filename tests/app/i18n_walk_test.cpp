// SPDX-License-Identifier: GPL-3.0-or-later
// The language switch, both ways, reaches every text the window sets: each tab walked, its
// widgets' texts and tooltips, the menus, the plots' axis titles and legends, the toolbars, and
// the texts of the warnings it shows. A text "gives a language away" when it holds one of a short
// list of words (or, for Spanish, an accented letter or "¿") that the other language never uses.
// Also the Edit menu: its rows, undo and redo, and the access keys of menus and buttons.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

#include <set>

#include "Figure.h"
#include "NavToolbar.h"
#include "aceleradores.h"
#include "harness.h"

namespace {

// Words only one of the two languages uses (compared whole, ignoring case).
// ("del" is not listed: the key is named "Del" in English.)
const QStringList kSoloEspanol = {
    "de",       "la",        "el",      "los",      "las",         "datos",      "archivo", "guardar",
    "copiar",   "resolver",  "tabla",   "fila",     "filas",       "ajuste",     "serie",   "con",
    "para",     "por",       "una",     "que",      "temperatura", "frecuencia", "cargar",  "borrar",
    "insertar", "deshacer",  "rehacer", "ensayada", "predicho",    "medido",     "tiempo",  "ayuda",
    "imagen",   "documento", "libro",   "archivos", "todos"};
const QStringList kSoloIngles = {
    "the",         "of",        "and",      "with",     "file",     "save",     "copy",      "solve",
    "temperature", "frequency", "modulus",  "data",     "load",     "export",   "phase",     "reduced",
    "shift",       "design",    "table",    "row",      "rows",     "fit",      "series",    "undo",
    "redo",        "edit",      "help",     "time",     "tested",   "measured", "predicted", "insert",
    "delete",      "clear",     "graphics", "document", "workbook", "files",    "all"};

// Texts the window shows in one version whatever the language: the plot toolbars' "Save" and its
// tooltip, the language menu (titled in the other language, its entries in their own), the
// method names.
const QStringList kFijos = {
    "Save",      "Save the figure",       "Language",          "Idioma", "Español", "English",
    "Arrhenius", "Williams-Landel-Ferry", "Korvel-Vistrel 2.1"};

QString plano(const QString& t) {
    QString s = kvapp::sinAcelerador(t);
    if (Qt::mightBeRichText(s)) {
        QTextDocument d;
        d.setHtml(s);
        s = d.toPlainText();
    }
    return s;
}

// The words of `texto` that give away the language other than `ingles` says.
// Text between double quotes is the user's (a file's header quoted back) and is not looked at.
QStringList delatores(const QString& texto, bool ingles) {
    const QString t = plano(texto).remove(QRegularExpression(QStringLiteral("\"[^\"]*\""))).trimmed();
    if (t.isEmpty() || kFijos.contains(t)) return {};
    QStringList hallados;
    const QStringList& lista = ingles ? kSoloEspanol : kSoloIngles;
    for (const QString& palabra :
         t.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
        if (lista.contains(palabra.toLower())) hallados << palabra;
    if (ingles && t.contains(QRegularExpression(QStringLiteral("[áéíóúñ¿]"))))
        hallados << QStringLiteral("(accent)");
    return hallados;
}

// A plot toolbar whose save dialog records its filters and is cancelled.
class BarraPrueba : public NavToolbar {
public:
    using NavToolbar::NavToolbar;
    QString filtros;

protected:
    QString askPath(const QString&, const QString& f, QString*) override {
        filtros = f;
        return {};
    }
};

class Ventana18 : public VentanaPruebaBase {
public:
    using Ventana::cargarRuta;
    using Ventana::save;
};

}  // namespace

class I18nWalkTest : public QObject {
    Q_OBJECT

    AlmacenTemporal almacen_;
    QStringList fallos_;

    void mirar(const QString& donde, const QString& texto, bool ingles) {
        const QStringList d = delatores(texto, ingles);
        if (!d.isEmpty())
            fallos_ << QStringLiteral("%1 [%2]: «%3» (%4)")
                           .arg(ingles ? "In" : "Es", donde, plano(texto), d.join(QLatin1Char(',')));
    }

    void recorrerMenu(QMenu* m, bool ingles) {
        mirar(QStringLiteral("menu ") + m->objectName(), m->title(), ingles);
        for (QAction* a : m->actions()) {
            if (a->menu()) {
                recorrerMenu(a->menu(), ingles);
                continue;
            }
            mirar(QStringLiteral("action ") + a->objectName(), a->text(), ingles);
            if (a->toolTip() != kvapp::sinAcelerador(a->text()).remove(QStringLiteral("…")))
                mirar(QStringLiteral("tooltip ") + a->objectName(), a->toolTip(), ingles);
        }
    }

    // Every text the shown tab, the menus and the window set.
    void recorrer(Ventana18& w, bool ingles) {
        auto* pestanas = w.tabWidget;
        mirar(QStringLiteral("window title"), w.windowTitle(), ingles);
        for (QAction* a : w.menuBar()->actions())
            if (a->menu()) recorrerMenu(a->menu(), ingles);
        for (int p = 0; p < pestanas->count(); ++p) {
            pestanas->setCurrentIndex(p);
            QApplication::processEvents();
            mirar(QStringLiteral("tab %1").arg(p), pestanas->tabText(p), ingles);
            for (QWidget* h : pestanas->widget(p)->findChildren<QWidget*>()) {
                if (!h->isVisible()) continue;
                const QString n = h->objectName().isEmpty()
                                      ? QString::fromLatin1(h->metaObject()->className())
                                      : h->objectName();
                mirar(n + QStringLiteral(" tooltip"), h->toolTip(), ingles);
                if (auto* l = qobject_cast<QLabel*>(h)) mirar(n, l->text(), ingles);
                if (auto* b = qobject_cast<QAbstractButton*>(h)) mirar(n, b->text(), ingles);
                if (auto* g = qobject_cast<QGroupBox*>(h)) mirar(n, g->title(), ingles);
                if (auto* t = qobject_cast<QTableWidget*>(h))
                    for (int c = 0; c < t->columnCount(); ++c)
                        if (const QTableWidgetItem* i = t->horizontalHeaderItem(c))
                            mirar(n + " header", i->text(), ingles);
                if (auto* b = qobject_cast<QToolBar*>(h))
                    for (QAction* a : b->actions()) mirar(n + " action", a->toolTip(), ingles);
                if (auto* f = qobject_cast<Figure*>(h)) {
                    for (QCPAxis* e : f->axisRect()->axes()) mirar(n + " axis", e->label(), ingles);
                    for (int i = 0; i < f->plottableCount(); ++i)
                        mirar(n + " legend", f->plottable(i)->name(), ingles);
                }
            }
        }
    }

    void cambiar(Ventana18& w, bool ingles) {
        w.findChild<QAction*>(ingles ? QStringLiteral("aIng") : QStringLiteral("aEsp"))->trigger();
        QApplication::processEvents();
    }

private slots:
    void init() {
        vaciarAlmacen();
        fallos_.clear();
    }

    // Spanish → English → Spanish with results, the data check and the warnings on screen.
    void ningunTextoDelOtroIdioma() {
        Ventana18 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        w.save();  // warning: nothing to export yet
        resolverEjemplo(w);
        QVERIFY(w.solucion);
        hijo<QPushButton>(w, "compData")->click();
        QCOMPARE(w.errores, 0);
        for (bool ingles : {true, false, true, false}) {
            cambiar(w, ingles);
            recorrer(w, ingles);
            w.avisos.clear();
            w.detallesCarga.clear();
            w.save();  // cancelled dialog: no warning; the warning text comes below
            w.cargarRuta(QStringLiteral(KV_APP_FIXTURES "/not_utf8.csv"));
            w.cargarRuta(QStringLiteral(KV_APP_FIXTURES "/mixed_units.csv"));
            BarraPrueba barra(w.figure, &w);  // the figure save dialog's file types
            barra.saveAction()->trigger();
            QVERIFY(!barra.filtros.isEmpty());
            for (const QString& t : w.detallesCarga + w.avisos + w.filtros + QStringList{barra.filtros})
                mirar(QStringLiteral("message"), t, ingles);
            w.filtros.clear();
            w.tabWidget->setCurrentIndex(0);
        }
        if (!fallos_.isEmpty()) QFAIL(qPrintable(fallos_.join(QLatin1Char('\n'))));
    }

    // Alt+letter is unique in the menu bar, in each menu and among each tab's buttons, in both
    // languages; Alt+A is Archivo in Spanish, Alt+F File in English.
    void aceleradoresUnicos() {
        Ventana18 w;
        for (bool ingles : {false, true}) {
            cambiar(w, ingles);
            resolverEjemplo(w);  // the last to write the result tabs' buttons
            auto letra = [](const QString& t) {
                const int i = t.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                return i < 0 ? QChar() : t[i + 1].toLower();
            };
            auto unicas = [&](const QStringList& textos, const QString& donde) {
                std::set<QChar> vistas;
                for (const QString& t : textos) {
                    const QChar c = letra(t);
                    QVERIFY2(!c.isNull(), qPrintable(donde + ": no access key in " + t));
                    QVERIFY2(vistas.insert(c).second, qPrintable(donde + ": access key used twice: " + t));
                }
            };
            QStringList barra;
            for (QAction* a : w.menuBar()->actions())
                if (a->menu()) {
                    barra << a->menu()->title();
                    // The language menu's "&Español" and "&English" are the program's fixed texts,
                    // the same key included; in that menu E goes to the first and then the next.
                    if (a->menu()->objectName() == QLatin1String("help_idioma")) continue;
                    QStringList entradas;
                    for (QAction* e : a->menu()->actions())
                        if (!e->isSeparator()) entradas << (e->menu() ? e->menu()->title() : e->text());
                    unicas(entradas, a->menu()->title());
                }
            unicas(barra, QStringLiteral("menu bar"));
            QCOMPARE(barra.first(), ingles ? QStringLiteral("&File") : QStringLiteral("&Archivo"));
            QCOMPARE(hijo<QMenu>(w, "menuEdicion")->title(),
                     ingles ? QStringLiteral("&Edit") : QStringLiteral("&Edición"));
            for (int p = 0; p < w.tabWidget->count(); ++p) {
                QStringList botones;
                for (QPushButton* b : w.tabWidget->widget(p)->findChildren<QPushButton*>())
                    botones << b->text();
                unicas(botones, QStringLiteral("tab %1").arg(p));
            }
        }
    }

    // Rows inserted above and below the current one and deleted, each one undo step.
    void filasDelMenuEdicion() {
        Ventana18 w;
        llenarTabla(w, {{"10", "1", "100", "5"}, {"20", "2", "200", "6"}, {"30", "3", "300", "7"}});
        auto columna = [&] {
            QStringList c;
            for (int r = 0; r < hijo<QSpinBox>(w, "spinBox")->value(); ++r) {
                const QTableWidgetItem* i = w.tableWidget->item(r, 0);
                c << (i ? i->text() : QString());
            }
            return c.join(QLatin1Char(','));
        };
        w.tableWidget->setCurrentCell(1, 0);
        hijo<QAction>(w, "aInsertarArriba")->trigger();
        QCOMPARE(columna(), QStringLiteral("10,,20,30"));
        w.tableWidget->setCurrentCell(3, 0);
        hijo<QAction>(w, "aInsertarAbajo")->trigger();
        QCOMPARE(columna(), QStringLiteral("10,,20,30,"));
        w.tableWidget->clearSelection();
        w.tableWidget->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
        hijo<QAction>(w, "aBorrarFilas")->trigger();
        QCOMPARE(columna(), QStringLiteral("20,30,"));
        w.pilaDeshacer->undo();
        QCOMPARE(columna(), QStringLiteral("10,,20,30,"));
        w.pilaDeshacer->undo();
        w.pilaDeshacer->undo();
        QCOMPARE(columna(), QStringLiteral("10,20,30"));
        w.pilaDeshacer->redo();
        QCOMPARE(columna(), QStringLiteral("10,,20,30"));
        // Every row chosen: one empty row stays.
        w.tableWidget->selectAll();
        hijo<QAction>(w, "aBorrarFilas")->trigger();
        QCOMPARE(columna(), QString());
        QCOMPARE(hijo<QSpinBox>(w, "spinBox")->value(), 1);
    }
};

QTEST_MAIN(I18nWalkTest)
#include "i18n_walk_test.moc"
