// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces the result tabs built in code (Design, Viscoelastic) share: how they show a
// number and a unit, their bold section titles, and the layout that keeps a side panel's
// controls all visible on a short screen.

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QString>
#include <QStyle>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>

#include "prony_export.h"

namespace kvapp {

// Six significant digits, the C locale's point whatever the system locale.
inline QString numeroCorto(double v) { return QString::number(v, 'g', 6); }

// "psi" or "MPa": the modulus unit of a solve.
inline QString unidadModulo(kv::Units u) { return QString::fromStdString(kv::modulusUnitName(u)); }

// A field never narrower than `muestra` in its own font (so a larger desktop font widens it):
// the text margins, the frame on both sides and Qt's 2 px of inner margin each side, as
// QLineEdit pads, and 2 px more for the cursor.
inline void anchoMinimoPara(QLineEdit* campo, const QString& muestra) {
    const QMargins texto = campo->textMargins();
    const int marco = 2 * campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, campo) + 4;
    campo->setMinimumWidth(campo->fontMetrics().horizontalAdvance(muestra) + texto.left() + texto.right() + marco + 2);
}

// A bold section title.
inline QLabel* tituloSeccion(QWidget* padre) {
    auto* l = new QLabel(padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Groups of controls stacked in one column while the height holds them all at their smallest;
// on a shorter panel they flow, in order, into as many side-by-side columns as the height needs
// (a 1920x1080 screen at 200 % leaves some 400 logical px for a tab's content). The column
// count follows the height last given, so the layout asks its parent for that many columns'
// width. Made for a panel beside something that takes the rest of the width (a plot, a
// table): its height must not depend on its width.
class Columnas final : public QLayout {
public:
    explicit Columnas(QWidget* padre = nullptr, int hueco = 12) : QLayout(padre), hueco_(hueco) {}
    ~Columnas() override {
        while (QLayoutItem* i = takeAt(0)) delete i;
    }
    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return items_.size(); }
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override {
        Qt::Orientations o;
        for (QLayoutItem* i : items_) o |= i->expandingDirections();
        return o;
    }
    QSize sizeHint() const override { return medida(false); }
    QSize minimumSize() const override { return medida(true); }
    // A picture that shows at the foot of the last column where there is room left for it, and
    // otherwise gives way to the controls (it never opens a column of its own).
    void anadirOpcional(QWidget* w) {
        addWidget(w);
        opcionales_.append(w);
    }
    // How many columns the groups take at the height last given.
    int columnas() const { return repartir(alto_).size(); }

    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        const int antes = columnas();
        alto_ = r.height();
        ancho_ = r.width() - contentsMargins().left() - contentsMargins().right();
        const QVector<QVector<QLayoutItem*>> cols = repartir(alto_);
        // Another column count asks for another width: the parent lays out again.
        // (A panel laid out before its tab was first shown counts as hidden: its parent's
        // layout is told directly.)
        if (cols.size() != antes)
            if (QWidget* w = parentWidget()) {
                w->updateGeometry();
                if (QWidget* p = w->parentWidget(); p && p->layout()) p->layout()->invalidate();
            }
        const QRect c = r.marginsRemoved(contentsMargins());
        const int n = cols.size();
        QVector<int> minimo(n), pide(n);
        int sobra = c.width() - (n - 1) * hueco_;
        for (int k = 0; k < n; ++k) {
            for (QLayoutItem* i : cols[k]) {
                minimo[k] = std::max(minimo[k], i->minimumSize().width());
                pide[k] = std::max(pide[k], i->sizeHint().width());
            }
            pide[k] = std::max(pide[k], minimo[k]);
            sobra -= minimo[k];
        }
        // Each column its minimum, then toward its preferred width, then an equal share.
        int falta = 0;
        for (int k = 0; k < n; ++k) falta += pide[k] - minimo[k];
        QVector<int> ancho = minimo;
        for (int k = 0; k < n; ++k) {
            const int mas = falta > 0 ? int(qint64(std::max(sobra, 0)) * (pide[k] - minimo[k]) / falta) : 0;
            ancho[k] += std::min(mas, pide[k] - minimo[k]);
        }
        int resto = c.width() - (n - 1) * hueco_;
        for (int a : ancho) resto -= a;
        for (int k = 0; k < n && resto > 0; ++k) ancho[k] += resto / (n - k), resto -= resto / (n - k);
        int x = c.left(), libre = 0;
        for (int k = 0; k < n; ++k) {
            libre = colocarColumna(cols[k], QRect(x, c.top(), ancho[k], c.height()));
            x += ancho[k] + hueco_;
        }
        const QRect ultima(x - hueco_ - ancho[n - 1], c.top(), ancho[n - 1], c.height());
        int abajo = ultima.bottom() + 1;
        for (int k = opcionales_.size() - 1; k >= 0; --k) {
            QWidget* w = opcionales_[k];
            const int h = w->sizeHint().height();
            const bool cabe = libre >= h + espacio();
            if (w->isHidden() == cabe) w->setVisible(cabe);  // only on a change: no layout loop
            if (!cabe) continue;
            abajo -= h;
            libre -= h + espacio();
            w->setGeometry(QRect(ultima.left(), abajo, ultima.width(), h));
            abajo -= espacio();
        }
    }

private:
    int espacio() const { return spacing() >= 0 ? spacing() : 6; }

    // A group's height, smallest or preferred, its wrapped labels at `ancho` (the column it is
    // being placed in), else at the width the group was given; before it was placed, as wide as
    // the panel (a narrower first guess would ask for more columns, which would keep the
    // columns narrow).
    int altoDe(const QLayoutItem* i, bool minimo, int ancho = 0) const {
        int a = minimo ? i->minimumSize().height() : std::max(i->sizeHint().height(), i->minimumSize().height());
        if (i->hasHeightForWidth()) {
            const int w = ancho > 0                 ? ancho
                          : i->geometry().width() > 0 ? i->geometry().width()
                          : ancho_ > 0               ? std::min(ancho_, i->maximumSize().width())
                                                     : i->sizeHint().width();
            a = std::max(a, i->heightForWidth(w));
        }
        return a;
    }

    // The visible groups in order, a new column opened where the next one would pass the
    // height at its smallest; one column while no height was given yet.
    QVector<QVector<QLayoutItem*>> repartir(int alto) const {
        const QMargins m = contentsMargins();
        const int h = alto - m.top() - m.bottom();
        QVector<QVector<QLayoutItem*>> cols(1);
        int usado = 0;
        for (QLayoutItem* i : items_) {
            if (i->isEmpty() || opcionales_.contains(i->widget())) continue;
            const int a = altoDe(i, true);
            if (!cols.last().isEmpty() && usado + espacio() + a > h) {
                cols.append(QVector<QLayoutItem*>());
                usado = a;
            } else {
                usado += cols.last().isEmpty() ? a : espacio() + a;
            }
            cols.last().append(i);
        }
        return cols;
    }

    QSize medida(bool minimo) const {
        int ancho = 0, alto = 0;
        const QVector<QVector<QLayoutItem*>> cols = repartir(alto_);
        for (const QVector<QLayoutItem*>& col : cols) {
            int w = 0, h = 0;
            for (QLayoutItem* i : col) {
                // Side by side, the columns ask for no more than their smallest width: the plot
                // or table beside the panel keeps the rest.
                const QSize s = minimo || cols.size() > 1 ? i->minimumSize()
                                                          : i->sizeHint().expandedTo(i->minimumSize());
                w = std::max(w, s.width());
                h += altoDe(i, minimo) + (h > 0 ? espacio() : 0);
            }
            ancho += w;
            alto = std::max(alto, h);
        }
        ancho += (cols.size() - 1) * hueco_;
        const QMargins m = contentsMargins();
        return QSize(ancho + m.left() + m.right(), alto + m.top() + m.bottom());
    }

    // Each group its smallest height, then toward its preferred one; what is left goes to the
    // groups that grow (a table, a stretch), or stays below the last. Returns the height left
    // below the last group that nothing needs.
    int colocarColumna(const QVector<QLayoutItem*>& col, const QRect& r) {
        const int n = col.size();
        QVector<int> altos(n), pide(n);
        int sobra = r.height() - (n - 1) * espacio(), falta = 0, crecen = 0;
        for (int k = 0; k < n; ++k) {
            altos[k] = altoDe(col[k], true, r.width());
            pide[k] = altoDe(col[k], false, r.width());
            sobra -= altos[k];
            falta += std::max(0, pide[k] - altos[k]);
            if (col[k]->expandingDirections() & Qt::Vertical) ++crecen;
        }
        if (sobra > 0 && falta > 0) {
            const int dar = std::min(sobra, falta);
            for (int k = 0; k < n; ++k) {
                const int mas = int(qint64(dar) * std::max(0, pide[k] - altos[k]) / falta);
                altos[k] += mas;
                sobra -= mas;
            }
        }
        for (int k = 0; k < n && sobra > 0 && crecen > 0; ++k) {
            if (!(col[k]->expandingDirections() & Qt::Vertical)) continue;
            const int mas = std::min(sobra / crecen, col[k]->maximumSize().height() - altos[k]);
            altos[k] += std::max(mas, 0);
            sobra -= std::max(mas, 0);
            --crecen;
        }
        int y = r.top(), libre = r.height();
        for (int k = 0; k < n; ++k) {
            col[k]->setGeometry(QRect(r.left(), y, r.width(), altos[k]));
            y += altos[k] + espacio();
            const bool crece = col[k]->expandingDirections() & Qt::Vertical;
            libre = crece ? std::max(0, altos[k] - altoDe(col[k], true, r.width())) : r.bottom() + 1 - y + espacio();
        }
        return libre;
    }

    QList<QLayoutItem*> items_;
    QList<QWidget*> opcionales_;
    int hueco_;                      // px between columns
    int alto_ = QWIDGETSIZE_MAX;     // the height last given
    int ancho_ = 0;                  // and the width, margins off
};

// A group of a Columnas panel: a widget of its own holding `items` (widgets, layouts and
// spacers taken from another layout) one under the other, with no margin.
inline QWidget* grupo(QWidget* padre, const QList<QLayoutItem*>& items, int espacio) {
    auto* g = new QWidget(padre);
    auto* v = new QVBoxLayout(g);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(espacio);
    for (QLayoutItem* i : items) {
        if (QWidget* w = i->widget()) {
            v->addWidget(w);
            delete i;
        } else if (QLayout* l = i->layout()) {
            l->setParent(nullptr);
            v->addLayout(l);
        } else {
            v->addItem(i);
        }
    }
    return g;
}

// A side panel of the form, built as one column in a scroll area, becomes a Columnas panel in
// the scroll area's place: `inicios` are the widgets or layouts, in the panel's vertical layout,
// that open a group. The panel keeps its widgets, names and order; nothing scrolls.
// A group opened by one of `opcionales` (a row of logos) shows only where there is room left.
inline QWidget* panelEnColumnas(QScrollArea* area, const QList<QObject*>& inicios,
                                const QList<QObject*>& opcionales = {}) {
    QWidget* panel = area->takeWidget();
    auto* viejo = qobject_cast<QBoxLayout*>(panel->layout());
    const int espacio = viejo->spacing() >= 0 ? viejo->spacing() : 6;
    QList<QList<QLayoutItem*>> partes;
    QList<bool> opcional;
    while (QLayoutItem* i = viejo->takeAt(0)) {
        QObject* cual = i->widget() ? static_cast<QObject*>(i->widget()) : i->layout();
        const bool abre = cual && (inicios.contains(cual) || opcionales.contains(cual));
        if (partes.isEmpty() || abre) {
            partes.append(QList<QLayoutItem*>());
            opcional.append(cual && opcionales.contains(cual));
        }
        partes.last().append(i);
    }
    // The old layout's sub-layouts are its QObject children: kept out of its deletion.
    for (const QList<QLayoutItem*>& parte : partes)
        for (QLayoutItem* i : parte)
            if (QLayout* l = i->layout()) l->setParent(nullptr);
    delete viejo;
    auto* columnas = new Columnas(panel);
    columnas->setContentsMargins(0, 0, 0, 0);
    columnas->setSpacing(espacio);
    const int maximo = panel->maximumWidth();
    for (int k = 0; k < partes.size(); ++k) {
        QWidget* g = grupo(panel, partes[k], espacio);
        g->setMaximumWidth(maximo);  // a column no wider than the panel was
        if (opcional[k])
            columnas->anadirOpcional(g);
        else
            columnas->addWidget(g);
    }
    panel->setMinimumSize(0, 0);
    panel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QLayout* fuera = area->parentWidget() ? area->parentWidget()->layout() : nullptr) {
        delete fuera->replaceWidget(area, panel);
    }
    // The scroll area's place among the tab's children too: the tab's buttons get their access
    // keys in that order.
    panel->stackUnder(area);
    panel->show();  // hidden when the scroll area let it go
    area->deleteLater();
    area->hide();
    return panel;
}

}  // namespace kvapp
