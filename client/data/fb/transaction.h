#pragma once

#include <vector>

namespace vexo::fb {

class Attachment;

enum class Isolation {
    ReadCommitted,  // read_committed, rec_version
    Snapshot,       // concurrency
};

struct TransactionOptions {
    bool write = true;
    bool wait = false;
    Isolation isolation = Isolation::ReadCommitted;
};

// A transaction on one attachment. Rolls back when destroyed while active.
class Transaction {
public:
    Transaction(Attachment& attachment, TransactionOptions options = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    bool isActive() const { return handle_ != 0; }
    void commit();
    void rollback();
    // Keep the context, so open cursors and positions survive.
    void commitRetaining();
    void rollbackRetaining();

    // While held, commitRetaining waits (does nothing): the work since a
    // savepoint must reach the database whole or not at all. A hard commit,
    // a rollback or a retaining rollback would take the savepoint with them
    // and are refused meanwhile.
    void holdCommits(bool on) { commitsHeld_ = on; }
    bool commitsHeld() const { return commitsHeld_; }

    unsigned int* handle() { return &handle_; }
    // Counts the ends of this transaction (commit or rollback): a cursor opened
    // in an earlier one was closed by the engine with it.
    unsigned long generation() const { return generation_; }
    Attachment& attachment() { return attachment_; }

    // Cursors of this transaction's statements that are open now: a real
    // commit would close them under their readers.
    int openCursors() const { return openCursors_; }
    void cursorOpened() { ++openCursors_; }
    void cursorClosed() {
        if (openCursors_ > 0) --openCursors_;
    }

private:
    void ended();

    Attachment& attachment_;
    TransactionOptions options_;
    unsigned int handle_ = 0;
    int openCursors_ = 0;
    unsigned long generation_ = 0;
    bool commitsHeld_ = false;
};

}  // namespace vexo::fb
