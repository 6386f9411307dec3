/*
 * Keeps two copies of the general settings: loaded_, as read at construction or after the last
 * save, and values, the copy the dialog edits. save writes only the keys whose values differ
 * between the two, then reads everything back into both. Region and country codes are written at
 * once, bypassing save. The rest runs SQL directly: listing the consolidations of KODIF, renaming
 * the four periods, and reading or setting the GEN_COLUMNS_ID generator.
 */
#include "general_settings.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "fb/statement.h"
#include "ui/app_error.h"

#include <limits>

namespace vexo::settings {

namespace {

// Boolean flags are stored as "Y" or "N".
QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// Every place the counter's identifiers end up: record numbers, the run
// numbers of the scratch rows and the row numbers of list tables.
const char* const kCounterUsers[] = {
    "select max(autoinc) from columns", "select max(autoinc) from analytic", "select max(autoinc) from move",
    "select max(autoinc) from nastr",   "select max(autoinc) from uslc",     "select max(autoinc) from uslk",
    "select max(autoinc) from ust3",    "select max(autoinc) from cells",    "select max(autoinc) from grarray",
    "select max(autoinc) from temp",    "select max(tipsvoda) from tbl",     "select max(tipsvoda) from svod",
    "select max(tipsvoda) from temp",
};

}  // namespace

GeneralSettings::GeneralSettings(data::TfDM& dm) : dm_(dm) {
    data::SettingsStore store(dm_);
    loaded_.load(store);
    values = loaded_;
}

// Choosing OpenOffice also turns dotUsed on; turning it off leaves dotUsed as it was.
void GeneralSettings::chooseOpenOffice(bool on) {
    values.rgMsOo = on ? 1 : 0;
    if (on) values.dotUsed = true;
}

workspace::WorkspaceSettings GeneralSettings::save() {
    data::SettingsStore store(dm_);
    if (values.rgMsOo != loaded_.rgMsOo) store.write("rgMS_OO", QString::number(values.rgMsOo), true);
    const struct {
        const char* key;
        bool now, before;
    } flags[] = {
        {"ExpEmpty", values.expEmpty, loaded_.expEmpty},       {"DotUsed", values.dotUsed, loaded_.dotUsed},
        {"ShowNstr", values.showNstr, loaded_.showNstr},       {"ShowPerLpu", values.showPerLpu, loaded_.showPerLpu},
        {"MedVersion", values.medVersion, loaded_.medVersion}, {"NewLpuB", values.newLpuB, loaded_.newLpuB},
        {"ColorCells", values.colorCells, loaded_.colorCells},
    };
    // written counts only the writes made with false; the rgMS_OO write does not set it.
    bool written = false;
    for (const auto& f : flags)
        if (f.now != f.before) {
            store.write(QString::fromLatin1(f.key), yesNo(f.now), false);
            written = true;
        }
    if (values.nazvPer != loaded_.nazvPer) {
        // NazvPer is stored as "1" or "0", not as "Y" or "N".
        store.write("NazvPer", values.nazvPer ? "1" : "0", false);
        written = true;
    }
    if (values.cellsColor != loaded_.cellsColor) {
        store.write("CellsColor", QString::number(values.cellsColor), false);
        written = true;
    }
    // The read that ends a series posts its last write.
    if (written) store.read("rgMS_OO");
    // What others wrote meanwhile and this dialog left alone is what the program now runs with.
    workspace::WorkspaceSettings now;
    // Both copies become the reread state, so a second save without edits writes nothing.
    now.load(store);
    loaded_ = now;
    values = now;
    return now;
}

// Only KODIF rows whose A3 is non-blank are listed, ordered by C. The name is B1 when full names
// are wanted and B1 is not empty, otherwise B; all values are trimmed.
std::vector<ConsolidationEntry> GeneralSettings::consolidations(bool fullNames) const {
    std::vector<ConsolidationEntry> out;
    fb::Statement st(dm_.transaction(),
                     "select A, B, B1 from KODIF where (A3 is not null) and (trim(A3) <> '') order by C");
    st.execute();
    while (st.fetch()) {
        ConsolidationEntry e;
        e.code = data::Dataset::toVariant(st.value(0)).toString().trimmed();
        const QString b = data::Dataset::toVariant(st.value(1)).toString().trimmed();
        const QString b1 = data::Dataset::toVariant(st.value(2)).toString().trimmed();
        e.name = fullNames && !b1.isEmpty() ? b1 : b;
        out.push_back(e);
    }
    return out;
}

// Gives the position of the first entry whose code equals the trimmed code; nullopt for no match,
// including an empty list.
std::optional<int> GeneralSettings::selected(const std::vector<ConsolidationEntry>& list, const QString& code) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code.trimmed()) return static_cast<int>(i);
    return std::nullopt;
}

void GeneralSettings::chooseRegion(const QString& code) {
    // The code is written at once; both copies take it, so save sees no change in it.
    data::SettingsStore(dm_).write("KodZelmObl", code, true);
    values.kodZelmObl = loaded_.kodZelmObl = code;
}

void GeneralSettings::chooseCountry(const QString& code) {
    data::SettingsStore(dm_).write("KodRF", code, true);
    values.kodRF = loaded_.kodRF = code;
}

void GeneralSettings::renameQuarters(bool monthNames) {
    static const char* const codes[] = {"I", "II", "III", "IV"};
    static const char* const quarters[] = {"I квартал", "II квартал", "III квартал", "IV квартал"};
    static const char* const months[] = {"За 3 месяца", "За 6 месяцев", "За 9 месяцев", "За 12 месяцев"};
    dm_.runUnit([&] {
        for (int i = 0; i < 4; ++i)
            dm_.execSql(QStringLiteral("UPDATE period SET b=%1 where a=%2")
                            .arg(data::sqlQuote(QString::fromUtf8(monthNames ? months[i] : quarters[i])),
                                 data::sqlQuote(QString::fromLatin1(codes[i]))));
    });
}

// gen_id with a step of 0 reads the generator without advancing it.
qint64 GeneralSettings::counter() const { return dm_.scalarInt("select gen_id(GEN_COLUMNS_ID, 0) from rdb$database"); }

qint64 GeneralSettings::maxPlusOne() const {
    qint64 most = 0;
    // For example, if the largest autoinc found is 120 and the largest tipsvoda is 95, the result
    // is 121.
    for (const char* sql : kCounterUsers) most = std::max(most, dm_.scalarInt(QString::fromLatin1(sql)));
    return most + 1;
}

// A value equal to the largest number already issued is accepted, and a smaller one is refused.
// With 120 issued, 120 is accepted and 119 refused; anything above the 32-bit maximum is refused
// too.
void GeneralSettings::setCounter(qint64 value) {
    const qint64 inUse = maxPlusOne() - 1;
    if (value < inUse)
        throw AppError(QStringLiteral("Значение счетчика %1 меньше наибольшего уже выданного номера %2: новые записи получили бы "
                                      "номера существующих. Установите не меньше %2 (кнопка \"Max + 1\").")
                           .arg(value)
                           .arg(inUse));
    if (value > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("Значение счетчика не может быть больше 2147483647."));
    dm_.execSql(QStringLiteral("set generator GEN_COLUMNS_ID to ") + QString::number(value), true);
}

}  // namespace vexo::settings
