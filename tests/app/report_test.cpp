// SPDX-License-Identifier: GPL-3.0-or-later
// File > "Informe PDF…" (Ctrl+P): disabled before the first solve; after it, the PDF written
// where the save dialog says holds the parameters and statistics as the window shows them
// (read back with pdftotext when poppler-utils is there); a folder that cannot take the file
// is a warning, not a silent success.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "harness.h"

using VentanaPrueba = VentanaPruebaBase;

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
        QVERIFY(text.waitForFinished());
        const QString body = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* campo : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5"})
            QVERIFY2(body.contains(hijo<QLineEdit>(w, campo)->text()), campo);
        QVERIFY(body.contains(QStringLiteral("R² = ") + hijo<QLineEdit>(w, "le_r2")->text()));
        QVERIFY(body.contains(QStringLiteral("Se/Sy = ") + hijo<QLineEdit>(w, "le_sesy")->text()));
        QVERIFY(body.contains(QStringLiteral("No cumple AASHTO R 62")));  // the example's Se/Sy is 0.093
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
