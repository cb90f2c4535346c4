// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces the result tabs built in code (Design, Viscoelastic) share: how they show a
// number and a unit, and their bold section titles.

#include <QFont>
#include <QLabel>
#include <QScrollArea>
#include <QString>

#include "prony_export.h"

namespace kvapp {

// Six significant digits, the C locale's point whatever the system locale.
inline QString numeroCorto(double v) { return QString::number(v, 'g', 6); }

// "psi" or "MPa": the modulus unit of a solve.
inline QString unidadModulo(kv::Units u) { return QString::fromStdString(kv::modulusUnitName(u)); }

// A bold section title.
inline QLabel* tituloSeccion(QWidget* padre) {
    auto* l = new QLabel(padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The tab's content in a frameless scroll area: on a short screen (1920x1080 at 200 %, 540
// logical px) the content keeps its minimum height and scrolls, where a squeezed layout would
// draw its buttons over its tables. Wider than the minimum it fills the tab as before.
inline QScrollArea* desplazable(QWidget* contenido, QWidget* padre) {
    auto* area = new QScrollArea(padre);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contenido);
    // setWidget() paints the content's background; the tab's own shows through instead.
    contenido->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

}  // namespace kvapp
