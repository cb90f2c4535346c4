// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop conventions of the window: shortcuts, the File menu and its recent files, files
// dropped on the window, undo and redo of table edits, tooltips and the language check mark,
// Qt's own texts in the window's language, status-bar confirmations, the remembered window
// size and the smooth master curve.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

#include "Figure.h"
#include "harness.h"

namespace {

// Gives one entry for each row, so an index into the list is a row number. A cell without an item
// gives a null string, which compares equal to an empty text; a test that must tell the two apart
// uses texto() instead.
QStringList columna(const QTableWidget* tabla, int c) {
    QStringList textos;
    for (int r = 0; r < tabla->rowCount(); ++r)
        textos << (tabla->item(r, c) ? tabla->item(r, c)->text() : QString());
    return textos;
}

// The using lines make two members of the base public, so a test can read the undo stack and the
// recent files directly. The override replaces the information box with a record of its title, so
// no box waits for a click during a test.
class VentanaPrueba : public VentanaPruebaBase {
public:
    using VentanaPruebaBase::pilaDeshacer;
    using VentanaPruebaBase::recientes;
    QStringList informaciones;  // titles of the guide and the About box

private:
    // Being private does not hide it from the base, whose virtual call still lands here. Only the
    // title is kept; the F1 row compares the whole list, so a second box would fail it.
    void mostrarInformacion(const QString& titulo, const QString&) override { informaciones << titulo; }
};

// KV_APP_FIXTURES has to be a string literal, because it is joined to the "/" at compile time. The
// names are read as Latin-1, so plain ASCII file names are the simple choice.
QString fixture(const char* nombre) {
    return QStringLiteral(KV_APP_FIXTURES "/") + QString::fromLatin1(nombre);
}

QString texto(QTableWidget* t, int fila, int col) {
    const QTableWidgetItem* i = t->item(fila, col);
    return i ? i->text() : QStringLiteral("<none>");
}

// Sends a drag carrying `urls` onto the window; true when the window would take it.
bool soltar(QWidget& w, const QList<QUrl>& urls) {
    // Both events keep only a pointer to this object. A stack object is enough because sendEvent()
    // delivers at once and returns after the handler has run; a posted event would outlive it.
    QMimeData datos;
    datos.setUrls(urls);
    const QPoint centro = w.rect().center();
    QDragEnterEvent entra(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &entra);
    // A drag refused on entry gets no drop, as in a real drag, so false from this helper covers a
    // refusal at either stage.
    if (!entra.isAccepted()) return false;
    QDropEvent suelta(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &suelta);
    // Tells only that the drop was taken. The callers wait for the table or the list to change,
    // since the loading may come after this returns.
    return suelta.isAccepted();
}

}  // namespace

using Efecto = std::function<bool(VentanaPrueba&)>;
// Lets Qt's metatype system carry the function type, which a data column and QFETCH rely on. The
// macro has to stand at global scope, hence its place after the unnamed namespace closes.
Q_DECLARE_METATYPE(Efecto)

class DesktopTest : public QObject {
    Q_OBJECT

    AlmacenTemporal config_;
    // One folder serves all the test functions and is deleted with the test object, so a file
    // written by one test is still there for the next.
    QTemporaryDir tmp_;

    // A copy of a fixture under a new name in the test's folder.
    QString copia(const char* fuente, const QString& nombre) {
        const QString destino = tmp_.filePath(nombre);
        // QFile::copy() does not overwrite, so a copy left under this name by an earlier call has
        // to go first. Removing a file that does not exist merely returns false.
        QFile::remove(destino);
        QFile::copy(fixture(fuente), destino);
        return destino;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so sizes and recent files
    // remembered by one test do not reach the next. Inside one test the store is kept, which the
    // tests of several runs depend on.
    void init() { vaciarAlmacen(); }

    // Each row pairs a key sequence with a predicate on the window, because every shortcut leaves
    // a different trace: a dialog filter, a warning, a question count or a solution.
    void shortcutsRunTheirWorkflows_data() {
        QTest::addColumn<QKeySequence>("teclas");
        QTest::addColumn<Efecto>("efecto");
        QTest::newRow("Ctrl+O opens the load dialog")
            << QKeySequence(QStringLiteral("Ctrl+O")) << Efecto([](VentanaPrueba& w) {
                   return w.filtros.size() == 1 && w.filtros[0].contains("*.csv");
               });
        QTest::newRow("Ctrl+S exports (no results yet: the warning)")
            << QKeySequence(QStringLiteral("Ctrl+S")) << Efecto([](VentanaPrueba& w) {
                   return w.avisos.size() == 1 && w.avisos[0].contains("resultados");
               });
        // The predicate is read straight after the keystroke, without a wait, so the solution has
        // to be in place by the time the key has been handled.
        QTest::newRow("F5 solves") << QKeySequence(Qt::Key_F5)
                                   << Efecto([](VentanaPrueba& w) { return w.solucion.has_value(); });
        QTest::newRow("F1 shows the quick guide")
            << QKeySequence(Qt::Key_F1)
            << Efecto([](VentanaPrueba& w) { return w.informaciones == QStringList{"Información"}; });
        // The filled table is unsaved work, so exactly one question is expected. The first cell
        // must keep its item when the table is emptied, since its text is read without a null
        // check.
        QTest::newRow("Ctrl+N asks about the unsaved table, then empties it")
            << QKeySequence(QStringLiteral("Ctrl+N")) << Efecto([](VentanaPrueba& w) {
                   return w.preguntasDescarte == 1 && !w.isWindowModified() &&
                          hijo<QTableWidget>(w, "tableWidget")->item(0, 0)->text().isEmpty();
               });
        // Ctrl+O also opens one dialog; the filter is what tells the two shortcuts apart.
        QTest::newRow("Ctrl+Shift+O opens the project dialog")
            << QKeySequence(QStringLiteral("Ctrl+Shift+O")) << Efecto([](VentanaPrueba& w) {
                   return w.filtros.size() == 1 && w.filtros[0].contains("*.kvproj");
               });
        QTest::newRow("Ctrl+Shift+S saves the project as")
            << QKeySequence(QStringLiteral("Ctrl+Shift+S")) << Efecto([](VentanaPrueba& w) {
                   return w.filtros.size() == 1 && w.sugerencias[0].endsWith(".kvproj");
               });
        QTest::newRow("Ctrl+Q asks the exit question")
            << QKeySequence(QStringLiteral("Ctrl+Q"))
            << Efecto([](VentanaPrueba& w) { return w.preguntasSalir == 1; });
    }
    void shortcutsRunTheirWorkflows() {
        QFETCH(QKeySequence, teclas);
        QFETCH(Efecto, efecto);
        VentanaPrueba w;
        // Refusing the exit keeps the window open after Ctrl+Q, so its predicate can still read
        // the question count.
        w.respuestaSalir = false;
        // The table and the reference temperature together give F5 something to solve. They also
        // serve the rows that need unsaved data or a table without results.
        llenarTabla(w, kEjemplo);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        w.show();
        // Shortcuts are matched only in the active window, so keys sent before activation would be
        // lost.
        QVERIFY(QTest::qWaitForWindowActive(&w, kEsperaMs));
        QTest::keySequence(&w, teclas);
        QVERIFY(efecto(w));
    }

    // The window is left empty, which keeps the solve action disabled. The error count is checked
    // as well as the missing solution: it tells a key that did nothing from an attempt that
    // started and failed.
    void f5DoesNothingWhileSolveIsDisabled() {
        VentanaPrueba w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, kEsperaMs));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.errores, 0);
        QVERIFY(!w.solucion);
    }

    void fileMenuHoldsLoadExportRecentFilesAndExitLast() {
        VentanaPrueba w;
        QStringList vistos;
        // A submenu is listed by the name of its menu, not of the action that opens it, so menu()
        // is tested before the action's own name is used. Separators become "|", which makes the
        // grouping part of the comparison.
        for (QAction* a : hijo<QMenu>(w, "file_menu")->actions())
            vistos << (a->isSeparator() ? QStringLiteral("|")
                       : a->menu()      ? a->menu()->objectName()
                                        : a->objectName());
        // Copy parameters lives in the Edit menu.
        QCOMPARE(vistos,
                 (QStringList{"aNuevoProyecto", "aAbrirProyecto", "aGuardarProyecto", "aGuardarProyectoComo",
                              "menuProyectosRecientes", "|", "aCargar", "aExportar", "|", "menuRecientes",
                              "|", "aAjusteReferencia", "aComaDecimal", "|", "aInforme", "salir"}));
        QCOMPARE(mostrado(hijo<QMenu>(w, "menuRecientes")->title()), QStringLiteral("Archivos recientes"));
        QCOMPARE(mostrado(w.findChild<QAction*>("salir")->text()), QStringLiteral("Salir"));
        QCOMPARE(w.findChild<QAction*>("salir")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // The language changes while the window is alive, so the same menu and action objects must
        // take the new texts.
        w.findChild<QAction*>("aIng")->trigger();
        QCOMPARE(mostrado(w.findChild<QAction*>("aCargar")->text()), QStringLiteral("Load data…"));
        QCOMPARE(mostrado(hijo<QMenu>(w, "menuRecientes")->title()), QStringLiteral("Recent files"));
    }

    void recentFilesKeepTheLastFiveNewestFirstAcrossRuns() {
        QStringList rutas;
        {
            // The inner scope destroys this window before the next one is built, which stands for
            // the end of one run and the start of another.
            VentanaPrueba w;
            auto* menu = hijo<QMenu>(w, "menuRecientes");
            // An empty list still has one entry, a disabled placeholder, so first() is valid here.
            QVERIFY(!menu->actions().first()->isEnabled());  // "(ninguno)"
            // Six loads for five places: datos0 falls off and the list reads 5, 4, 3, 2, 1.
            // Loading datos2 again below lifts it to the top, giving 2, 5, 4, 3, 1.
            for (int i = 0; i < 6; ++i) {
                rutas << copia("us_by_name.csv", QStringLiteral("datos%1.csv").arg(i));
                w.rutaAbrir = rutas.last();
                w.cargar();
            }
            w.rutaAbrir = rutas[2];  // loaded again: moves to the top, no duplicate
            w.cargar();
            QCOMPARE(w.recientes, (QStringList{rutas[2], rutas[5], rutas[4], rutas[3], rutas[1]}));
            // An entry shows its position as the mnemonic and the bare file name, without the
            // folder.
            QCOMPARE(menu->actions().first()->text(), QStringLiteral("&1 datos2.csv"));
        }
        VentanaPrueba w;
        QCOMPARE(w.recientes, (QStringList{rutas[2], rutas[5], rutas[4], rutas[3], rutas[1]}));
        // An entry loads its file without a dialog; one whose file is gone is said so and dropped.
        auto* menu = hijo<QMenu>(w, "menuRecientes");
        QFile::remove(rutas[5]);
        // Position 1 is datos5, whose file was just removed. The actions are fetched from the menu
        // again for each trigger, as dropping an entry changes the list; datos2 stays at position
        // 0.
        menu->actions().at(1)->trigger();
        QCOMPARE(w.avisos.size(), 1);
        QVERIFY(w.avisos[0].contains("datos5.csv"));
        QVERIFY(!w.recientes.contains(rutas[5]));
        menu->actions().at(0)->trigger();
        // An empty list of suggestions shows that no file dialog was opened in this second run.
        QVERIFY(w.sugerencias.isEmpty());
        QCOMPARE(texto(hijo<QTableWidget>(w, "tableWidget"), 0, 2), QStringLiteral("2322.6"));
        QCOMPARE(w.statusBar()->currentMessage(), "Cargado: " + QDir::toNativeSeparators(rutas[2]));
    }

    void droppedCsvLoadsThroughTheUnitQuestion() {
        VentanaPrueba w;
        w.respuestaUnidades = 0;  // switch to the file's units
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        // One unsuitable file refuses the whole drag even with a CSV beside it, so nothing is
        // loaded in part.
        QVERIFY(!soltar(w, {QUrl::fromLocalFile(fixture("si_by_name.csv")),
                            QUrl::fromLocalFile(tmp_.filePath("notes.txt"))}));
        QVERIFY(!soltar(w, {QUrl::fromLocalFile(tmp_.filePath("notes.txt"))}));
        // A name ending in .csv is not enough: the URL also has to be a local file.
        QVERIFY(!soltar(w, {QUrl(QStringLiteral("https://example.org/data.csv"))}));
        QVERIFY(soltar(w, {QUrl::fromLocalFile(fixture("si_by_name.csv"))}));
        // The load follows the drop through the event loop, hence the wait. Comparing the whole
        // list also shows that the three refused drags asked nothing.
        QTRY_COMPARE_WITH_TIMEOUT(w.preguntas, QStringList{"(ksi-F) (MPa-C)"}, kEsperaMs);
        QCOMPARE(hijo<QComboBox>(w, "comboBox_2")->currentIndex(), 1);
        QCOMPARE(texto(tabla, 0, 2), QStringLiteral("16000"));
        QCOMPARE(w.dirCargarDatos.value_or(QString()), QStringLiteral(KV_APP_FIXTURES));
        QCOMPARE(w.recientes.first(), fixture("si_by_name.csv"));
        // Several files: the first replaces the table, each other one becomes a mixture.
        QVERIFY(soltar(w, {QUrl::fromLocalFile(fixture("us_by_name.csv")), QUrl::fromLocalFile(fixture("gap.csv"))}));
        auto* mezclas = hijo<QListWidget>(w, "listaMezclas");
        QTRY_COMPARE_WITH_TIMEOUT(mezclas->count(), 2, kEsperaMs);
        QCOMPARE(mezclas->item(1)->text(), QStringLiteral("gap"));
        // This is the file's own ksi text. The window was in MPa after the previous drop, so the
        // answer 0 has switched the units back and not converted the values.
        QCOMPARE(texto(tabla, 0, 2), QStringLiteral("2322.6"));
    }

    // Each edit, undone, gives back the table as it was; redone, the table after the edit.
    void tableEditsUndoAndRedo_data() {
        // The number selects the case in the switch of the test: 0 types, 1 pastes, 2 cuts and 3
        // deletes.
        QTest::addColumn<int>("edicion");
        QTest::addColumn<int>("filasDespues");
        QTest::newRow("typing") << 0 << 3;
        // Three clipboard lines pasted from row 1 need rows 1 to 3, so the table of three rows
        // grows to four.
        QTest::newRow("paste growing the table") << 1 << 4;
        QTest::newRow("cut") << 2 << 3;
        QTest::newRow("delete") << 3 << 3;
    }
    void tableEditsUndoAndRedo() {
        QFETCH(int, edicion);
        QFETCH(int, filasDespues);
        VentanaPrueba w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, kEsperaMs));
        llenarTabla(
            w, {{"14", "25", "2322.6", "3.4"}, {"40", "10", "1753.8", "9.1"}, {"70", "0.5", "440.4", ""}});
        // Drops whatever filling the table may have recorded, so that the count of 1 checked later
        // belongs to the edit alone.
        w.pilaDeshacer->clear();
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        auto* spin = hijo<QSpinBox>(w, "spinBox");
        // A snapshot puts the spin box value first and then the four columns row by row: 13 texts
        // for three rows, 17 for four. Undoing a paste must therefore bring back the row count and
        // the spin box too.
        auto foto = [&] {
            QStringList celdas{QString::number(spin->value())};
            for (int r = 0; r < tabla->rowCount(); ++r)
                for (int c = 0; c < 4; ++c) celdas << texto(tabla, r, c);
            return celdas;
        };
        const QStringList antes = foto();
        tabla->setFocus();
        // The current cell comes before the range, because setting it resets the selection. The
        // range is inclusive, so cut and delete act on four cells, rows 1 and 2 by columns 1 and
        // 2, and a paste starts at (1, 1).
        tabla->setCurrentCell(1, 1);
        tabla->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
        switch (edicion) {
        case 0: {
            tabla->editItem(tabla->item(1, 1));
            // The open editor is a child of the table's viewport, and it exists only once
            // editItem() has been called.
            auto* editor = tabla->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("99"));
            QTest::keyClick(editor, Qt::Key_Return);
            // Committed from the event loop.
            QTRY_COMPARE_WITH_TIMEOUT(texto(tabla, 1, 1), QStringLiteral("99"), kEsperaMs);
        } break;
        case 1:
            // The last line break ends the third line and must not add a fourth, or the table
            // would grow to five rows instead of four.
            QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4\n5\t6\n"));
            QTest::keyClick(tabla, Qt::Key_V, Qt::ControlModifier);
            break;
        case 2:
            QTest::keyClick(tabla, Qt::Key_X, Qt::ControlModifier);
            break;
        case 3:
            QTest::keyClick(tabla, Qt::Key_Delete);
            break;
        }
        const QStringList despues = foto();
        QVERIFY(despues != antes);
        QCOMPARE(spin->value(), filasDespues);
        // An edit of several cells has to be a single step, or one Ctrl+Z would bring back only
        // part of the table.
        QCOMPARE(w.pilaDeshacer->count(), 1);
        tabla->setFocus();
        QTest::keyClick(tabla, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(foto(), antes);
        QTest::keyClick(tabla, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(foto(), despues);
        // A second undo after the redo shows that redoing leaves the step ready to be undone
        // again.
        QTest::keyClick(tabla, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(foto(), antes);
    }

    // A unit conversion is one step: undo takes back the values and the selector together, so
    // the ksi column never receives an MPa text. Converting there and back without editing
    // gives the typed texts again, not their round trip.
    void unitConversionIsOneUndoableStep() {
        VentanaPrueba w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, kEsperaMs));
        w.respuestaConversion = true;
        w.rutaAbrir = fixture("us_by_name.csv");
        w.cargar();
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        auto* unidades = hijo<QComboBox>(w, "comboBox_2");
        auto* tref = hijo<QLineEdit>(w, "le_temp");
        tabla->item(2, 2)->setText(QStringLiteral("2194"));  // as typed: whole numbers stay whole
        // The load and the edit above are not part of the history under test. From here the stack
        // takes five steps: three conversions, the typing and the last conversion.
        w.pilaDeshacer->clear();
        const QStringList ksi = columna(tabla, 2), grados = columna(tabla, 0);

        unidades->setCurrentIndex(1);  // to MPa-°C
        const QStringList mpa = columna(tabla, 2);
        QVERIFY(mpa != ksi);
        unidades->setCurrentIndex(0);  // and back: the texts as they were
        QCOMPARE(columna(tabla, 2), ksi);
        QCOMPARE(columna(tabla, 0), grados);
        // The reference temperature follows the same rule as the cells: its text after both
        // conversions is "70.0", decimal included.
        QCOMPARE(tref->text(), QStringLiteral("70.0"));

        // A conversion made again from the same texts must give the same MPa texts as the first
        // one.
        unidades->setCurrentIndex(1);
        QCOMPARE(columna(tabla, 2), mpa);
        tabla->setFocus();
        tabla->editItem(tabla->item(0, 2));
        auto* editor = tabla->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("16000"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(texto(tabla, 0, 2), QStringLiteral("16000"), kEsperaMs);
        unidades->setCurrentIndex(0);
        const QStringList vuelta = columna(tabla, 2);
        QCOMPARE(vuelta.mid(1), ksi.mid(1));  // unedited cells: their typed texts
        // The edited cell has no earlier ksi text to return to, so it is truly converted: 16000
        // MPa is about 2320.6 ksi. The tolerance allows for the rounding of the number written in
        // the cell.
        QVERIFY(std::abs(vuelta[0].toDouble() - 16000 * kv::kKsiPerMPa) < 1e-5);

        tabla->setFocus();
        QTest::keyClick(tabla, Qt::Key_Z, Qt::ControlModifier);  // the conversion back, whole
        QCOMPARE(unidades->currentIndex(), 1);
        QCOMPARE(texto(tabla, 0, 2), QStringLiteral("16000"));
        // Row 0 is left out because it still holds the typed 16000; the other rows are back to the
        // texts of the conversion.
        QCOMPARE(columna(tabla, 2).mid(1), mpa.mid(1));
        QCOMPARE(w.conversiones.size(), 4);                      // undo asks nothing
        QTest::keyClick(tabla, Qt::Key_Z, Qt::ControlModifier);  // the typing
        QCOMPARE(columna(tabla, 2), mpa);
        QCOMPARE(unidades->currentIndex(), 1);
        QTest::keyClick(tabla, Qt::Key_Z, Qt::ControlModifier);  // the second conversion
        QCOMPARE(unidades->currentIndex(), 0);
        QCOMPARE(columna(tabla, 2), ksi);
        // Three redos replay the conversion to MPa, the typing and the conversion back, in that
        // order. They must end in exactly the texts seen before the undos, again without a
        // question.
        QTest::keyClick(tabla, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(tabla, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(tabla, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(unidades->currentIndex(), 0);
        QCOMPARE(columna(tabla, 2), vuelta);
        QCOMPARE(w.conversiones.size(), 4);
    }

    void aLoadStartsAFreshUndoHistory() {
        VentanaPrueba w;
        llenarTabla(w, {{"14", "25", "2322.6", "3.4"}});
        auto* tabla = hijo<QTableWidget>(w, "tableWidget");
        tabla->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
        QTest::keyClick(tabla, Qt::Key_Delete);
        // Makes sure there is a step to lose; without it, the count of 0 after the load would
        // prove nothing.
        QCOMPARE(w.pilaDeshacer->count(), 1);
        w.rutaAbrir = fixture("us_by_name.csv");
        w.cargar();
        QCOMPARE(w.pilaDeshacer->count(), 0);
    }

    void languageIsCheckedAndQtTextsFollowIt() {
        VentanaPrueba w;
        auto* es = w.findChild<QAction*>("aEsp");
        auto* en = w.findChild<QAction*>("aIng");
        QVERIFY(es->isCheckable() && es->isChecked() && !en->isChecked());
        // Asks the installed translators directly for a text of Qt's own dialog buttons, so no
        // dialog has to be opened to check its language.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QCOMPARE(hijo<QPushButton>(w, "resButton")->toolTip(),
                 QStringLiteral("Ajustar la curva maestra (F5)"));
        en->trigger();
        QVERIFY(en->isChecked() && !es->isChecked());
        // translate() returns the source text when no translator supplies another, so English
        // shows that the Spanish one is no longer in effect.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(hijo<QPushButton>(w, "resButton")->toolTip(), QStringLiteral("Fit the master curve (F5)"));
        // Every input and button has its tooltip in both languages.
        for (const char* nombre :
             {"tableWidget", "spinBox", "datButton", "le_temp", "comboBox", "comboBox_2", "lineC1", "lineC2",
              "resButton2", "compData", "saveButt", "toolButton", "le_f"})
            QVERIFY2(!hijo<QWidget>(w, nombre)->toolTip().isEmpty(), nombre);
    }

    void statusBarConfirmsLoadsAndExports() {
        VentanaPrueba w;
        QCOMPARE(w.statusBar()->objectName(), QStringLiteral("statusbar"));  // the form's own
        w.rutaAbrir = fixture("us_by_name.csv");
        w.cargar();
        QCOMPARE(w.statusBar()->currentMessage(), "Cargado: " + QDir::toNativeSeparators(w.rutaAbrir));
        llenarTabla(w, kEjemplo);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        w.solve();
        // Changing the language between the solve and the export shows that the message is worded
        // in the language current when it is shown.
        w.findChild<QAction*>("aIng")->trigger();
        w.rutaGuardar = tmp_.filePath(QStringLiteral("Resultados.csv"));
        w.save();
        QCOMPARE(w.statusBar()->currentMessage(), "Exported: " + QDir::toNativeSeparators(w.rutaGuardar));
        // A write that fails confirms nothing.
        w.statusBar()->clearMessage();
        // These folders are never created, so the file cannot be opened. The earlier confirmation
        // was cleared first, as it would otherwise still fill the status bar.
        w.rutaGuardar = tmp_.filePath(QStringLiteral("no/such/folder/Resultados.csv"));
        w.save();
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }

    void windowSizeAndMaximisedStateAreRemembered() {
        // Declared outside the blocks because it carries the size from the first window, destroyed
        // at the end of its block, to the second.
        QSize centrado;
        {
            VentanaPrueba w;
            // First start: inside the available area (screens_test has the placement rules).
            QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
            // Smaller, not larger: a frame that no longer fits the screen is not restored.
            w.resize(w.width() - 37, w.height() - 23);
            centrado = w.size();
            w.close();  // the exit question answers yes
        }
        {
            VentanaPrueba w;
            // Read before show(), so the constructor itself must restore the size.
            QCOMPARE(w.size(), centrado);
            QVERIFY(!w.isMaximized());
            w.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
            w.close();
        }
        VentanaPrueba w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        QVERIFY(w.isMaximized());
        w.respuestaSalir = false;  // a refused close stores nothing
    }

    void masterCurveIsDrawnSmoothWhileTheResultsKeepTwentyOnePoints() {
        VentanaPrueba w;
        llenarTabla(w, kEjemplo);
        hijo<QLineEdit>(w, "le_temp")->setText(QStringLiteral("70"));
        w.solve();
        QCOMPARE(w.solucion->curve.xC.size(), std::size_t{21});
        // These are positions in the order in which the figure adds its plottables; a curve
        // inserted earlier would shift them.
        for (int i : {0, 2}) {  // the fit at Tref and the one at 70 °F
            // The cast gives null for a plottable of another class, and the check on the next line
            // stops the test before it is used.
            auto* curva = qobject_cast<QCPCurve*>(w.figure->plottable(i));
            QVERIFY(curva && curva->dataCount() >= 201);
            // QCOMPARE compares doubles relative to their size, so the check stays strict even at
            // 1e-10.
            QCOMPARE(curva->data()->at(0)->key, 1e-10);
            QCOMPARE(curva->data()->at(curva->dataCount() - 1)->key, 1e10);
        }
        // Through the 21 exported points: the on-screen curve meets them at the decades.
        auto* curva = qobject_cast<QCPCurve*>(w.figure->plottable(0));
        // The drawn curve has 20 steps to a decade, so exported point k sits at index 20k: k = 0
        // is 1e-10, k = 10 is index 200 at 1, and k = 20 is index 400 at 1e10.
        for (int k = 0; k < 21; ++k) {
            const double y = curva->data()->at(k * 20)->value;
            // The ratio makes the tolerance relative, so small and large moduli are held to the
            // same precision.
            QVERIFY2(std::abs(y / w.solucion->curve.EC[k] - 1) < 1e-12, qPrintable(QString::number(k)));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
