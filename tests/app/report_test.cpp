// SPDX-License-Identifier: GPL-3.0-or-later
// File > "Informe PDF…" (Ctrl+P): disabled before the first solve; after it, the PDF written
// where the save dialog says holds the parameters and statistics as the window shows them
// (read back with pdftotext when poppler-utils is there); a folder that cannot take the file
// is a warning, not a silent success.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "harness.h"

using VentanaPrueba = VentanaPruebaBase;
// The table's exclusions, reached as the context menu reaches them.
struct VentanaExclusiones : VentanaPruebaBase {
    using Ventana::excluirFila;
};

QString textoPdf(const QString& ruta) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
    text.waitForFinished(kEsperaMs);
    return QString::fromUtf8(text.readAllStandardOutput());
}

QAction* informe(VentanaPrueba& w) {
    auto* a = w.findChild<QAction*>(QStringLiteral("aInforme"));
    if (!a) qFatal("no action aInforme");
    return a;
}

class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void init() { vaciarAlmacen(); }

    void reportHoldsWhatTheWindowShows() {
        VentanaPrueba w;
        QVERIFY(!informe(w)->isEnabled());
        QCOMPARE(informe(w)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        resolverEjemplo(w);
        QVERIFY(informe(w)->isEnabled());
        QTemporaryDir dir;
        w.rutaGuardar = dir.filePath(QStringLiteral("informe.pdf"));
        informe(w)->trigger();
        QFile pdf(w.rutaGuardar);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        QVERIFY(w.avisos.isEmpty());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("no pdftotext");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {w.rutaGuardar, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(kEsperaMs));
        const QString body = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* campo : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5"})
            QVERIFY2(body.contains(hijo<QLineEdit>(w, campo)->text()), campo);
        QVERIFY(body.contains(QStringLiteral("R² = ") + hijo<QLineEdit>(w, "le_r2")->text()));
        QVERIFY(body.contains(QStringLiteral("Se/Sy = ") + hijo<QLineEdit>(w, "le_sesy")->text()));
        QVERIFY(body.contains(QStringLiteral("No cumple AASHTO R 62")));  // the example's Se/Sy is 0.093
    }

    // A row excluded with a reason: the report's input table and the results CSV list it with
    // that reason (the reason goes with the Solution, not with the table as edited since).
    void excludedRowsAndTheirReasonsReachTheFiles() {
        VentanaExclusiones w;
        resolverEjemplo(w);
        w.excluirFila(2, true, QStringLiteral("probeta rota"));
        hijo<QPushButton>(w, "resButton")->click();
        QVERIFY(w.solucion && w.solucion->excluded.size() == 1);
        w.excluirFila(2, true, QStringLiteral("otro motivo, tras resolver"));
        QTemporaryDir dir;
        w.rutaGuardar = dir.filePath(QStringLiteral("Resultados.csv"));
        hijo<QPushButton>(w, "saveButt")->click();
        QFile csv(w.rutaGuardar);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.readAll().endsWith("\r\nDatos excluidos del ajuste,,,,,,,\r\n"
                                       "Fila,Temp(F),Frecuencia (Hz),E* (ksi),Fase (\xC2\xB0),Motivo,,\r\n"
                                       "3,14.0,5.0,2194.0,5.2,probeta rota,,\r\n"));
        w.rutaGuardar = dir.filePath(QStringLiteral("informe.pdf"));
        informe(w)->trigger();
        QVERIFY(w.avisos.isEmpty());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("no pdftotext");
        const QString texto = textoPdf(w.rutaGuardar);
        QVERIFY(texto.contains(QStringLiteral(" (probeta rota)")));  // after sí or yes
    }

    void unwritableFolderIsAWarning() {
        VentanaPrueba w;
        resolverEjemplo(w);
        w.rutaGuardar = QStringLiteral("/nonexistent-folder/informe.pdf");
        informe(w)->trigger();
        QCOMPARE(w.avisos.size(), 1);
        QVERIFY2(w.avisos.front().contains(QStringLiteral("nonexistent-folder")), qPrintable(w.avisos.front()));
    }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    ReportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "report_test.moc"
