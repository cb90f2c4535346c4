// SPDX-License-Identifier: GPL-3.0-or-later
// The files the window writes, as a spreadsheet of a decimal-comma locale reads them: the window
// solves the example and exports its workbook and its semicolon CSV through the buttons (the
// dialogs answered), then LibreOffice (headless, under es_ES and de_DE) converts each to CSV
// and every number must arrive as a number equal to the Solution's. Run under LANG=es_ES.UTF-8
// this also checks that the window's own locale leaves no decimal comma in the workbook.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTableWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

#include "design.h"
#include "harness.h"
#include "texts.h"

namespace {

using Celdas = QVector<QStringList>;

// LibreOffice's CSV as cells: separator ';', text quoted, numbers bare with a decimal comma.
Celdas leerCsv(const QString& ruta) {
    QFile f(ruta);
    Celdas filas;
    if (!f.open(QIODevice::ReadOnly)) return filas;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList celdas;
        for (const QString& c : QString(linea).remove(QLatin1Char('\r')).split(QLatin1Char(';'))) celdas << c;
        filas << celdas;
    }
    return filas;
}

// A cell LibreOffice took as a number, as a double; none for a text (quoted) or empty cell.
std::optional<double> numero(const Celdas& t, int fila, int columna) {
    if (fila >= t.size() || columna >= t[fila].size()) return std::nullopt;
    const QString c = t[fila][columna];
    if (c.isEmpty() || c.startsWith(QLatin1Char('"'))) return std::nullopt;
    bool ok = false;
    const double v = QString(c).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Equal to the digits LibreOffice writes: 15 significant digits, at most 20 decimals (so
// 1.2589254117941673e-10 Hz comes out as 0,00000000012589254118).
bool igual(std::optional<double> got, double want) {
    return got && std::fabs(*got - want) <= 1e-13 * std::fabs(want) + 1e-20;
}

}  // namespace

class LibreOfficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    std::unique_ptr<VentanaPruebaBase> w_;
    QString libro_, csv_, copia_;

    // soffice with the locale given and a fresh profile; true when it exited 0.
    bool convertir(const QString& locale, const QStringList& argumentos, const QString& salida) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(tmp_.path());
        QStringList args{QStringLiteral("--headless"),
                         QStringLiteral("-env:UserInstallation=file://") + tmp_.filePath(QStringLiteral("perfil-") + locale)};
        args << argumentos << QStringLiteral("--outdir") << salida;
        p.start(QStringLiteral("soffice"), args);
        return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) QSKIP("soffice not installed");
        w_ = std::make_unique<VentanaPruebaBase>();
        VentanaPruebaBase& w = *w_;
        w.idEsp();
        resolverEjemplo(w);
        QVERIFY(w.solucion);

        libro_ = tmp_.filePath(QStringLiteral("libro.xlsx"));
        w.rutaGuardar = libro_;
        hijo<QPushButton>(w, "diseno_libro")->click();
        QVERIFY(QFile::exists(libro_));

        csv_ = tmp_.filePath(QStringLiteral("resultados.csv"));
        w.rutaGuardar = csv_;
        w.tipoGuardar = textos::kFiltroPuntoYComa.en(w.idioma);
        hijo<QPushButton>(w, "saveButt")->click();
        QVERIFY(QFile::exists(csv_));
        QVERIFY(w.avisos.isEmpty());

        // The input table copied with the menu's decimal-comma setting, as a paste into the
        // spreadsheet takes it (tab-separated text).
        w.findChild<QAction*>(QStringLiteral("aComaDecimal"))->setChecked(true);
        QTableWidget* tabla = hijo<QTableWidget>(w, "tableWidget");
        tabla->setFocus();
        tabla->selectAll();
        QTest::keySequence(tabla, QKeySequence::Copy);
        copia_ = tmp_.filePath(QStringLiteral("copia.txt"));
        QFile f(copia_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QGuiApplication::clipboard()->text().toUtf8());
        f.close();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("14\t25,0\t2322,6\t3,4\r\n")));
    }

    void everyNumberArrivesAsTheSolutionsNumber_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("es_ES") << "es_ES.UTF-8";
        QTest::newRow("de_DE") << "de_DE.UTF-8";
    }
    void everyNumberArrivesAsTheSolutionsNumber() {
        QFETCH(QString, locale);
        QProcess probe;
        probe.start(QStringLiteral("locale"), {QStringLiteral("-a")});
        probe.waitForFinished(kEsperaMs);
        const QString nombre = locale.section(QLatin1Char('.'), 0, 0);
        if (!QString::fromLatin1(probe.readAll()).contains(nombre + QStringLiteral(".utf8"), Qt::CaseInsensitive))
            QSKIP("locale not installed");
        const kv::Solution& s = *w_->solucion;
        const QString salida = tmp_.filePath(nombre);
        // Separator ;, text quoted, UTF-8, every text cell quoted, cells as stored, all sheets.
        const QString exportar =
            QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false,false,false,-1");

        // The workbook: its sheets in the window's language (Spanish).
        QVERIFY(convertir(locale, {QStringLiteral("--convert-to"), exportar, libro_}, salida));
        const Celdas resumen = leerCsv(salida + QStringLiteral("/libro-Resumen.csv"));
        const Celdas datos = leerCsv(salida + QStringLiteral("/libro-Datos.csv"));
        const Celdas curva = leerCsv(salida + QStringLiteral("/libro-Curva maestra.csv"));
        const Celdas diseno = leerCsv(salida + QStringLiteral("/libro-Diseño.csv"));
        QVERIFY2(!resumen.isEmpty() && !datos.isEmpty() && !curva.isEmpty() && !diseno.isEmpty(),
                 qPrintable(QDir(salida).entryList().join(QLatin1Char(' '))));
        bool r2 = false;
        for (const QStringList& fila : resumen)
            if (fila.value(0) == QStringLiteral("\"R2\"")) r2 = igual(numero(Celdas{fila}, 0, 1), s.stats.R2);
        QVERIFY2(r2, "R2 of the summary");
        for (int i = 0; i < int(s.pointsWr.size()); ++i) {
            QVERIFY2(igual(numero(datos, i + 1, 1), s.table.rows[i][1]), qPrintable(QStringLiteral("Datos f, row %1").arg(i)));
            QVERIFY2(igual(numero(datos, i + 1, 5), s.pointsWr[i]), qPrintable(QStringLiteral("Datos wr, row %1").arg(i)));
        }
        const kv::SampledCurve densa = kv::denseCurve(s);
        for (int k = 0; k < int(densa.xC.size()); ++k) {
            QVERIFY2(igual(numero(curva, k + 1, 0), densa.xC[k]), qPrintable(QStringLiteral("curve f, row %1").arg(k)));
            QVERIFY2(igual(numero(curva, k + 1, 1), densa.EC[k]), qPrintable(QStringLiteral("curve E, row %1").arg(k)));
        }
        // Row 2: the frequencies (0.5 and 0.1 Hz among them); then one row per temperature.
        const kv::DesignTable t = kv::designTable(s);
        for (int j = 0; j < int(t.frequencies.size()); ++j) {
            QVERIFY2(igual(numero(diseno, 1, j + 1), t.frequencies[j]), qPrintable(diseno.value(1).join(QLatin1Char(';'))));
            for (int i = 0; i < int(t.temperatures.size()); ++i)
                QVERIFY2(igual(numero(diseno, i + 2, j + 1), t.modulus[i][j]),
                         qPrintable(diseno.value(i + 2).join(QLatin1Char(';'))));
        }

        // The semicolon CSV, opened as such a spreadsheet opens it: separator ';', UTF-8, the
        // locale's own number format.
        QVERIFY(convertir(locale,
                          {QStringLiteral("--infilter=Text - txt - csv (StarCalc):59,34,76,1"),
                           QStringLiteral("--convert-to"), exportar, csv_},
                          salida + QStringLiteral("/csv")));
        const Celdas r = leerCsv(salida + QStringLiteral("/csv/resultados-resultados.csv"));
        QVERIFY2(r.size() >= 32, qPrintable(QString::number(r.size())));
        const QLineEdit* campos[7] = {hijo<QLineEdit>(*w_, "lineEdit"),   hijo<QLineEdit>(*w_, "lineEdit_2"),
                                      hijo<QLineEdit>(*w_, "lineEdit_3"), hijo<QLineEdit>(*w_, "lineEdit_4"),
                                      hijo<QLineEdit>(*w_, "lineEdit_5"), hijo<QLineEdit>(*w_, "le_r2"),
                                      hijo<QLineEdit>(*w_, "le_sesy")};
        for (int k = 0; k < 7; ++k)  // delta … Se/Sy, file rows 5 to 11 under the column numbers
            QVERIFY2(igual(numero(r, k + 5, 1), campos[k]->text().toDouble()),
                     qPrintable(r.value(k + 5).join(QLatin1Char(';'))));
        for (int k = 0; k < 21; ++k) {
            QVERIFY2(igual(numero(r, k + 3, 3), s.curve.xC[k]), qPrintable(r.value(k + 3).join(QLatin1Char(';'))));
            QVERIFY2(igual(numero(r, k + 3, 4), s.curve.EC[k]), qPrintable(r.value(k + 3).join(QLatin1Char(';'))));
        }
        for (int i = 0; i < int(s.pointsWr.size()); ++i) {
            QVERIFY2(igual(numero(r, i + 3, 6), s.pointsWr[i]), qPrintable(r.value(i + 3).join(QLatin1Char(';'))));
            QVERIFY2(igual(numero(r, i + 3, 7), s.pointsE[i]), qPrintable(r.value(i + 3).join(QLatin1Char(';'))));
        }
        QCOMPARE(r.value(2).value(0), QStringLiteral("\"Cálculo de curva maestra\""));

        // The table copy, pasted: tab-separated, the locale's number format.
        QVERIFY(convertir(locale,
                          {QStringLiteral("--infilter=Text - txt - csv (StarCalc):9,34,76,1"),
                           QStringLiteral("--convert-to"), exportar, copia_},
                          salida + QStringLiteral("/copia")));
        const Celdas c = leerCsv(salida + QStringLiteral("/copia/copia-copia.csv"));
        QCOMPARE(c.size(), int(kEjemplo.size()));
        for (int i = 0; i < int(kEjemplo.size()); ++i)
            for (int j = 0; j < 4; ++j)
                QVERIFY2(igual(numero(c, i, j), kEjemplo[i][j].toDouble()), qPrintable(c.value(i).join(QLatin1Char(';'))));
    }

    void cleanupTestCase() { w_.reset(); }
};

int main(int argc, char** argv) {
    AlmacenTemporal config;  // before anything opens the settings
    QApplication app(argc, argv);
    LibreOfficeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "libreoffice_test.moc"
