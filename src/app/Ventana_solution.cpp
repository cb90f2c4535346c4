// SPDX-License-Identifier: GPL-3.0-or-later
// The last solve against the inputs that change after it: the notice that the results are
// older than the inputs, the status line of the fit, the fit options (WLF constants fitted,
// reference fit), the unit switch with data in the table, and rows kept beyond the row count.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "PestanaSolucion.h"
#include "Ventana.h"
#include "modelos.h"
#include "numbers.h"
#include "texts.h"

namespace {

const QString kClaveAjusteReferencia = QStringLiteral("Fit_Reference");
const QString kEstiloAviso =
    QStringLiteral("background-color: #fff4ce; color: #5c3d00; border: 1px solid #d8b24a; padding: 4px");
const QString kColorAdvertencia = QStringLiteral("#c00000");
constexpr int kTabSolucion = 2;

// Converted table values keep ten significant digits: more than any laboratory measurement
// holds, and a conversion there and back gives the typed text again.
QString textoConvertido(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 9);
    double redondeado = v;
    if (r.ec == std::errc()) std::from_chars(buffer, r.ptr, redondeado);
    return QString::fromStdString(kv::formatReal(redondeado));
}

// Rewrites a cell or field text through `f` when it reads as a number; anything else stays.
template <class F>
QString convertido(const QString& texto, F f) {
    const std::optional<double> v = kv::readTypedNumber(texto.toStdString()).value;
    return v ? textoConvertido(f(*v)) : texto;
}

double fahrenheitACelsius(double t) { return (t - 32.0) / 1.8; }
double celsiusAFahrenheit(double t) { return 1.8 * t + 32.0; }
double ksiAMPa(double e) { return e / kv::kKsiPerMPa; }
double mpaAKsi(double e) { return e * kv::kKsiPerMPa; }

QString numeroCorto(double v, int cifras) { return QString::number(v, 'g', cifras); }

QGridLayout* rejilla(QWidget* raiz, const char* nombre) {
    auto* l = raiz->findChild<QGridLayout*>(QString::fromLatin1(nombre));
    if (!l) throw std::runtime_error(std::string("GUI.ui: missing layout '") + nombre + "'");
    return l;
}

}  // namespace

void Ventana::crearControlesSolucion() {
    crearSelectorModelo();
    // Right under the C2 field, in the fields' column; shown and hidden with C1 and C2. The
    // Tref row moves one down to make room (a third column would squeeze the selectors).
    chkAjustarC = new QCheckBox(textos::kAjustarC.en(idioma), this);
    chkAjustarC->setObjectName(QStringLiteral("chkAjustarC"));
    QGridLayout* entrada = rejilla(this, "gridLayout_input");
    const int filaTref = entrada->rowCount() - 1;
    entrada->removeWidget(label_21);
    entrada->removeWidget(le_temp);
    entrada->addWidget(chkAjustarC, filaTref, 1);
    entrada->addWidget(label_21, filaTref + 1, 0);
    entrada->addWidget(le_temp, filaTref + 1, 1);

    // The notice sits under the Solution title, the status line under the statistics.
    auto* panel = findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_solutionPanel"));
    if (!panel) throw std::runtime_error("GUI.ui: missing layout 'verticalLayout_solutionPanel'");
    lb_aviso = new QLabel(this);
    lb_aviso->setObjectName(QStringLiteral("lb_aviso"));
    lb_aviso->setWordWrap(true);
    lb_aviso->setStyleSheet(kEstiloAviso);
    lb_aviso->hide();
    panel->insertWidget(panel->indexOf(label_10) + 1, lb_aviso);
    lb_estado = new QLabel(this);
    lb_estado->setObjectName(QStringLiteral("lb_estado"));
    lb_estado->setWordWrap(true);
    lb_estado->setTextFormat(Qt::RichText);
    lb_estado->hide();
    QGridLayout* parametros = rejilla(this, "gridLayout_params");
    parametros->addWidget(lb_estado, parametros->rowCount(), 0, 1, parametros->columnCount());
    btnCopiarParametros = new QPushButton(textos::kCopiarParametros.en(idioma), this);
    btnCopiarParametros->setObjectName(QStringLiteral("btnCopiarParametros"));
    btnCopiarParametros->setEnabled(false);
    parametros->addWidget(btnCopiarParametros, parametros->rowCount(), 0, 1, parametros->columnCount());
    connect(btnCopiarParametros, &QPushButton::clicked, this, &Ventana::copiarParametros);

    // Beside the other file-level choices, above Exit.
    aAjusteReferencia = new QAction(textos::kAjusteReferencia.en(idioma), file_menu);
    aAjusteReferencia->setObjectName(QStringLiteral("aAjusteReferencia"));
    aAjusteReferencia->setCheckable(true);
    aAjusteReferencia->setChecked(settings.value(kClaveAjusteReferencia, false).toBool());
    metodoAjuste = aAjusteReferencia->isChecked() ? kv::FitMethod::Reference : kv::FitMethod::Optimum;
    aCopiarParametros = new QAction(textos::kCopiarParametros.en(idioma), file_menu);
    aCopiarParametros->setObjectName(QStringLiteral("aCopiarParametros"));
    aCopiarParametros->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    aCopiarParametros->setEnabled(false);
    file_menu->insertAction(salir, aCopiarParametros);
    connect(aCopiarParametros, &QAction::triggered, this, &Ventana::copiarParametros);
    file_menu->insertAction(salir, aAjusteReferencia);
    file_menu->insertSeparator(salir);
    connect(aAjusteReferencia, &QAction::toggled, this, &Ventana::cambiarAjusteReferencia);

    // A typed row count applies on Enter or focus out, never halfway through the digits.
    spinBox->setKeyboardTracking(false);
    unidadesAnteriores = comboBox_2->currentIndex();

    // Any input the last solve used, changed afterwards, makes its results stale.
    connect(comboBox_2, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Ventana::marcarDesactualizada);
    connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &Ventana::marcarDesactualizada);
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &Ventana::marcarDesactualizada);
    for (QLineEdit* campo : {le_temp, lineC1, lineC2})
        connect(campo, &QLineEdit::textChanged, this, &Ventana::marcarDesactualizada);
    connect(chkAjustarC, &QCheckBox::toggled, this, &Ventana::marcarDesactualizada);
    connect(tableWidget, &QTableWidget::itemChanged, this, &Ventana::marcarDesactualizada);
}

// The form's third page, listed after the Design tab: its band and the parameter tooltips take
// the uncertainty that tab has just computed for the same solve.
void Ventana::crearPestanaSolucion() {
    kvapp::PestanaSolucion::Campos c;
    c.pagina = tabWidget->widget(kTabSolucion);
    c.figura = figure;
    c.r2 = le_r2;
    c.sesy = le_sesy;
    c.nota = lb_r2;
    kvapp::PestanaSolucion::Llamadas l;
    l.parametros = [this](const kv::Solution& s) { mostrarParametros(s); };
    l.frecuencia = [this] { valueFrec(); };
    l.estado = [this] { escribirEstado(); };
    l.excluidas = [this](double tamano) { dibujarExcluidas(tamano); };
    l.banda = [this] { actualizarDiseno(); };
    pestanaSolucion = std::make_unique<kvapp::PestanaSolucion>(c, std::move(l));
    pestanas.push_back(pestanaSolucion.get());
}

// Design programs take the parameters as typed: all of their digits, not the shown ones.
void Ventana::copiarParametros() {
    if (!solucion) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        solucion->catalogue ? parametrosCatalogoPortapapeles(*solucion) : kv::parametersClipboardText(*solucion)));
    confirmarEnEstado(textos::kParametrosCopiados.en(idioma));
}

void Ventana::cambiarAjusteReferencia(bool referencia) {
    metodoAjuste = referencia ? kv::FitMethod::Reference : kv::FitMethod::Optimum;
    settings.setValue(kClaveAjusteReferencia, referencia);
    marcarDesactualizada();
}

void Ventana::marcarDesactualizada() {
    if (!solucion || solucionDesactualizada) return;
    solucionDesactualizada = true;
    escribirEstado();
}

void Ventana::escribirEstado() {
    if (!lb_aviso) return;
    lb_aviso->setVisible(solucion && solucionDesactualizada);
    lb_estado->setVisible(solucion.has_value());
    if (!solucion) return;
    const kv::Solution& s = *solucion;
    const bool si = s.input.units == kv::Units::SI;
    if (s.stats.noVariation) {
        le_r2->setText(textos::kSinVariacion.en(idioma));
        le_sesy->setText(textos::kSinVariacion.en(idioma));
        le_r2->setCursorPosition(0);
        le_sesy->setCursorPosition(0);
    }

    QString metodo;
    switch (s.input.shift.method) {
    case kv::ShiftMethod::Arrhenius:
        metodo = QStringLiteral("Arrhenius");
        break;
    case kv::ShiftMethod::WLF:
        metodo = QStringLiteral("WLF C1 %1, C2 %2 K")
                     .arg(numeroCorto(s.input.shift.C1, 10), numeroCorto(s.input.shift.C2, 10));
        break;
    case kv::ShiftMethod::WLFFitted:
        metodo = textos::kWlfAjustado.en(idioma);
        break;
    }
    if (s.catalogue)
        metodo = kvapp::nombreModelo(s.catalogue->model, idioma) + QStringLiteral(", ") +
                 kvapp::nombreDesplazamiento(s.catalogue->shift, idioma);
    lb_aviso->setText(textos::kAvisoDesactualizado.en(idioma).arg(
        si ? QStringLiteral("MPa-°C") : QStringLiteral("ksi-°F"), metodo,
        numeroCorto(s.input.tref, 10) + (si ? QStringLiteral(" °C") : QStringLiteral(" °F"))));

    QString estado = s.fit.method == kv::FitMethod::Reference
                         ? textos::kAjusteRef.en(idioma).arg(numeroCorto(s.fit.S, 4)).arg(s.fit.iterations)
                         : textos::kAjusteOptimo.en(idioma).arg(numeroCorto(s.fit.S, 4));
    // Fitting C1 and C2 was asked for: the constants the solve ended with, or word that it
    // kept the typed ones (the reference minimiser has no fitted-constants mode).
    // Fitted constants with the decimals that reproduce the shift; typed ones as typed.
    if (s.shift.method == kv::ShiftMethod::WLFFitted)
        estado += textos::kConstantesAjustadas.en(idioma).arg(
            QString::fromStdString(kv::formatFixed(s.shift.C1, kv::kC1Decimals)),
            QString::fromStdString(kv::formatFixed(s.shift.C2, kv::kC2Decimals)));
    else if (s.input.shift.method == kv::ShiftMethod::WLFFitted)
        estado += textos::kConstantesSinAjustar.en(idioma).arg(numeroCorto(s.shift.C1, 5),
                                                               numeroCorto(s.shift.C2, 5));
    if (s.catalogue) {
        estado += QStringLiteral("; ") + kvapp::nombreModelo(s.catalogue->model, idioma) +
                  QStringLiteral(", ") + kvapp::nombreDesplazamiento(s.catalogue->shift, idioma);
        const QString libres = kvapp::desplazamientosLibres(s);
        if (!libres.isEmpty()) estado += QStringLiteral("; log aT: ") + libres;
    }
    QStringList advertencias;
    if (const QString libres = avisoLibres(s); !libres.isEmpty()) advertencias << libres;
    if (s.stats.noVariation) advertencias << textos::kSinVariacionEstado.en(idioma);
    if (s.fit.method == kv::FitMethod::Reference) {
        switch (s.fit.stop) {
        case kv::FitStop::Converged:
            break;
        case kv::FitStop::IterationCap:
            advertencias << textos::kTopeIteraciones.en(idioma);
            break;
        case kv::FitStop::LineSearchFailed:
            advertencias << textos::kBusquedaLineal.en(idioma);
            break;
        case kv::FitStop::NotFinite:
            advertencias << textos::kNoFinito.en(idioma);
            break;
        }
    }
    if (!s.fit.atBound.empty()) {
        QStringList nombres;
        for (const std::string& n : s.fit.atBound) nombres << textos::nombreParametro(n, idioma);
        QString a = textos::kEnCota.en(idioma).arg(nombres.join(QStringLiteral(", ")));
        if (kv::usesWlf(s.input.shift.method)) a += textos::kWlfNoAdecuadas.en(idioma);
        advertencias << a;
    }
    QString html = estado.toHtmlEscaped();
    for (const QString& a : advertencias)
        html += QStringLiteral("<br><span style=\"color:%1\">%2</span>")
                    .arg(kColorAdvertencia, a.toHtmlEscaped());
    lb_estado->setText(html);
}

// ---- unit switch with data in the table

bool Ventana::preguntarConversion(const QString& desde, const QString& hacia) {
    QMessageBox caja(QMessageBox::Question, textos::kPreguntaUnidadesTitulo.en(idioma),
                     textos::kPreguntaUnidadesTexto.en(idioma).arg(desde, hacia), QMessageBox::NoButton,
                     this);
    QPushButton* convertir = caja.addButton(textos::kConvertir.en(idioma), QMessageBox::AcceptRole);
    caja.setEscapeButton(caja.addButton(textos::kSoloEtiquetas.en(idioma), QMessageBox::RejectRole));
    caja.setDefaultButton(convertir);
    caja.exec();
    return caja.clickedButton() == convertir;
}

// Temperatures (column 0), moduli (column 2) and Tref move to the new units; frequencies and
// phase angles have none to change. Rows kept beyond the row count move with the others.
// Going back to the system of the last conversion, a text still as that conversion left it
// gets its text from before again.
void Ventana::convertirUnidades(bool aSI) {
    double (*temperatura)(double) = aSI ? fahrenheitACelsius : celsiusAFahrenheit;
    double (*modulo)(double) = aSI ? ksiAMPa : mpaAKsi;
    const int destino = aSI ? 1 : 0;
    const bool vuelta = recuerdoConversion && recuerdoConversion->desde == destino;
    RecuerdoConversion nuevo;
    nuevo.desde = 1 - destino;
    const auto convertir = [&](const QString& lugar, const QString& texto, double (*f)(double)) {
        QString resultado;
        if (vuelta) {
            const auto it = recuerdoConversion->textos.find(lugar);
            if (it != recuerdoConversion->textos.end() && it->second.second == texto)
                resultado = it->second.first;
        }
        if (resultado.isNull()) resultado = convertido(texto, f);
        if (resultado != texto) nuevo.textos[lugar] = {texto, resultado};
        return resultado;
    };
    const auto lugar = [](char tipo, int r, int c) {
        return QStringLiteral("%1 %2,%3").arg(tipo).arg(r).arg(c);
    };
    for (int r = 0; r < tableWidget->rowCount(); ++r)
        for (int c : {0, 2})
            if (QTableWidgetItem* item = tableWidget->item(r, c))
                item->setText(convertir(lugar('c', r, c), item->text(), c == 0 ? temperatura : modulo));
    for (auto& [fila, celdas] : filasOcultas)
        for (int c : {0, 2})
            celdas[static_cast<std::size_t>(c)] = convertir(
                lugar('o', fila, c), celdas[static_cast<std::size_t>(c)], c == 0 ? temperatura : modulo);
    le_temp->setText(convertir(QStringLiteral("tref"), le_temp->text(), temperatura));
    recuerdoConversion = std::move(nuevo);
}

// ---- rows beyond the row count

void Ventana::ajustarFilas(int filas) {
    const int antes = tableWidget->rowCount();
    for (int r = filas; r < antes; ++r) {
        std::array<QString, 4> celdas;
        bool alguna = false;
        for (int c = 0; c < 4; ++c)
            if (const QTableWidgetItem* item = tableWidget->item(r, c)) {
                celdas[static_cast<std::size_t>(c)] = item->text();
                alguna = alguna || !item->text().isEmpty();
            }
        if (alguna) filasOcultas[r] = celdas;
    }
    tableWidget->setRowCount(filas);
    for (int r = antes; r < filas; ++r) {
        const auto guardada = filasOcultas.find(r);
        if (guardada == filasOcultas.end()) continue;
        for (int c = 0; c < 4; ++c)
            if (!guardada->second[static_cast<std::size_t>(c)].isEmpty())
                tableWidget->setItem(r, c,
                                     new QTableWidgetItem(guardada->second[static_cast<std::size_t>(c)]));
        filasOcultas.erase(guardada);
    }
}

void Ventana::olvidarFilasOcultas() { filasOcultas.clear(); }
