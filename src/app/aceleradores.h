// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Access keys (Alt+letter) for a group of texts shown together: one menu bar, one menu, one
// tab's buttons. The tabled texts carry none; they are added when the texts are written.

#include <QSet>
#include <QString>
#include <QStringList>

namespace kvapp {

// The texts with an '&' before one letter each, no letter twice in the group nor among
// `ocupadas` (lower case). A text that already has its access key keeps it; the first letter
// of a word is preferred, then any letter; a text with no free letter is left without one.
// `ocupadas` receives the letters taken.
QStringList conAceleradores(const QStringList& textos, QSet<QChar>& ocupadas);

// The text without its access-key marker, as it is shown ("&&" stays a literal "&").
QString sinAcelerador(QString texto);

}  // namespace kvapp
