#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::consolidation {

// The server takes at most this many items in one IN list.
inline constexpr int kMaxInItems = 1500;

// The expanded members of a run and which data rows belong to them: an LPU
// of six characters whose characters 3-6 are exactly a member code. No
// wildcard comes from the data: a "_" or "%" in a code is that character.
class MemberSet {
public:
    MemberSet() = default;
    explicit MemberSet(const QStringList& members);

    const QStringList& members() const { return members_; }
    bool isEmpty() const { return members_.isEmpty(); }
    bool matches(const QString& lpu) const;
    // The codes among `lpus` that match, each once, sorted.
    QStringList matching(const QStringList& lpus) const;

    // The distinct LPU of "select distinct lpu from <from> where <where>"
    // that match: a statement then names the rows by their exact codes.
    QStringList matchingCodes(data::TfDM& dm, const QString& from, const QString& where) const;

    // The members written into TEMP as rows of NTBL 0 under a scratch number
    // of their own, one prepared insert with the code as a parameter: a
    // composition of any size then costs one index look-up a data row, and
    // no statement grows with it. The caller removes the rows (or rolls back).
    void store(data::TfDM& dm, qint64 scratch) const;
    // The join that keeps the rows of `lpuColumn` ("tbl.lpu") that belong to
    // the members stored under `scratch`, put right after "from tbl". The
    // join key is an expression, so the server hashes the members once
    // instead of looking each data row up. It brings one field, MCODE.
    static QString storedJoin(qint64 scratch, const QString& lpuColumn);
    // The same test as a condition on one LPU (a column or a variable of a
    // block): one look-up in the key of TEMP.
    static QString storedMatch(qint64 scratch, const QString& lpu);

private:
    QStringList members_;
    QSet<QString> set_;
};

// "column in ('010101','010102')" pieces of at most `maxItems` quoted values
// each, for statements that stay well inside the server's limits (one piece
// per statement). No values give no pieces.
std::vector<QString> inListPieces(const QString& column, const QStringList& values, int maxItems = kMaxInItems);

}  // namespace vexo::consolidation
