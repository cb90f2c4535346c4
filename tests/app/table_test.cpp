// SPDX-License-Identifier: GPL-3.0-or-later
// Table editing through the keyboard and the system clipboard: Delete, Copy, Cut and Paste on
// the real window, the key presses sent to the table as a user's would be.
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QAction>
#include <cstring>
#include <QtTest>

#include "harness.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

struct Celda {
    int fila;
    int col;
    QString texto;
};
using Celdas = QList<Celda>;
using Rangos = QList<QTableWidgetSelectionRange>;

QString texto(QTableWidget* t, int fila, int col) {
    const QTableWidgetItem* it = t->item(fila, col);
    return it ? it->text() : QStringLiteral("<none>");
}

QString portapapeles() { return QGuiApplication::clipboard()->text(); }

#ifdef Q_OS_WIN
// The clipboard as another Windows program sees it: CF_UNICODETEXT, read and written through
// the system's own calls, not Qt's (which turns CR LF into LF on reading).
QString textoDeWindows() {
    QString texto = QStringLiteral("<unreadable>");
    if (!OpenClipboard(nullptr)) return texto;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            texto = QString::fromWCharArray(p);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return texto;
}
bool ponerTextoDeWindows(const QString& texto) {
    const std::wstring w = texto.toStdWString();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
    if (!h) return false;
    std::memcpy(GlobalLock(h), w.c_str(), (w.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(h);
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const bool puesto = SetClipboardData(CF_UNICODETEXT, h) != nullptr;
    CloseClipboard();
    return puesto;
}
#endif

}  // namespace

Q_DECLARE_METATYPE(Celdas)
Q_DECLARE_METATYPE(Rangos)
Q_DECLARE_METATYPE(QTableWidgetSelectionRange)

class TableTest : public QObject {
    Q_OBJECT

    AlmacenTemporal config_;
    std::unique_ptr<VentanaPruebaBase> w_;
    QTableWidget* tabla_ = nullptr;
    QSpinBox* spin_ = nullptr;

    void llenar(const Celdas& celdas) {
        for (const Celda& c : celdas) tabla_->setItem(c.fila, c.col, new QTableWidgetItem(c.texto));
    }
    void seleccionar(const Rangos& rangos) {
        tabla_->clearSelection();
        for (const auto& r : rangos) tabla_->setRangeSelected(r, true);
    }
    void tecla(QKeySequence::StandardKey cual) {
        const QKeySequence s(cual);
        QTest::keyClick(tabla_, Qt::Key(s[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(s[0] & Qt::KeyboardModifierMask));
    }

private slots:
    void init() {
        w_ = std::make_unique<VentanaPruebaBase>();
        tabla_ = hijo<QTableWidget>(*w_, "tableWidget");
        spin_ = hijo<QSpinBox>(*w_, "spinBox");
        spin_->setValue(6);
        tabla_->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void cleanup() { w_.reset(); }

    void copyWritesTheBoundingBoxInTheTabDialect_data() {
        QTest::addColumn<Celdas>("celdas");
        QTest::addColumn<Rangos>("rangos");
        QTest::addColumn<QString>("esperado");
        const Celdas abcd{{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}};
        QTest::newRow("2x2 block") << abcd << Rangos{{0, 0, 1, 1}} << "a\tb\r\nc\td\r\n";
        QTest::newRow("two separate cells give a 3x2 grid")
            << Celdas{{0, 0, "x"}, {2, 1, "y"}} << Rangos{{0, 0, 0, 0}, {2, 1, 2, 1}}
            << "x\t\r\n\t\r\n\ty\r\n";
        QTest::newRow("one empty cell is two quotes") << Celdas{} << Rangos{{3, 2, 3, 2}} << "\"\"\r\n";
        QTest::newRow("one-column copy with a gap")
            << Celdas{{0, 0, "1"}, {2, 0, "3"}} << Rangos{{0, 0, 2, 0}} << "1\r\n\"\"\r\n3\r\n";
        QTest::newRow("quote and tab are quoted, blanks and commas not")
            << Celdas{{0, 0, "a\"b"}, {0, 1, "c\td"}, {0, 2, " 1,5 "}} << Rangos{{0, 0, 0, 2}}
            << "\"a\"\"b\"\t\"c\td\"\t 1,5 \r\n";
    }
    void copyWritesTheBoundingBoxInTheTabDialect() {
        QFETCH(Celdas, celdas);
        QFETCH(Rangos, rangos);
        QFETCH(QString, esperado);
        llenar(celdas);
        seleccionar(rangos);
        tecla(QKeySequence::Copy);
        QCOMPARE(portapapeles(), esperado);
    }

    // The File menu's setting: copies carry decimal commas for a decimal-comma spreadsheet, the
    // cells keep their texts, and the choice is there again in the next window.
    void decimalCommaSettingChangesCopiesAndIsRemembered() {
        llenar({{0, 0, "14"}, {0, 1, "25.0"}, {0, 2, "-2322.6e3"}, {0, 3, "v1.2"}});
        seleccionar({{0, 0, 0, 3}});
        auto* accion = w_->findChild<QAction*>(QStringLiteral("aComaDecimal"));
        QVERIFY(accion && accion->isCheckable() && !accion->isChecked());
        tecla(QKeySequence::Copy);
        QCOMPARE(portapapeles(), QStringLiteral("14\t25.0\t-2322.6e3\tv1.2\r\n"));
        accion->trigger();
        tecla(QKeySequence::Copy);
        QCOMPARE(portapapeles(), QStringLiteral("14\t25,0\t-2322,6e3\tv1.2\r\n"));
        QCOMPARE(tabla_->item(0, 1)->text(), QStringLiteral("25.0"));

        w_ = std::make_unique<VentanaPruebaBase>();
        accion = w_->findChild<QAction*>(QStringLiteral("aComaDecimal"));
        QVERIFY(accion->isChecked());
        accion->trigger();  // back to points for the other tests
        QCOMPARE(almacen().value(QStringLiteral("Copy_Decimal_Comma")).toBool(), false);
    }

    void copyChangesNoCellAndEnablesNothing() {
        seleccionar({{0, 0, 1, 1}});
        tecla(QKeySequence::Copy);
        QCOMPARE(texto(tabla_, 0, 0), QStringLiteral("<none>"));
        QVERIFY(!botonesActivos(*w_));
        // Nothing selected: the clipboard keeps what it held.
        tabla_->clearSelection();
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        tecla(QKeySequence::Copy);
        tecla(QKeySequence::Cut);
        QCOMPARE(portapapeles(), QStringLiteral("kept"));
    }

    // Delete and Cut clear the first range only; Cut copies the bounding box of all of them.
    void deleteAndCutClearTheFirstRangeOnly_data() {
        QTest::addColumn<int>("teclaComando");
        QTest::addColumn<QString>("portapapelesDespues");
        QTest::newRow("Delete") << int(QKeySequence::Delete) << "before";
        QTest::newRow("Cut") << int(QKeySequence::Cut) << "1\t2\r\n\t\r\n\t8\r\n";
    }
    void deleteAndCutClearTheFirstRangeOnly() {
        QFETCH(int, teclaComando);
        QFETCH(QString, portapapelesDespues);
        llenar({{0, 0, "1"}, {0, 1, "2"}, {1, 1, "4"}, {2, 1, "8"}});
        QVERIFY(botonesActivos(*w_));  // typing-like changes enabled them already
        seleccionar({{0, 0, 0, 1}, {2, 1, 2, 1}});
        tecla(QKeySequence::StandardKey(teclaComando));
        QCOMPARE(texto(tabla_, 0, 0), QString());
        QCOMPARE(texto(tabla_, 0, 1), QString());
        QCOMPARE(texto(tabla_, 1, 1), QStringLiteral("4"));
        QCOMPARE(texto(tabla_, 2, 1), QStringLiteral("8"));  // second range kept
        QCOMPARE(portapapeles(), portapapelesDespues);
    }

    void deleteEnablesTheButtonsThroughTheChangeSignal() {
        QVERIFY(!botonesActivos(*w_));
        seleccionar({{1, 1, 2, 2}});
        tecla(QKeySequence::Delete);
        QVERIFY(botonesActivos(*w_));
        QCOMPARE(texto(tabla_, 2, 2), QString());
        // Clearing the whole table later disables nothing.
        seleccionar({{0, 0, 5, 3}});
        tecla(QKeySequence::Delete);
        QVERIFY(botonesActivos(*w_));
    }

    void pasteFillsFromTheAnchor_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<int>("filasAntes");
        QTest::addColumn<QTableWidgetSelectionRange>("rango");
        QTest::addColumn<int>("filasDespues");
        QTest::addColumn<Celdas>("esperado");  // "<none>": the cell must stay untouched
        const QTableWidgetSelectionRange origen(0, 0, 0, 0);
        QTest::newRow("spreadsheet text, every line ended")
            << "1\t2\r\n3\t4\r\n"
            << 6 << origen << 6
            << Celdas{{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}, {1, 1, "4"}, {2, 0, "<none>"}};
        QTest::newRow("LF line ends as well") << "1\t2\n3\t4\n"
                                              << 6 << origen << 6 << Celdas{{1, 1, "4"}, {2, 0, "<none>"}};
        // A last line without a line break is still pasted: a single value lands in the anchor.
        QTest::newRow("last line without line break")
            << "1\t2\r\n3\t4" << 6 << origen << 6 << Celdas{{1, 0, "3"}, {1, 1, "4"}};
        QTest::newRow("single value") << "42" << 6 << QTableWidgetSelectionRange(2, 1, 3, 2) << 6
                                      << Celdas{{2, 1, "42"}, {2, 2, "<none>"}, {3, 1, "<none>"}};
        // Quoted fields come back unquoted, a tab inside quotes belonging to the field.
        QTest::newRow("quoted fields unquoted")
            << "\"a\"\"b\"\t\"c\td\"\t\"\"\r\n"
            << 6 << origen << 6 << Celdas{{0, 0, "a\"b"}, {0, 1, "c\td"}, {0, 2, ""}, {0, 3, "<none>"}};
        // A short line writes what it has and leaves the rest of its row alone.
        QTest::newRow("short line writes what it has")
            << "1\t2\t3\r\n4\r\n5\t6\t7\r\n"
            << 6 << origen << 6 << Celdas{{1, 0, "4"}, {1, 1, "<none>"}, {2, 2, "7"}};
        QTest::newRow("longer lines lose the extra fields")
            << "a\tb\r\nc\td\te\r\n"
            << 6 << origen << 6 << Celdas{{1, 1, "d"}, {1, 2, "<none>"}};
        QTest::newRow("fields right of the fourth column dropped")
            << "a\tb\tc\r\n"
            << 6 << QTableWidgetSelectionRange(0, 2, 0, 2) << 6
            << Celdas{{0, 2, "a"}, {0, 3, "b"}, {0, 1, "<none>"}, {1, 0, "<none>"}};
        QTest::newRow("growth from row 5 of 6") << "a\r\nb\r\nc\r\n"
                                                << 6 << QTableWidgetSelectionRange(5, 0, 5, 3) << 8
                                                << Celdas{{5, 0, "a"}, {6, 0, "b"}, {7, 0, "c"}};
        QTest::newRow("large table is not lowered")
            << "a\r\nb\r\nc\r\n"
            << 20 << origen << 20 << Celdas{{2, 0, "c"}, {3, 0, "<none>"}};
        QTest::newRow("growth stops at 999 rows") << "a\r\nb\r\nc\r\nd\r\n"
                                                  << 998 << QTableWidgetSelectionRange(997, 0, 997, 0) << 999
                                                  << Celdas{{997, 0, "a"}, {998, 0, "b"}};
        QTest::newRow("empty clipboard pastes nothing") << "" << 6 << origen << 6 << Celdas{{0, 0, "<none>"}};
    }
    void pasteFillsFromTheAnchor() {
        QFETCH(QString, clip);
        QFETCH(int, filasAntes);
        QFETCH(QTableWidgetSelectionRange, rango);
        QFETCH(int, filasDespues);
        QFETCH(Celdas, esperado);
        spin_->setValue(filasAntes);
        QGuiApplication::clipboard()->setText(clip);
        seleccionar({rango});
        tecla(QKeySequence::Paste);
        QCOMPARE(spin_->value(), filasDespues);
        QCOMPARE(tabla_->rowCount(), filasDespues);
        for (const Celda& c : esperado) QCOMPARE(texto(tabla_, c.fila, c.col), c.texto);
        QVERIFY(botonesActivos(*w_));
    }

    void pasteWithNothingSelectedOnlyEnablesTheButtons() {
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n"));
        tabla_->clearSelection();
        tecla(QKeySequence::Paste);
        QCOMPARE(texto(tabla_, 0, 0), QStringLiteral("<none>"));
        QCOMPARE(spin_->value(), 6);
        QVERIFY(botonesActivos(*w_));
    }

    // Copy then Paste elsewhere gives back the same cells, awkward ones included.
    void copyThenPasteGivesBackTheSameCells() {
        const Celdas bloque{{0, 0, "70"},   {0, 1, ""},      {0, 2, "say \"hi\""},
                            {1, 0, "a\tb"}, {1, 1, "1e-05"}, {1, 2, "line\nbreak"}};
        llenar(bloque);
        seleccionar({{0, 0, 1, 2}});
        tecla(QKeySequence::Copy);
        seleccionar({{3, 1, 3, 1}});
        tecla(QKeySequence::Paste);
        for (const Celda& c : bloque) QCOMPARE(texto(tabla_, c.fila + 3, c.col + 1), c.texto);
    }

    // Text put on the clipboard by another program (a spreadsheet) and pasted with the
    // platform's key, then read back by that program after our Copy.
    void exchangesTextWithOtherProgramsThroughTheSystemClipboard() {
        QClipboard* cb = QGuiApplication::clipboard();
        cb->setText(QStringLiteral("20\t10\t1000\t12.5\r\n40\t5\t800\t20\r\n"));
        seleccionar({{0, 0, 0, 0}});
        QTest::keyClick(tabla_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(texto(tabla_, 1, 3), QStringLiteral("20"));
        seleccionar({{0, 2, 1, 3}});
        QTest::keyClick(tabla_, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(cb->text(QClipboard::Clipboard), QStringLiteral("1000\t12.5\r\n800\t20\r\n"));
    }

    // The keys Windows users have besides Ctrl+C/X/V, wherever the platform's key scheme is
    // Windows' (the Windows platform, under Wine with -platform windows included).
    void windowsKeySequences_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("celdaDespues");     // cell (0, 0) after the key
        QTest::addColumn<QString>("portapapelesDespues");
        QTest::newRow("Del clears") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "" << "before";
        QTest::newRow("Ctrl+Ins copies") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << "1" << "1\t2\r\n";
        QTest::newRow("Shift+Del cuts") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "" << "1\t2\r\n";
        QTest::newRow("Shift+Ins pastes") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "before" << "before";
    }
    void windowsKeySequences() {
        if (!QKeySequence::keyBindings(QKeySequence::Paste).contains(QKeySequence(Qt::SHIFT | Qt::Key_Insert)))
            QSKIP("the platform's key scheme is not Windows'");
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QString, celdaDespues);
        QFETCH(QString, portapapelesDespues);
        llenar({{0, 0, "1"}, {0, 1, "2"}});
        seleccionar({{0, 0, 0, 1}});
        QTest::keyClick(tabla_, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(texto(tabla_, 0, 0), celdaDespues);
        QCOMPARE(portapapeles().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                 QString(portapapelesDespues).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

#ifdef Q_OS_WIN
    // On the Windows platform the copy reaches other programs with CR LF line ends, and text
    // they put there with CR LF pastes as it does from the window itself.
    void otherWindowsProgramsSeeCrLf() {
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            QSKIP("needs the Windows platform (under Wine: -platform windows, with a display)");
        llenar({{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}});
        seleccionar({{0, 0, 1, 1}});
        tecla(QKeySequence::Copy);
        QCOMPARE(textoDeWindows(), QStringLiteral("a\tb\r\nc\td\r\n"));
        QVERIFY(ponerTextoDeWindows(QStringLiteral("20\t10\r\n40\t5\r\n")));
        seleccionar({{3, 0, 3, 0}});
        tecla(QKeySequence::Paste);
        QCOMPARE(texto(tabla_, 4, 0), QStringLiteral("40"));
        QCOMPARE(texto(tabla_, 4, 1), QStringLiteral("5"));
        QCOMPARE(texto(tabla_, 5, 0), QStringLiteral("<none>"));
    }
#endif
};

QTEST_MAIN(TableTest)

#include "table_test.moc"
