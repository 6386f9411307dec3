#include "word_template.h"

#include "office_error.h"
#include "word_template_filler.h"
#include "zip_package.h"

namespace vexo::office {

std::unique_ptr<WordTemplate> WordTemplate::open(const QString& path) {
    ZipPackage package = ZipPackage::read(path);
    // The package says what it is; a suffix may lie (a form saved under the other family's name).
    if (package.has(QStringLiteral("[Content_Types].xml"))) return openOoxmlTemplate(path, std::move(package));
    if (package.has(QStringLiteral("mimetype")) || package.has(QStringLiteral("META-INF/manifest.xml")))
        return openOdfTemplate(path, std::move(package));
    throw OfficeError(path, QStringLiteral("это не документ Word и не документ OpenDocument"));
}

}  // namespace vexo::office
