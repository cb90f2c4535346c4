// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue in the window: the model selector beside the method selector, the shift
// functions after the method selector's two specified entries, a catalogue fit's parameters in
// the solution fields, and the Models tab (the ranked comparison, computed off the GUI thread,
// and "Use this model").

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <exception>
#include <stdexcept>

#include "PanelModelos.h"
#include "Ventana.h"
#include "catalogue.h"
#include "clipboard.h"
#include "modelos.h"
#include "paneles.h"
#include "numbers.h"
#include "texts.h"

namespace {

// The specified captions of the five parameter fields, restored for today's sigmoid.
constexpr const char* kRotulos[] = {"labDelta", "labMax", "labBeta", "labGamma", "labEa"};
constexpr const char* kSimbolos[] = {"δ", "max", "β", "γ", "ΔEa"};
// Fields beyond the five: 2S2P1D has seven parameters, and a shift function up to two more.
constexpr int kCamposExtra = 4;

// What the comparison thread hands back: the comparison, or the refusal to word.
struct ResultadoComparacion {
    std::shared_ptr<PanelModelos::Comparacion> comparacion;
    std::exception_ptr fallo;
};

}  // namespace

void Ventana::crearSelectorModelo() {
    for (const kv::ModelEntry& m : kv::models())
        comboModelo->addItem(QString(), QString::fromUtf8(m.key.data(), int(m.key.size())));
    const auto claves = kvapp::clavesDesplazamiento();
    for (std::size_t i = 2; i < claves.size(); ++i) comboBox->addItem(QString(), QString::fromStdString(claves[i]));

    // Fields for the parameters beyond the five, two pairs a row under the ΔEa row; the rows
    // below (R², Se/Sy, the AASHTO note) move down to make room, hidden until a model needs them.
    auto* rejilla = findChild<QGridLayout*>(QStringLiteral("gridLayout_params"));
    if (!rejilla) throw std::runtime_error("GUI.ui: missing layout 'gridLayout_params'");
    const int primera = 3;
    const int filasExtra = (kCamposExtra + 1) / 2;
    struct Pieza {
        QLayoutItem* item;
        int fila, columna, filas, columnas;
    };
    std::vector<Pieza> mover;
    for (int i = rejilla->count() - 1; i >= 0; --i) {
        int f, c, fs, cs;
        rejilla->getItemPosition(i, &f, &c, &fs, &cs);
        if (f >= primera) mover.push_back({rejilla->takeAt(i), f, c, fs, cs});
    }
    for (const Pieza& p : mover) rejilla->addItem(p.item, p.fila + filasExtra, p.columna, p.filas, p.columnas);
    for (int k = 0; k < kCamposExtra; ++k) {
        auto* rotulo = new QLabel(this);
        rotulo->setObjectName(QStringLiteral("labParametro_%1").arg(k + 6));
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("leParametro_%1").arg(k + 6));
        campo->setReadOnly(true);
        kvapp::anchoMinimoPara(campo, QStringLiteral("-00.00000"));  // as the five fields above
        rejilla->addWidget(rotulo, primera + k / 2, 2 * (k % 2));
        rejilla->addWidget(campo, primera + k / 2, 2 * (k % 2) + 1);
        rotulo->hide();
        campo->hide();
        camposExtra.push_back({rotulo, campo});
    }
    connect(comboModelo, qOverload<int>(&QComboBox::currentIndexChanged), this, &Ventana::marcarDesactualizada);
}

void Ventana::crearPestanaModelos() {
    panelModelos = new PanelModelos(tabWidget);
    tabWidget->addTab(panelModelos, QString());
    pestanas.push_back(panelModelos);
    connect(panelModelos, &PanelModelos::comparar, this, &Ventana::compararModelos);
    connect(panelModelos, &PanelModelos::usar, this, &Ventana::usarModelo);
    // The ranking is of the data compared: any change of the data or Tref says so.
    const auto antigua = [this] { panelModelos->marcarAntigua(); };
    connect(tableWidget, &QTableWidget::itemChanged, this, antigua);
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, antigua);
    connect(comboBox_2, qOverload<int>(&QComboBox::currentIndexChanged), this, antigua);
    connect(le_temp, &QLineEdit::textChanged, this, antigua);
}

void Ventana::escribirTextosModelos() {
    labModelo->setText(tr("Modelo"));
    comboModelo->setToolTip(tr("Modelo de la curva maestra"));
    for (int i = 0; i < comboModelo->count(); ++i)
        comboModelo->setItemText(i, kvapp::nombreModelo(comboModelo->itemData(i).toString().toStdString(), idioma));
    for (int i = 2; i < comboBox->count(); ++i)
        comboBox->setItemText(i, kvapp::nombreDesplazamiento(comboBox->itemData(i).toString().toStdString(), idioma));
}

std::string Ventana::modeloElegido() const { return comboModelo->currentData().toString().toStdString(); }

// The five specified fields keep today's sigmoid as it was; a catalogue fit writes its own
// parameters there and in the extra fields, with their own captions.
void Ventana::mostrarParametros(const kv::Solution& s) {
    QLineEdit* campos[] = {lineEdit, lineEdit_2, lineEdit_3, lineEdit_4, lineEdit_5};
    QLabel* rotulos[5];
    for (int i = 0; i < 5; ++i) rotulos[i] = findChild<QLabel*>(QString::fromLatin1(kRotulos[i]));
    parametrosMostrados.clear();
    if (!s.catalogue) {
        const auto mostrados = kv::shownParameters(s);
        for (std::size_t i = 0; i < 5; ++i) {
            rotulos[i]->setText(QString::fromUtf8(kSimbolos[i]));
            rotulos[i]->show();
            campos[i]->show();
            campos[i]->setText(QString::fromStdString(mostrados[i]));
        }
        for (auto& [rotulo, campo] : camposExtra) {
            rotulo->hide();
            campo->hide();
            campo->clear();
        }
    } else {
        const auto parametros = kvapp::parametrosDelAjuste(s);
        for (std::size_t i = 0; i < 5 + camposExtra.size(); ++i) {
            QLabel* rotulo = i < 5 ? rotulos[i] : camposExtra[i - 5].first;
            QLineEdit* campo = i < 5 ? campos[i] : camposExtra[i - 5].second;
            const bool hay = i < parametros.size();
            rotulo->setText(hay ? parametros[i].rotulo : QString());
            campo->setText(hay ? parametros[i].texto : QString());
            rotulo->setVisible(hay);
            campo->setVisible(hay);
        }
    }
    // The equation shown is the sigmoid's: another model's curve is not that equation.
    const bool sigmoide = !s.catalogue || s.catalogue->model == "sigmoid";
    img3->setVisible(sigmoide);
    label_17->setVisible(sigmoide);
    for (QLineEdit* c : campos) {
        c->setCursorPosition(0);
        parametrosMostrados << c->text();
    }
}

// The free-shift check in the window's language: where the shift function departs from the
// free shifts by more than the threshold (decades of aT), at which tested temperature.
QString Ventana::avisoLibres(const kv::Solution& s) const {
    if (!s.freeShifts || !s.freeShifts->warn || !s.fitData) return {};  // warn is false for a NaN maxDiff
    const kv::FreeShiftCheck& c = *s.freeShifts;
    return tr("La función de desplazamiento se aparta %1 décadas de los desplazamientos libres a %2 "
              "(más de %3): revise el desplazamiento o compare modelos.")
        .arg(QString::fromStdString(kv::formatFixed(c.maxDiff, 2)),
             kvapp::textoTemperatura(kv::testTemperatureF(*s.fitData, c.temperatureIndex), s.input.units),
             QString::fromStdString(kv::formatReal(c.threshold)));
}

// The parameters of a catalogue fit for the clipboard, as the sigmoid's: name, full-precision
// value and unit a line, then Tref.
std::string Ventana::parametrosCatalogoPortapapeles(const kv::Solution& s) const {
    kv::Grid lineas;
    for (const auto& p : kvapp::parametrosDelAjuste(s))
        lineas.push_back({p.clave, kv::formatReal(p.valor), p.unidad.empty() ? "-" : p.unidad});
    for (std::size_t t = 0; s.catalogue->shift == "free" && t < s.catalogue->logAT.size(); ++t)
        lineas.push_back({"logaT(" +
                              kvapp::textoTemperatura(kv::testTemperatureF(*s.fitData, t), s.input.units)
                                  .toStdString() +
                              ")",
                          kv::formatReal(s.catalogue->logAT[t]), "-"});
    const bool si = s.input.units == kv::Units::SI;
    lineas.push_back({"Tref", kv::formatReal(s.input.tref), si ? "\xC2\xB0""C" : "\xC2\xB0""F"});
    return kv::formClipboardText(lineas);
}

// Every model × shift function on the table's data, off the GUI thread (about 1 s at 999 rows);
// the table is read and checked here, so a bad cell is shown and selected as for a solve.
void Ventana::compararModelos() {
    kv::SolveInput in;
    try {
        in = kv::fittedRows(leerEntrada());  // rows excluded from the fit take no part, as in a solve
    } catch (const std::exception& e) {
        mostrarFallo(e);
        return;
    }
    panelModelos->calculando(true);
    auto resultado = std::make_shared<ResultadoComparacion>();
    QThread* hilo = QThread::create([in, resultado] {
        try {
            auto c = std::make_shared<PanelModelos::Comparacion>();
            c->datos = kv::prepareFitData(in.data, in.phase, kv::toFahrenheit(in.tref, in.units),
                                          kv::TemperatureGrouping{in.temperatureToleranceK, in.series, in.units});
            c->filas = in.data;
            c->unidades = in.units;
            c->ajustes = kv::compareFits(c->datos);
            resultado->comparacion = std::move(c);
        } catch (...) {
            resultado->fallo = std::current_exception();
        }
    });
    connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    connect(hilo, &QThread::finished, this, [this, resultado] {
        panelModelos->calculando(false);
        if (!resultado->fallo) {
            panelModelos->mostrar(resultado->comparacion, idioma);
            return;
        }
        panelModelos->vaciar(idioma);
        try {
            std::rethrow_exception(resultado->fallo);
        } catch (const std::exception& e) {
            mostrarFallo(e);
        }
    });
    hilo->start(QThread::LowPriority);
}

// The row's model and shift function go to the selectors (WLF with its constants fitted, as
// compared), then one solve.
void Ventana::usarModelo(const QString& modelo, const QString& desplazamiento) {
    const int m = comboModelo->findData(modelo);
    const int d = kvapp::indiceDesplazamiento(desplazamiento.toStdString());
    if (m < 0 || d < 0) return;
    comboModelo->setCurrentIndex(m);
    comboBox->setCurrentIndex(d);
    if (desplazamiento == QLatin1String("wlf")) {
        chkAjustarC->setChecked(true);
        // Fields left empty take the compared fit's constants: today's sigmoid needs a first guess.
        const int fila = panelModelos->filaElegida();
        const PanelModelos::Comparacion* c = panelModelos->comparacion();
        if (c && fila >= 0 && c->ajustes[std::size_t(fila)].fit) {
            const kv::CatalogueFit& f = *c->ajustes[std::size_t(fila)].fit;
            for (std::size_t j = f.modelCount; j < f.parameters.size(); ++j) {
                QLineEdit* campo = f.parameters[j].key == "C1" ? lineC1 : f.parameters[j].key == "C2" ? lineC2 : nullptr;
                if (campo && campo->text().trimmed().isEmpty())
                    campo->setText(QString::fromStdString(kv::formatReal(f.values[j])));
            }
        }
    }
    solve();
}
