#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::consolidation {

// The rows of a query in the shared transaction, every field as text ("" for null).
std::vector<QStringList> queryRows(data::TfDM& dm, const QString& sql);
// The first field of every row.
QStringList queryColumn(data::TfDM& dm, const QString& sql);

}  // namespace vexo::consolidation
