// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window's data files (form, icon, pictures, manual, notices) are found: beside the
// executable (a Windows folder, a build's bin/), then ../share/korvel-vistrel beside it (an
// installed tree). The working folder is not searched: a launcher starts the program in $HOME,
// and a stray GUI.ui there must not replace the installed form. A folder named in
// KORVEL_VISTREL_DATA_DIR (relative to the working folder; "." for the working folder itself)
// is searched before the others, for an edited copy of the form or pictures.

#include <QString>
#include <QStringList>

namespace kvapp {

// The environment variable that names an extra data folder, searched first.
inline constexpr const char* kVariableCarpetaDatos = "KORVEL_VISTREL_DATA_DIR";

// The folders searched, in order, as absolute paths.
QStringList carpetasDeDatos();

// The first existing file of that name in those folders; when none holds it, its path in the
// first folder searched, so that a message about it names the place the user looks first.
QString archivoDeDatos(const QString& nombre);

}  // namespace kvapp
