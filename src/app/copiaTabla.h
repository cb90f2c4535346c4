// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Table cells for the clipboard as spreadsheets take them: tab-separated rows in the dialect
// of clipboard.h, from a selection or from a whole table under its headers.

#include <QString>
#include <optional>

class QTableWidget;

namespace kvapp {

// The bounding box of every selected cell; cells inside the box that are not selected give
// empty fields. None when nothing is selected.
// With comaDecimal, numbers go with a decimal comma (the menu setting for decimal-comma
// spreadsheets).
std::optional<QString> textoSeleccion(const QTableWidget* tabla, bool comaDecimal = false);
// Every cell under a row of the column headers (a line break in a header becomes a space).
QString textoTabla(const QTableWidget* tabla, bool comaDecimal = false);

}  // namespace kvapp
