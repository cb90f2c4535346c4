// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every result tab of the window offers, so the window keeps them in one list and reaches
// them in a loop after a solve, a change of the project and a language switch, never by name.
// A new tab implements this, is built in its own Ventana_*.cpp and is appended to the list.

#include <QString>

class QWidget;
namespace kv {
struct Solution;
struct Project;
}  // namespace kv

namespace kvapp {

class PestanaResultado {
public:
    virtual ~PestanaResultado() = default;

    // The page in the window's tab widget.
    virtual QWidget* pagina() = 0;
    // The tab's caption in the language ("Es" or "In").
    virtual QString rotuloPestana(const QString& idioma) const = 0;
    // The last solve of the mixture shown (null before the first, or once it is gone), after
    // every solve and on a language switch. A tab that shows no single solve ignores it.
    virtual void mostrar(const kv::Solution* s, const QString& idioma) = 0;
    // The project as the window now holds it (`actual`: the mixture shown), after a solve, an
    // edit of the mixture list or a change of mixture. Tabs about one mixture ignore it.
    virtual void mostrarProyecto(const kv::Project& p, int actual, const QString& idioma) {
        (void)p;
        (void)actual;
        (void)idioma;
    }
    // The fixed texts in the language; what is shown stays.
    virtual void traducir(const QString& idioma) = 0;
};

}  // namespace kvapp
