#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace vexo::office {

// An office package (a zip of XML parts) held in memory: read whole, parts
// changed, written anew. OpenDocument's "mimetype" goes first and stored, as
// its readers expect; every other part is deflated.
class ZipPackage {
public:
    // Throws OfficeError when the file is missing or no zip.
    static ZipPackage read(const QString& path);

    bool has(const QString& part) const { return parts_.count(part) > 0; }
    // Throws OfficeError naming the part when it is missing.
    const QByteArray& part(const QString& name) const;
    void setPart(const QString& name, QByteArray bytes) { parts_[name] = std::move(bytes); }
    void removePart(const QString& name) { parts_.erase(name); }
    QStringList partNames() const;

    // Throws OfficeError when the file cannot be written; a failed write
    // leaves no half file behind.
    void write(const QString& path) const;

private:
    QString source_;
    std::map<QString, QByteArray> parts_;
    QStringList order_;  // as read, new parts after
};

}  // namespace vexo::office
