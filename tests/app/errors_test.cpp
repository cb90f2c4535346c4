// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's refusals in the window: every reason code has its own Spanish wording naming
// the row it carries, an English window words it in English, and a refusal of the data check
// in a Spanish window selects the cell and says what is wrong in Spanish.

#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <map>

#include "errorTexts.h"
#include "harness.h"
#include "refusal.h"

namespace {

kv::Refusal muestra(int razon, int fila) {
    kv::Refusal r;
    r.reason = static_cast<kv::Reason>(razon);
    r.row = fila;
    r.column = fila > 0 ? kv::DataColumn::Modulus : kv::DataColumn::None;
    r.number = 3.0;  // the data check's cubic
    return r;
}

}  // namespace

class ErrorsTest : public QObject {
    Q_OBJECT

private slots:
    // The whole range of the codes, with and without a row, in both languages.
    void everyReasonIsWordedInBothLanguages() {
        const QString espanol = QStringLiteral("Es"), ingles = QStringLiteral("In");
        std::map<QString, int> vistos;
        for (int k = 0; k < kv::kReasonCount; ++k) {
            for (int fila : {0, 7}) {
                const kv::Refusal r = muestra(k, fila);
                const QString es = errores::textoRechazo(r, espanol);
                const QString en = errores::textoRechazo(r, ingles);
                QVERIFY2(!es.isEmpty() && !en.isEmpty(), qPrintable(QString::number(k)));
                QVERIFY2(!es.contains(QLatin1String("código")), qPrintable(QString::number(k)));
                QVERIFY2(es != en, qPrintable(es));
                // A row given is named (as "Fila 7" where the reason is one of a row).
                if (fila > 0 && es != errores::textoRechazo(muestra(k, 0), espanol))
                    QVERIFY2(es.contains(QLatin1String("Fila 7")), qPrintable(es));
                if (fila == 0) {
                    const auto [donde, nuevo] = vistos.emplace(es, k);
                    QVERIFY2(nuevo,
                             qPrintable(QStringLiteral("%1 and %2: %3").arg(k).arg(donde->second).arg(es)));
                }
            }
        }
    }

    // The case: a zero modulus in data row 3 reached a Spanish window in English and
    // selected nothing.
    void dataCheckRefusalSelectsTheCellInSpanish() {
        VentanaPruebaBase w;
        llenarTabla(w, {{"14", "25", "2322.6", "3.4"},
                        {"14", "10", "2252.4", "4.6"},
                        {"14", "5", "0", "5.7"},
                        {"14", "1", "1903.6", "8.6"}});
        auto* tabla = w.tableWidget;
        w.tabWidget->setCurrentIndex(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, kEsperaMs));
        w.compDat();
        QCOMPARE(w.errores, 1);
        QCOMPARE(w.detalles,
                 QStringList{QStringLiteral("Fila 3, Módulo E*: «0»\nFila 3: el módulo es cero o negativo")});
        QCOMPARE(w.tabWidget->currentIndex(), 0);
        QCOMPARE(tabla->currentRow(), 2);
        QCOMPARE(tabla->currentColumn(), 2);
    }
};

QTEST_MAIN(ErrorsTest)
#include "errors_test.moc"
