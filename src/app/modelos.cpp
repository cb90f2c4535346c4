// SPDX-License-Identifier: GPL-3.0-or-later
#include "modelos.h"

#include <cmath>

#include "catalogue.h"
#include "numbers.h"
#include "texts.h"

namespace kvapp {

namespace {

// Five decimals as the sigmoid's parameters; an activation energy (J/mol) to 0.01 J/mol.
constexpr int kDecimales = 5;
constexpr int kDecimalesEnergia = 2;
constexpr int kDecimalesLogAT = 2;  // decades of aT in the status line

template <class Entrada>
QString nombre(const Entrada* e, const std::string& clave, const QString& idioma) {
    if (!e) return QString::fromStdString(clave);
    return QString::fromUtf8(textos::ingles(idioma) ? e->nameEn.data() : e->nameEs.data(),
                             int(textos::ingles(idioma) ? e->nameEn.size() : e->nameEs.size()));
}

}  // namespace

// The symbols the equations use; a key not listed shows as itself.
QString simbolo(const std::string& clave) {
    static const struct {
        const char* clave;
        const char* simbolo;
    } tabla[] = {{"delta", "δ"},       {"max", "max"},      {"beta", "β"},         {"gamma", "γ"},
                 {"lambda", "λ"},      {"logEe", "log Ee"}, {"logEg", "log Eg"},   {"logfc", "log fc"},
                 {"logE00", "log E00"}, {"logE0", "log E0"}, {"logtau0", "log τ0"}, {"logbeta", "log β"},
                 {"dEa", "ΔEa"}};
    for (const auto& t : tabla)
        if (clave == t.clave) return QString::fromUtf8(t.simbolo);
    return QString::fromStdString(clave);
}

QString nombreModelo(const std::string& clave, const QString& idioma) {
    return nombre(kv::findModel(clave), clave, idioma);
}

QString nombreDesplazamiento(const std::string& clave, const QString& idioma) {
    return nombre(kv::findShift(clave), clave, idioma);
}

std::vector<std::string> clavesDesplazamiento() {
    std::vector<std::string> claves{"arrhenius", "wlf"};
    for (const kv::ShiftEntry& e : kv::shifts())
        if (e.key != "arrhenius" && e.key != "wlf") claves.emplace_back(e.key);
    return claves;
}

int indiceDesplazamiento(const std::string& clave) {
    const auto claves = clavesDesplazamiento();
    for (std::size_t i = 0; i < claves.size(); ++i)
        if (claves[i] == clave) return int(i);
    return -1;
}

QString textoTemperatura(double fahrenheit, kv::Units unidades) {
    const bool si = unidades == kv::Units::SI;
    const double t = si ? (fahrenheit - 32.0) / 1.8 : fahrenheit;
    return QString::number(std::round(t * 100.0) / 100.0, 'g', 10) +
           (si ? QStringLiteral(" °C") : QStringLiteral(" °F"));
}

std::vector<ParametroMostrado> parametrosDelAjuste(const kv::Solution& s) {
    std::vector<ParametroMostrado> out;
    if (!s.catalogue) return out;
    const kv::CatalogueFit& f = *s.catalogue;
    const bool si = s.input.units == kv::Units::SI;
    const bool libres = f.shift == "free";
    for (std::size_t j = 0; j < f.parameters.size(); ++j) {
        if (libres && j >= f.modelCount) break;
        const kv::ParameterSpec& p = f.parameters[j];
        ParametroMostrado m{p.key, simbolo(p.key), {}, f.values[j], p.unit};
        if (p.unit == "log10 psi" && si) {
            m.valor += kv::kLogPsiToLogMPa;
            m.unidad = "log10 MPa";
        }
        // The sigmoid's captions stay bare symbols; any other unit is named beside it.
        if (!m.unidad.empty() && m.unidad != "log10 psi" && m.unidad != "log10 MPa")
            m.rotulo += QStringLiteral(" (%1)").arg(QString::fromStdString(m.unidad));
        m.texto = QString::fromStdString(
            kv::formatFixed(m.valor, m.unidad == "J/mol" ? kDecimalesEnergia : kDecimales));
        out.push_back(std::move(m));
    }
    return out;
}

QString desplazamientosLibres(const kv::Solution& s) {
    if (!s.catalogue || s.catalogue->shift != "free" || !s.fitData) return {};
    QStringList partes;
    for (std::size_t t = 0; t < s.fitData->tests.size() && t < s.catalogue->logAT.size(); ++t)
        partes << textoTemperatura(kv::testTemperatureF(*s.fitData, t), s.input.units) +
                      QStringLiteral(": ") +
                      QString::fromStdString(kv::formatFixed(s.catalogue->logAT[t], kDecimalesLogAT));
    return partes.join(QStringLiteral(", "));
}

}  // namespace kvapp
