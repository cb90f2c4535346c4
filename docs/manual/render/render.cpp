// render-manual SOURCE.html OUTPUT.pdf
// Lays out the manual's HTML on A4 pages (2 cm margins, page numbers at the foot) and writes a
// PDF. Pictures are found relative to the source's folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render-manual SOURCE.html OUTPUT.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString html = QString::fromUtf8(source.readAll());
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();

    // print() lays out a copy of the document, which finds pictures from the working directory.
    QDir::setCurrent(QFileInfo(source).absolutePath());
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absolutePath() + QLatin1Char('/')));
    doc.setHtml(html);

    QPdfWriter pdf(output);
    pdf.setTitle(QStringLiteral("Korvel-Vistrel 2.1 - Manual de usuario"));
    pdf.setCreator(QStringLiteral("Korvel-Vistrel"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    // An unpaginated document is broken into pages by print(), which keeps a 2 cm margin
    // and prints the page number at the foot of every page.
    doc.print(&pdf);
    return 0;
}
