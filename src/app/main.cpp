// SPDX-License-Identifier: GPL-3.0-or-later
// Korvel-Vistrel: one window, built from the form found beside the program, until the user
// confirms the exit. Data files named on the line (a file manager's "Open with") are loaded
// once the window shows.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#ifdef KV_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "Ventana.h"

namespace {

// --help and --version are answered before any window system is touched, so both work on a
// machine without a display (the manual pages are made from them). Anything else on the line
// is left to QApplication (-platform, -style, ...).
void answerInformationOptions(int argc, char* argv[]) {
    // Only a line that may ask for them pays for the parser and its application object.
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i)
        for (const char* o : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], o) == 0) asked = true;
    if (!asked) return;
    QCoreApplication probe(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Korvel-Vistrel: dynamic modulus master curves of asphalt mixtures. Fits the sigmoidal\n"
        "master curve with an Arrhenius or Williams-Landel-Ferry shift to laboratory\n"
        "measurements (temperature, frequency, |E*|, phase angle), judges the fit against\n"
        "AASHTO R 62 and checks the data in Black-space and Cole-Cole diagrams.\n"
        "The window reads its form, pictures and manual from the program's folder, else from\n"
        "../share/korvel-vistrel beside it; a folder named in KORVEL_VISTREL_DATA_DIR is\n"
        "searched first."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Data file (CSV) to load at start, as \"Cargar datos\" does. "
                                                "The window holds one data set: of several files, "
                                                "the first is loaded."),
                                 QStringLiteral("[FILE...]"));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.parse(probe.arguments());  // unknown options are Qt's own: not an error here
    if (parser.isSet(version)) {
        std::printf("korvel-vistrel %s\n", KV_VERSION);
        std::exit(0);
    }
    if (parser.isSet(help)) parser.showHelp(0);
}

// The data files on the line, once QApplication has taken its own options (-platform, -style,
// ...) out of it. Any other word beginning with '-' is an option this program does not have:
// it is named on standard error and skipped, as Qt's unknown options always were; after "--"
// every word is a file.
QStringList archivosDeLaLinea(const QStringList& argumentos) {
    QStringList archivos;
    bool soloArchivos = false;
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (!soloArchivos && a == QLatin1String("--")) {
            soloArchivos = true;
        } else if (!soloArchivos && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            std::fprintf(stderr, "korvel-vistrel: unknown option %s ignored\n", qPrintable(a));
        } else if (!a.isEmpty()) {
            archivos << a;
        }
    }
    return archivos;
}

}  // namespace

int main(int argc, char* argv[]) {
    answerInformationOptions(argc, argv);
#ifdef KV_HAVE_FONTCONFIG
    // The first text the form lays out makes Qt read the font configuration and caches, some
    // tens of milliseconds. Read them on another core while the application connects to the
    // display; Qt's own initialisation then finds them loaded.
    std::thread fuentes([] { FcInit(); });
#endif
    // Sizes in device-independent pixels on high-density screens, and pictures drawn from their
    // @2x files there; both must be set before the application object exists.
    // Every widget here paints with the raster engine; none needs OpenGL. Without this, the X11
    // platform loads its GLX integration when the first window is created, and with it the
    // Mesa driver and LLVM: most of the time to the first mapped window and several MiB.
    // A value set by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    // QApplication has just set every locale category from the desktop's (es_ES, de_DE, ...),
    // and the C library and the workbook library print numbers through LC_NUMERIC: under a
    // decimal-comma locale the workbook's XML would hold "15,48" and LibreOffice would read 15.
    // Texts, dates and sorting keep the desktop's locale; numbers are written with a point.
    std::setlocale(LC_NUMERIC, "C");
#ifdef KV_HAVE_FONTCONFIG
    fuentes.join();
#endif
    std::unique_ptr<Ventana> ventana;
    try {
        ventana = std::make_unique<Ventana>();
    } catch (const std::exception& e) {
        // Nothing has been shown yet: one line saying what is missing, and a failure status.
        std::fprintf(stderr, "korvel-vistrel: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "korvel-vistrel: the main window could not be built\n");
        return 1;
    }
    ventana->show();
    // After the first events, so that a warning or the unit question sits over a shown window.
    const QStringList archivos = archivosDeLaLinea(QCoreApplication::arguments());
    if (!archivos.isEmpty())
        QTimer::singleShot(0, ventana.get(), [&ventana, archivos] { ventana->abrirArchivos(archivos); });
    app.exec();
    return 0;
}
