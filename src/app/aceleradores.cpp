// SPDX-License-Identifier: GPL-3.0-or-later
#include "aceleradores.h"

namespace kvapp {

namespace {

// The position of the text's own access key, or -1 ("&&" is a literal ampersand).
int aceleradorPropio(const QString& t) {
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != QLatin1Char('&')) continue;
        if (t[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

int elegir(const QString& t, const QSet<QChar>& ocupadas) {
    auto libre = [&](int i) { return t[i].isLetterOrNumber() && !ocupadas.contains(t[i].toLower()); };
    for (int i = 0; i < t.size(); ++i)
        if ((i == 0 || !t[i - 1].isLetterOrNumber()) && libre(i)) return i;
    for (int i = 0; i < t.size(); ++i)
        if (libre(i)) return i;
    return -1;
}

}  // namespace

QStringList conAceleradores(const QStringList& textos, QSet<QChar>& ocupadas) {
    // Own keys are reserved first, so a later text never takes them.
    for (const QString& t : textos) {
        const int i = aceleradorPropio(t);
        if (i >= 0) ocupadas.insert(t[i].toLower());
    }
    QStringList salida;
    for (const QString& t : textos) {
        if (aceleradorPropio(t) >= 0 || t.trimmed().isEmpty()) {
            salida << t;
            continue;
        }
        const int i = elegir(t, ocupadas);
        if (i < 0) {
            salida << t;
            continue;
        }
        ocupadas.insert(t[i].toLower());
        salida << t.left(i) + QLatin1Char('&') + t.mid(i);
    }
    return salida;
}

QString sinAcelerador(QString texto) {
    const int i = aceleradorPropio(texto);
    if (i >= 0) texto.remove(i - 1, 1);
    return texto;
}

}  // namespace kvapp
