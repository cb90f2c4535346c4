// SPDX-License-Identifier: GPL-3.0-or-later
// render-manual SOURCE.html OUTPUT.pdf
// Lays out the manual's HTML on A4 pages (2 cm margins, page numbers at the foot) and writes a
// PDF. Pictures and manual.css are found relative to the source's folder.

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
    // One style sheet for every language's manual, beside the sources.
    QFile css(QFileInfo(source).absolutePath() + QStringLiteral("/manual.css"));
    if (!css.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(css.fileName()));
        return 1;
    }
    doc.setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    doc.setHtml(html);

    QPdfWriter pdf(output);
    // The document's own <title>, so each language's PDF carries its own.
    pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    pdf.setCreator(QStringLiteral("Korvel-Vistrel"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    // An unpaginated document is broken into pages by print(), which keeps a 2 cm margin
    // and prints the page number at the foot of every page.
    doc.print(&pdf);
    return 0;
}
