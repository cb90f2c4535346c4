// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorTexts.h"

#include <QCoreApplication>

#include "numbers.h"
#include "prony_export.h"
#include "texts.h"

namespace errores {
namespace {

using kv::DataColumn;
using kv::Reason;

// The data check's two fits, told apart by their degree (2: quadratic, 3: cubic).
QString ajusteComprobacion(double grado) {
    return grado == 2.0 ? QCoreApplication::translate("Errores", "log |E*| (Black space, ángulos de fase)")
                        : QCoreApplication::translate("Errores", "E1 (Cole-Cole)");
}

QString noFinito(const kv::Refusal& r) {
    const bool fila = r.row > 0;
    switch (r.column) {
    case DataColumn::Temperature:
        return fila ? QCoreApplication::translate("Errores", "Fila %1: la temperatura no es un número finito")
                    : QCoreApplication::translate("Errores", "la temperatura no es un número finito");
    case DataColumn::Frequency:
        return fila ? QCoreApplication::translate("Errores", "Fila %1: la frecuencia no es un número finito")
                    : QCoreApplication::translate("Errores", "la frecuencia no es un número finito");
    case DataColumn::Modulus:
        return fila ? QCoreApplication::translate("Errores", "Fila %1: el módulo no es un número finito")
                    : QCoreApplication::translate("Errores", "el módulo no es un número finito");
    case DataColumn::PhaseAngle:
        return fila ? QCoreApplication::translate("Errores",
                                                  "Fila %1: el ángulo de fase no es un número finito")
                    : QCoreApplication::translate("Errores", "el ángulo de fase no es un número finito");
    case DataColumn::None:
        break;
    }
    return fila ? QCoreApplication::translate("Errores",
                                              "Fila %1: una temperatura, frecuencia o módulo no es finito")
                : QCoreApplication::translate("Errores", "una temperatura, frecuencia o módulo no es finito");
}

// Refusals of one data row; the ones with and without a row are separate texts, since a
// translation may place the row anywhere. Empty for the other reasons.
QString deDatos(const kv::Refusal& r) {
    const bool fila = r.row > 0;
    switch (r.reason) {
    case Reason::NotANumber:
        return fila ? QCoreApplication::translate("Errores", "Fila %1, columna %2: no es un número")
                          .arg(r.row)
                          .arg(static_cast<int>(r.column) + 1)
                    : QCoreApplication::translate("Errores", "un campo no es un número");
    case Reason::NotFinite:
        return noFinito(r).arg(r.row);
    case Reason::TemperatureBelowAbsoluteZero:
        return (fila ? QCoreApplication::translate("Errores",
                                                   "Fila %1: la temperatura está en o bajo el cero absoluto")
                     : QCoreApplication::translate("Errores",
                                                   "una temperatura está en o bajo el cero absoluto"))
            .arg(r.row);
    case Reason::TemperatureNoReciprocal:
        return (fila ? QCoreApplication::translate("Errores",
                                                   "Fila %1: la temperatura -460.67 °F no tiene recíproco")
                     : QCoreApplication::translate("Errores", "la temperatura -460.67 °F no tiene recíproco"))
            .arg(r.row);
    case Reason::FrequencyNotPositive:
        return (fila ? QCoreApplication::translate("Errores", "Fila %1: la frecuencia es cero o negativa")
                     : QCoreApplication::translate("Errores", "una frecuencia es cero o negativa"))
            .arg(r.row);
    case Reason::ModulusNotPositive:
        return (fila ? QCoreApplication::translate("Errores", "Fila %1: el módulo es cero o negativo")
                     : QCoreApplication::translate("Errores", "un módulo es cero o negativo"))
            .arg(r.row);
    case Reason::ModulusTooLargeForPsi:
        return (fila ? QCoreApplication::translate(
                           "Errores", "Fila %1: el módulo es demasiado grande para convertirlo a psi")
                     : QCoreApplication::translate("Errores",
                                                   "un módulo es demasiado grande para convertirlo a psi"))
            .arg(r.row);
    case Reason::ModulusOutOfRange:
        return (fila ? QCoreApplication::translate("Errores", "Fila %1: el módulo sale del rango numérico")
                     : QCoreApplication::translate("Errores", "un módulo sale del rango numérico"))
            .arg(r.row);
    case Reason::WlfPole:
        return (fila ? QCoreApplication::translate(
                           "Errores", "Fila %1: el desplazamiento WLF divide por cero (C2 + T − Tref = 0)")
                     : QCoreApplication::translate(
                           "Errores", "el desplazamiento WLF divide por cero a esta temperatura"))
            .arg(r.row);
    case Reason::PhaseTooLargeForE1E2:
        return QCoreApplication::translate(
                   "Errores", "Fila %1: el ángulo de fase es demasiado grande para calcular E1 y E2")
            .arg(r.row);
    case Reason::CheckPowerOverflows:
        return QCoreApplication::translate("Errores",
                                           "Fila %1: %2 es demasiado grande: su potencia %3 desborda")
            .arg(r.row)
            .arg(ajusteComprobacion(r.number))
            .arg(static_cast<int>(r.number));
    case Reason::ExclusionFlagsMismatch:
        return QCoreApplication::translate("Errores",
                                           "las marcas de exclusión no corresponden a las filas de datos "
                                           "(%1 marcas)")
            .arg(static_cast<long long>(r.number));
    case Reason::EveryRowExcluded:
        return QCoreApplication::translate("Errores", "todas las filas de datos están excluidas");
    case Reason::UnknownModel:
        return QCoreApplication::translate("Errores", "modelo de curva maestra desconocido");
    case Reason::HeldParameterInvalid:
        return QCoreApplication::translate(
            "Errores",
            "un parámetro fijado no es del modelo ni de la función de desplazamiento, o no es finito");
    case Reason::FreeShiftsTrefOutside:
        return QCoreApplication::translate(
            "Errores",
            "los desplazamientos libres necesitan la temperatura de referencia dentro de las ensayadas");
    case Reason::ReferenceFitSigmoidOnly:
        return QCoreApplication::translate(
            "Errores", "el ajuste de referencia es el del sigmoide con Arrhenius o WLF solamente");
    case Reason::FreeShiftsNeedTwoFrequencies:
        return QCoreApplication::translate(
            "Errores", "los desplazamientos libres necesitan una temperatura de ensayo con dos o más frecuencias");
    case Reason::TemperatureToleranceInvalid:
        return QCoreApplication::translate("Errores",
                                           "la tolerancia de temperatura debe ser un número mayor o igual que 0");
    default:
        return {};
    }
}

QString deAjusteYDiseno(const kv::Refusal& r) {
    switch (r.reason) {
    case Reason::CheckFitNoSolution:
        return QCoreApplication::translate("Errores", "el ajuste de %1 no tiene solución (falló la SVD)")
            .arg(ajusteComprobacion(r.number));
    case Reason::CheckPolynomialOverflows:
        return QCoreApplication::translate("Errores",
                                           "el polinomio de %1 desborda: los valores son demasiado grandes")
            .arg(ajusteComprobacion(r.number));
    case Reason::CheckFitOverflowsBetweenPoints:
        return QCoreApplication::translate(
                   "Errores", "el ajuste de %1 desborda entre los puntos: los valores son demasiado grandes")
            .arg(ajusteComprobacion(r.number));
    case Reason::ExponentialOutOfRange:
        return QCoreApplication::translate("Errores", "exponencial fuera de rango");
    case Reason::PowerOfTenOutOfRange:
        return QCoreApplication::translate("Errores", "potencia de diez fuera de rango");
    case Reason::JacobianNotFinite:
        return QCoreApplication::translate("Errores", "el jacobiano no es finito");
    case Reason::JacobianAtOptimumNotFinite:
        return QCoreApplication::translate("Errores", "el jacobiano en el óptimo no es finito");
    case Reason::JacobianDecompositionFailed:
        return QCoreApplication::translate("Errores", "falló la descomposición del jacobiano");
    case Reason::NoFiniteStart:
        return QCoreApplication::translate(
            "Errores", "ningún punto de partida dio un ajuste de mínimos cuadrados finito");
    case Reason::FitNotFinite:
        return QCoreApplication::translate("Errores", "el ajuste de mínimos cuadrados no es finito");
    case Reason::FitSumOfSquaresNotFinite:
        return QCoreApplication::translate("Errores", "la suma de cuadrados del ajuste no es finita");
    case Reason::SumOfSquaresNotFinite:
        return QCoreApplication::translate("Errores", "la suma de cuadrados no es finita");
    case Reason::DesignModulusOutOfRange:
        return QCoreApplication::translate("Errores",
                                           "un módulo de la tabla de diseño sale del rango numérico");
    case Reason::FrequencyNotAboveZero:
        return QCoreApplication::translate("Errores", "la frecuencia debe ser mayor que cero");
    case Reason::FrequencyNotFiniteAboveZero:
        return QCoreApplication::translate("Errores",
                                           "la frecuencia debe ser un número finito mayor que cero");
    case Reason::NoPositiveReducedFrequency:
        return QCoreApplication::translate(
            "Errores", "ningún punto de laboratorio tiene una frecuencia reducida positiva");
    case Reason::PhaseCountMismatch:
        return QCoreApplication::translate(
            "Errores", "los ángulos de fase y los puntos de laboratorio difieren en número");
    case Reason::PronySizesDiffer:
        return QCoreApplication::translate(
            "Errores",
            "la serie de Prony necesita módulos de almacenamiento en igual número de frecuencias, y tiempos "
            "de relajación");
    case Reason::PronyValuesNotPositive:
        return QCoreApplication::translate(
            "Errores",
            "la serie de Prony necesita frecuencias y módulos de almacenamiento positivos y finitos");
    case Reason::CurveTooSteep:
        // Hz, the shortest text that reads back to the same number, as the command line prints it.
        return QCoreApplication::translate("Errores",
                                           "la curva maestra es demasiado empinada para un módulo de "
                                           "almacenamiento mayor que cero cerca "
                                           "de %1 Hz")
            .arg(QString::fromStdString(kv::formatReal(r.number)));
    case Reason::PronyComponentSizesDiffer:
        return QCoreApplication::translate(
            "Errores",
            "la serie de Prony necesita módulos de almacenamiento y de pérdida en igual número de "
            "frecuencias, y tiempos de relajación");
    case Reason::PronyLossNotValid:
        return QCoreApplication::translate("Errores",
                                           "la serie de Prony necesita módulos de pérdida finitos de 0 o más");
    case Reason::PronyTermCountOutOfRange:
        return QCoreApplication::translate("Errores", "el número de términos de Prony debe ser de 1 a %1")
            .arg(static_cast<long long>(r.number));
    case Reason::PronyMaxErrorInvalid:
        return QCoreApplication::translate(
            "Errores", "el mayor error relativo de la serie de Prony debe ser un número mayor que 0");
    case Reason::PronyTermsAndMaxError:
        return QCoreApplication::translate(
            "Errores", "indique el número de términos de Prony o el mayor error, no ambos");
    case Reason::ComplianceNeedsSeries:
        return QCoreApplication::translate(
            "Errores", "la fluencia necesita una serie de Prony con términos y E0 mayor que 0");
    case Reason::LsDynaNeedsPoisson:
        return QCoreApplication::translate(
            "Errores",
            "la tarjeta de LS-DYNA necesita el coeficiente de Poisson: toma módulos de corte y volumétrico");
    case Reason::LsDynaTooManyTerms:
        return QCoreApplication::translate("Errores",
                                           "la tarjeta de LS-DYNA admite como máximo %1 términos de Prony "
                                           "además del módulo a largo plazo; esta serie tiene %2")
            .arg(static_cast<long long>(kv::kLsDynaMaxCards - 1))
            .arg(static_cast<long long>(r.number));
    default:
        return {};
    }
}

QString enEspanolOTraducido(const kv::Refusal& r) {
    if (QString datos = deDatos(r); !datos.isEmpty()) return datos;
    if (QString ajuste = deAjusteYDiseno(r); !ajuste.isEmpty()) return ajuste;
    switch (r.reason) {
    case Reason::NoDataRows:
        return QCoreApplication::translate("Errores", "no hay filas de datos");
    case Reason::ReferenceNotFinite:
        return QCoreApplication::translate("Errores", "la temperatura de referencia no es un número finito");
    case Reason::ReferenceBelowAbsoluteZero:
        return QCoreApplication::translate("Errores",
                                           "la temperatura de referencia está en o bajo el cero absoluto");
    case Reason::ReferenceNoReciprocal:
        return QCoreApplication::translate("Errores",
                                           "la temperatura de referencia -460.67 °F no tiene recíproco");
    case Reason::WlfConstantsNotFinite:
        return QCoreApplication::translate("Errores", "las constantes WLF C1 y C2 deben ser números finitos");
    case Reason::UnknownShift:
        return QCoreApplication::translate("Errores", "método de desplazamiento desconocido");
    case Reason::UnknownFitMethod:
        return QCoreApplication::translate("Errores", "método de ajuste desconocido");
    default:
        break;
    }
    // A reason added to the engine without its text here: still shown, never silently.
    return QCoreApplication::translate("Errores", "rechazo del motor (código %1)")
        .arg(static_cast<int>(r.reason));
}

}  // namespace

QString textoRechazo(const kv::Refusal& r, const QString& idioma) {
    // An English window whose installed catalogue does not carry these texts yet words the
    // refusal from the engine's English (the command line's), with the row capitalised as the
    // window writes it; a catalogue that does carry them always wins.
    const char* sonda = "no hay filas de datos";
    if (textos::ingles(idioma) && QCoreApplication::translate("Errores", sonda) == QString::fromUtf8(sonda)) {
        QString texto = QString::fromStdString(kv::englishText(r));
        if (texto.startsWith(QLatin1String("row "))) texto[0] = QLatin1Char('R');
        return texto;
    }
    return enEspanolOTraducido(r);
}

QString textoFallo(const std::exception& e, const QString& idioma) {
    if (const auto* rechazo = dynamic_cast<const kv::ComputationError*>(&e))
        return textoRechazo(rechazo->refusal(), idioma);
    return QString::fromUtf8(e.what());
}

}  // namespace errores
