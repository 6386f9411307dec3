/*
 * Reads a zip package whole into memory with libzip and writes it back out. read keeps each file
 * entry's bytes by name and records the entry order. partNames lists the parts in that order, then
 * any later ones, with "mimetype" moved to the front. write adds the parts in that order to a
 * fresh ".part" archive and renames it over the target once zip_close succeeds.
 */
#include "zip_package.h"

#include "office_error.h"

#include <QFile>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace vexo::office {

namespace {

// Turns a libzip error code, such as the one zip_open reports, into its message text.
QString zipReason(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipPackage ZipPackage::read(const QString& path) {
    ZipPackage p;
    p.source_ = path;
    int code = 0;
    const QByteArray name = QFile::encodeName(path);
    // The archive is opened read-only, so zip_discard closes it without writing anything.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(name.constData(), ZIP_RDONLY, &code),
                                                            &zip_discard);
    if (!archive) throw OfficeError(path, zipReason(code));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry whose stat fails is skipped rather than reported.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        const QString entry = QString::fromUtf8(st.name);
        if (entry.endsWith('/')) continue;  // a folder
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0), &zip_fclose);
        if (!file) throw OfficeError(path, QStringLiteral("не читается часть ") + entry);
        // The buffer is sized from the stat, and a short read counts as an unreadable part.
        QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        if (zip_fread(file.get(), bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
            throw OfficeError(path, QStringLiteral("не читается часть ") + entry);
        p.parts_[entry] = std::move(bytes);
        p.order_ << entry;
    }
    return p;
}

const QByteArray& ZipPackage::part(const QString& name) const {
    const auto it = parts_.find(name);
    if (it == parts_.end()) throw OfficeError(source_, QStringLiteral("нет части ") + name);
    return it->second;
}

QStringList ZipPackage::partNames() const {
    QStringList out;
    // order_ can still name parts that were removed since, so each name is checked against parts_.
    // Parts added later follow in parts_'s sorted key order.
    for (const QString& n : order_)
        if (parts_.count(n)) out << n;
    for (const auto& [n, bytes] : parts_)
        if (!out.contains(n)) out << n;
    // OpenDocument readers look for the media type first.
    if (out.removeOne(QStringLiteral("mimetype"))) out.prepend(QStringLiteral("mimetype"));
    return out;
}

void ZipPackage::write(const QString& path) const {
    // Written beside the target and moved over it at the end.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    int code = 0;
    const QByteArray name = QFile::encodeName(partial);
    zip_t* archive = zip_open(name.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw OfficeError(path, zipReason(code));
    const auto fail = [&](const QString& why) {
        zip_discard(archive);
        QFile::remove(partial);
        return OfficeError(path, why);
    };
    for (const QString& n : partNames()) {
        const QByteArray& bytes = parts_.at(n);
        // With freep 0 libzip does not own the bytes. They are read at zip_close, and they stay
        // valid until then because this const method leaves parts_ untouched.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!source) throw fail(QString::fromLocal8Bit(zip_strerror(archive)));
        const zip_int64_t index = zip_file_add(archive, n.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that zip_file_add rejects still belongs to the caller, so it is freed here.
            zip_source_free(source);
            throw fail(QString::fromLocal8Bit(zip_strerror(archive)));
        }
        // "mimetype" is stored uncompressed; every other part keeps libzip's default compression.
        if (n == QStringLiteral("mimetype")) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // zip_close does the actual writing. When it fails the archive is still open, so it is
    // discarded and the partial file removed.
    if (zip_close(archive) != 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        QFile::remove(partial);
        throw OfficeError(path, why);
    }
    // QFile::rename will not overwrite the target, so the old file is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw OfficeError(path, QStringLiteral("файл не удалось записать"));
    }
}

}  // namespace vexo::office
