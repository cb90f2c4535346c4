// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogoReplicas.h"

#include <QButtonGroup>
#include <QColor>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "numbers.h"

namespace kvapp {
namespace {

enum Columna { kTemp, kFrec, kN, kProbetas, kModulo, kCvModulo, kFase, kCvFase, kColumnas };

// A limit below 0.1 % would flag every pair of real specimens; above 100 % flags nothing.
constexpr double kLimiteMin = 0.1;
constexpr double kLimiteMax = 100.0;

// Numbers with a point whatever the desktop's locale, as every number the window shows.
QString fijo(double v, int decimales) {
    return std::isfinite(v) ? QString::fromStdString(kv::formatFixed(v, decimales)) : QStringLiteral("—");
}
QString corto(double v) { return QString::fromStdString(kv::formatReal(v)); }

}  // namespace

DialogoReplicas::DialogoReplicas(QWidget* padre)
    : QDialog(padre),
      intro_(new QLabel),
      etiquetaLimite_(new QLabel),
      limite_(new QDoubleSpinBox),
      tabla_(new QTableWidget(0, kColumnas)),
      resumen_(new QLabel),
      etiquetaAjuste_(new QLabel),
      todos_(new QRadioButton),
      medias_(new QRadioButton),
      cerrar_(new QPushButton) {
    setObjectName(QStringLiteral("dialogoReplicas"));
    limite_->setObjectName(QStringLiteral("spinLimiteCv"));
    tabla_->setObjectName(QStringLiteral("tablaReplicas"));
    resumen_->setObjectName(QStringLiteral("lbResumenReplicas"));
    todos_->setObjectName(QStringLiteral("rbTodosPuntos"));
    medias_->setObjectName(QStringLiteral("rbMedias"));
    cerrar_->setObjectName(QStringLiteral("btnCerrarReplicas"));
    intro_->setWordWrap(true);
    limite_->setRange(kLimiteMin, kLimiteMax);
    limite_->setDecimals(1);
    limite_->setSingleStep(1.0);
    limite_->setValue(kv::kReplicateCvLimitPercent);
    etiquetaLimite_->setBuddy(limite_);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->verticalHeader()->hide();
    tabla_->verticalHeader()->setDefaultSectionSize(tabla_->fontMetrics().height() + 8);
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabla_->horizontalHeader()->setSectionResizeMode(kProbetas, QHeaderView::Stretch);
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(todos_);
    grupo->addButton(medias_);
    todos_->setChecked(true);

    auto* filaLimite = new QHBoxLayout;
    filaLimite->addWidget(etiquetaLimite_);
    filaLimite->addWidget(limite_);
    filaLimite->addStretch(1);
    auto* filaAjuste = new QHBoxLayout;
    filaAjuste->addWidget(etiquetaAjuste_);
    filaAjuste->addWidget(todos_);
    filaAjuste->addWidget(medias_);
    filaAjuste->addStretch(1);
    filaAjuste->addWidget(cerrar_);
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(intro_);
    capas->addLayout(filaLimite);
    capas->addWidget(tabla_, 1);
    capas->addWidget(resumen_);
    capas->addLayout(filaAjuste);
    resize(1000, 480);  // px: the eight columns without a horizontal scroll bar on a 1366 px screen

    connect(limite_, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &DialogoReplicas::limiteCambiado);
    connect(medias_, &QRadioButton::toggled, this, &DialogoReplicas::ajusteCambiado);
    connect(cerrar_, &QPushButton::clicked, this, &QDialog::close);
    escribirTextos();
}

void DialogoReplicas::mostrar(const std::vector<kv::ReplicateGroup>& grupos, bool si) {
    grupos_ = grupos;
    const bool otrasUnidades = si != si_;
    si_ = si;
    if (otrasUnidades) escribirTextos();
    llenar();
}

void DialogoReplicas::ponerLimite(double porcentaje) {
    const QSignalBlocker bloqueo(limite_);
    limite_->setValue(porcentaje);
}

void DialogoReplicas::ponerMedias(bool medias) {
    const QSignalBlocker a(todos_), b(medias_);
    (medias ? medias_ : todos_)->setChecked(true);
}

void DialogoReplicas::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::LanguageChange) escribirTextos();
    QDialog::changeEvent(evento);
}

void DialogoReplicas::escribirTextos() {
    setWindowTitle(tr("Réplicas"));
    intro_->setText(
        tr("Las filas de igual temperatura y frecuencia, por probeta. Las filas excluidas del "
           "ajuste no cuentan. CV: desviación estándar muestral / media × 100."));
    etiquetaLimite_->setText(tr("Límite del CV de |E*| (%):"));
    etiquetaAjuste_->setText(tr("El ajuste toma:"));
    todos_->setText(tr("Todos los puntos"));
    medias_->setText(tr("Las medias"));
    cerrar_->setText(tr("Cerrar"));
    tabla_->setHorizontalHeaderLabels(
        {si_ ? tr("Temperatura (°C)") : tr("Temperatura (°F)"), tr("Frecuencia (Hz)"), QStringLiteral("n"),
         tr("Probetas"), si_ ? tr("|E*| medio (MPa)") : tr("|E*| medio (ksi)"), tr("CV |E*| (%)"),
         tr("Ángulo de fase medio (°)"), tr("CV ángulo (%)")});
    llenar();
}

// Flagged conditions are painted red and listed first in the summary; the order is the table's.
void DialogoReplicas::llenar() {
    tabla_->setRowCount(static_cast<int>(grupos_.size()));
    int repetidas = 0, marcadas = 0;
    const QString ayuda = tr("CV de |E*| por encima del límite: revise las probetas de esta condición");
    for (int r = 0; r < tabla_->rowCount(); ++r) {
        const kv::ReplicateGroup& g = grupos_[static_cast<std::size_t>(r)];
        QStringList probetas;
        for (const std::string& p : g.specimens)
            probetas << (p.empty() ? QStringLiteral("—") : QString::fromStdString(p));
        const QString textos[kColumnas] = {
            corto(g.temperature),           corto(g.frequency),
            QString::number(g.rows.size()), probetas.join(QStringLiteral(", ")),
            fijo(g.meanModulus, 1),         fijo(g.cvPercent, 1),
            fijo(g.meanPhase, 2),           fijo(g.cvPhasePercent, 1)};
        for (int c = 0; c < kColumnas; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            if (c != kProbetas) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (g.flagged) {
                item->setBackground(QColor(255, 205, 205));
                item->setToolTip(ayuda);
            }
            tabla_->setItem(r, c, item);
        }
        repetidas += g.rows.size() > 1 ? 1 : 0;
        marcadas += g.flagged ? 1 : 0;
    }
    resumen_->setText(tr("%1 condiciones, %2 con más de una probeta, %3 por encima del límite")
                          .arg(grupos_.size())
                          .arg(repetidas)
                          .arg(marcadas));
}

}  // namespace kvapp
