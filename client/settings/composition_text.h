#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vexo::data {
class Dataset;
}

namespace vexo::settings {

// A composition (KODIF.A3) is a run of four-character member codes.
inline constexpr int kMemberCodeLength = 4;
QStringList compositionMembers(const QString& a3);

// "Состав свода: " and the names of the members found, each followed by
// "; ", the last "; " made a "."; members without a name are left out.
// nameOf gives a null string for a code it does not know.
QString compositionText(const QString& a3, const std::function<QString(const QString&)>& nameOf);
// The same with the names taken from a codifier dataset by C (B, or B1
// with full names).
QString compositionText(const QString& a3, const data::Dataset& codifier, bool fullNames);

}  // namespace vexo::settings
