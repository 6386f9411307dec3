#pragma once

#include "dataset.h"
#include "fb/attachment.h"
#include "fb/transaction.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace vexo::data {

// A statement run as it is, without parameter checking.
class SqlCommand {
public:
    explicit SqlCommand(fb::Transaction& transaction) : transaction_(transaction) {}
    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }
    void execute();

private:
    fb::Transaction& transaction_;
    QString sql_;
};

// The data module: the one connection, the one transaction every statement of
// the client runs in, and one named dataset per table or list.
class TfDM : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleCommitMs = 600000;
    // The groups of SPRDATE, each a dataset of its own.
    static const QStringList kSprDateGroups;

    explicit TfDM(QObject* parent = nullptr);
    ~TfDM() override;

    // Attaches and starts the transaction; the datasets exist from here on, closed.
    void connectDatabase(const fb::ConnectParams& params);
    void disconnectDatabase();
    bool isConnected() const { return attachment_.isAttached(); }
    fb::Attachment& attachment() { return attachment_; }
    fb::Transaction& transaction() { return *transaction_; }
    const fb::ConnectParams& connectParams() const { return attachment_.params(); }

    // Named datasets.
    Dataset* tblYear = nullptr;
    Dataset* svod = nullptr;
    Dataset* temp = nullptr;
    Dataset* columns = nullptr;
    Dataset* rows = nullptr;
    Dataset* tblName = nullptr;
    Dataset* tblNameS = nullptr;
    Dataset* grpName = nullptr;
    Dataset* Cells = nullptr;
    Dataset* lpu = nullptr;
    Dataset* qLpu = nullptr;
    Dataset* period = nullptr;
    Dataset* nastr = nullptr;
    Dataset* Ust3 = nullptr;
    Dataset* move = nullptr;
    Dataset* POKAZ = nullptr;
    Dataset* pokazC = nullptr;
    Dataset* UslK = nullptr;
    Dataset* uslC = nullptr;
    Dataset* analytic = nullptr;
    Dataset* grArray = nullptr;
    Dataset* DOLGN = nullptr;
    Dataset* spec = nullptr;
    // Free queries.
    Dataset* qTmp = nullptr;
    Dataset* tmpQuery = nullptr;
    SqlCommand* IBSQL1 = nullptr;

    const std::vector<Dataset*>& datasets() const { return all_; }
    // Case-insensitive; null when there is none.
    Dataset* dataset(const QString& name) const;
    // The same, telling the user when the name is unknown.
    Dataset* findDatasetByName(const QString& name) const;

    // Module functions.
    void execSql(const QString& sql, bool commit = false);
    qint64 scalarInt(const QString& sql);
    QString scalarText(const QString& sql);
    double scalarNumber(const QString& sql);
    fb::Value scalar(const QString& sql);
    qint64 nextId(int step = 1);
    // User attachments of the database at this moment, every process counted
    // (mon$attachments, system attachments left out).
    int userAttachments();
    void commitRetaining();
    void rollbackRetaining();
    // Commits for real and starts the transaction anew, so that the engine
    // may collect the record versions older than it; every open dataset then
    // reads its rows again at its current row, except those the caller is
    // about to read anew itself. Done only with nothing pending: false (and
    // nothing done) while a dataset holds an unposted row or a statement has
    // a cursor open.
    bool hardCommit(const std::vector<const Dataset*>& readAnewByCaller = {});

    // Runs `work` as one unit, all or nothing, inside the shared transaction:
    // from a savepoint on, posts and the idle commit hold their commits; when
    // `work` returns the savepoint is released and the unit committed once;
    // when it throws (a failure, a refusal, a stop) the transaction goes back
    // to the savepoint, leaving the work pending before the unit as it was,
    // the datasets the unit posted to are read again, and the exception goes
    // on. A unit inside a unit, or beside one, is refused (AppError).
    void runUnit(const std::function<void()>& work);
    bool unitOpen() const { return unitOpen_; }

    void closeAll();
    // Every dataset but svod and temp, each fetched whole.
    void openAll();

    // Period list without the cumulative and "1-3" periods.
    void setPeriodFilter(bool on);
    static bool isHiddenPeriod(const QString& code);
    // Territory list: 0 institutions and plain territories, 1 consolidations, other: all.
    void setLpuFilterMode(int mode);
    int lpuFilterMode() const { return lpuFilterMode_; }
    void setLpuFiltered(bool on);
    // VIDSVODA of the table being worked on: list tables number their rows.
    void setCurrentTableKind(const QString& vidsvoda) { currentTableKind_ = vidsvoda; }
    const QString& currentTableKind() const { return currentTableKind_; }
    // TIPSVODA of a new data row: a number of its own in a list table, else 0.
    qint64 tipSvodaForNewRow();

    // Restarts the idle clock after work in the transaction.
    void touch();

public slots:
    // Ten minutes without work: a hard commit, or a retaining one while
    // something is pending.
    void idleCommit();

private:
    Dataset* make(const QString& name, const QString& table, const QStringList& key, const QString& select);
    void hookIdentifier(Dataset* ds, bool alsoNext = false);
    void hookTipSvoda(Dataset* ds);
    void createDatasets();
    void destroyDatasets();

    fb::Attachment attachment_;
    std::unique_ptr<fb::Transaction> transaction_;
    std::vector<Dataset*> all_;
    std::unique_ptr<SqlCommand> ibsql_;
    QTimer idleTimer_;
    bool unitOpen_ = false;
    std::vector<Dataset*> postedInUnit_;
    int lpuFilterMode_ = 2;
    QString currentTableKind_;
};

}  // namespace vexo::data
