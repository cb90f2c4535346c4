<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>Errores</name>
    <message>
        <source>log |E*| (Black space, ángulos de fase)</source>
        <translation>log |E*| (Black space, phase angles)</translation>
    </message>
    <message>
        <source>E1 (Cole-Cole)</source>
        <translation>E1 (Cole-Cole)</translation>
    </message>
    <message>
        <source>Fila %1: la temperatura no es un número finito</source>
        <translation>Row %1: the temperature is not a finite number</translation>
    </message>
    <message>
        <source>la temperatura no es un número finito</source>
        <translation>the temperature is not a finite number</translation>
    </message>
    <message>
        <source>Fila %1: la frecuencia no es un número finito</source>
        <translation>Row %1: the frequency is not a finite number</translation>
    </message>
    <message>
        <source>la frecuencia no es un número finito</source>
        <translation>the frequency is not a finite number</translation>
    </message>
    <message>
        <source>Fila %1: el módulo no es un número finito</source>
        <translation>Row %1: the modulus is not a finite number</translation>
    </message>
    <message>
        <source>el módulo no es un número finito</source>
        <translation>the modulus is not a finite number</translation>
    </message>
    <message>
        <source>Fila %1: el ángulo de fase no es un número finito</source>
        <translation>Row %1: the phase angle is not a finite number</translation>
    </message>
    <message>
        <source>el ángulo de fase no es un número finito</source>
        <translation>the phase angle is not a finite number</translation>
    </message>
    <message>
        <source>Fila %1: una temperatura, frecuencia o módulo no es finito</source>
        <translation>Row %1: a temperature, frequency or modulus is not finite</translation>
    </message>
    <message>
        <source>una temperatura, frecuencia o módulo no es finito</source>
        <translation>a temperature, frequency or modulus is not finite</translation>
    </message>
    <message>
        <source>Fila %1, columna %2: no es un número</source>
        <translation>Row %1, column %2: not a number</translation>
    </message>
    <message>
        <source>un campo no es un número</source>
        <translation>a field is not a number</translation>
    </message>
    <message>
        <source>Fila %1: la temperatura está en o bajo el cero absoluto</source>
        <translation>Row %1: the temperature is at or below absolute zero</translation>
    </message>
    <message>
        <source>una temperatura está en o bajo el cero absoluto</source>
        <translation>a temperature is at or below absolute zero</translation>
    </message>
    <message>
        <source>Fila %1: la temperatura -460.67 °F no tiene recíproco</source>
        <translation>Row %1: temperature -460.67 °F has no reciprocal</translation>
    </message>
    <message>
        <source>la temperatura -460.67 °F no tiene recíproco</source>
        <translation>temperature -460.67 °F has no reciprocal</translation>
    </message>
    <message>
        <source>Fila %1: la frecuencia es cero o negativa</source>
        <translation>Row %1: the frequency is zero or negative</translation>
    </message>
    <message>
        <source>una frecuencia es cero o negativa</source>
        <translation>a frequency is zero or negative</translation>
    </message>
    <message>
        <source>Fila %1: el módulo es cero o negativo</source>
        <translation>Row %1: the modulus is zero or negative</translation>
    </message>
    <message>
        <source>un módulo es cero o negativo</source>
        <translation>a modulus is zero or negative</translation>
    </message>
    <message>
        <source>Fila %1: el módulo es demasiado grande para convertirlo a psi</source>
        <translation>Row %1: the modulus is too large to convert to psi</translation>
    </message>
    <message>
        <source>un módulo es demasiado grande para convertirlo a psi</source>
        <translation>a modulus is too large to convert to psi</translation>
    </message>
    <message>
        <source>Fila %1: el módulo sale del rango numérico</source>
        <translation>Row %1: the modulus is out of range</translation>
    </message>
    <message>
        <source>un módulo sale del rango numérico</source>
        <translation>a modulus is out of range</translation>
    </message>
    <message>
        <source>Fila %1: el desplazamiento WLF divide por cero (C2 + T − Tref = 0)</source>
        <translation>Row %1: the WLF shift divides by zero (C2 + T − Tref = 0)</translation>
    </message>
    <message>
        <source>el desplazamiento WLF divide por cero a esta temperatura</source>
        <translation>WLF shift divides by zero at this temperature</translation>
    </message>
    <message>
        <source>Fila %1: el ángulo de fase es demasiado grande para calcular E1 y E2</source>
        <translation>Row %1: the phase angle is too large for E1 and E2</translation>
    </message>
    <message>
        <source>Fila %1: %2 es demasiado grande: su potencia %3 desborda</source>
        <translation>Row %1: %2 is too large: its power %3 overflows</translation>
    </message>
    <message>
        <source>las marcas de exclusión no corresponden a las filas de datos (%1 marcas)</source>
        <translation>the exclusion flags do not match the data rows (%1 flags)</translation>
    </message>
    <message>
        <source>todas las filas de datos están excluidas</source>
        <translation>every data row is excluded</translation>
    </message>
    <message>
        <source>modelo de curva maestra desconocido</source>
        <translation>unknown master-curve model</translation>
    </message>
    <message>
        <source>un parámetro fijado no es del modelo ni de la función de desplazamiento, o no es finito</source>
        <translation>a parameter held at a given value is not one of the model&apos;s and shift function&apos;s, or is not finite</translation>
    </message>
    <message>
        <source>los desplazamientos libres necesitan la temperatura de referencia dentro de las ensayadas</source>
        <translation>free shifts need the reference temperature within the tested temperatures</translation>
    </message>
    <message>
        <source>el ajuste de referencia es el del sigmoide con Arrhenius o WLF solamente</source>
        <translation>the reference fit is the sigmoid&apos;s with Arrhenius or WLF shifts only</translation>
    </message>
    <message>
        <source>el ajuste de %1 no tiene solución (falló la SVD)</source>
        <translation>the fit in %1 has no solution (SVD failed)</translation>
    </message>
    <message>
        <source>el polinomio de %1 desborda: los valores son demasiado grandes</source>
        <translation>the polynomial in %1 overflows: the values are too large</translation>
    </message>
    <message>
        <source>el ajuste de %1 desborda entre los puntos: los valores son demasiado grandes</source>
        <translation>the fit in %1 overflows between the points: the values are too large</translation>
    </message>
    <message>
        <source>exponencial fuera de rango</source>
        <translation>exponential out of range</translation>
    </message>
    <message>
        <source>potencia de diez fuera de rango</source>
        <translation>power of ten out of range</translation>
    </message>
    <message>
        <source>el jacobiano no es finito</source>
        <translation>the Jacobian is not finite</translation>
    </message>
    <message>
        <source>el jacobiano en el óptimo no es finito</source>
        <translation>the Jacobian at the optimum is not finite</translation>
    </message>
    <message>
        <source>falló la descomposición del jacobiano</source>
        <translation>the Jacobian&apos;s decomposition failed</translation>
    </message>
    <message>
        <source>ningún punto de partida dio un ajuste de mínimos cuadrados finito</source>
        <translation>no start gave a finite least-squares fit</translation>
    </message>
    <message>
        <source>el ajuste de mínimos cuadrados no es finito</source>
        <translation>the least-squares fit is not finite</translation>
    </message>
    <message>
        <source>la suma de cuadrados del ajuste no es finita</source>
        <translation>the least-squares sum of squares is not finite</translation>
    </message>
    <message>
        <source>la suma de cuadrados no es finita</source>
        <translation>the sum of squares is not finite</translation>
    </message>
    <message>
        <source>un módulo de la tabla de diseño sale del rango numérico</source>
        <translation>a modulus of the design table is out of range</translation>
    </message>
    <message>
        <source>la frecuencia debe ser mayor que cero</source>
        <translation>the frequency must be above zero</translation>
    </message>
    <message>
        <source>la frecuencia debe ser un número finito mayor que cero</source>
        <translation>the frequency must be a finite number above zero</translation>
    </message>
    <message>
        <source>ningún punto de laboratorio tiene una frecuencia reducida positiva</source>
        <translation>no laboratory point has a positive reduced frequency</translation>
    </message>
    <message>
        <source>los ángulos de fase y los puntos de laboratorio difieren en número</source>
        <translation>the phase angles and the laboratory points differ in number</translation>
    </message>
    <message>
        <source>la serie de Prony necesita módulos de almacenamiento en igual número de frecuencias, y tiempos de relajación</source>
        <translation>the Prony fit needs storage moduli at as many frequencies, and relaxation times</translation>
    </message>
    <message>
        <source>la serie de Prony necesita frecuencias y módulos de almacenamiento positivos y finitos</source>
        <translation>the Prony fit needs positive finite frequencies and storage moduli</translation>
    </message>
    <message>
        <source>la curva maestra es demasiado empinada para un módulo de almacenamiento mayor que cero cerca de %1 Hz</source>
        <translation>the master curve is too steep for a storage modulus above zero near %1 Hz</translation>
    </message>
    <message>
        <source>la serie de Prony necesita módulos de almacenamiento y de pérdida en igual número de frecuencias, y tiempos de relajación</source>
        <translation>the Prony fit needs storage and loss moduli at as many frequencies, and relaxation times</translation>
    </message>
    <message>
        <source>la serie de Prony necesita módulos de pérdida finitos de 0 o más</source>
        <translation>the Prony fit needs finite loss moduli of 0 or more</translation>
    </message>
    <message>
        <source>el número de términos de Prony debe ser de 1 a %1</source>
        <translation>the number of Prony terms must be 1 to %1</translation>
    </message>
    <message>
        <source>el mayor error relativo de la serie de Prony debe ser un número mayor que 0</source>
        <translation>the largest relative error of the Prony series must be a number above 0</translation>
    </message>
    <message>
        <source>indique el número de términos de Prony o el mayor error, no ambos</source>
        <translation>give either the number of Prony terms or the largest error, not both</translation>
    </message>
    <message>
        <source>la fluencia necesita una serie de Prony con términos y E0 mayor que 0</source>
        <translation>the creep compliance needs a Prony series with terms and E0 above 0</translation>
    </message>
    <message>
        <source>la tarjeta de LS-DYNA necesita el coeficiente de Poisson: toma módulos de corte y volumétrico</source>
        <translation>the LS-DYNA card needs Poisson&apos;s ratio: it takes shear and bulk moduli</translation>
    </message>
    <message>
        <source>la tarjeta de LS-DYNA admite como máximo %1 términos de Prony además del módulo a largo plazo; esta serie tiene %2</source>
        <translation>the LS-DYNA card takes at most %1 Prony terms besides the long-term modulus; this series has %2</translation>
    </message>
    <message>
        <source>no hay filas de datos</source>
        <translation>there are no data rows</translation>
    </message>
    <message>
        <source>la temperatura de referencia no es un número finito</source>
        <translation>the reference temperature is not a finite number</translation>
    </message>
    <message>
        <source>la temperatura de referencia está en o bajo el cero absoluto</source>
        <translation>the reference temperature is at or below absolute zero</translation>
    </message>
    <message>
        <source>la temperatura de referencia -460.67 °F no tiene recíproco</source>
        <translation>reference temperature -460.67 °F has no reciprocal</translation>
    </message>
    <message>
        <source>las constantes WLF C1 y C2 deben ser números finitos</source>
        <translation>the WLF constants C1 and C2 must be finite numbers</translation>
    </message>
    <message>
        <source>método de desplazamiento desconocido</source>
        <translation>unknown shift model</translation>
    </message>
    <message>
        <source>método de ajuste desconocido</source>
        <translation>unknown fit method</translation>
    </message>
    <message>
        <source>rechazo del motor (código %1)</source>
        <translation>engine refusal (code %1)</translation>
    </message>
    <message>
        <source>los desplazamientos libres necesitan una temperatura de ensayo con dos o más frecuencias</source>
        <translation>free shifts need a test temperature with two or more frequencies</translation>
    </message>
    <message>
        <source>la tolerancia de temperatura debe ser un número mayor o igual que 0</source>
        <translation>the temperature tolerance must be a number at or above 0</translation>
    </message>
</context>
<context>
    <name>Informe</name>
    <message>
        <source>Informe de curva maestra</source>
        <translation>Master-curve report</translation>
    </message>
    <message>
        <source>Curva maestra</source>
        <translation>Master curve</translation>
    </message>
    <message>
        <source>Frecuencia reducida (Hz)</source>
        <translation>Reduced frequency (Hz)</translation>
    </message>
    <message>
        <source>Círculos huecos: puntos excluidos del ajuste.</source>
        <translation>Hollow circles: points excluded from the fit.</translation>
    </message>
    <message>
        <source>Ángulo de fase (°)</source>
        <translation>Phase angle (°)</translation>
    </message>
    <message>
        <source>Proyecto: </source>
        <translation>Project: </translation>
    </message>
    <message>
        <source>Mezcla: </source>
        <translation>Mixture: </translation>
    </message>
    <message>
        <source>Archivo de entrada: </source>
        <translation>Input file: </translation>
    </message>
    <message>
        <source>Fecha: </source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>Versión del programa: </source>
        <translation>Program version: </translation>
    </message>
    <message>
        <source>Unidades: </source>
        <translation>Units: </translation>
    </message>
    <message>
        <source>ksi (tabla), psi (resultados), °F</source>
        <translation>ksi (table), psi (results), °F</translation>
    </message>
    <message>
        <source>Idioma: español</source>
        <translation>Language: English</translation>
    </message>
    <message>
        <source>Notas: </source>
        <translation>Notes: </translation>
    </message>
    <message>
        <source>Datos de entrada</source>
        <translation>Input data</translation>
    </message>
    <message>
        <source>Frecuencia (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Fase (°)</source>
        <translation>Phase (°)</translation>
    </message>
    <message>
        <source>Probeta</source>
        <translation>Specimen</translation>
    </message>
    <message>
        <source>Excluido (motivo)</source>
        <translation>Excluded (reason)</translation>
    </message>
    <message>
        <source>sí</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>Origen</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>ensayada</source>
        <translation>tested</translation>
    </message>
    <message>
        <source>de diseño</source>
        <translation>design</translation>
    </message>
    <message>
        <source>Factores de desplazamiento</source>
        <translation>Shift factors</translation>
    </message>
    <message>
        <source>Parámetro</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Unidad</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Error estándar</source>
        <translation>Standard error</translation>
    </message>
    <message>
        <source>IC 95 % inferior</source>
        <translation>95 % CI lower</translation>
    </message>
    <message>
        <source>IC 95 % superior</source>
        <translation>95 % CI upper</translation>
    </message>
    <message>
        <source>dado, no ajustado</source>
        <translation>given, not fitted</translation>
    </message>
    <message>
        <source>Sin errores estándar: </source>
        <translation>No standard errors: </translation>
    </message>
    <message>
        <source>Parámetros</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>δ y max en log10 MPa; ΔEa en J/mol; C2 en K.</source>
        <translation>δ and max in log10 MPa; ΔEa in J/mol; C2 in K.</translation>
    </message>
    <message>
        <source>δ y max en log10 psi; ΔEa en J/mol; C2 en K.</source>
        <translation>δ and max in log10 psi; ΔEa in J/mol; C2 in K.</translation>
    </message>
    <message>
        <source>Estadísticos y ajuste</source>
        <translation>Statistics and fit</translation>
    </message>
    <message>
        <source>sin variación</source>
        <translation>no variation</translation>
    </message>
    <message>
        <source>Cumple AASHTO R 62 (R² &gt; 0.99 y Se/Sy ≤ 0.05)</source>
        <translation>Meets AASHTO R 62 (R² &gt; 0.99 and Se/Sy ≤ 0.05)</translation>
    </message>
    <message>
        <source>No cumple AASHTO R 62 (R² &gt; 0.99 y Se/Sy ≤ 0.05)</source>
        <translation>Does not meet AASHTO R 62 (R² &gt; 0.99 and Se/Sy ≤ 0.05)</translation>
    </message>
    <message>
        <source>Ajuste: </source>
        <translation>Fit: </translation>
    </message>
    <message>
        <source>de referencia (BFGS)</source>
        <translation>reference (BFGS)</translation>
    </message>
    <message>
        <source>óptimo de mínimos cuadrados</source>
        <translation>least-squares optimum</translation>
    </message>
    <message>
        <source>convergió</source>
        <translation>converged</translation>
    </message>
    <message>
        <source>no convergió</source>
        <translation>did not converge</translation>
    </message>
    <message>
        <source> iteraciones</source>
        <translation> iterations</translation>
    </message>
    <message>
        <source>; en su límite: </source>
        <translation>; held at a bound: </translation>
    </message>
    <message>
        <source>Estado: </source>
        <translation>Status: </translation>
    </message>
    <message>
        <source>Puntos ajustados: </source>
        <translation>Points fitted: </translation>
    </message>
    <message>
        <source>; excluidos: </source>
        <translation>; excluded: </translation>
    </message>
    <message>
        <source>Tabla de diseño |E*|</source>
        <translation>|E*| design table</translation>
    </message>
    <message>
        <source>Comprobación del ángulo de fase</source>
        <translation>Phase-angle check</translation>
    </message>
    <message>
        <source>Sin ángulos de fase.</source>
        <translation>No phase angles.</translation>
    </message>
    <message>
        <source>RMS medido − predicho: </source>
        <translation>RMS measured − predicted: </translation>
    </message>
    <message>
        <source>puntos a más de </source>
        <translation>points more than </translation>
    </message>
    <message>
        <source>Serie de Prony</source>
        <translation>Prony series</translation>
    </message>
    <message>
        <source> términos</source>
        <translation> terms</translation>
    </message>
    <message>
        <source>diferencia máxima con la curva: </source>
        <translation>largest difference from the curve: </translation>
    </message>
    <message>
        <source>Comparación de mezclas</source>
        <translation>Comparison of mixtures</translation>
    </message>
    <message>
        <source>Frecuencia (Hz) a </source>
        <translation>Frequency (Hz) at </translation>
    </message>
    <message>
        <source>Mezcla</source>
        <translation>Mixture</translation>
    </message>
    <message>
        <source>cumple</source>
        <translation>meets</translation>
    </message>
    <message>
        <source>no cumple</source>
        <translation>fails</translation>
    </message>
    <message>
        <source>Relación |E*| / |E*| de </source>
        <translation>Ratio |E*| / |E*| of </translation>
    </message>
    <message>
        <source> a 10 Hz en las temperaturas de diseño.</source>
        <translation> at 10 Hz at the design temperatures.</translation>
    </message>
    <message>
        <source>Espacio de Black</source>
        <translation>Black space</translation>
    </message>
    <message>
        <source>Ángulo de fase (°), el del modelo:</source>
        <translation>Phase angle (°), the model&apos;s own:</translation>
    </message>
    <message>
        <source>Ángulo de fase (°), de la pendiente de |E*| (90° × d log|E*| / d log fr):</source>
        <translation>Phase angle (°), from the slope of |E*| (90° × d log|E*| / d log fr):</translation>
    </message>
    <message>
        <source>Extrapolado: * fuera de las temperaturas ensayadas (%1 a %2 %3); † frecuencia reducida f·a(T) fuera de la de los datos ajustados (%4 a %5 Hz).</source>
        <translation>Extrapolated: * outside the tested temperatures (%1 to %2 %3); † reduced frequency f·a(T) outside that of the fitted data (%4 to %5 Hz).</translation>
    </message>
    <message>
        <source>Probetas ensayadas</source>
        <translation>Specimens tested</translation>
    </message>
    <message>
        <source>Temperatura objetivo (°C)</source>
        <translation>Target temperature (°C)</translation>
    </message>
    <message>
        <source>Diámetro (mm)</source>
        <translation>Diameter (mm)</translation>
    </message>
    <message>
        <source>Altura (mm)</source>
        <translation>Height (mm)</translation>
    </message>
    <message>
        <source>Fecha del ensayo</source>
        <translation>Test date</translation>
    </message>
    <message>
        <source>Puntos fuera de los límites de calidad (AASHTO T 378)</source>
        <translation>Points outside the quality limits (AASHTO T 378)</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
</context>
<context>
    <name>NavToolbar</name>
    <message>
        <source>Imagen PNG (*.png)</source>
        <translation>Portable Network Graphics (*.png)</translation>
    </message>
    <message>
        <source>Imagen JPEG (*.jpg *.jpeg)</source>
        <translation>JPEG (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Mapa de bits (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>Portable Document Format (*.pdf)</translation>
    </message>
    <message>
        <source>Gráfico vectorial SVG (*.svg)</source>
        <translation>Scalable Vector Graphics (*.svg)</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copiar la figura al portapapeles</source>
        <translation>Copy the figure to the clipboard</translation>
    </message>
    <message>
        <source>Guardar la figura</source>
        <translation>Save the figure</translation>
    </message>
    <message>
        <source>No se pudo escribir %1</source>
        <translation>Could not write %1</translation>
    </message>
</context>
<context>
    <name>PanelComparacion</name>
    <message>
        <source>Comparación</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Mezclas</source>
        <translation>Mixtures</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>Copiar tabla</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>Elija al menos dos mezclas con datos que se puedan resolver: la comparación necesita dos mezclas resueltas (hay %1).</source>
        <translation>Choose at least two mixtures with data that can be solved: the comparison needs two solved mixtures (there are %1).</translation>
    </message>
    <message>
        <source>Curvas maestras a la temperatura de referencia del control, %1 %2; módulos en %3.</source>
        <translation>Master curves at the control&apos;s reference temperature, %1 %2; moduli in %3.</translation>
    </message>
    <message>
        <source>Las mezclas en otras unidades se convierten a las del control.</source>
        <translation>Mixtures in other units are converted to the control&apos;s.</translation>
    </message>
    <message>
        <source>Sin resultado: %1 (%2)</source>
        <translation>No result: %1 (%2)</translation>
    </message>
    <message>
        <source>Temperatura (%1)</source>
        <translation>Temperature (%1)</translation>
    </message>
    <message>
        <source>log a(T)</source>
        <translation>log a(T)</translation>
    </message>
    <message>
        <source>|E*| a las temperaturas y frecuencias de diseño (%1) y razón al control</source>
        <translation>|E*| at the design temperatures and frequencies (%1) and ratio to the control</translation>
    </message>
    <message>
        <source>T (%1)</source>
        <translation>T (%1)</translation>
    </message>
    <message>
        <source>f (Hz)</source>
        <translation>f (Hz)</translation>
    </message>
    <message>
        <source>%1
|E*| (%2)</source>
        <translation>%1
|E*| (%2)</translation>
    </message>
    <message>
        <source>%1
/ %2</source>
        <translation>%1
/ %2</translation>
    </message>
</context>
<context>
    <name>PanelDiseno</name>
    <message>
        <source>en su límite</source>
        <translation>at its bound</translation>
    </message>
</context>
<context>
    <name>PanelModelos</name>
    <message>
        <source>Comparar modelos</source>
        <translation>Compare models</translation>
    </message>
    <message>
        <source>Ajustar cada modelo con cada función de desplazamiento a los datos de la tabla y ordenarlos por AICc</source>
        <translation>Fit every model with every shift function to the table&apos;s data and rank them by AICc</translation>
    </message>
    <message>
        <source>Usar este modelo</source>
        <translation>Use this model</translation>
    </message>
    <message>
        <source>Elegir el modelo y la función de desplazamiento de la fila y resolver</source>
        <translation>Choose the row&apos;s model and shift function and solve</translation>
    </message>
    <message>
        <source>Puesto</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Desplazamiento</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Dif. con libres (déc.)</source>
        <translation>Diff. from free (dec.)</translation>
    </message>
    <message>
        <source>En cota</source>
        <translation>At bound</translation>
    </message>
    <message>
        <source>Pulse «Comparar modelos» para ajustar todos a los datos de la tabla.</source>
        <translation>Press “Compare models” to fit them all to the table&apos;s data.</translation>
    </message>
    <message>
        <source>Ajustando los modelos…</source>
        <translation>Fitting the models…</translation>
    </message>
    <message>
        <source>%1 ajustes fallaron (al final).</source>
        <translation>%1 fits failed (listed last).</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Frecuencia reducida (Hz)</source>
        <translation>Reduced frequency (Hz)</translation>
    </message>
    <message>
        <source>sin ajuste</source>
        <translation>no fit</translation>
    </message>
    <message>
        <source>Los datos cambiaron después de la comparación: vuelva a comparar.</source>
        <translation>The data changed after the comparison: compare again.</translation>
    </message>
    <message>
        <source>%1 ajustes ordenados por AICc (el menor primero); en rojo, fuera de los límites de AASHTO R 62; diferencia con los desplazamientos libres en décadas de aT; residuo = medido − ajustado.</source>
        <translation>%1 fits ranked by AICc (lowest first); in red, outside the AASHTO R 62 limits; difference from the free shifts in decades of aT; residual = measured − fitted.</translation>
    </message>
    <message>
        <source>Residuo de log|E*| (décadas)</source>
        <translation>log|E*| residual (decades)</translation>
    </message>
    <message>
        <source>ninguna temperatura de ensayo tiene dos frecuencias</source>
        <translation>no test temperature has two frequencies</translation>
    </message>
</context>
<context>
    <name>PanelVisco</name>
    <message>
        <source>Error máximo: «%1» no es un porcentaje mayor que 0.</source>
        <translation>Largest error: “%1” is not a percentage above 0.</translation>
    </message>
    <message>
        <source>Coeficiente de Poisson: «%1» no está entre −1 y 0,5 (ambos excluidos).</source>
        <translation>Poisson&apos;s ratio: “%1” is not between −1 and 0.5 (both excluded).</translation>
    </message>
    <message>
        <source>Copiar tarjeta LS-DYNA</source>
        <translation>Copy LS-DYNA card</translation>
    </message>
    <message>
        <source>Guardar tarjeta LS-DYNA</source>
        <translation>Save LS-DYNA card</translation>
    </message>
    <message>
        <source>Términos de la serie</source>
        <translation>Terms of the series</translation>
    </message>
    <message>
        <source>uno por década</source>
        <translation>one per decade</translation>
    </message>
    <message>
        <source>Error máximo de |E*| (%)</source>
        <translation>Largest |E*| error (%)</translation>
    </message>
    <message>
        <source>sin límite</source>
        <translation>no limit</translation>
    </message>
    <message>
        <source>Coeficiente de Poisson ν</source>
        <translation>Poisson&apos;s ratio ν</translation>
    </message>
    <message>
        <source>sin ν: solo E</source>
        <translation>no ν: E only</translation>
    </message>
    <message>
        <source>Constante en el tiempo: da G y K para ANSYS y LS-DYNA y *Elastic para Abaqus.</source>
        <translation>Constant in time: gives G and K for ANSYS and LS-DYNA, and *Elastic for Abaqus.</translation>
    </message>
    <message>
        <source>Ajustar E′ y E″ juntos</source>
        <translation>Fit E′ and E″ together</translation>
    </message>
    <message>
        <source>Dé el coeficiente de Poisson ν: LS-DYNA toma G y K.</source>
        <translation>Give Poisson&apos;s ratio ν: LS-DYNA takes G and K.</translation>
    </message>
    <message>
        <source>LS-DYNA toma hasta %1 términos: elija menos.</source>
        <translation>LS-DYNA takes up to %1 terms: choose fewer.</translation>
    </message>
    <message>
        <source>D(t), de la serie de Prony</source>
        <translation>D(t), from the Prony series</translation>
    </message>
    <message>
        <source>Fluencia D(t) (1/%1)</source>
        <translation>Creep compliance (1/%1)</translation>
    </message>
    <message>
        <source>%1 términos. Mayor diferencia de E′: %2 %; de E″: %3 %.</source>
        <translation>%1 terms. Largest E′ difference: %2 %; E″: %3 %.</translation>
    </message>
    <message>
        <source>E′ y E″ ajustados juntos.</source>
        <translation>E′ and E″ fitted together.</translation>
    </message>
    <message>
        <source>Por debajo del %1 % pedido.</source>
        <translation>Under the %1 % asked for.</translation>
    </message>
    <message>
        <source>Ningún número de términos queda por debajo del %1 %: se muestra la serie más próxima.</source>
        <translation>No number of terms stays under %1 %: the closest series is shown.</translation>
    </message>
    <message>
        <source>Fase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Relajación</source>
        <translation>Relaxation</translation>
    </message>
    <message>
        <source>Fluencia</source>
        <translation>Creep</translation>
    </message>
</context>
<context>
    <name>Ventana</name>
    <message>
        <source>Manual de usuario</source>
        <translation>User manual</translation>
    </message>
    <message>
        <source>No se encontró el manual de usuario:
%1</source>
        <translation>The user manual was not found:
%1</translation>
    </message>
    <message>
        <source>Ningún programa pudo abrir el manual de usuario:
%1

Instale un visor de PDF o abra el archivo desde su carpeta.</source>
        <translation>No program could open the user manual:
%1

Install a PDF viewer or open the file from its folder.</translation>
    </message>
    <message>
        <source>Informe PDF…</source>
        <translation>PDF report…</translation>
    </message>
    <message>
        <source>informe.pdf</source>
        <translation>report.pdf</translation>
    </message>
    <message>
        <source>Documentos PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Informe guardado en %1</source>
        <translation>Report saved to %1</translation>
    </message>
    <message>
        <source>Informe PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>No se pudo escribir el informe: %1</source>
        <translation>The report could not be written: %1</translation>
    </message>
    <message>
        <source>La tarjeta LS-DYNA necesita el coeficiente de Poisson ν y como mucho %1 términos.</source>
        <translation>The LS-DYNA card needs Poisson&apos;s ratio ν and at most %1 terms.</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Modelo de la curva maestra</source>
        <translation>Master-curve model</translation>
    </message>
    <message>
        <source>Modelos</source>
        <translation>Models</translation>
    </message>
    <message>
        <source>La función de desplazamiento se aparta %1 décadas de los desplazamientos libres a %2 (más de %3): revise el desplazamiento o compare modelos.</source>
        <translation>The shift function departs %1 decades from the free shifts at %2 (more than %3): check the shift or compare models.</translation>
    </message>
    <message>
        <source>Fila %1, columna «%2»: «%3» no es una marca de exclusión (1, x, sí, yes o true excluyen la fila; vacía, la mantiene).</source>
        <translation>Row %1, column “%2”: “%3” is no exclusion mark (1, x, sí, yes or true excludes the row; empty keeps it).</translation>
    </message>
    <message>
        <source>Mezclas</source>
        <translation>Mixtures</translation>
    </message>
    <message>
        <source>Añadir</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Renombrar…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>Duplicar</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Quitar</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Subir</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Bajar</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Subir la mezcla</source>
        <translation>Move the mixture up</translation>
    </message>
    <message>
        <source>Bajar la mezcla</source>
        <translation>Move the mixture down</translation>
    </message>
    <message>
        <source>Mezcla 1</source>
        <translation>Mixture 1</translation>
    </message>
    <message>
        <source>Mezcla %1</source>
        <translation>Mixture %1</translation>
    </message>
    <message>
        <source>%1 (copia)</source>
        <translation>%1 (copy)</translation>
    </message>
    <message>
        <source>Renombrar la mezcla</source>
        <translation>Rename the mixture</translation>
    </message>
    <message>
        <source>Nombre:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Una mezcla necesita un nombre.</source>
        <translation>A mixture needs a name.</translation>
    </message>
    <message>
        <source>Ya hay una mezcla llamada «%1».</source>
        <translation>There is already a mixture named “%1”.</translation>
    </message>
    <message>
        <source>Quitar la mezcla</source>
        <translation>Remove the mixture</translation>
    </message>
    <message>
        <source>¿Quitar la mezcla «%1» del proyecto, con sus datos?</source>
        <translation>Remove the mixture “%1” and its data from the project?</translation>
    </message>
    <message>
        <source>Proyectos Korvel-Vistrel (*.kvproj)</source>
        <translation>Korvel-Vistrel projects (*.kvproj)</translation>
    </message>
    <message>
        <source>Nuevo proyecto</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Abrir proyecto…</source>
        <translation>Open project…</translation>
    </message>
    <message>
        <source>Guardar proyecto</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Guardar proyecto como…</source>
        <translation>Save project as…</translation>
    </message>
    <message>
        <source>Proyectos recientes</source>
        <translation>Recent projects</translation>
    </message>
    <message>
        <source>Cambios sin guardar</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>El proyecto tiene cambios sin guardar. ¿Guardarlos antes de continuar?</source>
        <translation>The project has unsaved changes. Save them before going on?</translation>
    </message>
    <message>
        <source>El proyecto %1 es de la versión %2 del formato, escrito por un programa más reciente; este programa lee proyectos hasta la versión %3.</source>
        <translation>The project %1 is format version %2, written by a newer program; this program reads projects up to version %3.</translation>
    </message>
    <message>
        <source>No se pudo abrir el proyecto %1:
%2</source>
        <translation>Could not open the project %1:
%2</translation>
    </message>
    <message>
        <source>Proyecto abierto: %1</source>
        <translation>Project opened: %1</translation>
    </message>
    <message>
        <source>Proyecto</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>No se pudo guardar el proyecto:
%1</source>
        <translation>Could not save the project:
%1</translation>
    </message>
    <message>
        <source>Proyecto guardado en %1</source>
        <translation>Project saved to %1</translation>
    </message>
    <message>
        <source>Recuperar el trabajo</source>
        <translation>Recover your work</translation>
    </message>
    <message>
        <source>El programa se cerró sin guardar los cambios. Hay una copia de recuperación del %1. ¿Abrirla?</source>
        <translation>The program ended without saving its changes. There is a recovery copy from %1. Open it?</translation>
    </message>
    <message>
        <source>Excluida del ajuste</source>
        <translation>Excluded from the fit</translation>
    </message>
    <message>
        <source>Excluida del ajuste: %1</source>
        <translation>Excluded from the fit: %1</translation>
    </message>
    <message>
        <source>Excluir del ajuste</source>
        <translation>Exclude from the fit</translation>
    </message>
    <message>
        <source>Motivo (opcional):</source>
        <translation>Reason (optional):</translation>
    </message>
    <message>
        <source>Excluir del ajuste…</source>
        <translation>Exclude from the fit…</translation>
    </message>
    <message>
        <source>Incluir en el ajuste</source>
        <translation>Include in the fit</translation>
    </message>
    <message>
        <source>Excluidos del ajuste</source>
        <translation>Excluded from the fit</translation>
    </message>
    <message>
        <source>%1 archivos abiertos, uno por mezcla.</source>
        <translation>%1 files opened, one per mixture.</translation>
    </message>
    <message>
        <source>%1 de %2 archivos abiertos, uno por mezcla; los demás no se abrieron.</source>
        <translation>%1 of %2 files opened, one per mixture; the others were not opened.</translation>
    </message>
    <message>
        <source>Tabla copiada al portapapeles.</source>
        <translation>Table copied to the clipboard.</translation>
    </message>
    <message>
        <source>Modelo: %1</source>
        <translation>Model: %1</translation>
    </message>
    <message>
        <source>Curva maestra del ángulo de fase</source>
        <translation>Phase-angle master curve</translation>
    </message>
    <message>
        <source>Datos desplazados</source>
        <translation>Shifted data</translation>
    </message>
    <message>
        <source>Datos</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>En su límite: sin error típico ni intervalo</source>
        <translation>At its bound: no standard error or interval</translation>
    </message>
    <message>
        <source>Error típico %1; intervalo del 95 %: %2 a %3</source>
        <translation>Standard error %1; 95 % interval: %2 to %3</translation>
    </message>
    <message>
        <source>Columna Probeta</source>
        <translation>Specimen column</translation>
    </message>
    <message>
        <source>Réplicas…</source>
        <translation>Replicates…</translation>
    </message>
    <message>
        <source>Columna Serie</source>
        <translation>Series column</translation>
    </message>
    <message>
        <source>Tol.</source>
        <translation>Tol.</translation>
    </message>
    <message>
        <source>Tolerancia de temperatura: temperaturas medidas a menos de esta distancia entre sí son una temperatura de ensayo (salvo que la columna Serie las agrupe); 0: cada temperatura distinta es una</source>
        <translation>Temperature tolerance: measured temperatures closer than this to each other are one test temperature (unless the Series column groups them); 0: every distinct temperature is one</translation>
    </message>
    <message>
        <source>Calidad fuera de los límites: %1</source>
        <translation>Quality outside the limits: %1</translation>
    </message>
    <message>
        <source>Calidad de los datos</source>
        <translation>Data quality</translation>
    </message>
    <message>
        <source>Estos puntos no cumplen los límites de calidad del ensayo (AASHTO T 378):

%1
¿Excluirlos del ajuste con ese motivo?</source>
        <translation>These points do not meet the test&apos;s quality limits (AASHTO T 378):

%1
Exclude them from the fit with that reason?</translation>
    </message>
    <message>
        <source>Fila %1 (%2, %3 Hz): %4</source>
        <translation>Row %1 (%2, %3 Hz): %4</translation>
    </message>
    <message>
        <source>Cargados %1 resúmenes de ensayo, %2 filas.</source>
        <translation>Loaded %1 test summaries, %2 rows.</translation>
    </message>
</context>
<context>
    <name>kvapp::DialogoReplicas</name>
    <message>
        <source>Réplicas</source>
        <translation>Replicates</translation>
    </message>
    <message>
        <source>Las filas de igual temperatura y frecuencia, por probeta. Las filas excluidas del ajuste no cuentan. CV: desviación estándar muestral / media × 100.</source>
        <translation>Rows of equal temperature and frequency, by specimen. Rows excluded from the fit do not count. CV: sample standard deviation / mean × 100.</translation>
    </message>
    <message>
        <source>Límite del CV de |E*| (%):</source>
        <translation>|E*| CV limit (%):</translation>
    </message>
    <message>
        <source>El ajuste toma:</source>
        <translation>The fit takes:</translation>
    </message>
    <message>
        <source>Todos los puntos</source>
        <translation>All points</translation>
    </message>
    <message>
        <source>Las medias</source>
        <translation>The means</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Temperatura (°C)</source>
        <translation>Temperature (°C)</translation>
    </message>
    <message>
        <source>Temperatura (°F)</source>
        <translation>Temperature (°F)</translation>
    </message>
    <message>
        <source>Frecuencia (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Probetas</source>
        <translation>Specimens</translation>
    </message>
    <message>
        <source>|E*| medio (MPa)</source>
        <translation>Mean |E*| (MPa)</translation>
    </message>
    <message>
        <source>|E*| medio (ksi)</source>
        <translation>Mean |E*| (ksi)</translation>
    </message>
    <message>
        <source>CV |E*| (%)</source>
        <translation>|E*| CV (%)</translation>
    </message>
    <message>
        <source>Ángulo de fase medio (°)</source>
        <translation>Mean phase angle (°)</translation>
    </message>
    <message>
        <source>CV ángulo (%)</source>
        <translation>Phase angle CV (%)</translation>
    </message>
    <message>
        <source>CV de |E*| por encima del límite: revise las probetas de esta condición</source>
        <translation>|E*| CV above the limit: check this condition&apos;s specimens</translation>
    </message>
    <message>
        <source>%1 condiciones, %2 con más de una probeta, %3 por encima del límite</source>
        <translation>%1 conditions, %2 with more than one specimen, %3 above the limit</translation>
    </message>
</context>
<context>
    <name>kvapp::TablaEntrada</name>
    <message>
        <source>Probeta</source>
        <translation>Specimen</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Series</translation>
    </message>
</context>
<context>
    <name>textos</name>
    <message>
        <source>sin dispersión: los puntos no determinan el ajuste</source>
        <translation>no spread: the points do not determine the fit</translation>
    </message>
    <message>
        <source>Encabezado encontrado: %1</source>
        <translation>Header found: %1</translation>
    </message>
    <message>
        <source>%1 no es un archivo regular (carpeta, FIFO o dispositivo).</source>
        <translation>%1 is not a regular file (a folder, FIFO or device).</translation>
    </message>
    <message>
        <source>El archivo tiene %1 MiB; no se aceptan archivos de datos de más de %2 MiB.</source>
        <translation>The file is %1 MiB; data files above %2 MiB are not accepted.</translation>
    </message>
    <message>
        <source>Ajustar C1 y C2</source>
        <translation>Fit C1 and C2</translation>
    </message>
    <message>
        <source>Ajuste de referencia (BFGS)</source>
        <translation>Reference fit (BFGS)</translation>
    </message>
    <message>
        <source>CSV (separado por punto y coma, coma decimal) (*.csv)</source>
        <translation>CSV (semicolon-separated, decimal comma) (*.csv)</translation>
    </message>
    <message>
        <source>Copiar tablas con coma decimal</source>
        <translation>Copy tables with decimal comma</translation>
    </message>
    <message>
        <source>Resultados para %1, %2, Tref %3 — los datos cambiaron: presione Resolver</source>
        <translation>Results for %1, %2, Tref %3 — the data changed: press Solve</translation>
    </message>
    <message>
        <source>Ajuste: óptimo de mínimos cuadrados, S = %1</source>
        <translation>Fit: least-squares optimum, S = %1</translation>
    </message>
    <message>
        <source>Ajuste: referencia (BFGS), S = %1, %2 iteraciones</source>
        <translation>Fit: reference (BFGS), S = %1, %2 iterations</translation>
    </message>
    <message>
        <source>, C1 = %1, C2 = %2 K ajustadas</source>
        <translation>, fitted C1 = %1, C2 = %2 K</translation>
    </message>
    <message>
        <source>, C1 = %1, C2 = %2 K sin ajustar (se mantienen las escritas)</source>
        <translation>, C1 = %1, C2 = %2 K kept as typed (not fitted)</translation>
    </message>
    <message>
        <source>El ajuste de referencia se detuvo en su límite de iteraciones: puede no ser un mínimo</source>
        <translation>The reference fit stopped at its iteration cap: it may not be a minimum</translation>
    </message>
    <message>
        <source>El ajuste de referencia se detuvo en la búsqueda lineal: puede no ser un mínimo</source>
        <translation>The reference fit stopped in its line search: it may not be a minimum</translation>
    </message>
    <message>
        <source>El ajuste de referencia llegó a valores no finitos</source>
        <translation>The reference fit reached values that are not finite</translation>
    </message>
    <message>
        <source>Sin óptimo finito: %1 alcanza su límite</source>
        <translation>No finite optimum: %1 reaches its bound</translation>
    </message>
    <message>
        <source>; las constantes WLF pueden no ser adecuadas para estos datos</source>
        <translation>; the WLF constants may not suit these data</translation>
    </message>
    <message>
        <source>sin variación</source>
        <translation>no variation</translation>
    </message>
    <message>
        <source>Los módulos no varían: sin R² ni Se/Sy, no cumple AASHTO R 62</source>
        <translation>The moduli do not vary: no R² or Se/Sy, fails AASHTO R 62</translation>
    </message>
    <message>
        <source>Copiar parámetros</source>
        <translation>Copy parameters</translation>
    </message>
    <message>
        <source>Parámetros copiados con precisión completa</source>
        <translation>Parameters copied at full precision</translation>
    </message>
    <message>
        <source>WLF con C1 y C2 ajustados</source>
        <translation>WLF with fitted C1 and C2</translation>
    </message>
    <message>
        <source>La tabla tiene datos en %1.
¿Convertir las temperaturas, los módulos y la temperatura de referencia a %2, o solo cambiar las etiquetas?</source>
        <translation>The table holds data in %1.
Convert the temperatures, moduli and reference temperature to %2, or only change the labels?</translation>
    </message>
    <message>
        <source>Convertir</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Solo etiquetas</source>
        <translation>Labels only</translation>
    </message>
    <message>
        <source>Temperatura</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Frecuencia</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Módulo E*</source>
        <translation>Modulus E*</translation>
    </message>
    <message>
        <source>Ángulo de fase</source>
        <translation>Phase angle</translation>
    </message>
    <message>
        <source>Temperatura de referencia</source>
        <translation>Reference temperature</translation>
    </message>
    <message>
        <source>C1</source>
        <translation>C1</translation>
    </message>
    <message>
        <source>C2</source>
        <translation>C2</translation>
    </message>
    <message>
        <source>Fila %1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>%1: «%2»</source>
        <translation>%1: «%2»</translation>
    </message>
    <message>
        <source>la asíntota inferior (δ)</source>
        <translation>the lower asymptote (δ)</translation>
    </message>
    <message>
        <source>la asíntota superior (max)</source>
        <translation>the upper asymptote (max)</translation>
    </message>
    <message>
        <source>β</source>
        <translation>β</translation>
    </message>
    <message>
        <source>γ</source>
        <translation>γ</translation>
    </message>
    <message>
        <source>ΔEa</source>
        <translation>ΔEa</translation>
    </message>
    <message>
        <source>Cargar datos…</source>
        <translation>Load data…</translation>
    </message>
    <message>
        <source>Exportar resultados…</source>
        <translation>Export results…</translation>
    </message>
    <message>
        <source>Archivos recientes</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>(ninguno)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Borrar la lista</source>
        <translation>Clear the list</translation>
    </message>
    <message>
        <source>Deshacer</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Rehacer</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>escribir en la tabla</source>
        <translation>typing in the table</translation>
    </message>
    <message>
        <source>cambiar las unidades</source>
        <translation>changing the units</translation>
    </message>
    <message>
        <source>pegar</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>cortar</source>
        <translation>cut</translation>
    </message>
    <message>
        <source>borrar</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>Exportado: %1</source>
        <translation>Exported: %1</translation>
    </message>
    <message>
        <source>Cargado: %1</source>
        <translation>Loaded: %1</translation>
    </message>
    <message>
        <source>%1 no existe.</source>
        <translation>%1 does not exist.</translation>
    </message>
    <message>
        <source>Figura guardada: %1</source>
        <translation>Figure saved: %1</translation>
    </message>
    <message>
        <source>Figura copiada al portapapeles</source>
        <translation>Figure copied to the clipboard</translation>
    </message>
    <message>
        <source>El archivo ya no existe:
%1</source>
        <translation>The file no longer exists:
%1</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copiar la figura al portapapeles</source>
        <translation>Copy the figure to the clipboard</translation>
    </message>
    <message>
        <source>Rueda: acercar o alejar · Arrastrar: desplazar · Doble clic: vista completa</source>
        <translation>Wheel: zoom · Drag: pan · Double-click: full view</translation>
    </message>
    <message>
        <source>Mediciones: temperatura, frecuencia, módulo dinámico y ángulo de fase, una fila cada una. Ctrl+C/Ctrl+V con hojas de cálculo, Supr borra, Ctrl+Z deshace.</source>
        <translation>Measurements: temperature, frequency, dynamic modulus and phase angle, one row each. Ctrl+C/Ctrl+V with spreadsheets, Del clears, Ctrl+Z undoes.</translation>
    </message>
    <message>
        <source>Número de filas de la tabla en uso (1 a 999)</source>
        <translation>Number of table rows in use (1 to 999)</translation>
    </message>
    <message>
        <source>Cargar las mediciones de un archivo CSV (Ctrl+O); también puede soltar el archivo en la ventana</source>
        <translation>Load the measurements from a CSV file (Ctrl+O); you can also drop the file on the window</translation>
    </message>
    <message>
        <source>Temperatura de referencia de la curva maestra</source>
        <translation>Reference temperature of the master curve</translation>
    </message>
    <message>
        <source>Unidades de la tabla y de los resultados</source>
        <translation>Units of the table and of the results</translation>
    </message>
    <message>
        <source>Constante C1 de Williams-Landel-Ferry</source>
        <translation>Williams-Landel-Ferry constant C1</translation>
    </message>
    <message>
        <source>Constante C2 de Williams-Landel-Ferry</source>
        <translation>Williams-Landel-Ferry constant C2</translation>
    </message>
    <message>
        <source>Ajustar la curva maestra (F5)</source>
        <translation>Fit the master curve (F5)</translation>
    </message>
    <message>
        <source>Dibujar los diagramas Black Space y Cole Cole de la tabla</source>
        <translation>Draw the Black-space and Cole-Cole diagrams of the table</translation>
    </message>
    <message>
        <source>Exportar los resultados a un archivo CSV (Ctrl+S)</source>
        <translation>Export the results to a CSV file (Ctrl+S)</translation>
    </message>
    <message>
        <source>Guía rápida (F1)</source>
        <translation>Quick guide (F1)</translation>
    </message>
    <message>
        <source>Frecuencia en Hz para leer el módulo en la curva</source>
        <translation>Frequency in Hz to read the modulus on the curve</translation>
    </message>
    <message>
        <source>Módulo de almacenamiento, E1 (%1)</source>
        <translation>Storage modulus, E1 (%1)</translation>
    </message>
    <message>
        <source>Módulo de perdida, E2 (%1)</source>
        <translation>Loss modulus, E2 (%1)</translation>
    </message>
    <message>
        <source>Viscoelástico</source>
        <translation>Viscoelastic</translation>
    </message>
    <message>
        <source>Ángulo de fase sobre la curva maestra</source>
        <translation>Phase angle on the master curve</translation>
    </message>
    <message>
        <source>Predicho por la pendiente de la curva</source>
        <translation>Predicted from the curve&apos;s slope</translation>
    </message>
    <message>
        <source>Medido, desplazado</source>
        <translation>Measured, shifted</translation>
    </message>
    <message>
        <source>A más de %1° del predicho</source>
        <translation>More than %1° from the prediction</translation>
    </message>
    <message>
        <source>Diferencia RMS: %1°. %2 de %3 puntos a más de %4° (en rojo).</source>
        <translation>RMS difference: %1°. %2 of %3 points more than %4° apart (in red).</translation>
    </message>
    <message>
        <source>No hay ángulos de fase medidos que comparar.</source>
        <translation>There are no measured phase angles to compare.</translation>
    </message>
    <message>
        <source>Serie de Prony del módulo de relajación</source>
        <translation>Prony series of the relaxation modulus</translation>
    </message>
    <message>
        <source>τᵢ (s)</source>
        <translation>τᵢ (s)</translation>
    </message>
    <message>
        <source>Eᵢ (%1)</source>
        <translation>Eᵢ (%1)</translation>
    </message>
    <message>
        <source>gᵢ = Eᵢ/E₀</source>
        <translation>gᵢ = Eᵢ/E₀</translation>
    </message>
    <message>
        <source>E₀ = %1 %3    E∞ = %2 %3
Mayor diferencia de |E*| con la curva maestra: %4 %</source>
        <translation>E₀ = %1 %3    E∞ = %2 %3
Largest |E*| difference from the master curve: %4 %</translation>
    </message>
    <message>
        <source>Esta curva maestra no da una serie de Prony: su pendiente es tan grande que el módulo de almacenamiento no es positivo.</source>
        <translation>This master curve gives no Prony series: its slope is so steep that the storage modulus is not positive.</translation>
    </message>
    <message>
        <source>Tiempo (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>Módulo de relajación (%1)</source>
        <translation>Relaxation modulus (%1)</translation>
    </message>
    <message>
        <source>E(t), serie de Prony</source>
        <translation>E(t), Prony series</translation>
    </message>
    <message>
        <source>Resuelva la curva maestra para ver el ángulo de fase y la serie de Prony.</source>
        <translation>Solve the master curve to see the phase angle and the Prony series.</translation>
    </message>
    <message>
        <source>Exportar serie a CSV</source>
        <translation>Export series to CSV</translation>
    </message>
    <message>
        <source>Copiar bloque Abaqus</source>
        <translation>Copy Abaqus block</translation>
    </message>
    <message>
        <source>Guardar bloque Abaqus</source>
        <translation>Save Abaqus block</translation>
    </message>
    <message>
        <source>Copiar bloque ANSYS</source>
        <translation>Copy ANSYS block</translation>
    </message>
    <message>
        <source>Guardar bloque ANSYS</source>
        <translation>Save ANSYS block</translation>
    </message>
    <message>
        <source>Bloque %1 copiado al portapapeles.</source>
        <translation>%1 block copied to the clipboard.</translation>
    </message>
    <message>
        <source>Todavía no hay serie de Prony que exportar: calcule primero la curva maestra.</source>
        <translation>There is no Prony series to export yet: solve the master curve first.</translation>
    </message>
    <message>
        <source>Diseño</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Resuelva la curva maestra para ver la tabla |E*| de diseño, los factores de desplazamiento y la incertidumbre del ajuste.</source>
        <translation>Solve the master curve to see the |E*| design table, the shift factors and the uncertainty of the fit.</translation>
    </message>
    <message>
        <source>Módulo dinámico |E*| de diseño (%1)</source>
        <translation>Design dynamic modulus |E*| (%1)</translation>
    </message>
    <message>
        <source>T (%1)</source>
        <translation>T (%1)</translation>
    </message>
    <message>
        <source>%1 Hz
(%2)</source>
        <translation>%1 Hz
(%2)</translation>
    </message>
    <message>
        <source>La tabla de diseño no se puede calcular: %1</source>
        <translation>The design table cannot be computed: %1</translation>
    </message>
    <message>
        <source>Copiar tabla</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>Tabla de diseño copiada al portapapeles.</source>
        <translation>Design table copied to the clipboard.</translation>
    </message>
    <message>
        <source>Factores de desplazamiento</source>
        <translation>Shift factors</translation>
    </message>
    <message>
        <source>log a(T)</source>
        <translation>log a(T)</translation>
    </message>
    <message>
        <source>ensayada</source>
        <translation>tested</translation>
    </message>
    <message>
        <source>de diseño</source>
        <translation>design</translation>
    </message>
    <message>
        <source>Factor de desplazamiento, log a(T)</source>
        <translation>Shift factor, log a(T)</translation>
    </message>
    <message>
        <source>Temperatura (%1)</source>
        <translation>Temperature (%1)</translation>
    </message>
    <message>
        <source>Temperaturas ensayadas</source>
        <translation>Tested temperatures</translation>
    </message>
    <message>
        <source>Temperaturas de diseño</source>
        <translation>Design temperatures</translation>
    </message>
    <message>
        <source>log a(T) del ajuste</source>
        <translation>log a(T) of the fit</translation>
    </message>
    <message>
        <source>Incertidumbre de los parámetros</source>
        <translation>Uncertainty of the parameters</translation>
    </message>
    <message>
        <source>Parámetro</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Error estándar</source>
        <translation>Standard error</translation>
    </message>
    <message>
        <source>IC 95 % inferior</source>
        <translation>95 % CI lower</translation>
    </message>
    <message>
        <source>IC 95 % superior</source>
        <translation>95 % CI upper</translation>
    </message>
    <message>
        <source>%1 grados de libertad, t = %2, s² = %3 (log)²</source>
        <translation>%1 degrees of freedom, t = %2, s² = %3 (log)²</translation>
    </message>
    <message>
        <source>Sin errores estándar: %1.</source>
        <translation>No standard errors: %1.</translation>
    </message>
    <message>
        <source>muy pocos datos (%1 para %2 parámetros)</source>
        <translation>too few data (%1 for %2 parameters)</translation>
    </message>
    <message>
        <source>la matriz de covarianza es singular; los datos no determinan todos los parámetros</source>
        <translation>the covariance matrix is singular; the data do not determine every parameter</translation>
    </message>
    <message>
        <source>%1 está en su límite</source>
        <translation>%1 is held at its bound</translation>
    </message>
    <message>
        <source>Exportar libro (.xlsx)</source>
        <translation>Export workbook (.xlsx)</translation>
    </message>
    <message>
        <source>Guardar un libro con el resumen, los datos, la curva maestra, la tabla de diseño y los factores de desplazamiento</source>
        <translation>Save a workbook with the summary, the data, the master curve, the design table and the shift factors</translation>
    </message>
    <message>
        <source>Esta versión del programa se compiló sin soporte de libros .xlsx.</source>
        <translation>This build of the program has no workbook (.xlsx) support.</translation>
    </message>
    <message>
        <source>Línea %1, byte %2: el texto no es UTF-8 ni Windows-1252.</source>
        <translation>Line %1, byte %2: the text is neither UTF-8 nor Windows-1252.</translation>
    </message>
    <message>
        <source>Línea %1, columna %2: un campo entre comillas no se cierra.</source>
        <translation>Line %1, column %2: a quoted field is not closed.</translation>
    </message>
    <message>
        <source>Línea %1, columna %2: la fila tiene más campos que el encabezado.</source>
        <translation>Line %1, column %2: the row has more fields than the header.</translation>
    </message>
    <message>
        <source>El archivo no tiene ninguna línea.</source>
        <translation>The file holds no line.</translation>
    </message>
    <message>
        <source>El archivo no tiene filas de datos.</source>
        <translation>The file has no data row.</translation>
    </message>
    <message>
        <source>Línea %1, columna %2: una hoja de cálculo tiene como mucho %3 columnas.</source>
        <translation>Line %1, column %2: a spreadsheet holds at most %3 columns.</translation>
    </message>
    <message>
        <source>Línea %1, columna %2: %3: ¿separador de miles?</source>
        <translation>Line %1, column %2: %3: thousands separator?</translation>
    </message>
    <message>
        <source>%1: ¿separador de miles?</source>
        <translation>%1: thousands separator?</translation>
    </message>
    <message>
        <source>Los nombres de las columnas muestran unidades de los dos sistemas (ksi-°F y MPa-°C).</source>
        <translation>The column names show units of both systems (ksi-°F and MPa-°C).</translation>
    </message>
    <message>
        <source>Una unidad está sobre la columna equivocada (el orden es temperatura, frecuencia, módulo, fase, Tref).</source>
        <translation>A unit stands over the wrong column (the order is temperature, frequency, modulus, phase, Tref).</translation>
    </message>
    <message>
        <source>Edición</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Insertar fila arriba</source>
        <translation>Insert row above</translation>
    </message>
    <message>
        <source>Insertar fila debajo</source>
        <translation>Insert row below</translation>
    </message>
    <message>
        <source>Borrar filas</source>
        <translation>Delete rows</translation>
    </message>
    <message>
        <source>insertar una fila</source>
        <translation>inserting a row</translation>
    </message>
    <message>
        <source>borrar filas</source>
        <translation>deleting rows</translation>
    </message>
    <message>
        <source>No se pudo escribir el archivo:
%1

%2</source>
        <translation>The file could not be written:
%1

%2</translation>
    </message>
    <message>
        <source>La tabla admite %1 filas de datos: se cargaron las primeras %1 y se omitieron %2 filas del archivo.</source>
        <translation>The table holds %1 data rows: the first %1 were loaded and %2 rows of the file were left out.</translation>
    </message>
    <message>
        <source>Los resultados mostrados no son números válidos; calcule de nuevo la curva maestra antes de exportar.</source>
        <translation>The results shown are not valid numbers; solve the master curve again before exporting.</translation>
    </message>
    <message>
        <source>Libro de Excel (*.xlsx);;Todos los archivos (*)</source>
        <translation>Excel Workbook (*.xlsx);;All Files (*)</translation>
    </message>
    <message>
        <source>Entrada de Abaqus (*.inp);;Todos los archivos (*)</source>
        <translation>Abaqus input (*.inp);;All Files (*)</translation>
    </message>
    <message>
        <source>Entrada de ANSYS APDL (*.inp *.mac *.txt);;Todos los archivos (*)</source>
        <translation>ANSYS APDL input (*.inp *.mac *.txt);;All Files (*)</translation>
    </message>
    <message>
        <source>Archivo de palabras clave de LS-DYNA (*.k *.key *.dyn);;Todos los archivos (*)</source>
        <translation>LS-DYNA keyword file (*.k *.key *.dyn);;All Files (*)</translation>
    </message>
    <message>
        <source>Función de desplazamiento: Arrhenius, Williams-Landel-Ferry o una del catálogo</source>
        <translation>Shift function: Arrhenius, Williams-Landel-Ferry or another of the catalogue</translation>
    </message>
    <message>
        <source>Filas</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>menos de dos frecuencias</source>
        <translation>fewer than two frequencies</translation>
    </message>
    <message>
        <source>sin valor finito</source>
        <translation>no finite value</translation>
    </message>
    <message>
        <source>T media
(%1)</source>
        <translation>Mean T
(%1)</translation>
    </message>
    <message>
        <source>log a(T)
libre</source>
        <translation>Free
log a(T)</translation>
    </message>
    <message>
        <source>Dife-
rencia</source>
        <translation>Differ-
ence</translation>
    </message>
    <message>
        <source>Cada temperatura ensayada reúne las filas de una serie de ensayo. Su log a(T) libre se ajusta a esas filas con la forma de la curva maestra fija y se compara con el log a(T) que la función de desplazamiento les da (su media).</source>
        <translation>Each tested temperature gathers the rows of one test series. Its free log a(T) is fitted to those rows with the master curve&apos;s shape held and compared with the log a(T) the shift function gives them (their mean).</translation>
    </message>
    <message>
        <source>%1 filas, %2 frecuencias</source>
        <translation>%1 rows, %2 frequencies</translation>
    </message>
    <message>
        <source>serie %1</source>
        <translation>series %1</translation>
    </message>
    <message>
        <source>Todavía no hay resultados que exportar: calcule primero la curva maestra.</source>
        <translation>There are no results to export yet: solve the master curve first.</translation>
    </message>
    <message>
        <source>No se pudo escribir el libro:
%1

%2</source>
        <translation>The workbook could not be written:
%1

%2</translation>
    </message>
    <message>
        <source>Banda de confianza 95 %</source>
        <translation>95 % confidence band</translation>
    </message>
    <message>
        <source>Sombrear la banda de confianza del 95 % de la curva maestra</source>
        <translation>Shade the 95 % confidence band of the master curve</translation>
    </message>
    <message>
        <source>Sombreado: extrapolado, fuera de las temperaturas ensayadas (%1 a %2 %3) o de las frecuencias reducidas de los datos ajustados (%4 a %5 Hz).</source>
        <translation>Shaded: extrapolated, outside the tested temperatures (%1 to %2 %3) or the reduced frequencies of the fitted data (%4 to %5 Hz).</translation>
    </message>
    <message>
        <source>Extrapolado:</source>
        <translation>Extrapolated:</translation>
    </message>
    <message>
        <source>%1 %2 está fuera de las temperaturas ensayadas (%3 a %4 %2).</source>
        <translation>%1 %2 is outside the tested temperatures (%3 to %4 %2).</translation>
    </message>
    <message>
        <source>Su frecuencia reducida, %1 Hz, está fuera de las de los datos ajustados (%2 a %3 Hz).</source>
        <translation>Its reduced frequency, %1 Hz, is outside those of the fitted data (%2 to %3 Hz).</translation>
    </message>
    <message>
        <source>Ángulo de fase de diseño (°), el del modelo</source>
        <translation>Design phase angle (°), the model&apos;s own</translation>
    </message>
    <message>
        <source>Ángulo de fase de diseño (°), de la pendiente de |E*|</source>
        <translation>Design phase angle (°), from the slope of |E*|</translation>
    </message>
    <message>
        <source>|E*|</source>
        <translation>|E*|</translation>
    </message>
    <message>
        <source>La tabla muestra |E*| o el ángulo de fase a la frecuencia reducida de cada celda: el propio del modelo (2S2P1D) o, en los modelos de |E*| solo, 90° × d log|E*| / d log fr.</source>
        <translation>The table shows |E*| or the phase angle at each cell&apos;s reduced frequency: the model&apos;s own (2S2P1D) or, for models of |E*| alone, 90° × d log|E*| / d log fr.</translation>
    </message>
</context>
</TS>
