#pragma once

#include <QByteArray>
#include <QString>

namespace vexo::startup {

// Russian text for a database server status code; empty when the code is not known.
QString errorTextForCode(long statusCode);

// The table as compiled in: "code<TAB>text" lines in UTF-8, "#" comments.
QByteArray errorTextsData();

}  // namespace vexo::startup
