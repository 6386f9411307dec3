#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::consolidation {

// Which members of a consolidation of the derived tables sent nothing: the
// unexpanded composition, each member marked once data of it is found.
class MissingTerritories {
public:
    inline static const QString kFileName = QStringLiteral("отсутствующие территории.txt");

    struct Member {
        QString code;  // 4 characters
        bool present = false;
    };

    void clear() { members_.clear(); }
    bool isEmpty() const { return members_.empty(); }
    // Takes the members unless a list is already held (a group run keeps the first).
    void start(const QStringList& members);
    // Marks the unmarked members that have rows of the table in TBL, or an
    // SVOD row, for the consolidation period code (not its components).
    void check(data::TfDM& dm, int table, int year, const QString& periodCode);
    const std::vector<Member>& members() const { return members_; }

    // The names of the unmarked members found in KODIF by C, in composition order.
    QStringList missingNames(const std::function<QString(const QString&)>& nameOf) const;

    struct Heading {
        QDateTime stamp;
        int year = 0;
        QString territory;  // the consolidation's name
        QString formKod;    // FORMKOD: characters 1-3 are written
        QString tblKod;     // TBLKOD: characters 3-4, written only for one table
        bool singleTable = true;
    };
    // The file's bytes: Windows-1251, CR LF after every line.
    static QByteArray fileBytes(const Heading& heading, const QStringList& missing);
    // Deletes and writes `folder`/kFileName; true when at least one member is
    // listed (the window then shows its button).
    bool write(const QString& folder, const Heading& heading,
               const std::function<QString(const QString&)>& nameOf) const;

private:
    std::vector<Member> members_;
};

}  // namespace vexo::consolidation
