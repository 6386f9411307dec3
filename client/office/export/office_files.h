#pragma once

#include "office/grid_export.h"

#include <QString>

#include <functional>

namespace vexo::office {

// Where the exports find their forms and base files in the program folder,
// and where they write. Forms are looked up whatever the case of their
// names; a form delivered in the old binary formats (.dot, .xlt) with no
// file of the chosen family beside it is converted once, beside it.
class OfficeFiles {
public:
    OfficeFiles(QString programFolder, OfficeFamily family);

    // Converts `source` into `folder` as a file of `suffix` ("dotx", "ott",
    // "xltx", "ots"); false when it could not. Defaults to LibreOffice.
    using Converter = std::function<bool(const QString& source, const QString& folder, const QString& suffix)>;
    void setConverter(Converter converter) { convert_ = std::move(converter); }

    // "Dots/<n>" or "Dots/<n>_svod" in the family's formats; empty when none.
    QString wordTemplate(int table, bool consolidatedSum) const;
    // "Xlts/<n>" or "Xlts/<n>_svod".
    QString sheetTemplate(int table, bool consolidatedSum) const;
    // The delivered base files of OpenDocument: a text and a workbook.
    QString wordBase() const;
    QString sheetBase() const;
    // temp/, made when missing.
    QString outputFolder() const;

    static bool convertWithLibreOffice(const QString& source, const QString& folder, const QString& suffix);

private:
    QString find(const QString& folder, const QString& name, const QStringList& suffixes, const QString& legacy,
                 const QString& convertTo) const;

    QString folder_;
    OfficeFamily family_;
    Converter convert_;
};

}  // namespace vexo::office
