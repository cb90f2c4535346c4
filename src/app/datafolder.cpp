// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kvapp {

QStringList carpetasDeDatos() {
    QStringList carpetas;
    const QString pedida = qEnvironmentVariable(kVariableCarpetaDatos);
    if (!pedida.isEmpty()) carpetas << QDir::cleanPath(QDir::current().absoluteFilePath(pedida));
    // Only once an application object exists does Qt know where the executable lies; before
    // that (no caller of the window does so) the working folder is all there is.
    if (QCoreApplication::instance()) {
        const QDir exe(QCoreApplication::applicationDirPath());
        carpetas << exe.absolutePath()
                 << QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/korvel-vistrel")));
    } else if (carpetas.isEmpty()) {
        carpetas << QDir::currentPath();
    }
    carpetas.removeDuplicates();
    return carpetas;
}

QString archivoDeDatos(const QString& nombre) {
    const QStringList carpetas = carpetasDeDatos();
    for (const QString& carpeta : carpetas) {
        const QFileInfo archivo(QDir(carpeta), nombre);
        if (archivo.isFile()) return archivo.absoluteFilePath();
    }
    return QDir(carpetas.first()).absoluteFilePath(nombre);
}

}  // namespace kvapp
