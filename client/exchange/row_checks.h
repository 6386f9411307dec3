#pragma once

#include "prepared_rows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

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
// data already stored. The question is asked once per table, year, period
// and institution in a load, at its first row in the file, when any of the
// file's rows of it is already stored (a row of a list table: when any row
// of the list is); what was stored before the load decides, not what the
// load itself wrote. No skips every row of the combination, Yes lets them
// all through.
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
    // The rows the file holds, each admitted row told once before the first
    // is written: the question looks at all of a combination's rows.
    void expect(const TblKey& key, bool listRow);
    // Data already stored: false skips the row (the answer No). For the first
    // row of a list-table combination answered Yes (or in the automatic load),
    // the stored list rows of the combination are removed first: the file's
    // rows replace them instead of adding to them.
    bool mayWrite(const TblKey& key, bool listRow);

    // The question's text.
    QString question(const TblKey& key) const;

private:
    struct Stored {
        QSet<QString> rows;  // "ROW" values stored before the load
        bool listRows = false;
    };
    const Stored& stored(const TblKey& key);
    void removeListRows(const TblKey& key);

    struct Expected {
        QStringList rows;
        bool listRows = false;
    };

    data::TfDM& dm_;
    QHash<QString, Expected> expected_;
    QHash<QString, Stored> stored_;
    QHash<QString, bool> answers_;  // asked keys and their answers
    QSet<QString> replaced_;
    std::unique_ptr<fb::Statement> storedRows_;
    std::unique_ptr<fb::Statement> removeRows_;
};

}  // namespace vexo::exchange
