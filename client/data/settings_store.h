#pragma once

#include <QString>

#include <optional>

namespace vexo::data {

class TfDM;

// Installation settings: key/value rows of NASTR, shared by every computer
// that works with the database. Keys are compared exactly, case included.
class SettingsStore {
public:
    explicit SettingsStore(TfDM& dm) : dm_(dm) {}

    // The value the server holds at this moment; missing keys give nullopt.
    // The dataset is left on the key's row.
    std::optional<QString> read(const QString& key);
    QString read(const QString& key, const QString& fallback) { return read(key).value_or(fallback); }
    // Without postNow the row stays in edit until the next read or write moves
    // the dataset, which posts it (a series of writes posts as it goes).
    void write(const QString& key, const QString& value, bool postNow = true);
    // The reads that follow share one fetch of the rows: a set of settings
    // read together costs one query, not one per key. A write ends it.
    void shareReads() { sharing_ = true; }

private:
    bool moveToKey(const QString& key);
    TfDM& dm_;
    bool sharing_ = false;
    bool fetched_ = false;
};

}  // namespace vexo::data
