#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vexo::data {
class TfDM;
}

// The reference file "sprav.xml" and the structure file "StrucTbl.xml":
// what goes into them and their writing, without a window.
namespace vexo::exchange {

enum class ReferenceKind { References, Structure };

// One table of the file: its row element and the statement that reads it.
struct ReferenceStatement {
    QString table;
    QString select;
};

inline const QString kReferenceFile = QStringLiteral("sprav.xml");
inline const QString kStructureFile = QStringLiteral("StrucTbl.xml");

// The eighteen tables of the reference file, in the order they are written.
const std::vector<ReferenceStatement>& referenceStatements();
// The four tables of the structure file for the chosen table numbers (as
// TBLNAME.NTBL holds them, in the chooser's order). AppError "Необходимо
// выбрать хотя бы одну таблицу!" when none is chosen.
std::vector<ReferenceStatement> structureStatements(const QStringList& tables);

// The file of the kind in a folder: a "/" is added when the folder ends with
// none (a trailing "\" counts as one too).
QString referenceFilePath(const QString& folder, ReferenceKind kind);
// The version date of a file: "DD.MM.YYYY".
QString versionDate(const QDate& day);

struct ReferenceResult {
    enum class Outcome { Written, Cancelled };
    Outcome outcome = Outcome::Cancelled;
    qint64 rows = 0;
};

// The writing of either file. Questions and the closing message go through
// ui/dialogs.h. The file is written beside its target and put in its place
// only when complete. A failure on the way rolls the shared transaction back
// (keeping it open), writes no journal record and goes on to the caller.
class ReferenceExport {
public:
    explicit ReferenceExport(data::TfDM& dm);

    // Export.log of the program's folder; empty: no record.
    QString journal;
    std::function<QDateTime()> now;

    // Asks before replacing an existing file; the tables of `statements` in order.
    ReferenceResult run(ReferenceKind kind, const QString& path, const QString& version,
                        const std::vector<ReferenceStatement>& statements);

private:
    qint64 write(ReferenceKind kind, const QString& path, const QString& version,
                 const std::vector<ReferenceStatement>& statements);

    data::TfDM& dm_;
};

}  // namespace vexo::exchange
