// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's refusals worded in the window's language (translation context "Errores",
// Spanish source texts), from the reason code, row, column and number: nothing is parsed
// back from the engine's English.

#include <QString>

#include <exception>

#include "refusal.h"

namespace errores {

// idioma: the window's language code ("Es", "In").
QString textoRechazo(const kv::Refusal& rechazo, const QString& idioma);

// A refusal of the engine in the window's language; any other failure as its own text.
QString textoFallo(const std::exception& e, const QString& idioma);

}  // namespace errores
