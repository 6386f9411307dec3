#pragma once

#include "prepared_rows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexo::data {
class TfDM;
}
namespace vexo::fb {
class Statement;
}
namespace vexo::startup {
class UserRights;
}

namespace vexo::exchange {

// What a manual data load with "Загрузить все" off lets through.
struct ImportFilters {
    QString year;              // the year chosen, as text
    QStringList periods;       // period codes without trailing blanks
    QStringList institutions;  // four-character member codes (characters 3-6 of LPU)
    QStringList tables;        // table numbers as plain integers
};

// The checks of TBL rows before they are written, and the question about
// data already stored. Every row of the file is planned before the first
// statement, so what was stored before the load decides, never what the
// load itself wrote. The question is asked once per table, year, period and
// institution, at the first row of the combination, when any of the file's
// rows of it is stored already (a row of a list table: when any row of the
// list is); No skips every row of the combination, Yes lets them all through.
class RowChecks {
public:
    explicit RowChecks(data::TfDM& dm);
    ~RowChecks();

    // Manual loads only: the automatic load asks nothing and filters nothing.
    std::optional<ImportFilters> filters;
    const startup::UserRights* rights = nullptr;  // null: password protection off
    bool automatic = false;
    // The question, answered Yes or No.
    std::function<bool(const QString& text)> ask;
    // Names in the question.
    std::function<QString(const QString& lpu)> institutionName;
    std::function<QString(const QString& period)> periodName;
    std::function<QString(const QString& ntbl)> tableTitle;

    // Filters and rights: false skips the row silently.
    bool admits(const TblKey& key) const;

    // An admitted row of the file, told before anything is written: the
    // number of its combination, and whether the row may be stored already
    // (a list row never is: its TIPSVODA is new). A row that may not be is
    // inserted without the update that would look for it.
    struct Planned {
        int combination = -1;
        bool mayBeStored = true;
    };
    Planned plan(const TblKey& key, bool listRow);
    // Another row of a combination already planned, by its row number.
    Planned plan(int combination, const QString& row, bool listRow);

    // Whether the rows of the combination are written: asks at its first row
    // when needed. For a list table answered Yes (or in the automatic load)
    // the stored list rows of the combination are removed first, so that the
    // file's rows replace them instead of adding to them.
    bool mayWrite(int combination);

    // The question's text.
    QString question(const TblKey& key) const;

private:
    struct Combination {
        TblKey key;                // of its first row in the file
        QSet<QString> stored;      // row numbers stored before the load
        bool storedList = false;   // a stored row has a TIPSVODA of its own
        bool fileList = false;     // the file brings list rows
        bool collides = false;     // a row of the file is stored already
        std::optional<bool> answer;
        bool replaced = false;
    };
    void readStored(Combination& c);

    data::TfDM& dm_;
    std::vector<Combination> combinations_;
    QHash<QString, int> byKey_;
    std::unique_ptr<fb::Statement> storedRows_;
    std::unique_ptr<fb::Statement> removeRows_;
};

}  // namespace vexo::exchange
