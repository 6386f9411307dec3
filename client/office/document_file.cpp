/*
 * Writes a byte buffer to a file and reports any failure as an OfficeError carrying the path and
 * the system's reason.
 */
#include "document_file.h"

#include "office_error.h"

#include <QFile>

namespace vexo::office {

void writeDocumentFile(const QString& path, std::string_view bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw OfficeError(path, file.errorString());
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        // The reason is read before close and remove, since those calls can set a new error
        // string.
        const QString reason = file.errorString();
        file.close();
        file.remove();
        throw OfficeError(path, reason);
    }
}

}  // namespace vexo::office
