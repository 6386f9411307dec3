#pragma once

#include <QString>

#include <ostream>

// Readable QString values in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// And in the messages streamed after an assertion.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
