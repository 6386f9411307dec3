#include "settings_store.h"

#include "data_module.h"

namespace vexo::data {

bool SettingsStore::moveToKey(const QString& key) {
    Dataset& ds = *dm_.nastr;
    // The rows as the server has them now: another workstation may have
    // changed the key or created it. Reading them posts a pending write first.
    if (!(sharing_ && fetched_ && ds.isOpen())) ds.refresh();
    fetched_ = true;
    return ds.locate("A", key);
}

std::optional<QString> SettingsStore::read(const QString& key) {
    if (!moveToKey(key)) return std::nullopt;
    return dm_.nastr->text("B");
}

void SettingsStore::write(const QString& key, const QString& value, bool postNow) {
    Dataset& ds = *dm_.nastr;
    sharing_ = false;
    if (moveToKey(key)) {
        ds.edit();
    } else {
        ds.append();
        ds.setValue("A", key);
    }
    ds.setValue("B", value);
    if (postNow) ds.post();
}

}  // namespace vexo::data
