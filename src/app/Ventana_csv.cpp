// SPDX-License-Identifier: GPL-3.0-or-later
// Output for spreadsheets of decimal-comma locales (es_ES, de_DE): the second file type of the
// CSV exports (semicolons, decimal commas) and the menu setting that makes table copies use
// decimal commas. Both choices are remembered; the defaults keep the program's own format.
#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include "PanelDiseno.h"
#include "Ventana.h"
#include "texts.h"

namespace {

const QString kFiltroComas = QStringLiteral("CSV (Comma delimited) (*.csv)");
const QString kClaveDialecto = QStringLiteral("CSV_Dialect");  // "comma" or "semicolon"
const QString kClaveComaDecimal = QStringLiteral("Copy_Decimal_Comma");
const QString kPuntoYComa = QStringLiteral("semicolon");
const QString kComas = QStringLiteral("comma");

}  // namespace

void Ventana::crearAccionComaDecimal() {
    // Under the other remembered choice of the File menu (the reference fit), above Exit.
    aComaDecimal = new QAction(textos::kComaDecimal.en(idioma), file_menu);
    aComaDecimal->setObjectName(QStringLiteral("aComaDecimal"));
    aComaDecimal->setCheckable(true);
    aComaDecimal->setChecked(settings.value(kClaveComaDecimal, false).toBool());
    panelDiseno->usarComaDecimal(aComaDecimal->isChecked());
    const QList<QAction*> acciones = file_menu->actions();
    file_menu->insertAction(acciones.value(acciones.indexOf(aAjusteReferencia) + 1, salir), aComaDecimal);
    connect(aComaDecimal, &QAction::toggled, this, &Ventana::cambiarComaDecimal);
}

void Ventana::cambiarComaDecimal(bool coma) {
    settings.setValue(kClaveComaDecimal, coma);
    panelDiseno->usarComaDecimal(coma);
}

QString Ventana::_guardarArchivoTipo(const QString& sugerenciaDir, const QString& tipos, QString& tipoElegido) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Guardar archivo"), sugerenciaDir, tipos,
                                        &tipoElegido);
}

QString Ventana::guardarCsv(const QString& sugerencia, kv::CsvDialect& dialecto) {
    const QString puntoYComa = textos::kFiltroPuntoYComa.en(idioma);
    QString elegido = settings.value(kClaveDialecto).toString() == kPuntoYComa ? puntoYComa : kFiltroComas;
    const QString ruta = _guardarArchivoTipo(sugerencia, kFiltroComas + QStringLiteral(";;") + puntoYComa, elegido);
    if (ruta.isEmpty()) return ruta;
    // A type given in the other language (or none) is the program's own.
    const bool semicolon = elegido == puntoYComa;
    dialecto = semicolon ? kv::CsvDialect::Semicolon : kv::CsvDialect::Comma;
    settings.setValue(kClaveDialecto, semicolon ? kPuntoYComa : kComas);
    return ruta;
}
