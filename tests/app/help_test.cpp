// SPDX-License-Identifier: GPL-3.0-or-later
// Help through the real window: the quick guide byte for byte in both languages, the About
// box, the box Qt shows for them, the manual in the window's language handed to the desktop, and
// the box naming it when nothing opens it.

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "harness.h"

namespace {

// The guides as UTF-8 bytes. The English one indents with no-break spaces (C2 A0).
const QByteArray kGuiaEs =
    "Gu\xC3\xAD"
    "a r\xC3\xA1pida Korvel-Vistrel\n"
    "\n"
    "Programa para el c\xC3\xA1lculo de curva maestra de modulo din\xC3\xA1mico para mezcla asf\xC3\xA1ltica "
    "mediante la curva sigmoidal ajustada con los c\xC3\xA1lculos de Arrhenius y Williams-Landel-Ferry\n"
    "\n"
    "1. Entrada de datos por 3 m\xC3\xA9todos:\n"
    "      1.1. Digitando los datos en la tabla \n"
    "      1.2. Copiando y pegando de Excel\n"
    "      1.3. Usando el documento: \"archivo base\" (ver la pesta\xC3\xB1"
    "a \"Archivo para carga de datos\"), "
    "guardarlo y cargarlo utilizando el bot\xC3\xB3n \"Cargar datos\"\n"
    "        \n"
    "2. Pasos para resolver:\n"
    "        2.1. Con los datos de la tabla y temperatura utilizar el bot\xC3\xB3n \"Resolver\"\n"
    "        2.2. En la pesta\xC3\xB1"
    "a de soluci\xC3\xB3n ingresar el valor de frecuencia requerido para "
    "encontrar el m\xC3\xB3"
    "dulo\n"
    "        2.3. Guardar el gr\xC3\xA1"
    "fico con el bot\xC3\xB3n de \"Disquete\"\n"
    "        2.4. Guardar los datos con el bot\xC3\xB3n \"Pasar a csv\"\n"
    "        \n"
    "3. Datos no aceptables\n"
    "        3.1. En caso de que el valor de \"R2\" o \"Se/Sy\" salgan en rojo, significa que los valores "
    "no son recomendados por la norma: AASHTO R 62-13 (2021)\n"
    "        3.2. Revisar los valores ingresados al programa\n"
    "        \n"
    "*El programa usa punto decimal        \n";

#define NB6 "\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0"
#define NB8 NB6 "\xC2\xA0\xC2\xA0"
const QByteArray kGuiaIn =
    "Korvel-Vistrel Quick Guide\n"
    "\n"
    "Program for the calculation of dynamic modulus master curve for asphalt mix using the sigmoidal "
    "curve adjusted with Arrhenius and Williams-Landel-Ferry calculations\n"
    "\n"
    "1. Input data by 3 methods:\n" NB6 " 1.1. Typing the data in the table\n" NB6
    " 1.2. Copying and pasting from Excel\n" NB6
    " 1.3. Using the document: \"base file\" (see the tab \"File for data loading\"), save it and "
    "load it using the \"Load data\" button\n"
    "       \n"
    "2. Steps to solve:\n" NB8
    " 2.1. With the data of the table and temperature use the \"Solve\" button\n" NB8
    " 2.2. In the solution tab enter the frequency value required to find the modulus\n" NB8
    " 2.3. Save the graph with the \"Diskette\" button\n" NB8
    " 2.4. Save the data with the \"Export data to csv\" button\n" NB8
    "\n"
    "3. Unacceptable data\n" NB8
    " 3.1. In case the \"R2\" or \"Se/Sy\" value comes out in red it means the values are not "
    "recommended by the standard practice: AASHTO R 62-13 (2021)\n" NB8
    " 3.2. Review the input data\n"
    "         \n"
    "* The program uses decimal point\n";
#undef NB8
#undef NB6

struct Shown {
    QString title;
    QString text;
};

class Probe : public VentanaPruebaBase {
public:
    using VentanaPruebaBase::aboutButton;
    using VentanaPruebaBase::aGuia;
    using VentanaPruebaBase::aMan;
    using VentanaPruebaBase::toolButton;
    QList<Shown> shown;
    QStringList opened;

protected:
    bool abrirDocumento(const QString& nativePath) override {
        opened << nativePath;
        return false;  // as if nothing could open it
    }

private:
    void mostrarInformacion(const QString& titulo, const QString& texto) override {
        shown << Shown{titulo, texto};
    }
};

// Stands in for the desktop's viewer: QDesktopServices hands it every file URL.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertos;
public slots:
    void abrir(const QUrl& url) { abiertos << url; }
};

// A stand-in xdg-mime first on PATH, answering "query default application/pdf" with `answer`
// (empty: no PDF viewer registered) and exit status `status`. PATH is restored on destruction.
class FakeXdgMime {
public:
    FakeXdgMime(const QByteArray& answer, int status) : path_(qgetenv("PATH")) {
        QFile script(dir_.path() + QStringLiteral("/xdg-mime"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s' '" + answer + "'\nexit " + QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + path_);
    }
    ~FakeXdgMime() { qputenv("PATH", path_); }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

// Hands the manual to the real QDesktopServices (the harness answers for it otherwise).
class DesktopProbe : public VentanaPruebaBase {
protected:
    bool abrirDocumento(const QString& nativePath) override { return Ventana::abrirDocumento(nativePath); }
};

// Leaves the box Qt shows alone, to look at the real thing.
class RealBoxProbe : public Ventana {};

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

    AlmacenTemporal config_;

private slots:
    void quickGuideByLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("Spanish") << false << QStringLiteral("Información") << kGuiaEs;
        QTest::newRow("English") << true << QStringLiteral("Information") << kGuiaIn;
    }
    // The menu action and the tool button show the same guide, byte for byte.
    void quickGuideByLanguage() {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QByteArray, text);
        Probe w;
        english ? w.idIng() : w.idEsp();
        w.aGuia->trigger();
        w.toolButton->click();
        QCOMPARE(w.shown.size(), 2);
        for (const Shown& s : w.shown) {
            QCOMPARE(s.title, title);
            QCOMPARE(s.text.toUtf8(), text);
            QCOMPARE(s.text.count(QLatin1Char('\n')), 20);
        }
    }

    // The About box: one Spanish rich text under "Información", whatever the language.
    void aboutIsSpanishRichText() {
        Probe w;
        w.idEsp();
        w.aboutButton->trigger();
        w.idIng();
        w.aboutButton->trigger();
        QCOMPARE(w.shown.size(), 2);
        QCOMPARE(w.shown[0].title, QStringLiteral("Información"));
        QCOMPARE(w.shown[1].title, QStringLiteral("Información"));
        QCOMPARE(w.shown[1].text, w.shown[0].text);
        const QString t = w.shown[0].text;
        QVERIFY(Qt::mightBeRichText(t));
        QVERIFY(t.contains(QLatin1String("<b>Korvel-Vistrel</b>")));
        QVERIFY(t.contains(QLatin1String("2.1-rc.2")));
        // The sections in their order: product, developers, rights, disclaimer, contact.
        int last = -1;
        for (const char* heading : {"2.1-rc.2", "Desarrollado por:", "Aviso de derechos:",
                                    "Descargo de responsabilidad:", "Contacto:"}) {
            const int at = t.indexOf(QString::fromUtf8(heading));
            QVERIFY2(at > last, heading);
            last = at;
        }
        // The rights say GPL-3.0-or-later in both languages and link to the licence and the
        // third-party notices, which lie beside the form.
        QVERIFY(t.contains(QLatin1String("GPL-3.0-or-later")));
        QVERIFY(t.contains(QString::fromUtf8("versión 3 o (a su elección) cualquier versión posterior")));
        QVERIFY(t.contains(QLatin1String("either version 3 of the License, or (at your option) any later")));
        for (const char* file : {"LICENSE", "THIRD-PARTY-NOTICES.txt"}) {
            const QRegularExpression href(
                QStringLiteral("href=\"(file://[^\"]*/%1)\"").arg(QLatin1String(file)));
            const QRegularExpressionMatch m = href.match(t);
            QVERIFY2(m.hasMatch(), file);
            QVERIFY2(QFileInfo(QUrl(m.captured(1)).toLocalFile()).isFile(), file);
        }
        // Every contact is a link of its own kind.
        for (const char* link : {"href=\"https://", "href=\"mailto:info@", "href=\"mailto:soporte@",
                                 "href=\"tel:", "href=\"fax:"})
            QVERIFY2(t.indexOf(QLatin1String(link), last) > last, link);
    }

    // The real box: Qt's about box, owned by the window, with its title and text.
    void boxBelongsToTheWindow() {
        RealBoxProbe w;
        w.idIng();
        bool seen = false, hasIcon = false;
        QWidget* parent = nullptr;
        QString title, text;
        // Answer the box from inside its own event loop; close whatever is modal so the test
        // cannot hang.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen = true;
                parent = box->parentWidget();
                title = box->windowTitle();
                text = box->text();
                hasIcon = !box->iconPixmap().isNull();
                box->accept();
            } else if (modal) {
                modal->close();
            }
        });
        w.usBas();
        QVERIFY(seen);
        QCOMPARE(parent, static_cast<QWidget*>(&w));
        QCOMPARE(title, QStringLiteral("Information"));
        QCOMPARE(text.toUtf8(), kGuiaIn);
        QCOMPARE(hasIcon, !w.windowIcon().isNull());  // the window's icon (ico1.ico)
    }

    // The manual in the window's language: an absolute, clean path in the data folder, handed
    // to the desktop through QDesktopServices every time the action is chosen. The working
    // folder plays no part: started in an empty one, the data folder's manual is still the one.
    void manualInTheWindowsLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("file");
        QTest::newRow("Spanish") << false << QStringLiteral("Manual Vistrel_v5.pdf");
        QTest::newRow("English") << true << QStringLiteral("Manual Vistrel_v5_en.pdf");
    }
    void manualInTheWindowsLanguage() {
        QFETCH(bool, english);
        QFETCH(QString, file);
        const FakeXdgMime desktop("org.example.Viewer.desktop\n", 0);
        UrlRecorder viewer;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "abrir");
        DesktopProbe w;
        english ? w.idIng() : w.idEsp();
        const QString before = QDir::currentPath();
        QTemporaryDir empty;
        QVERIFY(QDir::setCurrent(empty.path()));
        w.aMan->trigger();
        w.archiMan();
        QDir::setCurrent(before);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const QString expected =
            QDir::cleanPath(QFile::decodeName(qgetenv("KORVEL_VISTREL_DATA_DIR")) + QLatin1Char('/') + file);
        QVERIFY2(QFileInfo(expected).isFile(), qPrintable(expected));
        QCOMPARE(viewer.abiertos.size(), 2);
        for (const QUrl& u : viewer.abiertos) QCOMPARE(u.toLocalFile(), expected);
        QVERIFY(w.avisos.isEmpty());
        QCOMPARE(w.errores, 0);
    }

    // Nothing opens the manual: a box names the file, so the menu never does nothing visible.
    // The offscreen platform has no desktop services, so the real call fails here as it does
    // on a desktop with no PDF viewer. A manual missing from every data folder is named in the
    // first folder searched, without asking the desktop.
    void noViewerNamesTheFile() {
        Ventana w;
        w.idIng();
        const QString path = QDir::toNativeSeparators(QDir::cleanPath(
            QFile::decodeName(qgetenv("KORVEL_VISTREL_DATA_DIR")) + QStringLiteral("/Manual Vistrel_v5_en.pdf")));
        QWidget* parent = nullptr;
        QString text;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                parent = box->parentWidget();
                text = box->text();
                box->accept();
            } else if (modal) {
                modal->close();
            }
        });
        w.archiMan();
        QCOMPARE(parent, static_cast<QWidget*>(&w));
        QVERIFY2(text.contains(path), qPrintable(text));
    }
    // xdg-open would start and then find no viewer, with nothing to see: xdg-mime knowing no
    // program for PDF files (an empty answer, or KDE's status 4) gets the box, and the desktop
    // is not asked. An answer naming a viewer, or a failing query, leaves it to the desktop.
    void noPdfHandlerNamesTheFile_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("opened");
        QTest::newRow("no default (generic desktop)") << QByteArray() << 0 << false;
        QTest::newRow("no default (KDE)") << QByteArray() << 4 << false;
        QTest::newRow("a viewer") << QByteArray("org.example.Viewer.desktop\n") << 0 << true;
        QTest::newRow("the query failed") << QByteArray() << 2 << true;
    }
    void noPdfHandlerNamesTheFile() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(bool, opened);
        const FakeXdgMime desktop(answer, status);
        UrlRecorder viewer;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "abrir");
        DesktopProbe w;
        w.idEsp();
        w.archiMan();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(viewer.abiertos.size(), opened ? 1 : 0);
        QCOMPARE(w.avisos.size(), opened ? 0 : 1);
        if (!opened) QVERIFY2(w.avisos[0].contains(QStringLiteral("Manual Vistrel_v5.pdf")), qPrintable(w.avisos[0]));
    }

    void missingManualNamesTheFile() {
        Probe w;
        w.idEsp();
        const QByteArray carpeta = qgetenv("KORVEL_VISTREL_DATA_DIR");
        QTemporaryDir empty;
        qputenv("KORVEL_VISTREL_DATA_DIR", QFile::encodeName(empty.path()));
        w.archiMan();
        qputenv("KORVEL_VISTREL_DATA_DIR", carpeta);
        QVERIFY(w.opened.isEmpty());
        QCOMPARE(w.avisos.size(), 1);
        const QString expected =
            QDir::toNativeSeparators(QDir::cleanPath(empty.path() + QStringLiteral("/Manual Vistrel_v5.pdf")));
        QVERIFY2(w.avisos[0].contains(expected), qPrintable(w.avisos[0]));
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
