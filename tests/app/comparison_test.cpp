// SPDX-License-Identifier: GPL-3.0-or-later
// The Comparison tab: a project of the example, a copy of it stiffer by 1.2 and the example in
// SI units, opened in the window. The ratios to the control are the command line's `table` of
// each mixture divided, the stiffer copy is 1.2 everywhere, the SI mixture is converted to the
// control's units; fewer than two mixtures chosen is said so; the tab follows the language.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "Figure.h"
#include "PanelComparacion.h"
#include "harness.h"
#include "project.h"
#include "savefile.h"

namespace {

class VentanaPrueba : public VentanaPruebaBase {
public:
    using Ventana::abrirProyectoRuta;
};

constexpr double kFactor = 1.2;  // the stiffer copy's |E*| over the example's

// The example's rows as a mixture: US (°F, ksi) at 70 °F, or SI (°C, MPa) at 21.11 °C; the
// moduli multiplied by `factor`.
kv::Mixture mezcla(const std::string& nombre, double factor, bool si) {
    kv::Mixture m;
    m.name = nombre;
    m.units = si ? kv::Units::SI : kv::Units::US;
    m.settings.tref = si ? "21.11" : "70";
    for (const FilaTabla& f : kEjemplo) {
        kv::ProjectRow r;
        double t = f[0].toDouble(), e = f[2].toDouble() * factor;
        if (si) {
            t = (t - 32.0) / 1.8;
            e /= kv::kKsiPerMPa;
        }
        r.cells = {QString::number(t, 'g', 17).toStdString(), f[1].toStdString(),
                   factor == 1.0 && !si ? f[2].toStdString() : QString::number(e, 'g', 17).toStdString(),
                   f[3].toStdString()};
        m.rows.push_back(r);
    }
    return m;
}

// `table` of every mixture of the project, by mixture name: [temperature][frequency], psi or MPa.
std::map<QString, std::vector<std::vector<double>>> tablasCli(const QString& proyecto) {
    QProcess cli;
    cli.start(QStringLiteral(KV_CLI), {QStringLiteral("table"), proyecto});
    cli.waitForFinished(kEsperaMs);
    std::map<QString, std::vector<std::vector<double>>> tablas;
    for (const QByteArray& linea : cli.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(linea).object();
        if (o.isEmpty()) continue;
        auto& t = tablas[o.value(QStringLiteral("mixture")).toString()];
        for (const QJsonValue& fila : o.value(QStringLiteral("modulus")).toArray()) {
            t.emplace_back();
            for (const QJsonValue& v : fila.toArray()) t.back().push_back(v.toDouble());
        }
    }
    return tablas;
}

// The project written to `ruta`, opened in the window, and the Comparison tab brought up.
PanelComparacion* abrirEnComparacion(VentanaPrueba& w, const kv::Project& p, const QString& ruta) {
    kv::saveProject(ruta.toStdString(), p);
    if (!w.abrirProyectoRuta(ruta)) return nullptr;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w, kEsperaMs)) return nullptr;
    auto* panel = w.findChild<PanelComparacion*>();
    w.tabWidget->setCurrentWidget(panel);
    return panel;
}

}  // namespace

class ComparisonTest : public QObject {
    Q_OBJECT
    AlmacenTemporal almacen_;
    QTemporaryDir dir_;

private slots:
    void init() { vaciarAlmacen(); }

    void ratiosAreTheCommandLinesTablesDividedOnTheControlsBasis() {
        kv::Project p;
        p.mixtures = {mezcla("Control", 1.0, false), mezcla("Rígida", kFactor, false), mezcla("En SI", 1.0, true)};
        const QString ruta = dir_.filePath(QStringLiteral("tres.kvproj"));
        VentanaPrueba w;
        auto* panel = abrirEnComparacion(w, p, ruta);
        QVERIFY(panel);
        const auto cli = tablasCli(ruta);
        QCOMPARE(cli.size(), std::size_t(3));
        const kvapp::Comparacion* c = panel->comparacion();
        QVERIFY(c);
        QCOMPARE(c->nombres, (std::vector<std::string>{"Control", "Rígida", "En SI"}));
        QCOMPARE(c->unidades, kv::Units::US);
        QCOMPARE(c->tref, 70.0);
        const auto& control = cli.at(QStringLiteral("Control"));
        const auto& rigida = cli.at(QStringLiteral("Rígida"));
        for (std::size_t t = 0; t < 5; ++t)
            for (std::size_t f = 0; f < 6; ++f) {
                // The same fits as the command line's, bit for bit.
                QCOMPARE(c->modulos[0][t][f], control[t][f]);
                QCOMPARE(c->modulos[1][t][f], rigida[t][f]);
                QCOMPARE(c->razon(1, t, f), rigida[t][f] / control[t][f]);
                // Scaling |E*| moves only δ: the fit finds the same curve 1.2 times higher.
                QVERIFY2(std::abs(c->razon(1, t, f) - kFactor) < 1e-6, qPrintable(QString::number(c->razon(1, t, f))));
                // The SI mixture is the same data: in psi at °F it is the control within the fit's tolerance.
                QVERIFY2(std::abs(c->razon(2, t, f) - 1.0) < 1e-3, qPrintable(QString::number(c->razon(2, t, f))));
            }
        // The table: per mixture |E*| and its ratio; the copy is that table, tab-separated.
        auto* tabla = panel->tabla();
        QCOMPARE(tabla->rowCount(), 30);
        QCOMPARE(tabla->columnCount(), 2 + 2 * 3);
        QCOMPARE(tabla->item(0, 0)->text(), QStringLiteral("14"));
        QCOMPARE(tabla->item(0, 1)->text(), QStringLiteral("25"));
        for (int r = 0; r < 30; ++r) QCOMPARE(tabla->item(r, 5)->text(), QStringLiteral("1.200"));
        QVERIFY(panel->nota()->text().contains(QStringLiteral("70 °F")));
        QVERIFY(panel->nota()->text().contains(QStringLiteral("se convierten")));
        hijo<QPushButton>(w, "btnCopiarComparacion")->click();
        const QStringList lineas = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 31);
        QCOMPARE(lineas[1].split(QLatin1Char('\t')).size(), 8);
        QCOMPARE(lineas[1].split(QLatin1Char('\t'))[5], QStringLiteral("1.200"));

        // Another control: the ratios turn over.
        panel->control()->setCurrentIndex(1);
        emit panel->control()->activated(1);
        QCOMPARE(panel->comparacion()->control, std::size_t(1));
        QVERIFY(std::abs(panel->comparacion()->razon(0, 2, 3) - 1.0 / kFactor) < 1e-6);

        // One mixture chosen: nothing to compare, and the tab says so.
        panel->lista()->item(1)->setCheckState(Qt::Unchecked);
        panel->lista()->item(2)->setCheckState(Qt::Unchecked);
        QCOMPARE(panel->comparacion()->nombres.size(), std::size_t(1));
        QCOMPARE(panel->control()->currentText(), QStringLiteral("Control"));  // the unticked control gave way
        QCOMPARE(panel->tabla()->rowCount(), 0);
        QVERIFY(!hijo<QPushButton>(w, "btnCopiarComparacion")->isEnabled());
        QVERIFY(panel->nota()->text().contains(QStringLiteral("al menos dos")));
    }

    // A mixture that cannot be solved is named with its reason; the others are compared.
    void unsolvableMixtureIsNamedAndLeftOut() {
        kv::Project p;
        p.mixtures = {mezcla("Control", 1.0, false), mezcla("Rígida", kFactor, false), mezcla("Rota", 1.0, false)};
        p.mixtures[2].rows[3].cells[2] = "-5";
        VentanaPrueba w;
        auto* panel = abrirEnComparacion(w, p, dir_.filePath(QStringLiteral("rota.kvproj")));
        QVERIFY(panel);
        QCOMPARE(panel->comparacion()->nombres.size(), std::size_t(2));
        QVERIFY(panel->nota()->text().contains(QStringLiteral("Sin resultado: Rota (")));
    }

    // The language switch reaches the tab: its plots' axes and its note are rewritten.
    void languageSwitchReachesTheTab() {
        kv::Project p;
        p.mixtures = {mezcla("Control", 1.0, false), mezcla("Rígida", kFactor, false)};
        VentanaPrueba w;
        auto* panel = abrirEnComparacion(w, p, dir_.filePath(QStringLiteral("dos.kvproj")));
        QVERIFY(panel);
        w.idIng();
        QCOMPARE(panel->figuraCurvas()->xAxis->label(), QStringLiteral("Reduced frequency (Hz)"));
        QCOMPARE(panel->figuraCurvas()->yAxis->label(), QStringLiteral("Dynamic modulus (PSI)"));
        w.idEsp();
        QCOMPARE(panel->figuraCurvas()->xAxis->label(), QStringLiteral("Frecuencia reducida (Hz)"));
        QCOMPARE(w.tabWidget->tabText(w.tabWidget->indexOf(panel)), QStringLiteral("Comparación"));
    }
};

QTEST_MAIN(ComparisonTest)
#include "comparison_test.moc"
