#pragma once

#include "fb/attachment.h"
#include "fb/statement.h"
#include "fb/transaction.h"

#include <cstdint>
#include <ostream>

namespace vexo::test {

// What the engine reports about the transactions that hold record versions
// back, read by a workstation of its own.
struct OldestTransactions {
    std::int64_t active = 0;    // MON$OLDEST_ACTIVE
    std::int64_t snapshot = 0;  // MON$OLDEST_SNAPSHOT
    std::int64_t next = 0;      // MON$NEXT_TRANSACTION
};

inline std::ostream& operator<<(std::ostream& os, const OldestTransactions& t) {
    return os << "{active " << t.active << ", snapshot " << t.snapshot << ", next " << t.next << "}";
}

// A transaction of its own for each reading: the monitoring tables are a
// snapshot taken at a transaction's first look at them.
inline OldestTransactions oldestTransactions(fb::Attachment& monitor) {
    fb::Transaction tr(monitor);
    tr.start();
    OldestTransactions t;
    {
        fb::Statement st(tr, "select MON$OLDEST_ACTIVE, MON$OLDEST_SNAPSHOT, MON$NEXT_TRANSACTION from MON$DATABASE");
        st.execute();
        st.fetch();
        t = {st.value(0).toInt64(), st.value(1).toInt64(), st.value(2).toInt64()};
    }
    tr.commit();
    return t;
}

// Transactions of another workstation, started and committed one after the
// other, so that the engine's counters have somewhere to move to.
inline void otherWorkstationCommits(fb::Attachment& other, int times) {
    for (int i = 0; i < times; ++i) {
        fb::Transaction tr(other);
        tr.start();
        tr.commit();
    }
}

}  // namespace vexo::test
