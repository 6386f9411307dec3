/*
 * Starts a Firebird transaction on first use from a parameter block built out of the options, and
 * ends it by commit or rollback, each of which bumps the generation and zeroes the open-cursor
 * count that statements consult. The retaining variants keep the context and leave both alone;
 * while commits are held, commitRetaining does nothing and the others throw.
 */
#include "transaction.h"

#include "attachment.h"
#include "error.h"

#include <ibase.h>

#include <stdexcept>
#include <string>

namespace vexo::fb {

Transaction::Transaction(Attachment& attachment, TransactionOptions options)
    : attachment_(attachment), options_(options) {}

// An active transaction is rolled back on destruction, with errors ignored.
Transaction::~Transaction() {
    if (handle_) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &handle_);
    }
}

void Transaction::start() {
    if (handle_) return;
    // With default options the block is version3, write, nowait, read_committed, rec_version.
    std::vector<char> tpb{isc_tpb_version3};
    tpb.push_back(options_.write ? isc_tpb_write : isc_tpb_read);
    tpb.push_back(options_.wait ? isc_tpb_wait : isc_tpb_nowait);
    if (options_.isolation == Isolation::ReadCommitted) {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
    } else {
        tpb.push_back(isc_tpb_concurrency);
    }
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &handle_, 1, attachment_.handle(), static_cast<unsigned short>(tpb.size()),
                          tpb.data());
    checkStatus(status);
}

namespace {

void refuseWhileHeld(bool held, const char* what) {
    if (held) throw std::logic_error(std::string(what) + " inside a unit of work would end it");
}

}  // namespace

void Transaction::commit() {
    if (!handle_) return;
    refuseWhileHeld(commitsHeld_, "A commit");
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &handle_);
    checkStatus(status);
    ended();
}

void Transaction::rollback() {
    if (!handle_) return;
    refuseWhileHeld(commitsHeld_, "A rollback");
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &handle_);
    checkStatus(status);
    ended();
}

void Transaction::ended() {
    // The new generation lets each Statement tell that its cursor was closed with this end.
    ++generation_;
    openCursors_ = 0;  // the engine closed them with the transaction
}

void Transaction::commitRetaining() {
    // Held commits make this return silently instead of throwing, unlike rollbackRetaining.
    if (!handle_ || commitsHeld_) return;
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &handle_);
    checkStatus(status);
}

void Transaction::rollbackRetaining() {
    if (!handle_) return;
    refuseWhileHeld(commitsHeld_, "A rollback");
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &handle_);
    checkStatus(status);
}

}  // namespace vexo::fb
