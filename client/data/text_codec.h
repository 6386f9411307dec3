#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vexo::data {

// The database and every file for people or other installations speak
// Windows-1251; the program speaks QString. These two functions are the border.
QString fromCp1251(std::string_view bytes);
// Text going into the database or a file. A character without a Windows-1251
// form is refused (AppError naming it): nothing is stored changed.
std::string toCp1251(const QString& text);
// The Windows-1251 byte of one character; -1 when it has none.
int cp1251Byte(char16_t unicode);
// The same for what must never fail (a line of the error log): such a
// character becomes '?', and ok tells whether any did.
std::string toCp1251(const QString& text, bool* ok);

}  // namespace vexo::data
