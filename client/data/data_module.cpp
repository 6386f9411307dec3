/*
 * Holds the database connection, one long-lived transaction and all the named datasets over it,
 * and decides when that transaction commits. connectDatabase attaches the database, starts the
 * transaction and builds the datasets. Each piece of work calls touch, which restarts a
 * single-shot idle timer; when the timer fires, idleCommit tries a hard commit that restarts the
 * transaction and rereads the datasets, and falls back to a retaining commit. runUnit wraps work
 * in a savepoint while commits are held, and on failure rolls back to the savepoint and rereads
 * what the work posted. The scalar helpers and nextId run ad hoc statements in the same
 * transaction, converting text to and from CP1251.
 */
#include "data_module.h"

#include "text_codec.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"

#include <algorithm>
#include <utility>

namespace vexo::data {

// Each group becomes one dataset over SPRDATE in createDatasets; the groups "3", "4" and "5" get
// the name prefix sprDate.
const QStringList TfDM::kSprDateGroups = {
    "pv2",      "personal", "medses",   "uvol",     "dprik_sr", "dprik_vr", "gorselo", "kateg",
    "harakter", "stepen",   "kal2006",  "3",        "4",        "5",        "kvartal", "IstFin",
    "OS",       "YesNo",    "diskovod", "memory",   "proces",   "takt",     "TipObraz", "HarObraz",
    "TipDolgn", "NazDolgn", "stavka",   "AfterVuz", "mes",      "god10_12", "organ",   "fakultet"};

void SqlCommand::execute() {
    // The SQL text is converted to CP1251 and run in the transaction the command was built with.
    fb::Statement st(transaction_, toCp1251(sql_));
    st.execute();
}

TfDM::TfDM(QObject* parent) : QObject(parent) {
    transaction_ = std::make_unique<fb::Transaction>(attachment_);
    // Fires once, after kIdleCommitMs with no touch; each touch starts the wait over.
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(kIdleCommitMs);
    connect(&idleTimer_, &QTimer::timeout, this, &TfDM::idleCommit);
}

// Errors are swallowed so that destruction never throws.
TfDM::~TfDM() {
    try {
        disconnectDatabase();
    } catch (...) {
        // The connection may be gone already.
    }
}

void TfDM::connectDatabase(const fb::ConnectParams& params) {
    // The new database is attached before the old one is let go: when it
    // cannot be opened, the module works on as it did.
    fb::Attachment fresh = fb::Attachment::attach(params);
    // The old datasets are destroyed and the old transaction is ended only after the new
    // attachment has succeeded.
    disconnectDatabase();
    attachment_ = std::move(fresh);
    // Started before the datasets are created, because each dataset is built over *transaction_.
    transaction_->start();
    createDatasets();
    touch();
}

void TfDM::disconnectDatabase() {
    idleTimer_.stop();
    destroyDatasets();
    // A failed commit falls back to a rollback, and errors from both are swallowed so that
    // detaching still happens.
    if (transaction_->isActive()) {
        try {
            transaction_->commit();
        } catch (...) {
            try {
                transaction_->rollback();
            } catch (...) {
            }
        }
    }
    if (attachment_.isAttached()) attachment_.detach();
}

Dataset* TfDM::make(const QString& name, const QString& table, const QStringList& key, const QString& select) {
    // Deleted explicitly through all_ in destroyDatasets, not left to the QObject parent.
    auto* ds = new Dataset(name, *transaction_, table, key, this);
    ds->setSelectSql(select);
    // Every posted or deleted row is committed at once (retaining the context),
    // so nothing waits unseen by the other workstations.
    ds->setCommitOnPost(true);
    // Inside an open unit each dataset is recorded at most once, so a failed unit can reread it;
    // outside a unit only the idle clock is restarted.
    const auto noted = [this](Dataset& d) {
        if (unitOpen_ && std::find(postedInUnit_.begin(), postedInUnit_.end(), &d) == postedInUnit_.end())
            postedInUnit_.push_back(&d);
        touch();
    };
    ds->afterPost.add(noted);
    ds->afterDelete.add(noted);
    all_.push_back(ds);
    return ds;
}

void TfDM::hookIdentifier(Dataset* ds, bool alsoNext) {
    // A new row takes the next generator value with step 1 into AUTOINC, and into NEXT as well
    // when alsoNext is set.
    ds->afterInsert.add([this, alsoNext](Dataset& d) {
        const qint64 id = nextId(1);
        d.setValue("AUTOINC", id);
        if (alsoNext) d.setValue("NEXT", id);
    });
}

// Only the table kind "свод:список" gets a fresh id; every other kind gets 0.
qint64 TfDM::tipSvodaForNewRow() { return currentTableKind_ == QStringLiteral("свод:список") ? nextId(1) : 0; }

void TfDM::hookTipSvoda(Dataset* ds) {
    ds->afterInsert.add([this](Dataset& d) { d.setValue("TIPSVODA", tipSvodaForNewRow()); });
}

void TfDM::createDatasets() {
    destroyDatasets();
    const QStringList tblKey{"GOD", "LPU", "NTBL", "PERIOD", "ROW", "TIPSVODA"};
    tblYear = make("tblYear", "TBL", tblKey, "select * from TBL where ntbl is null");
    // Consolidation runs commit their scratch and result rows themselves.
    svod = make("svod", "SVOD", tblKey, "select * from svod where ntbl is null");
    svod->setCommitOnPost(false);
    svod->setReadBackAfterPost(false);
    hookTipSvoda(svod);
    temp = make("temp", "TEMP", QStringList{"AUTOINC"} + tblKey, "select * from Temp");
    temp->setCommitOnPost(false);
    temp->setReadBackAfterPost(false);
    hookTipSvoda(temp);
    columns = make("columns", "COLUMNS", {"AUTOINC"}, "select * from COLUMNS");
    hookIdentifier(columns, true);
    // The year is part of the key: row descriptions of several metadata years coexist.
    rows = make("rows", "ROWS", {"A", "C", "TBL", "GOD"}, "select * from \"ROWS\"");
    tblName = make("tblName", "TBLNAME", {"NTBL"}, "select * from tblName  order by formkod,tblkod");
    tblNameS = make("tblNameS", "TBLNAMES", {"NTBL"}, "select * from tblNameS");
    grpName = make("grpName", "GRPNAME", {"A"}, "select * from grpName order by a");
    Cells = make("Cells", "CELLS", {"AUTOINC"}, "select * from Cells");
    hookIdentifier(Cells);
    lpu = make("lpu", "KODIF", {"A"}, "select * from KODIF");
    // Mode 1 keeps rows whose A3 is non-null and non-blank after decoding, mode 0 keeps the rest,
    // and any other mode keeps every row.
    lpu->setFilter([this](const Dataset& d, int row) {
        if (lpuFilterMode_ != 0 && lpuFilterMode_ != 1) return true;
        const int a3 = d.fieldIndex("A3");
        const fb::Value v = d.rawOfFetched(row, a3);
        const bool composite = !v.isNull() && !fromCp1251(v.toText()).trimmed().isEmpty();
        return lpuFilterMode_ == 1 ? composite : !composite;
    });
    qLpu = make("qLpu", "KODIF", {"A"}, "select * from kodif");
    qLpu->setReadOnly(true);
    period = make("period", "PERIOD", {"A"}, "select * from PERIOD");
    // Hides the rows whose trimmed code is in isHiddenPeriod's list.
    period->setFilter([](const Dataset& d, int row) {
        return !isHiddenPeriod(fromCp1251(d.rawOfFetched(row, d.fieldIndex("A")).toText()).trimmed());
    });
    nastr = make("nastr", "NASTR", {"AUTOINC"}, "select * from NASTR");
    hookIdentifier(nastr);
    Ust3 = make("Ust3", "UST3", {"AUTOINC"}, "select * from UST3");
    hookIdentifier(Ust3);
    move = make("move", "MOVE", {"AUTOINC"}, "select * from MOVE");
    hookIdentifier(move);
    POKAZ = make("POKAZ", "POKAZ", {"A1"}, "select * from POKAZ");
    pokazC = make("pokazC", "POKAZC", {"A1"}, "select * from POKAZC");
    UslK = make("UslK", "USLK", {"AUTOINC"}, "select * from USLk");
    hookIdentifier(UslK);
    uslC = make("uslC", "USLC", {"AUTOINC"}, "select * from USLC");
    hookIdentifier(uslC);
    analytic = make("analytic", "ANALYTIC", {"AUTOINC"}, "select * from ANALYTIC");
    hookIdentifier(analytic);
    grArray = make("grArray", "GRARRAY", {"AUTOINC"}, "select * from GRARRAY");
    hookIdentifier(grArray);
    DOLGN = make("DOLGN", "DOLGN", {"A"}, "select * from DOLGN order by b");
    spec = make("spec", "SPEC", {"A"}, "select * from spec order by b");
    // Each group dataset selects only its own gr rows; only "organ" is ordered by b.
    for (const QString& group : kSprDateGroups) {
        const QString name = (group == "3" || group == "4" || group == "5") ? "sprDate" + group : group;
        QString select = "select * from sprDate where gr='" + group + "'";
        if (group == "organ") select += " order by b";
        // Addressed by group and code: a code may recur in another group.
        make(name, "SPRDATE", {"GR", "A"}, select);
    }
    // Both are read-only and keyless; execSql, scalar and nextId use them only to carry their
    // current SQL text.
    qTmp = make("qTmp", "TBL", {}, "select * from TBL");
    qTmp->setReadOnly(true);
    tmpQuery = make("tmpQuery", "TBL", {}, "select * from TBL");
    tmpQuery->setReadOnly(true);
    // IBSQL1 is a raw view of ibsql_ and becomes null again in destroyDatasets.
    ibsql_ = std::make_unique<SqlCommand>(*transaction_);
    IBSQL1 = ibsql_.get();
}

void TfDM::destroyDatasets() {
    for (Dataset* ds : all_) delete ds;
    all_.clear();
    ibsql_.reset();
    IBSQL1 = nullptr;
    // Every named pointer is reset, so any use after disconnection finds null rather than a
    // deleted dataset.
    tblYear = svod = temp = columns = rows = tblName = tblNameS = grpName = Cells = lpu = qLpu = period = nastr =
        Ust3 = move = POKAZ = pokazC = UslK = uslC = analytic = grArray = DOLGN = spec = qTmp = tmpQuery = nullptr;
}

// The lookup ignores case and returns the first match, or null; findDatasetByName adds a warning
// on null.
Dataset* TfDM::dataset(const QString& name) const {
    for (Dataset* ds : all_)
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

Dataset* TfDM::findDatasetByName(const QString& name) const {
    Dataset* ds = dataset(name);
    if (!ds) ui::showWarning(QStringLiteral("Ошибка в генераторе таблиц: неизвестный справочник!"));
    return ds;
}

void TfDM::execSql(const QString& sql, bool commit) {
    qTmp->close();
    // qTmp only records the text; the statement itself runs through a separate Statement in the
    // module's transaction.
    qTmp->setSelectSql(sql);
    {
        fb::Statement st(*transaction_, toCp1251(sql));
        st.execute();
    }
    qTmp->close();
    if (commit) commitRetaining();
    touch();
}

fb::Value TfDM::scalar(const QString& sql) {
    qTmp->close();
    qTmp->setSelectSql(sql);
    fb::Value v;
    {
        fb::Statement st(*transaction_, toCp1251(sql));
        st.execute();
        // With no row, or an empty row, v stays a null Value.
        if (st.fetch() && !st.row().empty()) v = st.value(0);
    }
    qTmp->close();
    touch();
    return v;
}

qint64 TfDM::scalarInt(const QString& sql) { return scalar(sql).toInt64(); }

QString TfDM::scalarText(const QString& sql) {
    const fb::Value v = scalar(sql);
    if (v.is<std::string>()) return fromCp1251(v.get<std::string>());
    // Strings are decoded from CP1251, other values go through toText, and null gives an empty
    // QString.
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

double TfDM::scalarNumber(const QString& sql) { return scalar(sql).toDouble(); }

int TfDM::userAttachments() {
    // The monitoring tables are one picture per transaction: a fresh one
    // sees who is attached now, embedded processes included.
    fb::Transaction tr(attachment(), {false, false, fb::Isolation::ReadCommitted});
    fb::Statement st(tr, "select count(*) from mon$attachments where mon$system_flag = 0");
    st.execute();
    st.fetch();
    // The count includes this connection; the private transaction is committed so the module's own
    // transaction is left untouched.
    const int users = static_cast<int>(st.value(0).toInt64());
    st.close();
    tr.commit();
    return users;
}

// Returns the generator value after adding step; with the generator at 41 and step 1 the result is
// 42.
qint64 TfDM::nextId(int step) {
    const QString saved = tmpQuery->selectSql();
    // The query text is restored on every way out, also when the server fails.
    struct Restore {
        Dataset* q;
        QString text;
        ~Restore() { q->setSelectSql(text); }
    } restore{tmpQuery, saved};
    tmpQuery->setSelectSql("select gen_id(GEN_COLUMNS_ID," + QString::number(step) + ") from rdb$database");
    fb::Statement st(*transaction_, toCp1251(tmpQuery->selectSql()));
    st.execute();
    st.fetch();
    touch();
    return st.value(0).toInt64();
}

void TfDM::commitRetaining() {
    transaction_->commitRetaining();
    touch();
}

bool TfDM::hardCommit(const std::vector<const Dataset*>& readAnewByCaller) {
    // Refuses when disconnected, inside a unit, with open cursors, or while any dataset is in edit
    // or insert, leaving the transaction as it is.
    if (!isConnected() || unitOpen_ || transaction_->openCursors() > 0) return false;
    for (const Dataset* ds : all_)
        if (ds->state() == DatasetState::Edit || ds->state() == DatasetState::Insert) return false;
    transaction_->commit();
    transaction_->start();
    // Every dataset reads its rows in the new transaction; one that fails
    // does not keep the others from it.
    std::exception_ptr failure;
    for (Dataset* ds : all_) {
        if (!ds->isOpen() || std::find(readAnewByCaller.begin(), readAnewByCaller.end(), ds) != readAnewByCaller.end())
            continue;
        try {
            ds->refresh();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    // The commit has already happened at this point; only the first refresh failure is rethrown,
    // after every dataset has been tried.
    if (failure) std::rethrow_exception(failure);
    return true;
}

void TfDM::idleCommit() {
    if (!isConnected()) return;
    // A unit commits when it ends: the clock waits for it.
    if (unitOpen_) {
        touch();
        return;
    }
    // A pending row or an open cursor waits for the next idle spell; what is
    // posted is committed all the same. After a hard commit the clock waits
    // for the next work.
    if (!hardCommit()) {
        transaction_->commitRetaining();
        touch();
    }
}

void TfDM::runUnit(const std::function<void()>& work) {
    // Units do not nest: a second call while one is open throws before touching the transaction.
    if (unitOpen_)
        throw AppError(QStringLiteral("Операция с базой данных не может начаться, пока не закончена другая."));
    static const std::string kSavepoint = "VEXO_UNIT";
    const auto run = [this](const std::string& sql) {
        fb::Statement st(*transaction_, sql);
        st.execute();
    };
    transaction_->start();
    run("SAVEPOINT " + kSavepoint);
    // Set only after the savepoint exists, so a failure to create it leaves the module without an
    // open unit.
    unitOpen_ = true;
    postedInUnit_.clear();
    // Commits stay held until close releases them, on every way out of the unit.
    transaction_->holdCommits(true);
    const auto close = [this] {
        transaction_->holdCommits(false);
        unitOpen_ = false;
    };
    try {
        work();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The list is taken out here so it is already empty for the next unit.
        const std::vector<Dataset*> posted = std::exchange(postedInUnit_, {});
        try {
            run("ROLLBACK TO SAVEPOINT " + kSavepoint);
            run("RELEASE SAVEPOINT " + kSavepoint);
        } catch (...) {
            // The way back failed (the connection, most likely): that is what to report.
            close();
            throw;
        }
        close();
        // What the unit posted is gone: the datasets show what is stored.
        for (Dataset* ds : posted) {
            // Skips datasets destroyed or closed meanwhile, cancels a pending edit before
            // rereading, ignores reread errors, and then rethrows the work's original error.
            if (std::find(all_.begin(), all_.end(), ds) == all_.end() || !ds->isOpen()) continue;
            if (ds->state() == DatasetState::Edit || ds->state() == DatasetState::Insert) ds->cancel();
            try {
                ds->refresh();
            } catch (...) {
            }
        }
        std::rethrow_exception(failure);
    }
    postedInUnit_.clear();
    try {
        run("RELEASE SAVEPOINT " + kSavepoint);
    } catch (...) {
        close();
        throw;
    }
    close();
    // On success the savepoint is released and the commit is made only after close has lifted the
    // hold.
    commitRetaining();
}

void TfDM::rollbackRetaining() {
    transaction_->rollbackRetaining();
    touch();
}

void TfDM::closeAll() {
    for (Dataset* ds : all_) ds->close();
}

void TfDM::openAll() {
    for (Dataset* ds : all_) {
        const QString n = ds->name().toUpper();
        // svod, temp, qTmp and tmpQuery are left closed; their callers open them.
        if (n == "SVOD" || n == "TEMP" || ds == qTmp || ds == tmpQuery) continue;
        ds->open();
    }
}

bool TfDM::isHiddenPeriod(const QString& code) {
    static const QStringList hidden{"1-3", "102", "104", "105", "107", "108", "110", "111"};
    return hidden.contains(code);
}

void TfDM::setPeriodFilter(bool on) { period->setFiltered(on); }

void TfDM::setLpuFilterMode(int mode) {
    lpuFilterMode_ = mode;
    // The new mode takes effect at once only when the filter is already on; otherwise it applies
    // on the next setLpuFiltered(true).
    if (lpu->isFiltered()) lpu->setFiltered(true);
}

void TfDM::setLpuFiltered(bool on) { lpu->setFiltered(on); }

void TfDM::touch() {
    // Without a connection the idle clock is not started, so idleCommit has nothing to do.
    if (isConnected()) idleTimer_.start();
}

}  // namespace vexo::data
