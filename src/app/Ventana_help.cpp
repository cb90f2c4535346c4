// SPDX-License-Identifier: GPL-3.0-or-later
// Help: the quick guide, the user manual handed to the desktop, and the About box.

#include "Ventana.h"
#include "datafolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "texts.h"

namespace {

// The manual in the window's language: the Spanish one keeps its historical name.
const QString kManualFile = QStringLiteral("Manual Vistrel_v5.pdf");
const QString kManualFileEn = QStringLiteral("Manual Vistrel_v5_en.pdf");
const QString kVersion = QStringLiteral(KV_VERSION);
// Installed beside the form; the About box links to them.
const QString kLicenseFile = QStringLiteral("LICENSE");
const QString kNoticesFile = QStringLiteral("THIRD-PARTY-NOTICES.txt");

QString spaces(int n) { return QString(n, QLatin1Char(' ')); }
// The English guide indents with no-break spaces (U+00A0), as it always has.
QString noBreak(int n) { return QString(n, QChar(0x00A0)); }

// Every line, the last one included, ends with a line break.
QString joinLines(const QStringList& lines) { return lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

QString guiaEspanol() {
    const QString sub = spaces(6);
    const QString paso = spaces(8);
    return joinLines({
        QStringLiteral("Guía rápida Korvel-Vistrel"),
        QString(),
        QStringLiteral(
            "Programa para el cálculo de curva maestra de modulo dinámico para mezcla asfáltica "
            "mediante la curva sigmoidal ajustada con los cálculos de Arrhenius y Williams-Landel-Ferry"),
        QString(),
        QStringLiteral("1. Entrada de datos por 3 métodos:"),
        sub + QStringLiteral("1.1. Digitando los datos en la tabla "),
        sub + QStringLiteral("1.2. Copiando y pegando de Excel"),
        sub + QStringLiteral(
                  "1.3. Usando el documento: \"archivo base\" (ver la pestaña \"Archivo para carga de "
                  "datos\"), guardarlo y cargarlo utilizando el botón \"Cargar datos\""),
        paso,
        QStringLiteral("2. Pasos para resolver:"),
        paso + QStringLiteral("2.1. Con los datos de la tabla y temperatura utilizar el botón \"Resolver\""),
        paso + QStringLiteral("2.2. En la pestaña de solución ingresar el valor de frecuencia requerido para "
                              "encontrar el módulo"),
        paso + QStringLiteral("2.3. Guardar el gráfico con el botón de \"Disquete\""),
        paso + QStringLiteral("2.4. Guardar los datos con el botón \"Pasar a csv\""),
        paso,
        QStringLiteral("3. Datos no aceptables"),
        paso +
            QStringLiteral("3.1. En caso de que el valor de \"R2\" o \"Se/Sy\" salgan en rojo, significa que "
                           "los valores no son recomendados por la norma: AASHTO R 62-13 (2021)"),
        paso + QStringLiteral("3.2. Revisar los valores ingresados al programa"),
        paso,
        QStringLiteral("*El programa usa punto decimal") + spaces(8),
    });
}

QString guiaIngles() {
    const QString sub = noBreak(6) + QLatin1Char(' ');
    const QString paso = noBreak(8) + QLatin1Char(' ');
    return joinLines({
        QStringLiteral("Korvel-Vistrel Quick Guide"),
        QString(),
        QStringLiteral(
            "Program for the calculation of dynamic modulus master curve for asphalt mix using the "
            "sigmoidal curve adjusted with Arrhenius and Williams-Landel-Ferry calculations"),
        QString(),
        QStringLiteral("1. Input data by 3 methods:"),
        sub + QStringLiteral("1.1. Typing the data in the table"),
        sub + QStringLiteral("1.2. Copying and pasting from Excel"),
        sub +
            QStringLiteral("1.3. Using the document: \"base file\" (see the tab \"File for data loading\"), "
                           "save it and load it using the \"Load data\" button"),
        spaces(7),
        QStringLiteral("2. Steps to solve:"),
        paso + QStringLiteral("2.1. With the data of the table and temperature use the \"Solve\" button"),
        paso +
            QStringLiteral("2.2. In the solution tab enter the frequency value required to find the modulus"),
        paso + QStringLiteral("2.3. Save the graph with the \"Diskette\" button"),
        paso + QStringLiteral("2.4. Save the data with the \"Export data to csv\" button"),
        noBreak(8),
        QStringLiteral("3. Unacceptable data"),
        paso +
            QStringLiteral("3.1. In case the \"R2\" or \"Se/Sy\" value comes out in red it means the values "
                           "are not recommended by the standard practice: AASHTO R 62-13 (2021)"),
        paso + QStringLiteral("3.2. Review the input data"),
        spaces(9),
        QStringLiteral("* The program uses decimal point"),
    });
}

// A link that hands one of the window's data files to the desktop.
QString enlaceArchivo(const QString& nombre, const QString& texto) {
    const QString url = QUrl::fromLocalFile(kvapp::archivoDeDatos(nombre)).toString(QUrl::FullyEncoded);
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url, texto);
}

// One rich text, in Spanish whatever the window's language; the licence terms are repeated in
// English because they bind whoever reads them. It must open with a tag so that the box takes
// it as rich text.
QString textoAcerca() {
    return QStringLiteral(
               "<p><b>Korvel-Vistrel</b><br>"
               "Versión %1<br>"
               "© 2026 OrvaneZeb. Software libre bajo la licencia GPL-3.0-or-later.</p>"

               "<p><b>Desarrollado por:</b><br>"
               "Unidad de Investigación en Pavimentos de OrvaneZeb<br>"
               "Programa de Infraestructura Vial<br>"
               "Laboratorio de Materiales y Mezclas Asfálticas<br>"
               "Universidad asociada a OrvaneZeb<br>"
               "Investigador principal: la coordinación de la unidad de investigación<br>"
               "Investigadores asociados: el equipo de ingeniería de pavimentos del laboratorio</p>"

               "<p><b>Aviso de derechos:</b><br>"
               "Korvel-Vistrel es software libre: puede redistribuirlo y modificarlo según la Licencia "
               "Pública General de GNU, versión 3 o (a su elección) cualquier versión posterior. Se "
               "obtiene sin costo en la página web de OrvaneZeb; cítelo como «Korvel-Vistrel %1, "
               "OrvaneZeb».<br>"
               "<i>English:</i> free software under the GNU General Public License, either version 3 "
               "of the License, or (at your option) any later version.<br>"
               "%2 · %3</p>"

               "<p><b>Descargo de responsabilidad:</b><br>"
               "El programa y su manual se entregan tal como están, sin garantía de ningún tipo. "
               "OrvaneZeb no responde por daños ni por decisiones de diseño o de obra tomadas a partir "
               "de sus resultados; cada usuario debe revisar sus datos y juzgar los resultados con "
               "criterio profesional.</p>"

               "<p><b>Contacto:</b><br>"
               "Página web: <a "
               "href=\"https://www.example.org/korvel-vistrel\">www.example.org/korvel-vistrel</a><br>"
               "Correo electrónico: <a href=\"mailto:info@example.org\">info@example.org</a><br>"
               "Soporte técnico: <a href=\"mailto:soporte@example.org\">soporte@example.org</a><br>"
               "Teléfono: <a href=\"tel:+15555550100\">+1 555 555 0100</a><br>"
               "Fax: <a href=\"fax:+15555550101\">+1 555 555 0101</a><br>"
               "<a href=\"https://maps.example.org/?q=Laboratorio+de+Materiales+OrvaneZeb\" "
               "style=\"color:black; text-decoration:none\">Laboratorio de Materiales y Mezclas Asfálticas "
               "de OrvaneZeb, Avenida del Ejemplo 555</a><br>"
               "Código postal 55501, Ciudad Ejemplo, País Ejemplo</p>")
        .arg(kVersion, enlaceArchivo(kLicenseFile, QStringLiteral("Licencia (GPL-3.0-or-later) / Licence")),
             enlaceArchivo(kNoticesFile, QStringLiteral("Avisos de terceros / Third-party notices")));
}

// Whether the desktop knows a program for PDF files. On a free desktop openUrl hands the file
// to xdg-open and answers true as soon as that starts, even when xdg-open then finds no viewer
// and the click does nothing visible; xdg-mime says beforehand whether one is registered. Where
// xdg-mime is missing, slow (over 2 s) or fails, nothing is known and openUrl decides.
bool hayVisorPdf() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return true;
    QProcess consulta;
    consulta.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    if (!consulta.waitForFinished(2000)) {
        consulta.kill();
        consulta.waitForFinished(500);
        return true;
    }
    // No default: an empty answer with status 0 (generic desktops), or status 4, "the action
    // failed" (KDE's query). Any other status says nothing about viewers.
    if (consulta.exitStatus() != QProcess::NormalExit) return true;
    const int estado = consulta.exitCode();
    if (estado != 0 && estado != 4) return true;
    return !consulta.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

}  // namespace

void Ventana::usBas() {
    mostrarInformacion(textos::kTituloGuia.en(idioma), textos::ingles(idioma) ? guiaIngles() : guiaEspanol());
}

void Ventana::about() { mostrarInformacion(QStringLiteral("Información"), textoAcerca()); }

namespace {

// A text taller than the screen leaves (the About box is some 40 lines) is shown in a scroll
// area of a fixed size in place of the box's own label, which keeps the text but is hidden: the
// box then fits a 1366x768 laptop or 1920x1080 at 200 % (540 logical px), OK button in view.
constexpr int kAnchoTexto = 480;           // px, about Qt's own wrapping width for a long text
constexpr int kReservaCaja = 150;          // px: title bar, OK button and the box's margins
constexpr double kParteDePantalla = 0.85;  // of the available height the box may take

void desplazarTextoLargo(QMessageBox& caja, const QWidget* ventana) {
    auto* rejilla = qobject_cast<QGridLayout*>(caja.layout());
    auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* pantalla = ventana->screen();
    if (!rejilla || !etiqueta || !pantalla) return;
    auto* copia = new QLabel(caja.text());
    copia->setObjectName(QStringLiteral("informacion_texto"));
    copia->setTextFormat(etiqueta->textFormat());
    copia->setWordWrap(true);
    copia->setOpenExternalLinks(true);
    copia->setTextInteractionFlags(etiqueta->textInteractionFlags());
    const int ancho = std::min(kAnchoTexto, pantalla->availableGeometry().width() - kReservaCaja);
    const int limite = int(pantalla->availableGeometry().height() * kParteDePantalla) - kReservaCaja;
    const int alto = copia->heightForWidth(ancho);
    if (alto <= limite) {
        delete copia;
        return;
    }
    int fila = 0, columna = 0, filas = 1, columnas = 1;
    rejilla->getItemPosition(rejilla->indexOf(etiqueta), &fila, &columna, &filas, &columnas);
    rejilla->removeWidget(etiqueta);
    etiqueta->hide();
    auto* area = new QScrollArea(&caja);
    area->setObjectName(QStringLiteral("informacion_desplazable"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(copia);
    area->setFixedSize(ancho + area->verticalScrollBar()->sizeHint().width(), limite);
    rejilla->addWidget(area, fila, columna, filas, columnas);
}

}  // namespace

void Ventana::mostrarInformacion(const QString& titulo, const QString& texto) {
    // As Qt's about box: the window's icon at 64 px, the text, a single OK button.
    QMessageBox caja(QMessageBox::NoIcon, titulo, texto, QMessageBox::Ok, this);
    const QIcon icono = windowIcon();
    caja.setIconPixmap(icono.pixmap(icono.actualSize(QSize(64, 64))));
    desplazarTextoLargo(caja, this);
    caja.exec();
}

void Ventana::archiMan() {
    // Absolute and normalised, with the platform's own separators. A missing file or a desktop
    // with no PDF viewer would otherwise leave the menu doing nothing visible: the box names
    // the file, so the user can open it by hand or install a viewer.
    const QString archivo = textos::ingles(idioma) ? kManualFileEn : kManualFile;
    const QString ruta = QDir::toNativeSeparators(QDir::cleanPath(kvapp::archivoDeDatos(archivo)));
    if (!QFileInfo::exists(ruta)) {
        avisoArchivo(tr("Manual de usuario"), tr("No se encontró el manual de usuario:\n%1").arg(ruta));
        return;
    }
    if (!abrirDocumento(ruta))
        avisoArchivo(tr("Manual de usuario"),
                     tr("Ningún programa pudo abrir el manual de usuario:\n%1\n\n"
                        "Instale un visor de PDF o abra el archivo desde su carpeta.")
                         .arg(ruta));
}

bool Ventana::abrirDocumento(const QString& nativePath) {
    if (!hayVisorPdf()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(nativePath)));
}
